#include "ads/NotificationTable.h"

#include <algorithm>

#include "ads/NotificationFrame.h"

namespace Orvane::Motion::Ads {

NotificationTable& NotificationTable::Instance() {
    static NotificationTable* instance = new NotificationTable;  // outlives every static caller
    return *instance;
}

std::uint64_t NotificationTable::Add(std::uint16_t port, const AmsAddress& source,
                                     std::uint32_t length, std::size_t queueLimit,
                                     Callback callback) {
    auto subscription = std::make_unique<Subscription>();
    subscription->port = port;
    subscription->source = source;
    subscription->length = length;
    subscription->queueLimit = std::max<std::size_t>(queueLimit, 1);
    subscription->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    if (!dispatcher_.joinable()) dispatcher_ = std::thread([this] { Dispatch(); });
    const std::uint64_t id = ++lastId_;
    subscriptions_.emplace(id, std::move(subscription));
    return id;
}

void NotificationTable::Bind(std::uint64_t id, std::uint64_t connection, std::uint32_t handle) {
    std::lock_guard lock(mutex_);
    const auto found = subscriptions_.find(id);
    if (found == subscriptions_.end() || found->second->removed) return;
    bindings_.erase(found->second->binding);
    found->second->binding = {connection, handle};
    bindings_[{connection, handle}] = id;
}

void NotificationTable::Unbind(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    const auto found = subscriptions_.find(id);
    if (found == subscriptions_.end()) return;
    bindings_.erase(found->second->binding);
    found->second->binding = {0, 0};
}

void NotificationTable::Lost(std::uint64_t connection) {
    const std::uint64_t foundAt = ToFileTime(std::chrono::system_clock::now());
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        auto entry = bindings_.lower_bound({connection, 0});
        while (entry != bindings_.end() && entry->first.first == connection) {
            const auto found = subscriptions_.find(entry->second);
            if (found != subscriptions_.end()) {
                Subscription& subscription = *found->second;
                subscription.binding = {0, 0};
                subscription.counts.gaps++;
                NotificationEvent gap;
                gap.kind = NotificationEvent::Kind::Gap;
                gap.timestamp = foundAt;
                EnqueueLocked(entry->second, subscription, std::move(gap));
                queued = true;
            }
            entry = bindings_.erase(entry);
        }
    }
    if (queued) work_.notify_one();
}

void NotificationTable::Remove(std::uint64_t id) {
    std::unique_lock lock(mutex_);
    const auto found = subscriptions_.find(id);
    if (found == subscriptions_.end()) return;
    bindings_.erase(found->second->binding);
    found->second->binding = {0, 0};
    found->second->queue.clear();
    if (running_ == id && std::this_thread::get_id() == dispatcher_.get_id()) {
        // From inside its own callback: the dispatcher forgets it once the callback returns.
        found->second->removed = true;
        return;
    }
    found->second->removed = true;
    finished_.wait(lock, [&] { return running_ != id; });
    subscriptions_.erase(id);
}

void NotificationTable::Deliver(std::uint64_t connection, const AmsHeader& header,
                                std::span<const std::uint8_t> data) {
    bool queued = false;
    std::lock_guard lock(mutex_);
    const auto status = DecodeNotificationFrame(data, [&](const NotificationSample& sample) {
        const auto bound = bindings_.find({connection, sample.handle});
        const auto found =
            bound == bindings_.end() ? subscriptions_.end() : subscriptions_.find(bound->second);
        if (found == subscriptions_.end() || found->second->port != header.target.port ||
            found->second->source != header.source) {
            counts_.unknownHandle++;
            return;
        }
        Subscription& subscription = *found->second;
        if (sample.value.size() != subscription.length) {
            subscription.counts.malformed++;
            return;
        }
        NotificationEvent event;
        event.timestamp = sample.timestamp;
        event.bytes.assign(sample.value.begin(), sample.value.end());
        EnqueueLocked(bound->second, subscription, std::move(event));
        queued = true;
    });
    if (status == NotificationFrameStatus::CutShort) counts_.cutShort++;
    if (queued) work_.notify_one();
}

void NotificationTable::EnqueueLocked(std::uint64_t id, Subscription& subscription,
                                      NotificationEvent event) {
    auto& queue = subscription.queue;
    const bool gap = event.kind == NotificationEvent::Kind::Gap;
    if (gap && !queue.empty() && queue.back().kind == NotificationEvent::Kind::Gap) return;
    if (queue.size() >= subscription.queueLimit) {
        queue.pop_front();
        subscription.counts.dropped++;
    }
    queue.push_back(std::move(event));
    if (!subscription.ready) {
        subscription.ready = true;
        ready_.push_back(id);
    }
}

void NotificationTable::Dispatch() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return !ready_.empty(); });
        const std::uint64_t id = ready_.front();
        ready_.pop_front();
        const auto found = subscriptions_.find(id);
        if (found == subscriptions_.end()) continue;
        Subscription& subscription = *found->second;
        subscription.ready = false;
        if (subscription.queue.empty() || subscription.removed) continue;
        NotificationEvent event = std::move(subscription.queue.front());
        subscription.queue.pop_front();
        if (!subscription.queue.empty()) {
            subscription.ready = true;
            ready_.push_back(id);
        }
        running_ = id;
        subscription.counts.delivered++;
        lock.unlock();
        bool failed = false;
        try {
            subscription.callback(event);
        } catch (...) {
            failed = true;
        }
        lock.lock();
        running_ = 0;
        // Still there: Remove from another thread waits for running_, from the callback it
        // only marks it.
        if (failed) subscription.counts.failedCallbacks++;
        if (subscription.removed) subscriptions_.erase(id);
        finished_.notify_all();
    }
}

SubscriptionCounts NotificationTable::Counts(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = subscriptions_.find(id);
    return found == subscriptions_.end() ? SubscriptionCounts{} : found->second->counts;
}

NotificationTableCounts NotificationTable::Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

std::size_t NotificationTable::Queued(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = subscriptions_.find(id);
    return found == subscriptions_.end() ? 0 : found->second->queue.size();
}

}  // namespace Orvane::Motion::Ads
