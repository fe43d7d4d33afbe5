#pragma once

// Sends and receives on a connected TCP socket with as few system calls as the platform
// allows. On POSIX the socket stays blocking: a receive that may wait is one recv() bounded
// by the receive slice, and sends never block (MSG_DONTWAIT). On Windows the socket is
// non-blocking and a waiting receive polls first.

#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Orvane::Motion::Ads {

using SocketHandle = asio::ip::tcp::socket::native_handle_type;

enum class IoStatus { Done, WouldBlock, Closed, Failed };

struct IoResult {
    IoStatus status = IoStatus::Failed;
    std::size_t bytes = 0;
};

// The longest a waiting receive blocks before it returns WouldBlock, so that its caller can
// look at its deadline again.
constexpr std::chrono::milliseconds kReceiveSlice{20};

// Puts a freshly connected socket into the mode the calls below expect.
bool PrepareSocket(SocketHandle socket);

// Sends what the socket takes of `head` then `data` without blocking.
IoResult SendSome(SocketHandle socket, std::span<const std::uint8_t> head,
                  std::span<const std::uint8_t> data);

// Receives what has arrived (wait false), or waits up to kReceiveSlice for data (wait true).
// Closed: the peer ended the stream.
IoResult ReceiveSome(SocketHandle socket, std::span<std::uint8_t> buffer, bool wait);

}  // namespace Orvane::Motion::Ads
