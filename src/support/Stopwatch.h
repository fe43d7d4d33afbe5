#pragma once

// Time since the last restart. Monotonic, so a clock set backwards cannot freeze the status
// refresh. Atomics hold the state, so any thread may ask while another restarts or stops it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

class Stopwatch {
  public:
    // Starts counting from now.
    void Restart();
    // Stops; IsWithin() holds until the next restart.
    void Stop();
    bool IsRunning() const;
    // True while stopped or less than `milliseconds` after the last restart. False is sure;
    // true may still be said a few milliseconds past the limit when the coarse clock's tick
    // is late. Asked on every state query: the coarse clock answers most calls, the precise
    // one only the last coarse step before the limit.
    bool IsWithin(std::int32_t milliseconds) const;

  private:
    static constexpr std::int64_t kStopped = std::numeric_limits<std::int64_t>::min();
    // steady_clock ticks of the last restart, or kStopped.
    std::atomic<std::int64_t> startTicks_{kStopped};
    // The coarse clock at the last restart, in nanoseconds; stored before startTicks_.
    std::atomic<std::int64_t> coarseStart_{0};
};
