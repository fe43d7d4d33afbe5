#pragma once

// One thread samples the controller for every open page: each period it collects one
// document (one status read at most, whatever the number of pages) and hands the same text
// to all streams. It only reads; it never commands.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace OrvTool::Serve {

class LivePoller {
  public:
    struct Frame {
        std::uint64_t sequence = 0;  // 0: nothing collected yet
        std::shared_ptr<const std::string> text;
    };

    // `collect(withDirectReads)` builds one document; direct reads (I/O, targets) are asked
    // for every `directEvery`-th period only. Power samples of the last `history` are kept.
    LivePoller(std::chrono::milliseconds period, int directEvery,
               std::function<nlohmann::json(bool withDirectReads)> collect,
               std::chrono::seconds history = std::chrono::seconds(60));
    ~LivePoller();
    LivePoller(const LivePoller&) = delete;
    LivePoller& operator=(const LivePoller&) = delete;

    // The newest frame after `sequence`, waiting up to `limit`; the latest one on timeout.
    Frame WaitAfter(std::uint64_t sequence, std::chrono::milliseconds limit);
    // {"t": [seconds since start...], "power": [[channel 1...], ...]} of the kept samples.
    nlohmann::json History();
    std::uint64_t Polls() const;

    // Pages count as watchers while they stream; without any, the poller slows to once a
    // second.
    void AddWatcher();
    void RemoveWatcher();

    void Stop();

  private:
    void Run();
    void Remember(double seconds, const nlohmann::json& document);

    std::chrono::milliseconds period_;
    int directEvery_;
    std::function<nlohmann::json(bool)> collect_;
    std::chrono::seconds history_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Frame latest_;
    int watchers_ = 0;
    bool stopping_ = false;
    bool hurry_ = false;
    std::deque<std::pair<double, std::vector<double>>> samples_;
    std::thread thread_;
};

}  // namespace OrvTool::Serve
