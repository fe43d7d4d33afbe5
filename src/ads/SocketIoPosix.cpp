/*
 * Implements the socket calls with plain POSIX system calls. PrepareSocket must run first, since
 * it sets the blocking mode and the receive timeout that a waiting ReceiveSome relies on; sends
 * and receives then turn the system call's result and errno into an IoResult.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "ads/SocketIo.h"

namespace Orvane::Motion::Ads {

namespace {

#if defined(MSG_NOSIGNAL)
// Without this flag, a send after the peer has closed would raise SIGPIPE, which by default ends
// the process.
constexpr int kNoSignal = MSG_NOSIGNAL;
#else
constexpr int kNoSignal = 0;
#endif

// None of these means a broken connection. EAGAIN is also what recv() reports when SO_RCVTIMEO
// runs out.
bool Transient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// A frame up to this size is copied into one buffer and sent with send(): on Linux a
// sendmsg() of two parts costs more than the copy.
constexpr std::size_t kJoinedSize = 512;

// Done may cover fewer bytes than were offered, so the caller has to look at the count and send
// the rest.
IoResult Sent(ssize_t sent) {
    if (sent >= 0) return {IoStatus::Done, static_cast<std::size_t>(sent)};
    return {Transient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

}  // namespace

bool PrepareSocket(SocketHandle socket) {
    // Clears O_NONBLOCK and keeps the other flags. On a non-blocking socket the receive timeout
    // would have no effect.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
    timeval slice{};
    // 20 ms becomes 20000 us; tv_usec can hold the whole slice only while it stays under a second.
    slice.tv_usec = static_cast<suseconds_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(kReceiveSlice).count());
    return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice) == 0;
}

IoResult SendSome(SocketHandle socket, std::span<const std::uint8_t> head,
                  std::span<const std::uint8_t> data) {
    // 40 bytes of head and 472 of data make 512 and are still joined; one more byte takes the
    // sendmsg() path.
    if (head.size() + data.size() <= kJoinedSize) {
        std::array<std::uint8_t, kJoinedSize> joined;
        std::copy(head.begin(), head.end(), joined.begin());
        std::copy(data.begin(), data.end(),
                  joined.begin() + static_cast<std::ptrdiff_t>(head.size()));
        return Sent(
            ::send(socket, joined.data(), head.size() + data.size(), MSG_DONTWAIT | kNoSignal));
    }
    // iovec has no const pointer, but sending only reads the bytes.
    iovec parts[2] = {{const_cast<std::uint8_t*>(head.data()), head.size()},
                      {const_cast<std::uint8_t*>(data.data()), data.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    return Sent(::sendmsg(socket, &message, MSG_DONTWAIT | kNoSignal));
}

IoResult ReceiveSome(SocketHandle socket, std::span<std::uint8_t> buffer, bool wait) {
    const ssize_t received = ::recv(socket, buffer.data(), buffer.size(), wait ? 0 : MSG_DONTWAIT);
    if (received > 0) return {IoStatus::Done, static_cast<std::size_t>(received)};
    if (received == 0) return {IoStatus::Closed, 0};
    return {Transient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

}  // namespace Orvane::Motion::Ads
