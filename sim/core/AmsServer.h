#pragma once

// The AMS/TCP side of the virtual controller: accepts connections on the configured host,
// cuts each stream into requests, has the core answer them and sends the answers back,
// delayed, swallowed or spoilt as the test asked. One io thread; the controller's lock is
// taken only inside ControllerCore::Handle, never around socket I/O. Thread-safe.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "sim/VirtualController.h"
#include "sim/core/ControllerCore.h"

namespace Orvane::Sim {

// Connections one controller serves at once. A connection beyond them takes the place of
// the one idle longest if that one has been idle for kEvictableIdle; else it is closed.
inline constexpr std::size_t kMaxConnections = 256;
inline constexpr std::chrono::seconds kEvictableIdle{2};
static_assert(kMaxConnections * kMaxHandlesPerConnection <= kMaxHandles);
// Answers one connection may have waiting for its client; beyond it the client is dropped.
inline constexpr std::size_t kMaxPendingOutput = 16 * 1024 * 1024;
// What all connections together may hold: answers not yet taken and requests not yet
// complete. Beyond it the connection that holds the most is dropped.
inline constexpr std::size_t kMaxQueuedOutput = 48 * 1024 * 1024;
inline constexpr std::size_t kMaxBufferedInput = 32 * 1024 * 1024;
// How often connections are checked against the configured time-outs.
inline constexpr std::chrono::milliseconds kSweepPeriod{100};

class AmsServer {
  public:
    AmsServer(ControllerCore& core, const ControllerConfig& config);
    ~AmsServer();

    // Binds and listens, then serves on its own thread. Throws std::runtime_error when the
    // address cannot be bound.
    void Start();
    void Stop();
    std::uint16_t Port() const { return port_; }

    void GoOffline();
    // Listens again on the same port; throws std::runtime_error when it is taken.
    void GoOnline();
    void SetAnswerDelay(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
    void SetStalled(bool stalled) { stalled_ = stalled; }
    void MisbehaveOnce(Misbehaviour what);
    std::size_t ConnectionCount() const { return connectionCount_; }
    // Before Start: a request whose source Net ID `admit` refuses closes its connection
    // unanswered, as a controller's router does for a Net ID without a route.
    void SetAdmission(std::function<bool(const NetId&)> admit) { admit_ = std::move(admit); }

  private:
    class Session;
    friend class Session;

    void Listen(std::uint16_t port);
    void Accept();
    // Stops listening and closes every connection; io thread only.
    void CloseAll();
    void RunOnIoThread(const std::function<void()>& action);
    void Forget(const std::shared_ptr<Session>& session);
    // Closes the connections past their time-outs, every kSweepPeriod; io thread only.
    void Sweep();
    void EvictLongestIdle();
    void EnforceBudgets();
    // The pending misbehaviour if it applies to this answer (consumed then).
    std::optional<Misbehaviour> TakeMisbehaviour(const Answer& answer);

    ControllerCore& core_;
    const ControllerConfig& config_;
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<std::uint16_t> port_{0};
    // Start, Stop, GoOffline and GoOnline one at a time, so none waits on a stopped io thread.
    std::mutex lifecycle_;
    bool running_ = false;
    std::set<std::shared_ptr<Session>> sessions_;  // io thread only
    ConnectionId nextConnection_ = 1;              // io thread only
    std::atomic<std::size_t> connectionCount_{0};
    asio::steady_timer sweepTimer_;
    bool sweeping_ = false;       // io thread only, once started
    std::size_t outputHeld_ = 0;  // io thread only: answers queued on every connection
    std::size_t inputHeld_ = 0;   // io thread only: incomplete requests of every connection
    std::atomic<std::int64_t> delayMs_{0};
    std::atomic<bool> stalled_{false};
    std::mutex misbehaviourMutex_;
    std::optional<Misbehaviour> misbehaviour_;
    std::atomic<bool> misbehaving_{false};  // misbehaviour_ is set: answers skip the lock
    std::function<bool(const NetId&)> admit_;
};

}  // namespace Orvane::Sim
