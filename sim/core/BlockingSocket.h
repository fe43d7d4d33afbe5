#pragma once

// The calls a connection's own thread makes on its socket: a receive that sleeps in the
// kernel until bytes arrive (so that a client's request wakes that thread directly, as it
// would a plain blocking server), a send that never waits, and a wait for either. Every
// call that waits gives up after a bounded time, so the thread can look at its time-outs
// and at close requests. Posix and Windows files.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Orvane::Sim {

using NativeSocket = std::uintptr_t;  // a descriptor; a SOCKET on Windows
using ConstBytes = std::span<const std::uint8_t>;

struct Readiness {
    bool readable = false;  // data, the peer's close or an error: a receive will not wait
    bool writable = false;
};

// An accepted TCP connection, owned: closed on destruction. Not thread-safe but for
// Interrupt.
class BlockingSocket {
  public:
    // Takes `native` (an accepted connection); makes it blocking, without Nagle, and kept out
    // of child processes. A receive waits at most `wake`.
    BlockingSocket(NativeSocket native, std::chrono::milliseconds wake);
    ~BlockingSocket();
    BlockingSocket(const BlockingSocket&) = delete;
    BlockingSocket& operator=(const BlockingSocket&) = delete;

    // Bytes received into `into` (0 when nothing came within the wake time); nullopt once the
    // peer closed or the connection failed.
    std::optional<std::size_t> Receive(std::span<std::uint8_t> into);
    // Sends from `buffers`, in order, what the socket takes at once; nullopt on failure.
    std::optional<std::size_t> SendSome(std::span<const ConstBytes> buffers);
    Readiness Wait(bool forWriting, std::chrono::milliseconds timeout);
    // From any thread, before destruction: ends both directions, so that a waiting Receive or
    // Wait returns and the peer sees the close.
    void Interrupt();
    NativeSocket Native() const { return native_; }

  private:
    NativeSocket native_;
    std::chrono::milliseconds wake_;
};

struct AcceptedConnection {
    NativeSocket socket;
    std::string peer;  // the peer's socket address as accept gave it (a sockaddr)
};

// Accepts one connection on a listening socket set to non-blocking, waiting at most
// `timeout`; nullopt when none came (or it went before it was taken).
std::optional<AcceptedConnection> AcceptWithin(NativeSocket listener,
                                               std::chrono::milliseconds timeout);

}  // namespace Orvane::Sim
