/*
 * Implements the TCP test client with Winsock, and the once-only Winsock start that the
 * constructor runs before it opens a socket. The connected handle is kept in socket_ as an integer
 * and turned back by Native for each call. ShutdownSocket works on a handle that belongs to
 * someone else and does not close it.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

#include "support/StartWinsock.h"
#include "support/TestSocket.h"

namespace OrvTest {

void StartWinsock() {
    // A local static is initialised once even when threads race for it. The outcome is kept, so
    // after a failed start each later call throws as well.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("WSAStartup failed");
}

namespace {

SOCKET Native(std::uintptr_t socket) {
    return static_cast<SOCKET>(socket);
}

}  // namespace

TestSocket::TestSocket(std::uint16_t port) {
    StartWinsock();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The destructor does not run when the constructor throws, so the handle is closed here.
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::closesocket(s);
        throw std::runtime_error("connect failed");
    }
    BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    socket_ = static_cast<std::uintptr_t>(s);
}

TestSocket::~TestSocket() {
    ::closesocket(Native(socket_));
}

bool TestSocket::SendAll(const std::uint8_t* data, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        // send may take fewer bytes than asked, so the loop goes on from the offset until the
        // whole buffer is out.
        const int n = ::send(Native(socket_), reinterpret_cast<const char*>(data + sent),
                             static_cast<int>(size - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

long TestSocket::Receive(std::uint8_t* data, std::size_t size, std::chrono::milliseconds limit) {
    WSAPOLLFD entry{Native(socket_), POLLRDNORM, 0};
    // Both a timeout and a failed WSAPoll give -1. A peer's close ends the wait too, and recv then
    // returns 0.
    if (::WSAPoll(&entry, 1, static_cast<INT>(limit.count())) <= 0) return -1;
    const int n = ::recv(Native(socket_), reinterpret_cast<char*>(data), static_cast<int>(size), 0);
    // A receive error, such as a reset connection, is reported like a close.
    return n < 0 ? 0 : n;
}

void ShutdownSocket(std::uintptr_t socket) {
    ::shutdown(Native(socket), SD_BOTH);
}

}  // namespace OrvTest
