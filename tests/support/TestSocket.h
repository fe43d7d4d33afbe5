#pragma once

// A blocking IPv4 loopback TCP client with bounded receives, over the platform's own socket
// calls (TestSocketPosix.cpp, TestSocketWindows.cpp): tests read the wire as a third party.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace OrvTest {

class TestSocket {
  public:
    // Connects to 127.0.0.1:port with Nagle off; throws when nobody listens.
    explicit TestSocket(std::uint16_t port);
    ~TestSocket();
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;

    bool SendAll(const std::uint8_t* data, std::size_t size);
    // Waits up to `limit`: the bytes received, 0 when the peer closed, -1 when none came.
    long Receive(std::uint8_t* data, std::size_t size, std::chrono::milliseconds limit);

  private:
    std::uintptr_t socket_;
};

// Shuts both directions of a native socket another thread uses: ends a write stuck on a peer
// that reads nothing.
void ShutdownSocket(std::uintptr_t socket);

}  // namespace OrvTest
