#pragma once

// The UDP socket of one discovery exchange: IPv4, bound to an ephemeral port, broadcasts
// allowed, kept out of child processes. Receiving waits up to a deadline and reports a
// datagram too large for the buffer as such instead of handing over a cut one. What the
// platforms disagree on (Windows reports an ICMP "port unreachable" and an oversized
// datagram as receive errors) is folded in here. Not thread-safe: one per call.

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Orvane::Motion::Ads {

class DiscoverySocket {
  public:
    DiscoverySocket();

    // False when no socket could be opened.
    bool IsOpen() const { return socket_.is_open(); }

    // The IPv4 address of `host` (a numeric address or a name), nullopt when unknown.
    std::optional<asio::ip::udp::endpoint> Resolve(const std::string& host, std::uint16_t port);
    // The local address a datagram to `to` would leave from ("" when none); sends nothing.
    std::string LocalAddressToward(const asio::ip::udp::endpoint& to);
    bool SendTo(std::span<const std::uint8_t> datagram, const asio::ip::udp::endpoint& to);

    enum class Received { Datagram, Oversized, Nothing };
    struct Reception {
        Received what = Received::Nothing;
        std::size_t size = 0;
        asio::ip::udp::endpoint from;
    };
    // Waits until a datagram arrives or the deadline passes. `buffer` must be one byte
    // larger than the largest datagram accepted: a datagram that fills it is Oversized.
    Reception Receive(std::span<std::uint8_t> buffer,
                      std::chrono::steady_clock::time_point deadline);

  private:
    asio::io_context io_;
    asio::ip::udp::socket socket_;
};

}  // namespace Orvane::Motion::Ads
