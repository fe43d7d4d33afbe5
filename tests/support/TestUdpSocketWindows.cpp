/*
 * Implements the UDP test socket with Winsock. The constructor starts Winsock, binds to a port the
 * system picks and keeps the handle in socket_ as an integer; Port(), SendTo and Receive turn it
 * back with Native, and the destructor closes it.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

#include "support/StartWinsock.h"
#include "support/TestUdpSocket.h"

namespace OrvTest {
namespace {

// Port and address are stored in network byte order. The constructor passes port 0 to get any free
// port, SendTo the receiver's port.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

SOCKET Native(std::uintptr_t socket) {
    return static_cast<SOCKET>(socket);
}

}  // namespace

TestUdpSocket::TestUdpSocket() {
    // Must come first: socket() fails in a process where Winsock is not started.
    StartWinsock();
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    const sockaddr_in address = Loopback(0);
    // The destructor does not run when the constructor throws, so the handle is closed here.
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::closesocket(s);
        throw std::runtime_error("bind failed");
    }
    socket_ = static_cast<std::uintptr_t>(s);
}

TestUdpSocket::~TestUdpSocket() {
    ::closesocket(Native(socket_));
}

std::uint16_t TestUdpSocket::Port() const {
    sockaddr_in address{};
    int length = sizeof address;
    ::getsockname(Native(socket_), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool TestUdpSocket::SendTo(std::uint16_t port, const std::uint8_t* data, std::size_t size) {
    const sockaddr_in to = Loopback(port);
    const int sent =
        ::sendto(Native(socket_), reinterpret_cast<const char*>(data), static_cast<int>(size), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A failed sendto gives SOCKET_ERROR, which is -1 and matches no real size.
    return sent == static_cast<int>(size);
}

long TestUdpSocket::Receive(std::uint8_t* data, std::size_t size, std::chrono::milliseconds limit) {
    WSAPOLLFD entry{Native(socket_), POLLRDNORM, 0};
    if (::WSAPoll(&entry, 1, static_cast<INT>(limit.count())) <= 0) return -1;
    const int n = ::recv(Native(socket_), reinterpret_cast<char*>(data), static_cast<int>(size), 0);
    // 0 is the size of an empty datagram, so an error must be -1. That includes a datagram longer
    // than the buffer, for which Winsock's recv fails instead of returning the part that fits.
    return n < 0 ? -1 : n;
}

}  // namespace OrvTest
