/*
 * Carries out a connection's socket calls with POSIX system calls. The descriptor stays in
 * blocking mode and gets its receive time-out once, in the constructor, so that a receive costs
 * one system call. Sends ask not to wait through a flag on the call itself, and Wait and
 * AcceptWithin bound their sleep with poll. Receives and sends share one convention: a count for
 * progress, 0 for nothing yet, nullopt when the connection is finished.
 */
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "sim/core/BlockingSocket.h"

namespace Orvane::Sim {
namespace {

int Descriptor(NativeSocket native) {
    return static_cast<int>(native);
}

constexpr std::size_t kMaxBuffersPerSend = 128;
// Answers up to this size in all are copied into one buffer and sent with send(): on Linux a
// sendmsg() of several parts costs more than the copy.
constexpr std::size_t kJoinedSize = 512;

// Has to be applied directly to the send's result, before another call can change errno. A full
// send buffer or a signal counts as 0 bytes sent, so that the caller keeps its data and tries
// again.
std::optional<std::size_t> Sent(ssize_t sent) {
    if (sent >= 0) return static_cast<std::size_t>(sent);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return std::nullopt;
}

}  // namespace

BlockingSocket::BlockingSocket(NativeSocket native, std::chrono::milliseconds wake)
    : native_(native), wake_(wake) {
    const int socket = Descriptor(native_);
    const int status = ::fcntl(socket, F_GETFL);
    // With O_NONBLOCK set, recv would return at once and the time-out below would have no effect.
    if (status >= 0) ::fcntl(socket, F_SETFL, status & ~O_NONBLOCK);
    const int descriptorFlags = ::fcntl(socket, F_GETFD);
    if (descriptorFlags >= 0) ::fcntl(socket, F_SETFD, descriptorFlags | FD_CLOEXEC);
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval timeout{};
    // A wake of 1500 ms becomes 1 s and 500000 us. It must not be 0: a zero SO_RCVTIMEO means no
    // time-out, and a receive could then sleep without end.
    timeout.tv_sec = static_cast<time_t>(wake.count() / 1000);
    timeout.tv_usec = static_cast<suseconds_t>(wake.count() % 1000 * 1000);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

BlockingSocket::~BlockingSocket() {
    ::close(Descriptor(native_));
}

std::optional<std::size_t> BlockingSocket::Receive(std::span<std::uint8_t> into) {
    const ssize_t received = ::recv(Descriptor(native_), into.data(), into.size(), 0);
    // An expired time-out arrives as EAGAIN and gives 0, while recv's own 0 is the peer's close
    // and gives nullopt. `into` must therefore not be empty, as a receive of no bytes would look
    // like a close.
    if (received > 0) return static_cast<std::size_t>(received);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return std::nullopt;
}

std::optional<std::size_t> BlockingSocket::SendSome(std::span<const ConstBytes> buffers) {
    // Buffers past the 128th are left for a later call; the caller learns from the returned count
    // how far the send got.
    const std::size_t count = std::min(buffers.size(), kMaxBuffersPerSend);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += buffers[i].size();
    if (total <= kJoinedSize) {
        std::array<std::uint8_t, kJoinedSize> joined;
        auto end = joined.begin();
        for (std::size_t i = 0; i < count; ++i) {
            end = std::copy(buffers[i].begin(), buffers[i].end(), end);
        }
        // MSG_NOSIGNAL makes a send to a closed connection fail with EPIPE instead of raising
        // SIGPIPE, which would end the process by default.
        return Sent(::send(Descriptor(native_), joined.data(), total, MSG_DONTWAIT | MSG_NOSIGNAL));
    }
    // Only the entries in use are filled: zeroing all of them cost more than the rest of
    // the call.
    std::array<iovec, kMaxBuffersPerSend> vectors;
    for (std::size_t i = 0; i < count; ++i) {
        vectors[i].iov_base = const_cast<std::uint8_t*>(buffers[i].data());
        vectors[i].iov_len = buffers[i].size();
    }
    msghdr message{};
    message.msg_iov = vectors.data();
    message.msg_iovlen = count;
    return Sent(::sendmsg(Descriptor(native_), &message, MSG_DONTWAIT | MSG_NOSIGNAL));
}

Readiness BlockingSocket::Wait(bool forWriting, std::chrono::milliseconds timeout) {
    pollfd entry{Descriptor(native_), static_cast<short>(POLLIN | (forWriting ? POLLOUT : 0)), 0};
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return {};
    return {(entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0,
            (entry.revents & POLLOUT) != 0};
}

void BlockingSocket::Interrupt() {
    ::shutdown(Descriptor(native_), SHUT_RDWR);
}

std::optional<AcceptedConnection> AcceptWithin(NativeSocket listener,
                                               std::chrono::milliseconds timeout) {
    pollfd entry{Descriptor(listener), POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int accepted =
        ::accept(Descriptor(listener), reinterpret_cast<sockaddr*>(&peer), &length);
    if (accepted < 0) return std::nullopt;
    return AcceptedConnection{static_cast<NativeSocket>(accepted),
                              std::string(reinterpret_cast<const char*>(&peer),
                                          std::min<std::size_t>(sizeof peer, length))};
}

}  // namespace Orvane::Sim
