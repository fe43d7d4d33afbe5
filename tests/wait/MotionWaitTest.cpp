// WaitUntilConnected and WaitUntilStopped against the moving virtual controller: a wait
// right after a command sees that command, also when the controller picks it up late; a
// limit, a lost controller and a timeout each end the wait with their result.

#include <gtest/gtest.h>

#include <stdexcept>

#include "motion/MotionFixture.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/Wait.h"
#include "support/StatusModes.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::Axis2D;
using Orvane::Motion::Axis3D;
using Orvane::Motion::AxisComponents;
using Orvane::Motion::WaitResult;
using Orvane::Motion::WaitUntilStopped;

// Each case runs with the status polled and pushed.
class MotionWait : public OrvTest::MotionFixture,
                   public ::testing::WithParamInterface<Orvane::Motion::StatusMode> {
  protected:
    void SetUp() override {
        OrvTest::MotionFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Orvane::Motion::WaitUntilConnected(5s));
        ASSERT_TRUE(OrvTest::UseStatusMode(GetParam()));
        for (unsigned long number : {1, 2, 3}) {
            AxisComponents axis(number);
            ASSERT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
            ASSERT_EQ(WaitUntilStopped(axis, 5s), WaitResult::Done) << "axis " << number;
        }
    }
};

TEST_P(MotionWait, MoveThenWaitEndsDoneAtTheTarget) {
    AxisComponents axis(1);
    ASSERT_EQ(axis.MoveAbsolute(20.0), AxisComponents::NoError);
    EXPECT_EQ(WaitUntilStopped(axis, 10s), WaitResult::Done);
    EXPECT_EQ(axis.GetActualPosition(), 20.0);
    EXPECT_FALSE(axis.IsMoving());
}

TEST_P(MotionWait, MotionThatStartsLateIsStillWaitedFor) {
    // Picked up well after the poll period, within the start grace.
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.motionCommandDelay = 0.15; });
    AxisComponents axis(1);
    ASSERT_EQ(axis.MoveAbsolute(20.0), AxisComponents::NoError);
    EXPECT_EQ(WaitUntilStopped(axis, 10s), WaitResult::Done);
    EXPECT_EQ(axis.GetActualPosition(), 20.0);

    Axis2D group(2, 3);
    ASSERT_EQ(group.MoveRelative(5.0, -5.0), Axis2D::NoError);
    EXPECT_EQ(WaitUntilStopped(group, 10s), WaitResult::Done);
    EXPECT_EQ(group.GetActualPosition().x, 5.0);
    EXPECT_EQ(group.GetActualPosition().y, -5.0);
    // The next move is not refused as busy.
    EXPECT_EQ(group.MoveAbsolute(0.0, 0.0), Axis2D::NoError);
    EXPECT_EQ(WaitUntilStopped(group, 10s), WaitResult::Done);
}

TEST_P(MotionWait, GroupAndStageMovesEndDone) {
    Axis2D group(1, 2);
    ASSERT_EQ(group.MoveAbsolute(3.0, 4.0), Axis2D::NoError);
    EXPECT_EQ(WaitUntilStopped(group, 10s), WaitResult::Done);
    EXPECT_EQ(group.GetActualPosition().y, 4.0);

    Axis3D stage(1, 2, 3);
    ASSERT_EQ(stage.MoveAbsolute(1.0, 2.0, 3.0), Axis3D::NoError);
    EXPECT_EQ(WaitUntilStopped(stage, 10s), WaitResult::Done);
    const Axis3D::Point3D at = stage.GetActualPosition();
    EXPECT_EQ(at.x, 1.0);
    EXPECT_EQ(at.z, 3.0);
}

TEST_P(MotionWait, MoveIntoTheLimitFails) {
    AxisComponents axis(1);
    ASSERT_EQ(axis.MoveAbsolute(80.0), AxisComponents::NoError);  // travel ends at 50
    EXPECT_EQ(WaitUntilStopped(axis, 10s), WaitResult::Failed);
    EXPECT_TRUE(axis.IsCwLimitSignalOn());
    EXPECT_EQ(axis.GetErrorCode(), AxisComponents::LimitError);
}

TEST_P(MotionWait, ServoOffStandingAxisFails) {
    AxisComponents axis(4);  // never switched on
    EXPECT_EQ(WaitUntilStopped(axis, 5s), WaitResult::Failed);
}

TEST_P(MotionWait, SlowMoveTimesOut) {
    AxisComponents axis(2);
    ASSERT_EQ(axis.SetMaxSpeed(1.0), AxisComponents::NoError);
    ASSERT_EQ(axis.MoveAbsolute(20.0), AxisComponents::NoError);
    EXPECT_EQ(WaitUntilStopped(axis, 100ms), WaitResult::TimedOut);
    EXPECT_TRUE(axis.IsMoving());
    axis.Stop();
}

TEST_P(MotionWait, LostControllerEndsTheWaitLinkLost) {
    AxisComponents axis(2);
    ASSERT_EQ(axis.SetMaxSpeed(1.0), AxisComponents::NoError);
    ASSERT_EQ(axis.MoveAbsolute(20.0), AxisComponents::NoError);
    Controller().GoOffline();
    EXPECT_EQ(WaitUntilStopped(axis, 10s), WaitResult::LinkLost);
}

TEST_P(MotionWait, ProgressIsCalledEveryPollAndMayAbandonTheWait) {
    AxisComponents axis(2);
    ASSERT_EQ(axis.SetMaxSpeed(5.0), AxisComponents::NoError);
    ASSERT_EQ(axis.MoveAbsolute(20.0), AxisComponents::NoError);
    int calls = 0;
    EXPECT_THROW(WaitUntilStopped(axis, 10s,
                                  [&](std::chrono::milliseconds waited) {
                                      ++calls;
                                      if (waited >= 50ms) throw std::runtime_error("enough");
                                  }),
                 std::runtime_error);
    EXPECT_GE(calls, 3);
    axis.Stop();
}

TEST_P(MotionWait, WaitsReadTheStatusAtMostOncePerPollPeriod) {
    AxisComponents axis(1);
    ASSERT_EQ(axis.MoveAbsolute(10.0), AxisComponents::NoError);
    Controller().ClearJournal();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitUntilStopped(axis, 10s), WaitResult::Done);
    const auto waited = std::chrono::steady_clock::now() - start;
    const auto periods = std::chrono::duration_cast<std::chrono::milliseconds>(waited) / 10ms;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
    // The supervisor may add one read a second; by push nothing else reads.
    const auto reads = GetParam() == Orvane::Motion::StatusMode::Push ? seconds : periods;
    EXPECT_LE(Controller().ReadCount("Main.machine.aggregateStatus"),
              static_cast<std::size_t>(reads) + 2);
}

INSTANTIATE_TEST_SUITE_P(ByStatusMode, MotionWait, OrvTest::kStatusModes, OrvTest::StatusModeName);

class WaitWithoutLink : public OrvTest::MotionFixture {
  protected:
    // Keeps the base SetUp from connecting, so the test can look at the waits before there is a
    // link and then connect by itself.
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(WaitWithoutLink, NothingIsWaitedForBeforeTheConnection) {
    EXPECT_FALSE(Orvane::Motion::WaitUntilConnected(50ms));
    AxisComponents axis(1);
    // With no link the wait reports LinkLost, not the Failed that a standing axis with its servo
    // off would give.
    EXPECT_EQ(WaitUntilStopped(axis, 1s), WaitResult::LinkLost);
    Orvane::Motion::System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(Orvane::Motion::WaitUntilConnected(5s));
    // Queries answer from the controller at once.
    EXPECT_EQ(axis.GetStatus(), AxisComponents::ServoOff);
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
    EXPECT_EQ(WaitUntilStopped(axis, 5s), WaitResult::Done);
    EXPECT_TRUE(axis.IsServoOn());
}

TEST(WaitResultNames, AreTheEnumeratorNames) {
    // ToString has no using-declaration here; it is found through the namespace of its WaitResult
    // argument.
    EXPECT_STREQ(ToString(WaitResult::Done), "Done");
    EXPECT_STREQ(ToString(WaitResult::Failed), "Failed");
    EXPECT_STREQ(ToString(WaitResult::TimedOut), "TimedOut");
    EXPECT_STREQ(ToString(WaitResult::LinkLost), "LinkLost");
}

}  // namespace
