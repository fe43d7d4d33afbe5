/*
 * Steps PulseTrain by hand, without a clock, and checks the port state that each Advance returns
 * and when the train counts as finished.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/io/PulseTrain.h"

namespace {

using Orvane::Sim::PulseTrain;

// The port over time in 125 ms ticks (exact in binary): delay 250 ms, on 375 ms, off 125 ms,
// twice.
TEST(PulseTrain, DelayThenOnAndOffForTheCount) {
    PulseTrain train(0.375, 0.125, 0.250, 2);
    std::vector<bool> states;
    for (int tick = 0; tick < 12; ++tick) states.push_back(train.Advance(0.125));
    // Advance gives the state after its step: the second tick reaches 250 ms and is already on,
    // 625 ms is off, 750 ms on, 1125 ms off for good.
    const std::vector<bool> expected = {false, true, true,  true,  false, true,
                                        true,  true, false, false, false, false};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(train.Finished());
}

TEST(PulseTrain, ForeverKeepsGoingAndZeroCountDoesNothing) {
    PulseTrain forever(0.001, 0.001, 0.0, -1);
    int on = 0;
    for (int tick = 0; tick < 10000; ++tick) on += forever.Advance(0.001) ? 1 : 0;
    EXPECT_FALSE(forever.Finished());
    // 0.001 is not exact in binary, hence the tolerance.
    EXPECT_NEAR(on, 5000, 2);

    PulseTrain none(0.010, 0.010, 0.0, 0);
    EXPECT_FALSE(none.Advance(0.001));
    EXPECT_TRUE(none.Finished());
    PulseTrain noPeriod(0.0, 0.0, 0.0, -1);
    EXPECT_FALSE(noPeriod.Advance(0.001));
    EXPECT_TRUE(noPeriod.Finished());
}

}  // namespace
