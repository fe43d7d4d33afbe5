// The virtual controller's move profile: trapezoid, triangle, sine ramps, braking.

#include <gtest/gtest.h>

#include <cmath>

#include "sim/motion/MotionProfile.h"

namespace {

using Orvane::Sim::MotionLimits;
using Orvane::Sim::MotionProfile;

// 50 units/s reached in 0.05 s, braked in 0.1 s.
constexpr MotionLimits kLimits{50.0, 1000.0, 500.0, false};

// Checks move profiles on their own, without a controller, by comparing duration, distance and
// speed at chosen times with values worked out by hand. Travel builds a whole move from a distance
// and the limits, while Braking starts at a given speed and runs down to rest.
TEST(MotionProfile, LongMoveAcceleratesCruisesAndBrakesToTheExactDistance) {
    const auto profile = MotionProfile::Travel(10.0, kLimits);
    // Ramps cover 50·0.05/2 + 50·0.1/2 = 3.75; the rest cruises at 50.
    EXPECT_NEAR(profile.Duration(), 0.05 + 6.25 / 50.0 + 0.1, 1e-12);
    // Cruising lasts from 0.05 s to 0.175 s, so 0.1 s lies inside it.
    EXPECT_NEAR(profile.SpeedAt(0.1), 50.0, 1e-12);
    EXPECT_NEAR(profile.DistanceAt(0.05), 1.25, 1e-12);
    EXPECT_DOUBLE_EQ(profile.DistanceAt(profile.Duration()), 10.0);
    EXPECT_EQ(profile.SpeedAt(profile.Duration()), 0.0);

    double previous = 0.0;
    // Samples each millisecond: the distance must not run backwards and the speed must stay within
    // the limit, apart from rounding.
    for (double t = 0.0; t <= profile.Duration(); t += 0.001) {
        const double s = profile.DistanceAt(t);
        ASSERT_GE(s, previous - 1e-12) << "t = " << t;
        ASSERT_LE(profile.SpeedAt(t), 50.0 + 1e-12);
        previous = s;
    }
}

TEST(MotionProfile, ShortMoveNeverReachesTheSpeedLimit) {
    const auto profile = MotionProfile::Travel(0.15, kLimits);
    // v²/2a + v²/2d = 0.15 gives v = 10.
    EXPECT_NEAR(profile.SpeedAt(0.01), 10.0, 1e-9);
    EXPECT_NEAR(profile.Duration(), 0.01 + 0.02, 1e-12);
    EXPECT_NEAR(profile.Distance(), 0.15, 1e-12);
}

TEST(MotionProfile, SineRampsTakeTheSameTimeAndStartSofter) {
    MotionLimits sine = kLimits;
    sine.sine = true;
    const auto linear = MotionProfile::Travel(10.0, kLimits);
    const auto smooth = MotionProfile::Travel(10.0, sine);
    EXPECT_DOUBLE_EQ(smooth.Duration(), linear.Duration());
    EXPECT_NEAR(smooth.DistanceAt(smooth.Duration()), 10.0, 1e-12);
    EXPECT_NEAR(smooth.DistanceAt(0.05), linear.DistanceAt(0.05), 1e-12);  // ramps end level
    // Early in the ramp the linear profile has already reached 5 units/s.
    EXPECT_LT(smooth.SpeedAt(0.005), linear.SpeedAt(0.005));
}

TEST(MotionProfile, BrakingStopsWithinSpeedSquaredOverTwiceTheDeceleration) {
    const auto profile = MotionProfile::Braking(50.0, 500.0, false);
    EXPECT_NEAR(profile.Duration(), 0.1, 1e-12);
    // 50² / (2·500) = 2.5.
    EXPECT_NEAR(profile.Distance(), 2.5, 1e-12);
    EXPECT_NEAR(profile.SpeedAt(0.0), 50.0, 1e-12);
    // A move of no distance must take no time.
    EXPECT_TRUE(MotionProfile::Travel(0.0, kLimits).Duration() == 0.0);
}

}  // namespace
