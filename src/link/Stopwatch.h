#pragma once

// Time since the last restart, in whole milliseconds. Monotonic, so a clock set backwards
// cannot freeze the status refresh. One atomic holds the state, so any thread may read it
// while another restarts or stops it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

class Stopwatch {
  public:
    // Starts counting from now.
    void Restart();
    // Stops; Elapsed() reads 0 until the next restart.
    void Stop();
    bool IsRunning() const;
    // Whole milliseconds since the last restart; 0 while stopped.
    double Elapsed() const;

  private:
    static constexpr std::int64_t kStopped = std::numeric_limits<std::int64_t>::min();
    // steady_clock ticks of the last restart, or kStopped.
    std::atomic<std::int64_t> startTicks_{kStopped};
};
