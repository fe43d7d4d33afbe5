#pragma once

// Waits until a socket can be read or written, bounded by a deadline (poll / WSAPoll; with
// CloseOnExec the only operating-system calls of our own, everything else goes through Asio).

#include <asio/ip/tcp.hpp>
#include <chrono>

namespace Orvane::Motion::Ads {

enum class SocketWaitResult { Ready, Timeout, Error };
enum class SocketWaitFor { Read, Write };

// Ready also when the socket has an error or hung up: the next read or write reports it.
SocketWaitResult WaitSocket(asio::ip::tcp::socket::native_handle_type socket, SocketWaitFor what,
                            std::chrono::steady_clock::time_point deadline);

}  // namespace Orvane::Motion::Ads
