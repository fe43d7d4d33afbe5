// The status refresh's clock: its coarse shortcut never calls a snapshot stale before the
// poll period has passed, and calls it stale after.

#include <gtest/gtest.h>

#include <chrono>

#include "support/Stopwatch.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(StopwatchTest, StoppedCountsAsWithinAnyLimit) {
    Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_TRUE(watch.IsWithin(0));
    watch.Restart();
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_TRUE(watch.IsWithin(10));
}

TEST(StopwatchTest, NotWithinIsSaidOnlyOnceTheLimitPassed) {
    Stopwatch watch;
    const Clock::time_point beforeRestart = Clock::now();
    watch.Restart();
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_TRUE(watch.IsWithin(60'000));
    EXPECT_FALSE(watch.IsWithin(0));
    // The coarse clock may say "within" a little past the limit, never "not within" before
    // it: a snapshot is never read again while it is fresh. It does turn stale.
    bool turnedStale = false;
    while (!turnedStale && Clock::now() - beforeRestart < 2s) {
        turnedStale = !watch.IsWithin(5);
        const Clock::time_point answered = Clock::now();
        if (turnedStale) {
            EXPECT_GE(answered - beforeRestart, 5ms)
                << std::chrono::duration<double, std::milli>(answered - beforeRestart).count()
                << " ms after the restart";
        }
    }
    EXPECT_TRUE(turnedStale);
}

}  // namespace
