#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>

#include <cerrno>

#include "ads/SocketIo.h"

namespace Orvane::Motion::Ads {

namespace {

#if defined(MSG_NOSIGNAL)
constexpr int kNoSignal = MSG_NOSIGNAL;
#else
constexpr int kNoSignal = 0;
#endif

bool Transient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

bool PrepareSocket(SocketHandle socket) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
    timeval slice{};
    slice.tv_usec = static_cast<suseconds_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(kReceiveSlice).count());
    return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice) == 0;
}

IoResult SendSome(SocketHandle socket, std::span<const std::uint8_t> head,
                  std::span<const std::uint8_t> data) {
    iovec parts[2] = {{const_cast<std::uint8_t*>(head.data()), head.size()},
                      {const_cast<std::uint8_t*>(data.data()), data.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    const ssize_t sent = ::sendmsg(socket, &message, MSG_DONTWAIT | kNoSignal);
    if (sent >= 0) return {IoStatus::Done, static_cast<std::size_t>(sent)};
    return {Transient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

IoResult ReceiveSome(SocketHandle socket, std::span<std::uint8_t> buffer, bool wait) {
    const ssize_t received = ::recv(socket, buffer.data(), buffer.size(), wait ? 0 : MSG_DONTWAIT);
    if (received > 0) return {IoStatus::Done, static_cast<std::size_t>(received)};
    if (received == 0) return {IoStatus::Closed, 0};
    return {Transient(errno) ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

}  // namespace Orvane::Motion::Ads
