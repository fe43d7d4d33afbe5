// Constructors that refuse write the message and a line end to standard output and end the
// process with exit status 1. Death tests run in a fresh process ("threadsafe" style), with
// standard output sent to the stream the death test captures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "motion/MotionFixture.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "support/CutNumbers.h"

namespace {

using Orvane::Motion::Axis2D;
using Orvane::Motion::Axis3D;
using Orvane::Motion::AxisComponents;

constexpr const char* kOutOfRange = "^Exception : argument out of range\n$";
constexpr const char* kInvalidArgument = "^Exception : invalid argument\n$";
constexpr const char* kInvalidOperation = "^Exception : invalid operation\n$";

void WithStdoutCaptured(const std::function<void()>& construct) {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    construct();
    std::exit(0);  // a construction that did not refuse
}

// 2^32 + small numbers: refused whole, never accepted by truncation to 32 bits.
constexpr unsigned long kWrapsToOne = OrvTest::CutsTo(1);
constexpr unsigned long kWrapsToTwelve = OrvTest::CutsTo(12);

class Construction : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Before the first connection the axis count is 12.
TEST_F(Construction, AxisNumberOutsideOneToTheAxisCountEndsTheProcess) {
    for (const unsigned long axis : {0ul, 13ul, kWrapsToTwelve}) {
        SCOPED_TRACE(axis);
        EXPECT_EXIT(WithStdoutCaptured([axis] { AxisComponents refused(axis); }),
                    testing::ExitedWithCode(1), kOutOfRange);
    }
    EXPECT_EXIT(WithStdoutCaptured([] { AxisComponents accepted(12); }), testing::ExitedWithCode(0),
                "^$");
}

TEST_F(Construction, GroupChecksTheRangeThenEqualAxes) {
    const std::vector<std::tuple<unsigned long, unsigned long, const char*>> cases = {
        {0, 1, kOutOfRange}, {1, 13, kOutOfRange},     {kWrapsToOne, 2, kOutOfRange},
        {0, 0, kOutOfRange}, {3, 3, kInvalidArgument},
    };
    for (const auto& [main, sub, message] : cases) {
        SCOPED_TRACE(main);
        EXPECT_EXIT(WithStdoutCaptured([main = main, sub = sub] { Axis2D refused(main, sub); }),
                    testing::ExitedWithCode(1), message);
    }
}

TEST_F(Construction, StageChecksTheRangeThenAnyTwoEqualAxes) {
    const std::vector<std::tuple<unsigned long, unsigned int, unsigned long, const char*>> cases = {
        {0, 1, 2, kOutOfRange},      {1, 2, 13, kOutOfRange},     {kWrapsToOne, 2, 3, kOutOfRange},
        {1, 1, 1, kInvalidArgument}, {1, 1, 2, kInvalidArgument}, {1, 2, 1, kInvalidArgument},
        {2, 1, 1, kInvalidArgument},
    };
    for (const auto& [x, y, z, message] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EXIT(WithStdoutCaptured([x = x, y = y, z = z] { Axis3D refused(x, y, z); }),
                    testing::ExitedWithCode(1), message);
    }
}

// A controller with three axes: the count that bounds numbers, groups and stages after the
// connection.
class ConstructionOnThreeAxes : public OrvTest::StaticController {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        StaticController::Configure(config);
        config.axes = 3;
    }
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        StaticController::SetUp();
    }
};

TEST_F(ConstructionOnThreeAxes, TheControllersAxisCountBoundsTheNumbers) {
    EXPECT_EXIT(WithStdoutCaptured([] { AxisComponents refused(4); }), testing::ExitedWithCode(1),
                kOutOfRange);
    EXPECT_EXIT(WithStdoutCaptured([] { Axis2D refused(1, 4); }), testing::ExitedWithCode(1),
                kOutOfRange);
}

TEST_F(ConstructionOnThreeAxes, TheFourthGroupEndsTheProcessThoughTheEarlierOnesAreGone) {
    EXPECT_EXIT(WithStdoutCaptured([] {
                    for (int i = 0; i < 3; ++i) Axis2D group(1, 2);
                    Axis2D refused(1, 2);
                }),
                testing::ExitedWithCode(1), kInvalidOperation);
}

TEST_F(ConstructionOnThreeAxes, TheFourthStageEndsTheProcessThoughTheEarlierOnesAreGone) {
    EXPECT_EXIT(WithStdoutCaptured([] {
                    for (int i = 0; i < 3; ++i) Axis3D stage(1, 2, 3);
                    Axis3D refused(1, 2, 3);
                }),
                testing::ExitedWithCode(1), kInvalidOperation);
}

}  // namespace
