// The status refresh's clock: its coarse shortcut never calls a snapshot fresh once the
// poll period has passed.

#include <gtest/gtest.h>

#include <chrono>

#include "link/Stopwatch.h"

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

TEST(StopwatchTest, NeverWithinOnceTheLimitPassed) {
    Stopwatch watch;
    watch.Restart();
    const Clock::time_point restarted = Clock::now();  // at or after the restart
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_TRUE(watch.IsWithin(60'000));
    EXPECT_FALSE(watch.IsWithin(0));
    // Asked over several steps of the coarse clock: from 5 ms after the restart on, every
    // answer is no.
    int late = 0;
    for (Clock::time_point asked = Clock::now(); asked - restarted < 30ms; asked = Clock::now()) {
        const bool within = watch.IsWithin(5);
        if (asked - restarted >= 5ms) {
            ++late;
            ASSERT_FALSE(within)
                << std::chrono::duration<double, std::milli>(asked - restarted).count()
                << " ms after the restart";
        }
    }
    EXPECT_GT(late, 0);
}

}  // namespace
