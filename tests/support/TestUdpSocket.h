#pragma once

// A UDP socket bound to an ephemeral IPv4 loopback port, over the platform's own socket calls
// (TestUdpSocketPosix.cpp, TestUdpSocketWindows.cpp): the datagram sibling of TestSocket.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace OrvTest {

class TestUdpSocket {
  public:
    // Bound to 127.0.0.1:0; throws when the system refuses.
    TestUdpSocket();
    ~TestUdpSocket();
    TestUdpSocket(const TestUdpSocket&) = delete;
    TestUdpSocket& operator=(const TestUdpSocket&) = delete;

    std::uint16_t Port() const;
    // One datagram to 127.0.0.1:port; whether all of it went out.
    bool SendTo(std::uint16_t port, const std::uint8_t* data, std::size_t size);
    // Waits up to `limit` for one datagram: its size, or -1 when none came.
    long Receive(std::uint8_t* data, std::size_t size, std::chrono::milliseconds limit);

  private:
    std::uintptr_t socket_;
};

}  // namespace OrvTest
