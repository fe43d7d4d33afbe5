/*
 * Carries out a connection's socket calls with Winsock, which has no flag for a single send that
 * does not wait. Receive therefore sleeps in WSAPoll for up to the wake time before it calls recv,
 * and SendSome switches the socket to non-blocking for one WSASend and back. That mode belongs to
 * the whole socket, so sending and receiving have to stay on one thread; Interrupt alone may come
 * from another. A result of 0 means nothing moved yet, nullopt that the connection is finished.
 */
#include <winsock2.h>

#include <algorithm>
#include <array>

#include "sim/core/BlockingSocket.h"

namespace Orvane::Sim {
namespace {

SOCKET Handle(NativeSocket native) {
    return static_cast<SOCKET>(native);
}

void SetNonBlocking(SOCKET socket, bool nonBlocking) {
    u_long mode = nonBlocking ? 1 : 0;
    ::ioctlsocket(socket, FIONBIO, &mode);
}

// Reads the thread's last Winsock error, so it has to be asked before another Winsock call
// replaces that error.
bool WouldBlock() {
    const int error = ::WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINTR;
}

constexpr std::size_t kMaxBuffersPerSend = 128;

}  // namespace

// A blocking receive that times out leaves a Windows socket in an undefined state, so the
// receive waits with WSAPoll first instead of with a receive time-out.
BlockingSocket::BlockingSocket(NativeSocket native, std::chrono::milliseconds wake)
    : native_(native), wake_(wake) {
    const SOCKET socket = Handle(native_);
    SetNonBlocking(socket, false);  // an accepted socket inherits its listener's mode
    ::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

BlockingSocket::~BlockingSocket() {
    ::closesocket(Handle(native_));
}

std::optional<std::size_t> BlockingSocket::Receive(std::span<std::uint8_t> into) {
    // A close or an error also counts as readable, so that recv runs and reports it as nullopt; 0
    // here means that the wait ended with nothing to see.
    if (!Wait(false, wake_).readable) return 0;
    const int received = ::recv(Handle(native_), reinterpret_cast<char*>(into.data()),
                                static_cast<int>(into.size()), 0);
    if (received > 0) return static_cast<std::size_t>(received);
    if (received < 0 && WouldBlock()) return 0;
    return std::nullopt;
}

std::optional<std::size_t> BlockingSocket::SendSome(std::span<const ConstBytes> buffers) {
    std::array<WSABUF, kMaxBuffersPerSend> vectors;  // only the entries in use are filled
    const std::size_t count = std::min(buffers.size(), vectors.size());
    for (std::size_t i = 0; i < count; ++i) {
        vectors[i].buf = reinterpret_cast<char*>(const_cast<std::uint8_t*>(buffers[i].data()));
        vectors[i].len = static_cast<ULONG>(buffers[i].size());
    }
    const SOCKET socket = Handle(native_);
    SetNonBlocking(socket, true);
    DWORD sent = 0;
    const int status =
        ::WSASend(socket, vectors.data(), static_cast<DWORD>(count), &sent, 0, nullptr, nullptr);
    // Taken before the mode is switched back, since that call may overwrite the error WSASend
    // left.
    const bool wouldBlock = status != 0 && WouldBlock();
    SetNonBlocking(socket, false);
    if (status == 0) return static_cast<std::size_t>(sent);
    if (wouldBlock) return 0;
    return std::nullopt;
}

Readiness BlockingSocket::Wait(bool forWriting, std::chrono::milliseconds timeout) {
    WSAPOLLFD entry{};
    entry.fd = Handle(native_);
    entry.events = static_cast<SHORT>(POLLRDNORM | (forWriting ? POLLWRNORM : 0));
    if (::WSAPoll(&entry, 1, static_cast<INT>(timeout.count())) <= 0) return {};
    // WSAPoll reports hang-ups and errors without being asked for them. They count as readable, so
    // that the next receive finds out what happened.
    return {(entry.revents & (POLLRDNORM | POLLHUP | POLLERR | POLLNVAL)) != 0,
            (entry.revents & POLLWRNORM) != 0};
}

void BlockingSocket::Interrupt() {
    ::shutdown(Handle(native_), SD_BOTH);
}

std::optional<AcceptedConnection> AcceptWithin(NativeSocket listener,
                                               std::chrono::milliseconds timeout) {
    WSAPOLLFD entry{};
    entry.fd = Handle(listener);
    entry.events = POLLRDNORM;
    if (::WSAPoll(&entry, 1, static_cast<INT>(timeout.count())) <= 0) return std::nullopt;
    sockaddr_storage peer{};
    int length = sizeof peer;
    const SOCKET accepted = ::accept(Handle(listener), reinterpret_cast<sockaddr*>(&peer), &length);
    // SOCKET is unsigned, so a failed accept cannot be recognised by a negative value as a
    // descriptor can.
    if (accepted == INVALID_SOCKET) return std::nullopt;
    return AcceptedConnection{static_cast<NativeSocket>(accepted),
                              std::string(reinterpret_cast<const char*>(&peer),
                                          std::min<std::size_t>(sizeof peer, length))};
}

}  // namespace Orvane::Sim
