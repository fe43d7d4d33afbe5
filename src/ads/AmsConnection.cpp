#include "ads/AmsConnection.h"

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/ip/address_v4.hpp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ads/AdsApi.h"
#include "ads/CloseOnExec.h"
#include "ads/NotificationTable.h"
#include "ads/PortTable.h"
#include "ads/SocketIo.h"
#include "ads/SocketWait.h"
#include "ads/TransportStats.h"

namespace Orvane::Motion::Ads {

namespace {

using asio::ip::tcp;

std::vector<tcp::endpoint> ResolveEndpoint(asio::io_context& io, const Endpoint& endpoint) {
    std::vector<tcp::endpoint> endpoints;
    asio::error_code error;
    const auto address = asio::ip::make_address_v4(endpoint.host, error);
    if (!error) {
        endpoints.emplace_back(address, endpoint.tcpPort);
        return endpoints;
    }
    // Names are resolved without a deadline of their own; addresses are the usual case.
    tcp::resolver resolver(io);
    const auto results =
        resolver.resolve(tcp::v4(), endpoint.host, std::to_string(endpoint.tcpPort), error);
    if (error) return endpoints;
    for (const auto& result : results) endpoints.push_back(result.endpoint());
    return endpoints;
}

constexpr std::size_t kInitialSlots = 64;
constexpr std::size_t kMaxSlots = std::size_t{1} << 16;
constexpr std::uint32_t kSlotMask = 0xFFFF;
// The least room a receive is given: a whole profile packet's answer at once.
constexpr std::size_t kReceiveChunk = 64 * 1024;
// A connection unused for this long is looked at before a write is sent on it.
constexpr std::chrono::milliseconds kIdleBeforeCheck{1};

std::atomic<std::uint64_t> connectionSerials{0};

}  // namespace

AmsConnection::AmsConnection(Endpoint endpoint)
    : endpoint_(std::move(endpoint)), serial_(++connectionSerials), socket_(io_) {
    slots_.reserve(kInitialSlots);
    answered_.reserve(kInitialSlots);
    freeSlots_.reserve(kInitialSlots);
    for (std::size_t i = 0; i < kInitialSlots; ++i) slots_.push_back(std::make_unique<Pending>());
    // Taken from the back: slot 0 first.
    for (std::size_t i = kInitialSlots; i-- > 0;) {
        freeSlots_.push_back(static_cast<std::uint16_t>(i));
    }
}

AmsConnection::~AmsConnection() {
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

long AmsConnection::Execute(AdsRequest& request, Clock::time_point now, Clock::time_point deadline,
                            std::chrono::milliseconds connectTimeout) {
    std::unique_lock lock(mutex_);
    // A request of a closed port connects nothing; it fails below.
    if (state_ == State::New && !PortClosed(request)) {
        state_ = State::Connecting;
        lock.unlock();
        const long connected = Connect(connectTimeout);
        lock.lock();
        if (connected != kAdsErrNoError) {
            state_ = State::Broken;
            brokenCode_ = connected;
            broken_.store(true, std::memory_order_release);
        } else {
            state_ = State::Open;
            lastActive_ = Clock::now();
        }
        stateChanged_.notify_all();
    }
    // Abandon wakes a request whose port it sweeps.
    stateChanged_.wait(lock, [&] { return state_ != State::Connecting || PortClosed(request); });
    if (PortClosed(request)) return kAdsErrPortNotOpen;
    if (state_ == State::Broken) return brokenCode_;
    // The peer may have closed an idle connection since its last use. A repeatable request is
    // simply sent, and sent again on a new connection when this one turns out broken; any
    // other is sent only after a look at a socket that has been idle a moment.
    const bool repeatable = request.repeatable;
    const bool sentWhileIdle = inFlight_ == 0;
    if (!repeatable && sentWhileIdle && !readerActive_ && now - lastActive_ >= kIdleBeforeCheck) {
        readerActive_ = true;
        Read(lock, nullptr, deadline, ReadMode::WhatHasArrived);
        readerActive_ = false;
        HandOffLocked();
        if (state_ == State::Broken) return kClosedWhileIdle;
        // The port may have been closed and swept while the lock was let go.
        if (PortClosed(request)) return kAdsErrPortNotOpen;
    }

    Pending* const pending = AcquireSlotLocked();
    if (pending == nullptr) return kAdsErrNoMemory;
    pending->request = &request;
    const AmsAddress source{localNetId_, request.sourcePort};
    lock.unlock();

    // From here on the slot is known to the reader: it must be released before return.
    const RequestHead head =
        EncodeRequestHead(request.target, source, request.commandId, pending->invokeId,
                          request.fields, static_cast<std::uint32_t>(request.writeData.size()));
    const WriteOutcome written =
        WriteFrame(head.View(), request.writeData, deadline, pending->abandoned);
    if (written != WriteOutcome::Written) {
        lock.lock();
        long result = pending->result;
        if (!pending->done) {
            if (written == WriteOutcome::TimedOutUntouched) {
                TransportStats::Instance().timeouts++;
                result = kAdsErrClientTimeout;
            } else {
                result = kAdsErrTcpSend;
                BreakLocked(kAdsErrTcpSend);
            }
        }
        ReleaseSlotLocked(*pending);
        // The reading role may have been handed to this request while it wrote.
        HandOffLocked();
        return repeatable && sentWhileIdle && result == kAdsErrTcpSend ? kClosedWhileIdle : result;
    }
    const long result = Await(*pending, deadline);
    return repeatable && sentWhileIdle && result == kAdsErrTcpSend ? kClosedWhileIdle : result;
}

long AmsConnection::Probe(std::chrono::milliseconds timeout, SecureProbe& probe) {
    const long result = Connect(timeout, &probe);
    probe.result = result;
    return result;
}

long AmsConnection::Connect(std::chrono::milliseconds timeout, SecureProbe* probe) {
    if (endpoint_.refused) return kAdsErrClientInvalidParameter;
    const auto deadline = Clock::now() + timeout;
    bool connected = false;
    for (const auto& endpoint : ResolveEndpoint(io_, endpoint_)) {
        if (Clock::now() >= deadline) break;
        connected = ConnectTo(endpoint, deadline);
        if (connected) break;
    }
    auto& stats = TransportStats::Instance();
    if (!connected) {
        stats.connectsFailed++;
        if (probe != nullptr) {
            probe->failedStep = "tcp";
            probe->detail = "no TCP connection to " + endpoint_.host + ":" +
                            std::to_string(endpoint_.tcpPort) + " within the connect timeout";
        }
        return kAdsErrHostUnreachable;
    }
    asio::error_code error;
    socket_.set_option(tcp::no_delay(true), error);
    if (!PrepareSocket(socket_.native_handle())) {
        socket_.close(error);
        stats.connectsFailed++;
        return kAdsErrHostUnreachable;
    }
    if (const auto configured = TransportConfig::Instance().LocalNetId()) {
        localNetId_ = *configured;
    } else {
        const auto local = socket_.local_endpoint(error);
        if (!error && local.address().is_v4()) {
            const auto bytes = local.address().to_v4().to_bytes();
            localNetId_ = {bytes[0], bytes[1], bytes[2], bytes[3], 1, 1};
        }
    }
    if (endpoint_.secure) {
        long code = kAdsErrNoError;
        tls_ = TlsChannel::Open(socket_.native_handle(), *endpoint_.secure, localNetId_, deadline,
                                code, probe);
        if (!tls_) {
            socket_.close(error);
            stats.connectsFailed++;
            return code;
        }
    }
    stats.connectsMade++;
    return kAdsErrNoError;
}

bool AmsConnection::ConnectTo(const tcp::endpoint& endpoint, Clock::time_point deadline) {
    asio::error_code result;
    socket_.open(endpoint.protocol(), result);
    if (result) return false;
    SetCloseOnExec(socket_.native_handle());
    result = asio::error::would_block;
    socket_.async_connect(endpoint, [&result](const asio::error_code& error) { result = error; });
    io_.restart();
    io_.run_until(deadline);
    if (result == asio::error::would_block) {
        asio::error_code ignored;
        socket_.close(ignored);  // completes the connect with operation_aborted
        io_.restart();
        io_.run();
        return false;
    }
    if (result) {
        asio::error_code ignored;
        socket_.close(ignored);
        return false;
    }
    return true;
}

AmsConnection::WriteOutcome AmsConnection::WriteFrame(std::span<const std::uint8_t> head,
                                                      std::span<const std::uint8_t> data,
                                                      Clock::time_point deadline,
                                                      const std::atomic<bool>& abandoned) {
    if (!writeTurn_.Take(deadline, abandoned)) return WriteOutcome::TimedOutUntouched;
    const WriteOutcome outcome = WriteFrameAlone(head, data, deadline);
    writeTurn_.Give();
    return outcome;
}

AmsConnection::WriteOutcome AmsConnection::WriteFrameAlone(std::span<const std::uint8_t> head,
                                                           std::span<const std::uint8_t> data,
                                                           Clock::time_point deadline) {
    if (tls_) {
        switch (tls_->Write(head, data, deadline)) {
            case TlsWrite::Written:
                return WriteOutcome::Written;
            case TlsWrite::NotStarted:
                return WriteOutcome::TimedOutUntouched;
            case TlsWrite::Failed:
                return WriteOutcome::Failed;
        }
    }
    bool touched = false;
    while (!head.empty() || !data.empty()) {
        const IoResult sent = SendSome(socket_.native_handle(), head, data);
        if (sent.status == IoStatus::WouldBlock) {
            if (WaitSocket(socket_.native_handle(), SocketWaitFor::Write, deadline) ==
                SocketWaitResult::Timeout) {
                return touched ? WriteOutcome::Failed : WriteOutcome::TimedOutUntouched;
            }
            continue;
        }
        if (sent.status != IoStatus::Done) return WriteOutcome::Failed;
        touched = true;
        std::size_t remaining = sent.bytes;
        const std::size_t fromHead = std::min(remaining, head.size());
        head = head.subspan(fromHead);
        remaining -= fromHead;
        data = data.subspan(std::min(remaining, data.size()));
    }
    return WriteOutcome::Written;
}

long AmsConnection::Await(Pending& pending, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    while (!pending.done) {
        if (!readerActive_) {
            readerActive_ = true;
            Read(lock, &pending, deadline, ReadMode::UntilAnswered);
            readerActive_ = false;
            // Read returns early only with the answer in or the connection broken (which
            // answers every request): anything else is the deadline.
            break;
        }
        if (!pending.wake.wait_until(lock, deadline,
                                     [&] { return pending.done || !readerActive_; })) {
            break;
        }
    }
    long result = pending.result;
    if (!pending.done) {
        TransportStats::Instance().timeouts++;
        result = kAdsErrClientTimeout;
    }
    ReleaseSlotLocked(pending);
    HandOffLocked();
    return result;
}

bool AmsConnection::Listen(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (state_ != State::Open) return false;
    if (!readerLeft_.wait_until(lock, deadline,
                                [this] { return !readerActive_ || state_ == State::Broken; }) ||
        state_ == State::Broken) {
        return true;
    }
    readerActive_ = true;
    Read(lock, nullptr, deadline, ReadMode::UntilAnswered);
    readerActive_ = false;
    HandOffLocked();
    return true;
}

void AmsConnection::HandOffLocked() {
    if (!readerActive_) readerLeft_.notify_all();
    // Whoever leaves while nobody reads hands the socket to the oldest request still
    // waiting: answers mostly come in order, so the new reader mostly reads its own answer
    // and nobody has to be woken for it.
    if (readerActive_ || inFlight_ == 0) return;
    Pending* oldest = nullptr;
    for (const auto& slot : slots_) {
        if (slot->inUse && !slot->done && (oldest == nullptr || slot->order < oldest->order)) {
            oldest = slot.get();
        }
    }
    if (oldest != nullptr) oldest->wake.notify_one();
}

bool AmsConnection::ReadDoneLocked(const Pending* own) const {
    return state_ == State::Broken || (own != nullptr && own->done);
}

void AmsConnection::Read(std::unique_lock<std::mutex>& lock, Pending* own,
                         Clock::time_point deadline, ReadMode mode) {
    const SocketHandle socket = socket_.native_handle();
    for (;;) {
        if (lock.owns_lock()) lock.unlock();
        // A peer that never stops sending (frames for others) must not hold a reader past
        // its deadline.
        const auto now = Clock::now();
        if (now >= deadline) break;
        std::span<std::uint8_t> space;
        try {
            space = frameReader_.Space(kReceiveChunk);
        } catch (const std::bad_alloc&) {
            lock.lock();
            BreakLocked(kAdsErrNoMemory);
            return;
        }
        IoResult received;
        if (mode == ReadMode::WhatHasArrived || (tls_ && tls_->HasBuffered())) {
            received = Receive(space, false);
        } else if (deadline - now >= kReceiveSlice) {
            received = Receive(space, true);
        } else {
            const auto ready = WaitSocket(socket, SocketWaitFor::Read, deadline);
            if (ready == SocketWaitResult::Timeout) break;
            if (ready == SocketWaitResult::Error) {
                lock.lock();
                BreakLocked(kAdsErrTcpSend);
                return;
            }
            received = Receive(space, false);
        }
        lock.lock();
        if (received.status == IoStatus::WouldBlock) {
            // Its own request may have been abandoned meanwhile.
            if (mode == ReadMode::UntilAnswered) {
                if (ReadDoneLocked(own)) return;
                continue;
            }
            lastActive_ = now;  // nothing unread and not closed
            return;
        }
        if (received.status != IoStatus::Done) {  // end of stream, reset
            BreakLocked(kAdsErrTcpSend);
            return;
        }
        frameReader_.Commit(received.bytes);
        lastActive_ = now;
        AmsFrame frame;
        AmsFrameReader::Status status;
        // Grown here, by the reader alone: the reader walks answered_ after letting go of
        // mutex_, so a request that adds a slot meanwhile must not move it. Mostly no-op.
        answered_.reserve(slots_.size());
        wakeLater_ = true;
        while ((status = frameReader_.Next(frame)) == AmsFrameReader::Status::Frame) {
            DispatchLocked(frame);
        }
        wakeLater_ = false;
        if (status == AmsFrameReader::Status::Malformed) {
            TransportStats::Instance().brokenStreams++;
            BreakLocked(kAdsErrInvalidResponse);
        }
        const bool done = ReadDoneLocked(own);
        // The reader's own request needs no wake-up: a lone caller keeps the lock throughout.
        std::erase(answered_, own);
        if (answered_.empty()) {
            if (done) return;
            continue;
        }
        lock.unlock();
        // Woken once the lock is free, so that they do not wake only to wait for it.
        for (Pending* answered : answered_) answered->wake.notify_one();
        answered_.clear();
        if (done) break;
    }
    lock.lock();
}

IoResult AmsConnection::Receive(std::span<std::uint8_t> buffer, bool wait) {
    if (tls_) return tls_->Receive(buffer, wait);
    return ReceiveSome(socket_.native_handle(), buffer, wait);
}

void AmsConnection::DispatchLocked(const AmsFrame& frame) {
    auto& stats = TransportStats::Instance();
    const AmsHeader& header = frame.header;
    if (header.commandId == kCommandDeviceNotification &&
        (header.stateFlags & kStateResponse) == 0) {
        NotificationTable::Instance().Deliver(serial_, header, frame.data);
        return;
    }
    const std::size_t index = header.invokeId & kSlotMask;
    if (index >= slots_.size() || !slots_[index]->inUse || slots_[index]->done ||
        slots_[index]->invokeId != header.invokeId) {
        stats.unexpectedFrames++;
        return;
    }
    Pending& pending = *slots_[index];
    const AdsRequest& request = *pending.request;
    // An answer swaps the request's addresses: its source is our target, its target is us.
    const AmsAddress us{localNetId_, request.sourcePort};
    if ((header.stateFlags & kStateResponse) == 0 || header.commandId != request.commandId ||
        header.source != request.target || header.target != us) {
        stats.mismatchedAnswers++;
        return;
    }
    if (header.errorCode != 0) {
        CompleteLocked(pending, static_cast<long>(header.errorCode));
        return;
    }
    const AdsAnswer answer = DecodeAnswer(header.commandId, frame.data);
    if (!answer.valid) {
        stats.malformedAnswers++;
        CompleteLocked(pending, kAdsErrInvalidResponse);
        return;
    }
    if (answer.result == 0) {
        const std::size_t copied = std::min(answer.data.size(), pending.request->answer.size());
        if (copied > 0) std::memcpy(pending.request->answer.data(), answer.data.data(), copied);
        pending.request->delivered = static_cast<std::uint32_t>(copied);
        if (request.whenAnswered != nullptr) (*request.whenAnswered)(answer.data);
    }
    CompleteLocked(pending, static_cast<long>(answer.result));
}

void AmsConnection::CompleteLocked(Pending& pending, long result) {
    pending.result = result;
    pending.done = true;
    if (wakeLater_) {
        answered_.push_back(&pending);
    } else {
        pending.wake.notify_one();
    }
}

void AmsConnection::Abandon(std::uint16_t sourcePort, long code) {
    std::lock_guard lock(mutex_);
    for (const auto& slot : slots_) {
        if (slot->inUse && !slot->done && slot->request->sourcePort == sourcePort) {
            slot->abandoned.store(true, std::memory_order_relaxed);
            CompleteLocked(*slot, code);
        }
    }
    stateChanged_.notify_all();
    writeTurn_.WakeWaiters();
}

bool AmsConnection::PortClosed(const AdsRequest& request) {
    return !PortTable::Instance().IsOpen(request.sourcePort);
}

void AmsConnection::BreakLocked(long code) {
    if (state_ == State::Broken) return;
    state_ = State::Broken;
    brokenCode_ = kAdsErrTcpSend;
    broken_.store(true, std::memory_order_release);
    readerLeft_.notify_all();
    // Every request in flight fails now; the socket stays open (threads may still be in a
    // read or write on it) until the last user drops the connection.
    for (const auto& slot : slots_) {
        if (slot->inUse && !slot->done) CompleteLocked(*slot, code);
    }
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
}

AmsConnection::Pending* AmsConnection::AcquireSlotLocked() {
    if (freeSlots_.empty()) {
        if (slots_.size() >= kMaxSlots) return nullptr;
        slots_.push_back(std::make_unique<Pending>());
        freeSlots_.push_back(static_cast<std::uint16_t>(slots_.size() - 1));
    }
    const std::uint16_t index = freeSlots_.back();
    freeSlots_.pop_back();
    if (++sequence_ == 0) sequence_ = 1;
    Pending& pending = *slots_[index];
    pending.invokeId = (static_cast<std::uint32_t>(sequence_) << 16) | index;
    pending.inUse = true;
    pending.done = false;
    pending.abandoned.store(false, std::memory_order_relaxed);
    pending.order = ++issued_;
    pending.result = 0;
    ++inFlight_;
    return &pending;
}

void AmsConnection::ReleaseSlotLocked(Pending& pending) {
    pending.inUse = false;
    pending.request = nullptr;
    freeSlots_.push_back(static_cast<std::uint16_t>(pending.invokeId & kSlotMask));
    --inFlight_;
}

}  // namespace Orvane::Motion::Ads
