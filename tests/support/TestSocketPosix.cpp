/*
 * Implements the TCP test client with POSIX calls. The constructor leaves a connected, blocking
 * descriptor in socket_, which sending and receiving use and the destructor closes. ShutdownSocket
 * instead works on a descriptor that belongs to someone else and leaves it open.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/TestSocket.h"

namespace OrvTest {

TestSocket::TestSocket(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("connect failed");
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    socket_ = static_cast<std::uintptr_t>(fd);
}

TestSocket::~TestSocket() {
    ::close(static_cast<int>(socket_));
}

bool TestSocket::SendAll(const std::uint8_t* data, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        // send may take only part, so the loop goes on from the offset. MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE that ends the process.
        const auto n = ::send(static_cast<int>(socket_), data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

long TestSocket::Receive(std::uint8_t* data, std::size_t size, std::chrono::milliseconds limit) {
    pollfd entry{static_cast<int>(socket_), POLLIN, 0};
    // Both a timeout (0) and a failed poll (-1) are reported as -1.
    if (::poll(&entry, 1, static_cast<int>(limit.count())) <= 0) return -1;
    const auto n = ::recv(static_cast<int>(socket_), data, size, 0);
    // A receive error, such as a reset connection, counts as closed by the peer.
    return n < 0 ? 0 : static_cast<long>(n);
}

void ShutdownSocket(std::uintptr_t socket) {
    ::shutdown(static_cast<int>(socket), SHUT_RDWR);
}

}  // namespace OrvTest
