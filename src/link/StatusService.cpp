#include "link/StatusService.h"

#include <algorithm>
#include <chrono>

#include "link/AdsException.h"

namespace {

constexpr char kAggregateStatus[] = "Main.machine.aggregateStatus";

}  // namespace

StatusService::StatusService(StatusExchange& exchange, const SystemInfo& counts)
    : exchange_(exchange) {
    board_.Publish(std::make_shared<const StatusSnapshot>(SizedSnapshot({}, counts)));
}

void StatusService::ThrowOutOfRange() {
    throw std::runtime_error("Exception : argument out of range");
}

void StatusService::ConfigureLocked(const SystemInfo& counts, bool hasCodes, bool hasOpticalPower) {
    std::lock_guard lock(publishMutex_);
    layout_ = ComputeStatusLayout(counts, hasCodes, hasOpticalPower);
    // Below 1.3.0 the code lists stay zero.
    board_.Publish(std::make_shared<const StatusSnapshot>(SizedSnapshot(*board_.Share(), counts)));
}

StatusLayout StatusService::Layout() const {
    std::lock_guard lock(publishMutex_);
    return layout_;
}

bool StatusService::Publish(std::span<const std::uint8_t> image, SnapshotStamp stamp) {
    std::lock_guard lock(publishMutex_);
    if (image.size() != static_cast<std::size_t>(layout_.totalSize)) return false;
    auto decoded = std::make_shared<StatusSnapshot>(*board_.Share());
    DecodeStatusImage(layout_, image, *decoded);
    decoded->stamp = stamp;
    decoded->stamp.readSentAt = std::max(stamp.readSentAt, board_.Current().stamp.readSentAt);
    board_.Publish(std::move(decoded));
    return true;
}

bool StatusService::PublishPushed(std::uint64_t epoch, std::span<const std::uint8_t> image,
                                  std::chrono::steady_clock::time_point arrived) {
    if (epoch != pushEpoch_.load()) return false;
    if (image.size() != static_cast<std::size_t>(Layout().totalSize)) return false;
    // Between a loss and the next connection's configuration the image may belong to either.
    if (!refreshClock_.IsRunning()) return true;
    return Publish(
        image, {connectionNumber_.load(), arrived - std::chrono::microseconds(pushLag_.load())});
}

void StatusService::RestampPushed() {
    std::lock_guard lock(publishMutex_);
    const StatusSnapshot& current = board_.Current();
    const auto asOf = std::chrono::steady_clock::now() - std::chrono::microseconds(pushLag_.load());
    // Once a poll period at most, as reads would be.
    if (asOf - current.stamp.readSentAt < std::chrono::milliseconds(kPollPeriod)) return;
    auto restamped = std::make_shared<StatusSnapshot>(current);
    restamped->stamp.readSentAt = asOf;
    board_.Publish(std::move(restamped));
}

void StatusService::SetConnectedHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex_);
    connectedHook_ = std::move(hook);
}

void StatusService::RunConnectedHook() {
    std::function<void()> hook;
    {
        std::lock_guard lock(hookMutex_);
        hook = connectedHook_;
    }
    if (hook) hook();
}

void StatusService::FinishRefresh() {
    {
        std::lock_guard lock(refreshMutex_);
        refreshing_.store(false);
    }
    refreshDone_.notify_all();
}

void StatusService::Refresh(StatusRead when) {
    // The attempt's read cannot go by the clock: after its pause of one poll period the
    // coarse clock may still say "fresh" when the machine stalled it for longer than a step,
    // and an attempt that read nothing must not count as connected.
    const bool first = when == StatusRead::FirstOfConnection;
    if (!first && refreshClock_.IsWithin(kPollPeriod)) return;
    if (when == StatusRead::WhenStale && pushHealthy_.load()) {
        // No connection configured: nothing to stamp either.
        if (refreshClock_.IsRunning()) RestampPushed();
        return;
    }

    if (refreshing_.exchange(true)) {
        // Another caller reads; answer from the snapshot it leaves.
        std::unique_lock lock(refreshMutex_);
        refreshDone_.wait(lock, [this] { return !refreshing_.load(); });
        return;
    }

    std::unique_lock lock(exchange_.ExchangeMutex());
    // Fresh again (a read finished while this caller waited for the lock), or no connection
    // configured since the link was lost or readdressed: nothing to read.
    const bool fresh = first ? Stamp().connection == connectionNumber_.load()
                             : refreshClock_.IsWithin(kPollPeriod);
    if (!refreshClock_.IsRunning() || fresh) {
        FinishRefresh();
        return;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(Layout().totalSize));
    const auto readSentAt = std::chrono::steady_clock::now();
    try {
        // A short answer would decode as a zero-filled snapshot (every axis in alarm): it
        // fails like any broken read, so that the loss handling below applies.
        exchange_.ReadWholeLocked({kAggregateStatus, sizeof kAggregateStatus}, image);
    } catch (const AdsException&) {
        // The loss is marked in the same hold of the lock as the failed read: released in
        // between, a reconnection could slip in and its fresh port be taken for the lost one.
        // No later caller reads over this connection; the snapshot keeps its values.
        refreshClock_.Stop();
        exchange_.MarkLostLocked();
        FinishRefresh();
        throw;
    }
    Publish(image, {connectionNumber_.load(), readSentAt});
    refreshClock_.Restart();
    FinishRefresh();
}
