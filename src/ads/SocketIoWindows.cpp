/*
 * Implements the socket calls with Winsock. PrepareSocket makes the socket non-blocking for good,
 * so sends and receives return at once and a waiting receive gets its time limit from WSAPoll
 * instead.
 */
#include <winsock2.h>

#include "ads/SocketIo.h"

namespace Orvane::Motion::Ads {

bool PrepareSocket(SocketHandle socket) {
    u_long nonBlocking = 1;
    return ::ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

IoResult SendSome(SocketHandle socket, std::span<const std::uint8_t> head,
                  std::span<const std::uint8_t> data) {
    // Both parts go out in one call without being joined first. WSABUF has no const pointer,
    // though sending only reads the bytes.
    WSABUF buffers[2] = {{static_cast<ULONG>(head.size()),
                          reinterpret_cast<CHAR*>(const_cast<std::uint8_t*>(head.data()))},
                         {static_cast<ULONG>(data.size()),
                          reinterpret_cast<CHAR*>(const_cast<std::uint8_t*>(data.data()))}};
    DWORD sent = 0;
    if (::WSASend(socket, buffers, 2, &sent, 0, nullptr, nullptr) == 0) {
        // May be less than head and data together; the caller sends the rest.
        return {IoStatus::Done, sent};
    }
    return {::WSAGetLastError() == WSAEWOULDBLOCK ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

IoResult ReceiveSome(SocketHandle socket, std::span<std::uint8_t> buffer, bool wait) {
    if (wait) {
        WSAPOLLFD entry{socket, POLLIN, 0};
        const int ready = ::WSAPoll(&entry, 1, static_cast<int>(kReceiveSlice.count()));
        // A positive result can also mean an error or a hang-up, which the recv() below then
        // reports.
        if (ready < 0) return {IoStatus::Failed, 0};
        if (ready == 0) return {IoStatus::WouldBlock, 0};
    }
    const int received =
        ::recv(socket, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
    if (received > 0) return {IoStatus::Done, static_cast<std::size_t>(received)};
    if (received == 0) return {IoStatus::Closed, 0};
    return {::WSAGetLastError() == WSAEWOULDBLOCK ? IoStatus::WouldBlock : IoStatus::Failed, 0};
}

}  // namespace Orvane::Motion::Ads
