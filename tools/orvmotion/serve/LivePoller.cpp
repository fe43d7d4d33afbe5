/*
 * Calls collect in a loop on its own thread, stamps each document with time and sequence, and
 * keeps the newest as shared text beside a history of power samples. Readers block in WaitAfter
 * with the last sequence they saw. One condition variable, changed_, announces new frames, the
 * stop and the first watcher's hurry. mutex_ guards what the threads share and is released while
 * collect runs.
 */
#include "LivePoller.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace OrvTool::Serve {

using nlohmann::json;

// A directEvery below 1 becomes 1, since Run divides by it. thread_ is the last member, so the
// others are ready before Run starts.
LivePoller::LivePoller(std::chrono::milliseconds period, int directEvery,
                       std::function<json(bool)> collect, std::chrono::seconds history)
    : period_(period),
      directEvery_(directEvery < 1 ? 1 : directEvery),
      collect_(std::move(collect)),
      history_(history),
      thread_([this] { Run(); }) {}

LivePoller::~LivePoller() {
    Stop();
}

// May be called repeatedly, as a joined thread is skipped. It must not be called from collect,
// because the thread would then join itself.
void LivePoller::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LivePoller::Run() {
    std::uint64_t polls = 0;
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        // True on the first poll: with directEvery 5, on polls 0, 5 and 10.
        const bool direct = polls % static_cast<std::uint64_t>(directEvery_) == 0;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        json document = collect_(direct);
        document["time"] = seconds;
        lock.lock();
        ++polls;
        document["sequence"] = polls;
        Remember(seconds, document);
        latest_ = Frame{polls, std::make_shared<const std::string>(document.dump())};
        changed_.notify_all();
        // Idle servers keep the page's first frame fresh without loading the link.
        next += watchers_ > 0 ? period_ : std::chrono::milliseconds(1000);
        const auto now = std::chrono::steady_clock::now();
        // A late poll moves the schedule instead of being caught up in a burst.
        if (next < now) next = now;
        // Notifications for new frames fail this test, so only a stop or a first watcher ends the
        // pause early.
        changed_.wait_until(lock, next, [this] { return stopping_ || hurry_; });
        hurry_ = false;
    }
}

void LivePoller::Remember(double seconds, const json& document) {
    std::vector<double> powers;
    if (document.contains("power") && document["power"].is_array()) {
        for (const json& channel : document["power"]) {
            // A missing reading becomes NaN and keeps its place, so later channels do not shift.
            const json& value = channel.contains("power") ? channel["power"] : json();
            powers.push_back(value.is_number() ? value.get<double>()
                                               : std::numeric_limits<double>::quiet_NaN());
        }
    }
    samples_.emplace_back(seconds, std::move(powers));
    const double oldest = seconds - static_cast<double>(history_.count());
    while (!samples_.empty() && samples_.front().first < oldest) samples_.pop_front();
}

LivePoller::Frame LivePoller::WaitAfter(std::uint64_t sequence, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Returns at once if a newer frame is already there. Before the first poll ends, a timeout
    // yields sequence 0 and null text.
    changed_.wait_for(lock, limit, [&] { return stopping_ || latest_.sequence > sequence; });
    return latest_;
}

json LivePoller::History() {
    std::lock_guard lock(mutex_);
    json times = json::array();
    std::size_t channels = 0;
    // The widest sample sets the channel count; shorter ones are padded, so each power row is as
    // long as "t".
    for (const auto& sample : samples_) channels = std::max(channels, sample.second.size());
    json power = json::array();
    for (std::size_t c = 0; c < channels; ++c) power.push_back(json::array());
    for (const auto& [seconds, values] : samples_) {
        times.push_back(seconds);
        for (std::size_t c = 0; c < channels; ++c) {
            // JSON has no NaN: a missing reading is null, a gap in the chart.
            power[c].push_back(c < values.size() && values[c] == values[c] ? json(values[c])
                                                                           : json());
        }
    }
    return json{{"t", times}, {"power", power}};
}

std::uint64_t LivePoller::Polls() const {
    std::lock_guard lock(mutex_);
    return latest_.sequence;
}

void LivePoller::AddWatcher() {
    {
        std::lock_guard lock(mutex_);
        // The first page ends the idle pause at once.
        if (watchers_++ == 0) hurry_ = true;
    }
    changed_.notify_all();
}

// Must be paired with one AddWatcher, or the count no longer tells when the poller is idle.
void LivePoller::RemoveWatcher() {
    std::lock_guard lock(mutex_);
    --watchers_;
}

}  // namespace OrvTool::Serve
