#pragma once

// The connections `orvmotion serve` holds, and who makes room when it is full. A connection
// that has not finished its request head may be closed for a newcomer (the one waiting
// longest first), so that idle or trickling crowds cannot keep a STOP ALL out; one that has
// sent its head is served to its end. Thread-safe; the sockets are only shut down here, each
// connection's own thread closes its socket.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace OrvTool::Serve {

struct ConnectionLimits {
    std::size_t total = 128;
    std::size_t perAddress = 96;  // room stays for other addresses
};

class ConnectionTable {
  public:
    using Clock = std::chrono::steady_clock;
    // Shuts a connection's socket down; its thread then sees the end and closes it.
    using ShutDown = void (*)(std::intptr_t socket);

    ConnectionTable(ConnectionLimits limits, ShutDown shutDown);

    // Takes a new connection, closing the longest-waiting head reader when the table or the
    // address is full; nullopt (and nothing closed) when no such reader is left to close.
    std::optional<std::uint64_t> Admit(std::intptr_t socket, const std::string& address,
                                       Clock::time_point now);
    void HeadDone(std::uint64_t id);
    void Release(std::uint64_t id);
    // Shuts down every connection (the server stops).
    void ShutDownAll();

    std::size_t Size() const;
    std::uint64_t Evicted() const;

  private:
    struct Entry {
        std::uint64_t id;
        std::intptr_t socket;
        std::string address;
        Clock::time_point admitted;
        bool headDone = false;
    };
    // The head reader admitted first, of `address` when given; nullptr when there is none.
    Entry* OldestHeadReader(const std::string* address);

    const ConnectionLimits limits_;
    const ShutDown shutDown_;
    mutable std::mutex mutex_;  // guards everything below
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t evicted_ = 0;
};

}  // namespace OrvTool::Serve
