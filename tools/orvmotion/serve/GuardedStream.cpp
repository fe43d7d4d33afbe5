/*
 * Feeds the HTTP library from a small buffer filled from the socket, or from the TLS session,
 * which itself reaches the socket through the two callbacks in wire_. read passes what it hands
 * out to Consume, which finds the blank line after the head and swaps deadline_ and budget_ from
 * the head's limits to the body's. Over TLS, Handshake comes before the first read and Close after
 * the last write. Receiving waits against deadline_, while sending has a time-out of its own.
 */
#include "GuardedStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace OrvTool::Serve {

namespace {

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

GuardedStream::GuardedStream(int socket, StreamLimits limits, std::function<void()> onHeadDone,
                             TlsSession* tls)
    : socket_(socket),
      limits_(limits),
      onHeadDone_(std::move(onHeadDone)),
      tls_(tls),
      wire_{[this](char* into, std::size_t size) { return ReceiveRaw(into, size); },
            [this](const char* data, std::size_t size) { return SendRaw(data, size); }},
      deadline_(Clock::now() + limits.headDeadline),
      budget_(limits.headBytes) {}

bool GuardedStream::Handshake() {
    return tls_ == nullptr || tls_->Handshake(wire_);
}

void GuardedStream::Close() {
    if (tls_ != nullptr) tls_->Close(wire_);
}

bool GuardedStream::Wait(short events, Clock::time_point deadline) const {
    // The time left is worked out anew each turn, so signals and poll slices of at most 1000 ms do
    // not stretch the deadline: 2500 ms means waits of 1000, 1000 and about 500. A hang-up also
    // counts as ready; the recv or send that follows reports it.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{socket_, events, 0};
        const int ready =
            ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool GuardedStream::is_readable() const {
    // Bytes held here or in the session are asked about first, since poll sees only what is still
    // in the socket.
    return begin_ < end_ || (tls_ != nullptr && tls_->HasBuffered()) || Wait(POLLIN, deadline_);
}

bool GuardedStream::is_writable() const {
    return Wait(POLLOUT, Clock::now() + limits_.writeTimeout);
}

void GuardedStream::Consume(const char* data, std::size_t size) {
    // In "a\r\n\r\n" the first "\n" sets lineEnd_ to 1, the "\r" makes it 2 and the second "\n"
    // ends the head; a bare "\n\n" ends it too.
    for (std::size_t i = 0; i < size && inHead_; ++i) {
        const char c = data[i];
        if (c == '\n' && lineEnd_ != 0) {
            inHead_ = false;
            deadline_ = Clock::now() + limits_.bodyDeadline;
            // What was read beyond the head counts against the body.
            const std::size_t ahead = (end_ - begin_) + (size - i - 1);
            // With 66560 body bytes allowed and 3596 already read past the head, 62964 remain; the
            // comparison keeps the unsigned difference from wrapping round.
            budget_ = limits_.bodyBytes > ahead ? limits_.bodyBytes - ahead : 0;
            if (onHeadDone_) onHeadDone_();
        } else if (c == '\n') {
            lineEnd_ = 1;
        } else if (c == '\r' && lineEnd_ == 1) {
            lineEnd_ = 2;
        } else if (c != '\r') {
            lineEnd_ = 0;
        }
    }
}

ssize_t GuardedStream::read(char* ptr, size_t size) {
    if (begin_ == end_) {
        // Buffered bytes were charged on arrival, so the budget matters only when the buffer is
        // empty. A passed deadline makes ReceiveRaw return -1 instead, which leaves overrun_
        // alone.
        if (budget_ == 0) {
            overrun_ = true;
            return -1;
        }
        const std::size_t room = std::min(sizeof buffer_, budget_);
        const ssize_t got =
            tls_ != nullptr ? tls_->Read(buffer_, room, wire_) : ReceiveRaw(buffer_, room);
        if (got <= 0) return got;
        budget_ -= static_cast<std::size_t>(got);
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
    }
    const std::size_t taken = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, taken);
    begin_ += taken;
    // Consume needs begin_ already advanced, as it counts the rest of the buffer as read ahead.
    Consume(ptr, taken);
    return static_cast<ssize_t>(taken);
}

ssize_t GuardedStream::write(const char* ptr, size_t size) {
    if (tls_ != nullptr) return tls_->Write(ptr, size, wire_) ? static_cast<ssize_t>(size) : -1;
    if (!is_writable()) return -1;
    ssize_t sent = 0;
    do {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
        // which by default ends the process.
        sent = ::send(socket_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

ssize_t GuardedStream::ReceiveRaw(char* into, std::size_t size) {
    if (!Wait(POLLIN, deadline_)) return -1;
    ssize_t got = 0;
    do {
        got = ::recv(socket_, into, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool GuardedStream::SendRaw(const char* data, std::size_t size) {
    // One limit covers the whole block, whatever the number of partial sends.
    const auto limit = Clock::now() + limits_.writeTimeout;
    while (size > 0) {
        if (!Wait(POLLOUT, limit)) return false;
        const ssize_t sent = ::send(socket_, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void GuardedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        AddressOf(address, ip, port);
    }
}

void GuardedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        AddressOf(address, ip, port);
    }
}

}  // namespace OrvTool::Serve
