#pragma once

// Counters of what the transport dropped or gave up on, for tests and diagnostics.
// Process-wide atomics; Get() takes a consistent-enough copy, Reset() zeroes them.

#include <atomic>
#include <cstdint>

namespace Orvane::Motion::Ads {

struct TransportCounts {
    std::uint64_t unexpectedFrames = 0;   // no request waits for its invoke id (late answers,
                                          // frames for other ports)
    std::uint64_t mismatchedAnswers = 0;  // pending invoke id, but not an answer to it
    std::uint64_t malformedAnswers = 0;   // matched, but its data does not fit the command
    std::uint64_t brokenStreams = 0;      // malformed frames that closed a connection
    std::uint64_t timeouts = 0;           // requests that got no answer in time
    std::uint64_t connectsMade = 0;       // TCP connections established
    std::uint64_t connectsFailed = 0;
};

class TransportStats {
  public:
    static TransportStats& Instance();

    TransportCounts Get() const;
    void Reset();

    std::atomic<std::uint64_t> unexpectedFrames{0};
    std::atomic<std::uint64_t> mismatchedAnswers{0};
    std::atomic<std::uint64_t> malformedAnswers{0};
    std::atomic<std::uint64_t> brokenStreams{0};
    std::atomic<std::uint64_t> timeouts{0};
    std::atomic<std::uint64_t> connectsMade{0};
    std::atomic<std::uint64_t> connectsFailed{0};
};

}  // namespace Orvane::Motion::Ads
