/*
 * Implements the UDP test socket with POSIX calls. The constructor binds to a port the system
 * picks, Port() asks for that number, and SendTo and Receive exchange single datagrams over the
 * same descriptor, which the destructor closes.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/TestUdpSocket.h"

namespace OrvTest {
namespace {

// Port and address are stored in network byte order, as the socket calls expect. Port 0 is used
// for binding and means any free port.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

TestUdpSocket::TestUdpSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const sockaddr_in address = Loopback(0);
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socket_ = static_cast<std::uintptr_t>(fd);
}

TestUdpSocket::~TestUdpSocket() {
    ::close(static_cast<int>(socket_));
}

// The number was chosen during bind, so it is read back from the system.
std::uint16_t TestUdpSocket::Port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(static_cast<int>(socket_), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool TestUdpSocket::SendTo(std::uint16_t port, const std::uint8_t* data, std::size_t size) {
    const sockaddr_in to = Loopback(port);
    const auto sent = ::sendto(static_cast<int>(socket_), data, size, 0,
                               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A failed sendto gives -1, which matches no real size and so returns false.
    return sent == static_cast<ssize_t>(size);
}

long TestUdpSocket::Receive(std::uint8_t* data, std::size_t size, std::chrono::milliseconds limit) {
    pollfd entry{static_cast<int>(socket_), POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(limit.count())) <= 0) return -1;
    const auto n = ::recv(static_cast<int>(socket_), data, size, 0);
    // 0 is a valid size here, that of an empty datagram, so an error must be -1. A datagram longer
    // than the buffer is cut and its rest lost.
    return n < 0 ? -1 : static_cast<long>(n);
}

}  // namespace OrvTest
