#include "ads/WriteTurn.h"

#include <algorithm>

namespace Orvane::Motion::Ads {

namespace {

// Under one send of a request on loopback: longer spins, measured up to 50 us, took more
// CPU per request and saved no sleep.
constexpr std::chrono::microseconds kSpin{5};

}  // namespace

bool WriteTurn::Take(std::chrono::steady_clock::time_point deadline,
                     const std::atomic<bool>& givenUp) {
    if (TryTake()) return true;
    const auto spinEnd = std::min(deadline, std::chrono::steady_clock::now() + kSpin);
    do {
        if (!writing_.load(std::memory_order_relaxed) && TryTake()) return true;
    } while (std::chrono::steady_clock::now() < spinEnd);

    std::unique_lock lock(sleepMutex_);
    // Counted before the turn is looked at again, and Give looks at the count after freeing
    // the turn (both sequentially consistent): either this waiter sees the turn free, or
    // Give sees the sleeper and wakes it once it sleeps.
    sleepers_.fetch_add(1);
    bool taken = false;
    while (!(taken = TryTake())) {
        // Set before WakeWaiters takes sleepMutex_: seen here, or the wake-up reaches the wait.
        if (givenUp.load(std::memory_order_relaxed)) break;
        if (turnFree_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    const int others = sleepers_.fetch_sub(1) - 1;
    // A wake-up meant for a turn this waiter leaves untaken goes to the next sleeper.
    if (!taken && others > 0) turnFree_.notify_one();
    return taken;
}

void WriteTurn::WakeWaiters() {
    // Rare (a port closed): no shortcut on the sleepers' count, whose order against a relaxed
    // `givenUp` would not hold.
    { std::lock_guard lock(sleepMutex_); }
    turnFree_.notify_all();
}

void WriteTurn::Give() {
    writing_.store(false);
    if (sleepers_.load() == 0) return;
    // Taken only to wait until a counted sleeper sleeps; notified after it is let go, so
    // that the sleeper does not wake just to wait for the lock.
    { std::lock_guard lock(sleepMutex_); }
    turnFree_.notify_one();
}

}  // namespace Orvane::Motion::Ads
