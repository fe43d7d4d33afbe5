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

bool WouldBlock(const asio::error_code& error) {
    return error == asio::error::would_block || error == asio::error::try_again;
}

}  // namespace

AmsConnection::AmsConnection(Endpoint endpoint) : endpoint_(std::move(endpoint)), socket_(io_) {}

AmsConnection::~AmsConnection() {
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

bool AmsConnection::IsBroken() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Broken;
}

long AmsConnection::Execute(AdsRequest& request, const Timeouts& timeouts) {
    std::unique_lock lock(mutex_);
    if (state_ == State::New) {
        state_ = State::Connecting;
        lock.unlock();
        const long connected = Connect(timeouts.connect);
        lock.lock();
        if (connected != kAdsErrNoError) {
            state_ = State::Broken;
            brokenCode_ = connected;
        } else {
            state_ = State::Open;
        }
        stateChanged_.notify_all();
    }
    stateChanged_.wait(lock, [this] { return state_ != State::Connecting; });
    if (state_ == State::Broken) return brokenCode_;
    const auto deadline = Clock::now() + timeouts.request;
    if (pending_.empty() && !readerActive_) {
        // The peer may have closed an idle connection since its last use: look before
        // sending, so that the request can go out on a new connection instead.
        readerActive_ = true;
        lock.unlock();
        Pending probe;
        Read(probe, deadline, ReadMode::WhatHasArrived);
        lock.lock();
        readerActive_ = false;
        HandOffLocked();
        if (state_ == State::Broken) return kClosedWhileIdle;
    }

    Pending pending;
    pending.request = &request;
    pending.invokeId = NextInvokeIdLocked();
    pending_.emplace(pending.invokeId, &pending);
    const AmsAddress source{localNetId_, request.sourcePort};
    lock.unlock();

    // From here on `pending` is known to the reader: it must leave pending_ before return.
    const RequestHead head =
        EncodeRequestHead(request.target, source, request.commandId, pending.invokeId,
                          request.fields, static_cast<std::uint32_t>(request.writeData.size()));
    const WriteOutcome written = WriteFrame(head.View(), request.writeData, deadline);
    if (written != WriteOutcome::Written) {
        lock.lock();
        if (!pending.done) {
            pending_.erase(pending.invokeId);
            if (written == WriteOutcome::TimedOutUntouched) {
                TransportStats::Instance().timeouts++;
                // The reading role may have been handed to this request while it wrote.
                HandOffLocked();
                return kAdsErrClientTimeout;
            }
            BreakLocked(kAdsErrTcpSend);
            return kAdsErrTcpSend;
        }
        return pending.result;
    }
    return Await(pending, deadline);
}

long AmsConnection::Connect(std::chrono::milliseconds timeout) {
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
        return kAdsErrHostUnreachable;
    }
    asio::error_code error;
    socket_.set_option(tcp::no_delay(true), error);
    socket_.non_blocking(true, error);
    if (const auto configured = TransportConfig::Instance().LocalNetId()) {
        localNetId_ = *configured;
    } else {
        const auto local = socket_.local_endpoint(error);
        if (!error && local.address().is_v4()) {
            const auto bytes = local.address().to_v4().to_bytes();
            localNetId_ = {bytes[0], bytes[1], bytes[2], bytes[3], 1, 1};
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
                                                      Clock::time_point deadline) {
    // Another request's write may hang on a full send buffer: wait for it no longer than
    // this request's own deadline.
    {
        std::unique_lock lock(writeMutex_);
        if (!writerFree_.wait_until(lock, deadline, [this] { return !writing_; })) {
            return WriteOutcome::TimedOutUntouched;
        }
        writing_ = true;
    }
    const WriteOutcome outcome = WriteFrameAlone(head, data, deadline);
    {
        std::lock_guard lock(writeMutex_);
        writing_ = false;
    }
    writerFree_.notify_one();
    return outcome;
}

AmsConnection::WriteOutcome AmsConnection::WriteFrameAlone(std::span<const std::uint8_t> head,
                                                           std::span<const std::uint8_t> data,
                                                           Clock::time_point deadline) {
    bool touched = false;
    while (!head.empty() || !data.empty()) {
        const std::array<asio::const_buffer, 2> buffers{asio::buffer(head.data(), head.size()),
                                                        asio::buffer(data.data(), data.size())};
        asio::error_code error;
        std::size_t sent = socket_.write_some(buffers, error);
        if (WouldBlock(error)) {
            if (WaitSocket(socket_.native_handle(), SocketWaitFor::Write, deadline) ==
                SocketWaitResult::Timeout) {
                return touched ? WriteOutcome::Failed : WriteOutcome::TimedOutUntouched;
            }
            continue;
        }
        if (error) return WriteOutcome::Failed;
        touched = true;
        const std::size_t fromHead = std::min(sent, head.size());
        head = head.subspan(fromHead);
        sent -= fromHead;
        data = data.subspan(std::min(sent, data.size()));
    }
    return WriteOutcome::Written;
}

long AmsConnection::Await(Pending& pending, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    while (!pending.done && Clock::now() < deadline) {
        if (!readerActive_) {
            readerActive_ = true;
            lock.unlock();
            Read(pending, deadline, ReadMode::UntilAnswered);
            lock.lock();
            readerActive_ = false;
            continue;
        }
        pending.wake.wait_until(lock, deadline, [&] { return pending.done || !readerActive_; });
    }
    long result = pending.result;
    if (!pending.done) {
        pending_.erase(pending.invokeId);
        TransportStats::Instance().timeouts++;
        result = kAdsErrClientTimeout;
    }
    HandOffLocked();
    return result;
}

void AmsConnection::HandOffLocked() {
    // Whoever leaves while nobody reads hands the socket to a request still waiting.
    if (!readerActive_ && !pending_.empty()) pending_.begin()->second->wake.notify_one();
}

void AmsConnection::Read(Pending& own, Clock::time_point deadline, ReadMode mode) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (own.done || state_ == State::Broken) return;
        }
        // A peer that never stops sending (frames for others) must not hold a reader past
        // its deadline: poll() reports ready then on every round.
        if (Clock::now() >= deadline) return;
        const auto waitUntil = mode == ReadMode::WhatHasArrived ? Clock::now() : deadline;
        const auto ready = WaitSocket(socket_.native_handle(), SocketWaitFor::Read, waitUntil);
        if (ready == SocketWaitResult::Timeout) return;
        if (ready == SocketWaitResult::Error) {
            Break(kAdsErrTcpSend);
            return;
        }
        asio::error_code error;
        const std::size_t received = socket_.read_some(asio::buffer(receiveBuffer_), error);
        if (WouldBlock(error)) continue;
        if (error) {  // end of stream, reset
            Break(kAdsErrTcpSend);
            return;
        }
        try {
            frameReader_.Feed(std::span<const std::uint8_t>(receiveBuffer_.data(), received));
        } catch (const std::bad_alloc&) {
            Break(kAdsErrNoMemory);
            return;
        }
        std::lock_guard lock(mutex_);
        AmsFrame frame;
        AmsFrameReader::Status status;
        while ((status = frameReader_.Next(frame)) == AmsFrameReader::Status::Frame) {
            DispatchLocked(frame);
        }
        if (status == AmsFrameReader::Status::Malformed) {
            TransportStats::Instance().brokenStreams++;
            BreakLocked(kAdsErrInvalidResponse);
            return;
        }
    }
}

void AmsConnection::DispatchLocked(const AmsFrame& frame) {
    auto& stats = TransportStats::Instance();
    const AmsHeader& header = frame.header;
    const auto found = pending_.find(header.invokeId);
    if (found == pending_.end()) {
        stats.unexpectedFrames++;
        return;
    }
    Pending& pending = *found->second;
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
    }
    CompleteLocked(pending, static_cast<long>(answer.result));
}

void AmsConnection::CompleteLocked(Pending& pending, long result) {
    pending_.erase(pending.invokeId);
    pending.result = result;
    pending.done = true;
    pending.wake.notify_one();
}

void AmsConnection::BreakLocked(long code) {
    if (state_ == State::Broken) return;
    state_ = State::Broken;
    brokenCode_ = kAdsErrTcpSend;
    // Every request in flight fails now; the socket stays open (threads may still be in a
    // read or write on it) until the last user drops the connection.
    while (!pending_.empty()) CompleteLocked(*pending_.begin()->second, code);
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
}

void AmsConnection::Break(long code) {
    std::lock_guard lock(mutex_);
    BreakLocked(code);
}

std::uint32_t AmsConnection::NextInvokeIdLocked() {
    do {
        ++lastInvokeId_;
    } while (lastInvokeId_ == 0 || pending_.contains(lastInvokeId_));
    return lastInvokeId_;
}

}  // namespace Orvane::Motion::Ads
