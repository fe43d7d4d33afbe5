#pragma once

// Waits until a socket can be read or written, bounded by a deadline (poll / WSAPoll, in
// SocketPollPosix.cpp and SocketPollWindows.cpp).

#include <chrono>
#include <cstdint>

namespace Orvane::Motion::Ads {

enum class SocketWaitResult { Ready, Timeout, Error };
enum class SocketWaitFor { Read, Write };

// Ready also when the socket has an error or hung up: the next read or write reports it.
SocketWaitResult WaitNativeSocket(std::uintptr_t socket, SocketWaitFor what,
                                  std::chrono::steady_clock::time_point deadline);

// Any Asio socket's native_handle(): on Windows TCP and UDP handles are distinct types that
// both convert to SOCKET.
template <class NativeHandle>
SocketWaitResult WaitSocket(const NativeHandle& socket, SocketWaitFor what,
                            std::chrono::steady_clock::time_point deadline) {
    return WaitNativeSocket(static_cast<std::uintptr_t>(socket), what, deadline);
}

}  // namespace Orvane::Motion::Ads
