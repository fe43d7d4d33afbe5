#include "support/SettlePause.h"

#include <thread>

namespace {
// About the scheduler's wake-up lateness on an idle machine (timer slack and then some).
constexpr std::chrono::microseconds kWakeEarly{80};
}  // namespace

void SleepUntilPrecisely(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    if (deadline - Clock::now() > kWakeEarly) std::this_thread::sleep_until(deadline - kWakeEarly);
    while (Clock::now() < deadline) std::this_thread::yield();
}
