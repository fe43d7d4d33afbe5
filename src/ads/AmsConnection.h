#pragma once

// One TCP connection to one AMS/TCP endpoint, shared by every port and thread that talks to
// it. Connects lazily on the first request; once broken it stays broken and the transport
// replaces it with a new one for the next request.
//
// No thread of its own: the requesting threads take turns at reading. The thread that finds
// no reader becomes the reader; it reads the socket and hands every answer to the request
// with its invoke id (copying the data straight into that caller's buffer and waking only
// that caller) until its own answer is in or its deadline passes; leaving, it wakes one
// waiting request to take over. A lone caller thus reads its own answer without any thread
// switch: one send and one receive.
//
// Requests wait in preallocated slots; the invoke id names the slot (low 16 bits) and a
// sequence number (high 16 bits, never 0), so an answer finds its request without a search
// and an answer to an abandoned request is not taken for the slot's next one.
//
// A connection that carries device notifications is read by a listener (Listen) while no
// request reads: notification frames go to the NotificationTable from whichever thread reads.
//
// Locks: mutex_ guards the state, the slots and readerActive_; the write turn keeps frames
// whole on the wire and is never waited for while mutex_ is held. Only the reader of the
// moment touches frameReader_, which the socket receives into.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "ads/AmsFrame.h"
#include "ads/SocketIo.h"
#include "ads/TlsChannel.h"
#include "ads/TransportConfig.h"
#include "ads/WriteTurn.h"

namespace Orvane::Motion::Ads {

// One request and where its answer goes.
struct AdsRequest {
    AmsAddress target;
    std::uint16_t sourcePort = 0;
    std::uint16_t commandId = 0;
    std::span<const std::uint8_t> fields;     // the command's fixed fields
    std::span<const std::uint8_t> writeData;  // sent after the fields
    std::span<std::uint8_t> answer;           // receives at most its size of the answer data
    std::uint32_t delivered = 0;              // bytes copied into `answer`
    // True when sending the request again on a new connection changes nothing and means the
    // same (a handle by name, the device state or information; not a value by handle, as
    // handles belong to their connection).
    bool repeatable = false;
    // When set, called by the reader with the answer's data as it takes a successful answer,
    // under the connection's lock: before any later frame is looked at. Must be quick and
    // must not call into the connection.
    const std::function<void(std::span<const std::uint8_t>)>* whenAnswered = nullptr;
};

class AmsConnection {
  public:
    explicit AmsConnection(Endpoint endpoint);
    ~AmsConnection();

    AmsConnection(const AmsConnection&) = delete;
    AmsConnection& operator=(const AmsConnection&) = delete;

    // Found closed by the peer before the request could have been taken: run it again on a
    // new connection.
    static constexpr long kClosedWhileIdle = -1;

    // Sends the request and waits for its answer until `deadline`; connects first (within
    // `connectTimeout`) if nobody has yet. `now` is the caller's clock read from just before
    // (the one its deadline was set from). Returns the ADS result, the transport's own failure
    // code or kClosedWhileIdle; never throws.
    long Execute(AdsRequest& request, std::chrono::steady_clock::time_point now,
                 std::chrono::steady_clock::time_point deadline,
                 std::chrono::milliseconds connectTimeout);
    bool IsBroken() const { return broken_.load(std::memory_order_acquire); }
    // Unique among the process's connections, never 0.
    std::uint64_t Serial() const { return serial_; }
    // Reads the socket until `deadline` or the connection breaks, handing out answers and
    // notifications as a request's reader does; while another thread reads, waits for its
    // turn. Returns false at once on a connection not open (never connected, or broken).
    // Never throws.
    bool Listen(std::chrono::steady_clock::time_point deadline);
    // Ends every request of local port `sourcePort` still waiting for its answer, with
    // `code`; a late answer to one is dropped. The connection stays usable for other ports.
    // Called once the port table has closed the port: a request of it that has not taken its
    // slot yet then fails with kAdsErrPortNotOpen instead of waiting out its deadline.
    void Abandon(std::uint16_t sourcePort, long code);
    // Opens the connection (TCP and, for a secure endpoint, TLS and the connect message) and
    // reports each step into `probe`; for a diagnosis, on a connection nobody else uses.
    long Probe(std::chrono::milliseconds timeout, SecureProbe& probe);

  private:
    enum class State { New, Connecting, Open, Broken };
    using Clock = std::chrono::steady_clock;

    struct Pending {
        AdsRequest* request = nullptr;
        std::uint32_t invokeId = 0;
        bool inUse = false;
        bool done = false;
        // Set by Abandon besides done: read without mutex_ by the request while it waits for
        // its write turn, so that it gives up unsent.
        std::atomic<bool> abandoned{false};
        std::uint64_t order = 0;  // when it was sent, among this connection's requests
        long result = 0;
        std::condition_variable wake;
    };

    // TimedOutUntouched: nothing of the frame sent, at the deadline or abandoned while it
    // waited for its turn.
    enum class WriteOutcome { Written, TimedOutUntouched, Failed };
    // UntilAnswered waits for data up to the deadline; WhatHasArrived takes only what the
    // socket holds already (and still stops at the deadline).
    enum class ReadMode { UntilAnswered, WhatHasArrived };

    // Asked under mutex_, which Abandon holds while it sweeps the slots: a request either
    // has its slot before the sweep or finds its port closed after it.
    static bool PortClosed(const AdsRequest& request);
    long Connect(std::chrono::milliseconds timeout, SecureProbe* probe = nullptr);
    // Receives from the socket, or from the TLS channel of a secure connection.
    IoResult Receive(std::span<std::uint8_t> buffer, bool wait);
    bool ConnectTo(const asio::ip::tcp::endpoint& endpoint, Clock::time_point deadline);
    WriteOutcome WriteFrame(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data,
                            Clock::time_point deadline, const std::atomic<bool>& abandoned);
    WriteOutcome WriteFrameAlone(std::span<const std::uint8_t> head,
                                 std::span<const std::uint8_t> data, Clock::time_point deadline);
    long Await(Pending& pending, Clock::time_point deadline);
    // Called and returns with `lock` (on mutex_) held; lets go of it while at the socket.
    void Read(std::unique_lock<std::mutex>& lock, Pending* own, Clock::time_point deadline,
              ReadMode mode);
    bool ReadDoneLocked(const Pending* own) const;
    void HandOffLocked();
    void DispatchLocked(const AmsFrame& frame);
    void CompleteLocked(Pending& pending, long result);
    void BreakLocked(long code);
    Pending* AcquireSlotLocked();
    void ReleaseSlotLocked(Pending& pending);

    const Endpoint endpoint_;
    const std::uint64_t serial_;
    asio::io_context io_;  // runs only while connecting, on the connecting thread
    asio::ip::tcp::socket socket_;
    std::unique_ptr<TlsChannel> tls_;  // set while connecting, for a secure endpoint
    NetId localNetId_{};

    mutable std::mutex mutex_;
    std::condition_variable stateChanged_;
    std::condition_variable readerLeft_;  // for a listener waiting for its turn
    State state_ = State::New;
    std::atomic<bool> broken_{false};
    long brokenCode_ = 0;
    std::vector<std::unique_ptr<Pending>> slots_;
    std::vector<std::uint16_t> freeSlots_;
    std::size_t inFlight_ = 0;
    std::uint16_t sequence_ = 0;
    std::uint64_t issued_ = 0;
    bool readerActive_ = false;
    // While the reader hands out answers, the requests it answers are woken only after it
    // lets go of mutex_; answered_ (as many places as slots) is the reader's own: no other
    // thread touches it, not even to reserve room.
    bool wakeLater_ = false;
    std::vector<Pending*> answered_;
    // When the socket was last found without unread data; an idle connection is looked at
    // before a send, since the peer may have closed it meanwhile.
    Clock::time_point lastActive_{};

    WriteTurn writeTurn_;

    AmsFrameReader frameReader_;
};

}  // namespace Orvane::Motion::Ads
