/*
 * Finds the process's own IPv4 sockets by port, by asking the system for the address behind each
 * descriptor number below 4096, and tells whether a socket found that way is closed on exec.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "sim/SocketScan.h"

namespace OrvTest {

std::vector<std::uintptr_t> SocketsOnPort(std::uint16_t port, SocketEnd end) {
    std::vector<std::uintptr_t> found;
    for (int descriptor = 0; descriptor < 4096; ++descriptor) {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        const int named = end == SocketEnd::Local ? ::getsockname(descriptor, raw, &size)
                                                  : ::getpeername(descriptor, raw, &size);
        // Unused numbers and descriptors that are no sockets fail the call and drop out here.
        if (named == 0 && address.sin_family == AF_INET && ntohs(address.sin_port) == port) {
            found.push_back(static_cast<std::uintptr_t>(descriptor));
        }
    }
    return found;
}

bool IsCloseOnExec(std::uintptr_t socket) {
    const int flags = ::fcntl(static_cast<int>(socket), F_GETFD);
    // A failed fcntl gives -1, which has the FD_CLOEXEC bit set too, so the sign is tested first.
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

}  // namespace OrvTest
