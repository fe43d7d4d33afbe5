#pragma once

// Finds this process's own TCP sockets by port, to check how they were opened.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <vector>

namespace OrvTest {

enum class SocketEnd { Local, Peer };

// The descriptors of IPv4 sockets whose local (or peer) port is `port`.
inline std::vector<int> SocketsOnPort(std::uint16_t port, SocketEnd end) {
    std::vector<int> found;
    for (int descriptor = 0; descriptor < 4096; ++descriptor) {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        const int named = end == SocketEnd::Local ? ::getsockname(descriptor, raw, &size)
                                                  : ::getpeername(descriptor, raw, &size);
        if (named == 0 && address.sin_family == AF_INET && ntohs(address.sin_port) == port) {
            found.push_back(descriptor);
        }
    }
    return found;
}

inline bool IsCloseOnExec(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

}  // namespace OrvTest
