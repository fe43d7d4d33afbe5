#pragma once

// Whose turn it is to write on a connection, so that frames stay whole on the wire. A turn
// is waited for no longer than the waiter's deadline, since the writer before it may hang on
// a full send buffer. An uncontended turn costs three atomic operations and no system call.
// A waiter spins for a few microseconds first (a send on a fast link takes less than a
// sleeping thread needs to wake up), then sleeps; each turn given back wakes one sleeper, and
// a request that comes along meanwhile may take the turn before it. Thread-safe.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Orvane::Motion::Ads {

class WriteTurn {
  public:
    // True with the turn taken; false at the deadline, or once `givenUp` is set and
    // WakeWaiters called.
    bool Take(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& givenUp);
    void Give();
    // Wakes every sleeping waiter to look at its `givenUp`; call after setting one.
    void WakeWaiters();

  private:
    bool TryTake() { return !writing_.exchange(true); }

    std::atomic<bool> writing_{false};
    std::atomic<int> sleepers_{0};
    // Guards the sleep only: a turn given back while a waiter goes to sleep wakes it.
    std::mutex sleepMutex_;
    std::condition_variable turnFree_;
};

}  // namespace Orvane::Motion::Ads
