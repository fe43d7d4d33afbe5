/*
 * Wraps one blocking IPv4 UDP socket for sending requests and collecting answers. The constructor
 * leaves the socket either fully set up or closed, so IsOpen() has to be checked before sending or
 * receiving. Failures come back as return values from Asio's error-code overloads, and the
 * io_context is never run, because each operation completes within its call.
 */
#include "ads/DiscoverySocket.h"

#include <asio/ip/address_v4.hpp>

#include "ads/CloseOnExec.h"
#include "ads/SocketWait.h"

namespace Orvane::Motion::Ads {

using asio::ip::udp;

DiscoverySocket::DiscoverySocket() : socket_(io_) {
    asio::error_code error;
    socket_.open(udp::v4(), error);
    if (error) return;
    SetCloseOnExec(socket_.native_handle());
    socket_.set_option(asio::socket_base::broadcast(true), error);
    if (!error) socket_.bind(udp::endpoint(asio::ip::address_v4::any(), 0), error);
    // A half-configured socket is closed, so that IsOpen() reports this failure as well.
    if (error) {
        asio::error_code ignored;
        socket_.close(ignored);
    }
}

std::optional<udp::endpoint> DiscoverySocket::Resolve(const std::string& host, std::uint16_t port) {
    asio::error_code error;
    // A numeric address is taken as it is, without a name lookup; for a name the first IPv4 result
    // wins.
    const auto address = asio::ip::make_address_v4(host, error);
    if (!error) return udp::endpoint(address, port);
    udp::resolver resolver(io_);
    const auto results = resolver.resolve(udp::v4(), host, std::to_string(port), error);
    if (error || results.empty()) return std::nullopt;
    return results.begin()->endpoint();
}

std::string DiscoverySocket::LocalAddressToward(const udp::endpoint& to) {
    // Connecting a UDP socket only picks the route and the source address.
    udp::socket probe(io_);
    asio::error_code error;
    probe.open(udp::v4(), error);
    if (!error) SetCloseOnExec(probe.native_handle());
    if (!error) probe.connect(to, error);
    if (error) return "";
    const auto local = probe.local_endpoint(error);
    return error ? "" : local.address().to_string();
}

bool DiscoverySocket::SendTo(std::span<const std::uint8_t> datagram, const udp::endpoint& to) {
    asio::error_code error;
    const std::size_t sent =
        socket_.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, error);
    return !error && sent == datagram.size();
}

DiscoverySocket::Reception DiscoverySocket::Receive(
    std::span<std::uint8_t> buffer, std::chrono::steady_clock::time_point deadline) {
    Reception reception;
    // The deadline is absolute, so retries after ICMP errors do not lengthen the wait. Any result
    // but Ready ends it with Nothing.
    while (WaitSocket(socket_.native_handle(), SocketWaitFor::Read, deadline) ==
           SocketWaitResult::Ready) {
        asio::error_code error;
        reception.size = socket_.receive_from(asio::buffer(buffer.data(), buffer.size()),
                                              reception.from, 0, error);
        if (error == asio::error::message_size) {
            reception.what = Received::Oversized;
            return reception;
        }
        // An ICMP error for an earlier datagram (Windows reports it here): wait on.
        if (error == asio::error::connection_refused || error == asio::error::connection_reset) {
            continue;
        }
        // A fresh Reception drops whatever the failed receive left in size and sender.
        if (error) return Reception{};
        // POSIX cuts a long datagram to the buffer without an error, so a full buffer counts as
        // too large: with 4097 bytes, 4096 is still a Datagram and 4097 is Oversized.
        reception.what = reception.size >= buffer.size() ? Received::Oversized : Received::Datagram;
        return reception;
    }
    return reception;
}

}  // namespace Orvane::Motion::Ads
