#pragma once

// One TCP connection to one AMS/TCP endpoint, shared by every port and thread that talks to
// it. Connects lazily on the first request; once broken it stays broken and the transport
// replaces it with a new one for the next request.
//
// No thread of its own: the requesting threads take turns at reading. The thread that finds
// no reader becomes the reader; it reads the socket and hands every answer to the request
// with its invoke id (copying the data straight into that caller's buffer) until its own
// answer is in or its deadline passes, then wakes another waiting request to take over.
// A lone caller thus reads its own answer without any thread switch.
//
// Locks: mutex_ guards the state, pending_, readerActive_ and every Pending; writeMutex_
// (with writing_) keeps frames whole on the wire and is never taken while mutex_ is held.
// Only the reader of the moment touches frameReader_ and receiveBuffer_.

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>

#include "ads/AmsFrame.h"
#include "ads/TransportConfig.h"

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
};

class AmsConnection {
  public:
    explicit AmsConnection(Endpoint endpoint);
    ~AmsConnection();

    AmsConnection(const AmsConnection&) = delete;
    AmsConnection& operator=(const AmsConnection&) = delete;

    // Found closed by the peer before anything was sent: run the request on a new connection.
    static constexpr long kClosedWhileIdle = -1;

    // Sends the request and waits for its answer; connects first if nobody has yet.
    // Returns the ADS result, the transport's own failure code or kClosedWhileIdle; never
    // throws.
    long Execute(AdsRequest& request, const Timeouts& timeouts);
    bool IsBroken() const;

  private:
    enum class State { New, Connecting, Open, Broken };
    using Clock = std::chrono::steady_clock;

    struct Pending {
        AdsRequest* request = nullptr;
        std::uint32_t invokeId = 0;
        bool done = false;
        long result = 0;
        std::condition_variable wake;
    };

    enum class WriteOutcome { Written, TimedOutUntouched, Failed };
    // UntilAnswered waits for data up to the deadline; WhatHasArrived takes only what the
    // socket holds already (and still stops at the deadline).
    enum class ReadMode { UntilAnswered, WhatHasArrived };

    long Connect(std::chrono::milliseconds timeout);
    bool ConnectTo(const asio::ip::tcp::endpoint& endpoint, Clock::time_point deadline);
    WriteOutcome WriteFrame(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data,
                            Clock::time_point deadline);
    WriteOutcome WriteFrameAlone(std::span<const std::uint8_t> head,
                                 std::span<const std::uint8_t> data, Clock::time_point deadline);
    long Await(Pending& pending, Clock::time_point deadline);
    void Read(Pending& own, Clock::time_point deadline, ReadMode mode);
    void HandOffLocked();
    void DispatchLocked(const AmsFrame& frame);
    void CompleteLocked(Pending& pending, long result);
    void BreakLocked(long code);
    void Break(long code);
    std::uint32_t NextInvokeIdLocked();

    const Endpoint endpoint_;
    asio::io_context io_;  // runs only while connecting, on the connecting thread
    asio::ip::tcp::socket socket_;
    NetId localNetId_{};

    mutable std::mutex mutex_;
    std::condition_variable stateChanged_;
    State state_ = State::New;
    long brokenCode_ = 0;
    std::map<std::uint32_t, Pending*> pending_;
    std::uint32_t lastInvokeId_ = 0;
    bool readerActive_ = false;

    // One writer at a time, waited for with a deadline (writing_ guarded by writeMutex_).
    std::mutex writeMutex_;
    std::condition_variable writerFree_;
    bool writing_ = false;

    AmsFrameReader frameReader_;
    std::array<std::uint8_t, 64 * 1024> receiveBuffer_{};
};

}  // namespace Orvane::Motion::Ads
