#pragma once

// The AMS/TCP side of the virtual controller: accepts connections on the configured host,
// cuts each stream into requests, has the core answer them and sends the answers back,
// delayed, swallowed or spoilt as the test asked. One thread accepts, and each connection
// has a thread of its own that sleeps in its receive, so that a request wakes the thread
// that answers it and nothing else (a reactor's wake-up costs a round trip some 15 %). The
// controller's lock is taken only inside ControllerCore::Handle, never around socket I/O.
// Thread-safe.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/VirtualController.h"
#include "sim/core/BlockingSocket.h"
#include "sim/core/ControllerCore.h"
#include "sim/core/RouteTable.h"
#include "sim/core/TlsServer.h"

namespace Orvane::Sim {

// Connections one controller serves at once. A connection beyond them takes the place of
// the one least useful lately (AmsServer::EvictLeastUseful): one that has asked nothing for
// kNewcomerGrace, or when kMaxSilentNewcomers have asked nothing yet; else the one whose last
// request is the oldest, of the address with the most connections.
inline constexpr std::size_t kMaxConnections = 256;
inline constexpr std::chrono::seconds kNewcomerGrace{1};
inline constexpr std::size_t kMaxSilentNewcomers = 32;
static_assert(kMaxConnections * kMaxHandlesPerConnection <= kMaxHandles);
// Answers one connection may have waiting for its client; beyond it the client is dropped.
inline constexpr std::size_t kMaxPendingOutput = 16 * 1024 * 1024;
// What all connections together may hold of answers not yet taken; beyond it the connection
// that holds the most is dropped.
inline constexpr std::size_t kMaxQueuedOutput = 48 * 1024 * 1024;
// Received requests, complete or not, are held in memory charged to a budget of all
// connections before they are buffered: a connection whose next bytes would pass it reads
// nothing more until there is room, and is closed when its request is not complete within
// the frame time-out. Each connection's first kUncountedInput is not charged, so that
// requests of a library's size are always taken at once; larger ones are served a few at a
// time, which also bounds the time they take from other clients.
inline constexpr std::size_t kMaxBufferedInput = 2 * 1024 * 1024;
inline constexpr std::size_t kUncountedInput = 128 * 1024;
// How often a connection's thread looks at its time-outs and close requests while it waits,
// and how soon the accepting thread notices a stop.
inline constexpr std::chrono::milliseconds kSweepPeriod{100};

class AmsServer {
  public:
    AmsServer(ControllerCore& core, const ControllerConfig& config);
    ~AmsServer();

    // Binds and listens (on the secure address as well when enabled), then accepts on its
    // own thread. Throws std::runtime_error when an address cannot be bound or the secure
    // configuration cannot be used.
    void Start();
    void Stop();
    std::uint16_t Port() const { return port_; }
    std::uint16_t SecurePort() const { return securePort_; }

    void GoOffline();
    // Listens again on the same port; throws std::runtime_error when it is taken.
    void GoOnline();
    void SetAnswerDelay(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
    void SetStalled(bool stalled) { stalled_ = stalled; }
    void MisbehaveOnce(Misbehaviour what);
    std::size_t ConnectionCount() const { return connectionCount_; }
    // Sends a notification frame on `connection`, if it is still served (and the server not
    // stalled); from any thread.
    void Push(ConnectionId connection, std::vector<std::uint8_t> frame);
    std::size_t NotificationFramesSent() const { return notificationFrames_; }
    // Before Start: a request whose source Net ID `admit` refuses closes its connection
    // unanswered, as a controller's router does for a Net ID without a route.
    void SetAdmission(std::function<bool(const NetId&)> admit) { admit_ = std::move(admit); }
    // Before Start: the routes a secure client's connect message is judged by.
    void SetRoutes(RouteTable& routes) { routes_ = &routes; }

  private:
    class Session;
    friend class Session;

    void Listen(std::uint16_t port, std::uint16_t securePort);
    asio::ip::tcp::acceptor OpenAcceptor(const std::string& host, std::uint16_t port);
    void AcceptLoop(asio::ip::tcp::acceptor& acceptor, bool secure);
    void Admit(AcceptedConnection accepted, bool secure);
    // Stops accepting and closes every connection, waiting for their threads.
    void CloseAll();
    void Forget(const std::shared_ptr<Session>& session);
    // Joins the threads of the connections that ended.
    void Reap();
    void EvictLeastUseful();
    bool CloseLongestGreeting();
    void EnforceOutputBudget();
    // Charges `bytes` more of received requests to the budget; false when they do not fit.
    bool ChargeInput(std::size_t bytes);
    void ReleaseInput(std::size_t bytes);
    // True when `bytes` fit the budget within `limit` (they are not charged yet).
    bool AwaitInputRoom(std::size_t bytes, std::chrono::milliseconds limit);
    // The pending misbehaviour if it applies to this answer (consumed then).
    std::optional<Misbehaviour> TakeMisbehaviour(const Answer& answer);

    struct Worker {
        std::shared_ptr<Session> session;
        std::thread thread;
    };

    ControllerCore& core_;
    const ControllerConfig& config_;
    asio::io_context io_;  // for the listening socket's set-up only
    asio::ip::tcp::acceptor acceptor_;
    std::thread acceptThread_;
    asio::ip::tcp::acceptor secureAcceptor_;
    std::thread secureAcceptThread_;
    std::atomic<bool> accepting_{false};
    std::atomic<std::uint16_t> port_{0};
    std::atomic<std::uint16_t> securePort_{0};
    std::unique_ptr<TlsServer> tls_;           // made at Start when secure connections are enabled
    std::atomic<std::size_t> handshaking_{0};  // secure connections before their first request
    RouteTable* routes_ = nullptr;
    // Start, Stop, GoOffline and GoOnline one at a time.
    std::mutex lifecycle_;
    bool running_ = false;
    std::mutex sessionsMutex_;  // guards sessions_, workers_ and nextConnection_
    std::set<std::shared_ptr<Session>> sessions_;
    std::vector<Worker> workers_;
    ConnectionId nextConnection_ = 1;
    std::atomic<std::size_t> connectionCount_{0};
    std::atomic<std::size_t> outputHeld_{0};  // answers queued on every connection
    std::atomic<std::size_t> inputHeld_{0};   // received requests charged to the budget
    std::mutex inputMutex_;                   // for waiting on inputFreed_ only
    std::condition_variable inputFreed_;
    std::atomic<std::int64_t> delayMs_{0};
    std::atomic<bool> stalled_{false};
    std::atomic<std::size_t> notificationFrames_{0};
    std::mutex misbehaviourMutex_;
    std::optional<Misbehaviour> misbehaviour_;
    std::atomic<bool> misbehaving_{false};  // misbehaviour_ is set: answers skip the lock
    std::function<bool(const NetId&)> admit_;
};

}  // namespace Orvane::Sim
