#pragma once

// Finds this process's own TCP sockets by port, to check how they were opened
// (tests/support/SocketScanPosix.cpp, SocketScanWindows.cpp).

#include <cstdint>
#include <vector>

namespace OrvTest {

enum class SocketEnd { Local, Peer };

// The native handles of IPv4 sockets whose local (or peer) port is `port`.
std::vector<std::uintptr_t> SocketsOnPort(std::uint16_t port, SocketEnd end);

// True when a child process would not inherit the socket.
bool IsCloseOnExec(std::uintptr_t socket);

}  // namespace OrvTest
