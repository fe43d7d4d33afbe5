/*
 * Finds the process's own IPv4 sockets by port, by trying handle values as sockets, and tells
 * whether one is kept from child processes. Winsock must be running already: without it each
 * address query fails and the result is empty.
 */
#include <winsock2.h>

#include "sim/SocketScan.h"

namespace OrvTest {

// Handle values are multiples of 4; a test process holds far fewer than 16384 of them.
std::vector<std::uintptr_t> SocketsOnPort(std::uint16_t port, SocketEnd end) {
    std::vector<std::uintptr_t> found;
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        const auto socket = static_cast<SOCKET>(value);
        sockaddr_in address{};
        int size = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        const int named = end == SocketEnd::Local ? ::getsockname(socket, raw, &size)
                                                  : ::getpeername(socket, raw, &size);
        if (named == 0 && address.sin_family == AF_INET && ntohs(address.sin_port) == port) {
            found.push_back(value);
        }
    }
    return found;
}

// Windows marks the handles that are inherited, so the answer is the flag's absence; a failed
// query gives false.
bool IsCloseOnExec(std::uintptr_t socket) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(socket), &flags) &&
           (flags & HANDLE_FLAG_INHERIT) == 0;
}

}  // namespace OrvTest
