// The three classes against the moving virtual controller: servo, origin return, moves that
// arrive where commanded, travel limits, stop, alarms and the moves other models request.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "motion/MotionFixture.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "sim/AmsTestClient.h"
#include "sim/StandardModels.h"
#include "sim/VirtualController.h"
#include "sim/motion/AxisMotion.h"
#include "sim/motion/MotionSettings.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::Axis2D;
using Orvane::Motion::Axis3D;
using Orvane::Motion::AxisComponents;
using OrvTest::WaitUntil;

// Drives single axes, a two-axis group and a three-axis stage against a virtual controller that
// moves them over time. Most tests follow one path: switch the servos on, send a command, check
// the code returned at once, then wait until the library reports the expected position, signal or
// status. Library objects number axes from 1, while the controller state and its settings are
// indexed from 0, so axis 3 is axes[2]. Modify and WithContext change the controller behind the
// library's back, and the library sees such changes only after a delay, which is why the checks
// that follow wait.
class MovingController : public OrvTest::MotionFixture {
  protected:
    // The ASSERT macros need a void function and leave only this helper when they fail, so the
    // calling test still runs on with the failure recorded.
    void TurnOnServos(std::initializer_list<unsigned long> axes) {
        for (const unsigned long number : axes) {
            AxisComponents axis(number);
            // NoError only means the request was accepted; the servo flag follows later, and a
            // move sent before it shows would meet an axis that is not ready.
            ASSERT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
            ASSERT_TRUE(WaitUntil([&] { return axis.IsServoOn(); }));
        }
    }

    // The comparison is exact, so a move must end on the commanded value itself; the moving check
    // keeps an axis that is just passing the position from counting as arrived.
    static bool At(AxisComponents& axis, double position) {
        return !axis.IsMoving() && axis.GetActualPosition() == position;
    }
};

class LegacyMovingController : public MovingController {
  protected:
    // Reaches the controller's configuration through MotionFixture::Configure and lies below
    // 1.3.0, where the library itself refuses stage moves further into a limit.
    std::string VersionText() const override { return "1.2.9"; }
};

// An application waits for a new group or stage to stand before its first move; the
// controller knows their axes only from that move's record.
TEST_F(MovingController, GroupAndStageNoRecordNamedYetStand) {
    TurnOnServos({1, 2, 3});
    Axis2D group(1, 2);
    Axis3D stage(1, 2, 3);
    EXPECT_TRUE(WaitUntil([&] { return group.GetStatus() == Axis2D::Stopped; }));
    EXPECT_TRUE(WaitUntil([&] { return stage.GetStatus() == Axis3D::Stopped; }));
    EXPECT_EQ(group.MoveAbsolute(1.0, 2.0), Axis2D::NoError);
    EXPECT_TRUE(
        WaitUntil([&] { return group.GetStatus() == Axis2D::Stopped && !group.IsMoving(); }));
}

TEST_F(MovingController, AxisReturnsToOriginMovesAndStopsAtTheCwLimit) {
    AxisComponents axis(1);
    // Starting at 3.0 gives the origin return a distance to travel, so standing at 0.0 afterwards
    // is a result of the move.
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.axes[0].position = 3.0; });
    TurnOnServos({1});

    ASSERT_EQ(axis.ReturnOrigin(), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return axis.IsOriginReturnSucceeded() && At(axis, 0.0); }));
    EXPECT_TRUE(axis.IsOriginSignalOn());

    ASSERT_EQ(axis.MoveAbsolute(10.0), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return At(axis, 10.0); }));
    EXPECT_EQ(axis.GetTargetPosition(), 10.0);
    EXPECT_EQ(axis.GetStatus(), AxisComponents::Stopped);
    EXPECT_FALSE(axis.IsOriginSignalOn());

    // A relative move is reported by its absolute end: 10.0 - 4.0 gives a target of 6.0.
    ASSERT_EQ(axis.MoveRelative(-4.0), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return At(axis, 6.0); }));
    EXPECT_EQ(axis.GetTargetPosition(), 6.0);

    // Beyond the travel range of ±50: the move ends at the limit.
    ASSERT_EQ(axis.MoveAbsolute(80.0), AxisComponents::NoError);
    // The move to 80.0 was accepted because the axis was not yet at its limit; the signal comes on
    // when it gets to 50.0.
    ASSERT_TRUE(WaitUntil([&] { return axis.IsCwLimitSignalOn() && At(axis, 50.0); }));
    EXPECT_EQ(axis.GetStatus(), AxisComponents::CwLimit);
    EXPECT_EQ(axis.GetErrorCode(), AxisComponents::LimitError);
    // Drops the record of the accepted move, so the empty journal below shows that the two refused
    // moves were never written to the controller.
    Controller().ClearJournal();
    EXPECT_EQ(axis.MoveAbsolute(90.0), AxisComponents::LimitError);
    EXPECT_EQ(axis.MoveRelative(1.0), AxisComponents::LimitError);
    EXPECT_TRUE(Records(OrvTest::kAxisCommand).empty());

    // At a limit the direction decides: 90.0 and a step of +1.0 lead further out and are refused,
    // while -2.0 leads back inside and clears the error.
    ASSERT_EQ(axis.MoveAbsolute(-2.0), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return At(axis, -2.0); }));
    EXPECT_FALSE(axis.IsCwLimitSignalOn());
    EXPECT_EQ(axis.GetErrorCode(), AxisComponents::NoError);
}

TEST_F(MovingController, StopBrakesAndMarksTheAxisUntilTheNextMove) {
    AxisComponents axis(2);
    TurnOnServos({2});
    ASSERT_EQ(axis.SetMaxSpeed(10.0), AxisComponents::NoError);
    ASSERT_EQ(axis.SetAccelTime(0.02), AxisComponents::NoError);
    ASSERT_EQ(axis.MoveAbsolute(40.0), AxisComponents::NoError);
    // Waits until the axis is well under way, so that Stop acts on a running move and the lower
    // bound of 1.0 below holds.
    ASSERT_TRUE(WaitUntil([&] { return axis.IsMoving() && axis.GetActualPosition() > 1.0; }));

    EXPECT_EQ(axis.Stop(), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return !axis.IsMoving(); }));
    EXPECT_EQ(axis.GetStatus(), AxisComponents::StoppedMarked);
    // Where the axis comes to rest depends on timing, so the test only bounds the position and
    // uses the measured value as the base of the next move.
    const double stoppedAt = axis.GetActualPosition();
    EXPECT_GT(stoppedAt, 1.0);
    EXPECT_LT(stoppedAt, 40.0);

    ASSERT_EQ(axis.MoveRelative(0.5), AxisComponents::NoError);
    // The step counts from where the axis stands, not from the abandoned target: stopping at 12.0,
    // for example, would lead to 12.5 and not 40.5.
    ASSERT_TRUE(WaitUntil([&] { return At(axis, stoppedAt + 0.5); }));
    EXPECT_EQ(axis.GetStatus(), AxisComponents::Stopped);
}

TEST_F(MovingController, AlarmAndEmergencySwitchTheServoOffUntilClearedAndReset) {
    AxisComponents axis(3);
    TurnOnServos({3});
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.axes[2].injectedAlarm = true; });
    ASSERT_TRUE(WaitUntil([&] { return axis.IsServoAlarm() && !axis.IsServoOn(); }));
    EXPECT_EQ(axis.GetStatus(), AxisComponents::Alarm);
    EXPECT_EQ(axis.MoveAbsolute(1.0), AxisComponents::AlarmError);
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::AlarmError);

    // The cause is removed before the reset, and the wait below is needed because TurnOnServo
    // answers AlarmError for as long as the alarm shows.
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.axes[2].injectedAlarm = false; });
    EXPECT_EQ(axis.ResetError(), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return !axis.IsServoAlarm(); }));
    TurnOnServos({3});

    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.emergency = true; });
    ASSERT_TRUE(WaitUntil([&] { return !axis.IsServoOn(); }));
    // An emergency is told apart from an alarm by its code: NotReadyError here, AlarmError above.
    // It also needs no ResetError afterwards.
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::NotReadyError);
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.emergency = false; });
    // Modify changes the controller at once but the link follows later; without this wait
    // TurnOnServos could still be refused for the emergency already released.
    ASSERT_TRUE(WaitUntil([] { return !AdsConnection::GetInstance().IsEmergencyAsserted(); }));
    TurnOnServos({3});

    Controller().Modify(
        [](Orvane::Sim::ControllerState& s) { s.axes[2].injectedCcwTorqueLimit = true; });
    ASSERT_TRUE(WaitUntil([&] { return axis.IsCcwTorqueLimitOn(); }));
    EXPECT_EQ(axis.GetStatus(), AxisComponents::CcwTorqueLimit);
    EXPECT_EQ(axis.GetErrorCode(), AxisComponents::TorqueLimitError);
}

TEST_F(MovingController, TravelRangeAndSensorFaultAreSetByTheTest) {
    Controller().WithContext([](Orvane::Sim::SimContext& context) {
        // Index 3 is axis 4. With the limit lowered to 5.0, the move to 10.0 is accepted and ends
        // at 5.0.
        Orvane::Sim::FindAxisMotionSettings(context, 3)->cwTravelLimit = 5.0;
    });
    AxisComponents axis(4);
    TurnOnServos({4});
    ASSERT_EQ(axis.MoveAbsolute(10.0), AxisComponents::NoError);
    ASSERT_TRUE(WaitUntil([&] { return axis.IsCwLimitSignalOn() && At(axis, 5.0); }));

    Controller().Modify(
        [](Orvane::Sim::ControllerState& s) { s.axes[3].injectedSensorFault = true; });
    // The axis still stands at its CW limit, so the sensor fault has to take precedence over
    // CwLimit in the status.
    ASSERT_TRUE(WaitUntil([&] { return axis.GetStatus() == AxisComponents::SensorFault; }));
    EXPECT_EQ(axis.GetErrorCode(), AxisComponents::SensorError);
    // A move to 0.0 would lead away from the limit and be allowed there; with a sensor fault it is
    // refused as well.
    EXPECT_EQ(axis.MoveAbsolute(0.0), AxisComponents::SensorError);
}

TEST_F(MovingController, GroupAxesTravelOneLineAndArriveTogether) {
    TurnOnServos({1, 2});
    Axis2D group(1, 2);
    ASSERT_EQ(group.MoveAbsolute(10.0, -5.0), Axis2D::NoError);
    // Every controller state on the way lies on the line, with both axes moving or neither.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Starts as true so that at least one state is examined; the deadline ends the loop if the
    // axes never come to rest.
    bool moving = true;
    while (moving && std::chrono::steady_clock::now() < deadline) {
        // One snapshot holds both axes at the same instant; reading them one after the other would
        // show a false deviation from the line during travel.
        const auto state = Controller().Snapshot();
        const auto& main = state.axes[0];
        const auto& sub = state.axes[1];
        ASSERT_EQ(main.moving, sub.moving);
        // Both quotients are the share of the way covered: main at 4.0 and sub at -2.0 both give
        // 0.4.
        EXPECT_NEAR(main.position / 10.0, sub.position / -5.0, 1e-9);
        moving = main.moving;
    }
    ASSERT_TRUE(WaitUntil([&] {
        const Axis2D::Point p = group.GetActualPosition();
        return !group.IsMoving() && p.x == 10.0 && p.y == -5.0;
    }));
    EXPECT_EQ(group.GetTargetPosition().x, 10.0);
    EXPECT_EQ(group.GetTargetPosition().y, -5.0);
    EXPECT_EQ(group.GetStatus(), Axis2D::Stopped);

    // The angle moves tilt levers of the fulcrum span (100): each axis goes to 100·tan θ.
    ASSERT_EQ(group.MoveAbosoluteAngle(5.0, -3.0), Axis2D::NoError);
    // std::tan takes radians. The targets are about 8.749 and -5.241, and since they are computed
    // values the arrival check allows 1e-9 instead of asking for equality.
    const double x = 100.0 * std::tan(5.0 * std::numbers::pi / 180.0);
    const double y = 100.0 * std::tan(-3.0 * std::numbers::pi / 180.0);
    ASSERT_TRUE(WaitUntil([&] {
        const Axis2D::Point p = group.GetActualPosition();
        return !group.IsMoving() && std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9;
    }));

    // The sub axis runs into its CW limit; the next move further out is refused.
    ASSERT_EQ(group.MoveAbsolute(0.0, 80.0), Axis2D::NoError);
    ASSERT_TRUE(
        WaitUntil([&] { return !group.IsMoving() && group.GetActualPosition().y == 50.0; }));
    // Waited for separately, because the error code need not show at the same moment as the final
    // position.
    ASSERT_TRUE(WaitUntil([&] { return group.GetErrorCode() == Axis2D::LimitError; }));
    EXPECT_EQ(group.GetStatus(), Axis2D::CwLimit);
    EXPECT_EQ(group.MoveAbsolute(0.0, 90.0), Axis2D::LimitError);
    // Moving back from the limit is accepted: 50.0 - 10.0 gives 40.0.
    ASSERT_EQ(group.MoveRelative(0.0, -10.0), Axis2D::NoError);
    ASSERT_TRUE(
        WaitUntil([&] { return !group.IsMoving() && group.GetActualPosition().y == 40.0; }));
}

TEST_F(MovingController, StageArrivesAsCommandedAndTheControllerGuardsItsLimits) {
    TurnOnServos({1, 2, 3});
    Axis3D stage(1, 2, 3);
    auto at = [&](double x, double y, double z) {
        const Axis3D::Point3D p = stage.GetActualPosition();
        return !stage.IsMoving() && p.x == x && p.y == y && p.z == z;
    };
    ASSERT_EQ(stage.MoveAbsolute(5.0, -5.0, 10.0), Axis3D::NoError);
    ASSERT_TRUE(WaitUntil([&] { return at(5.0, -5.0, 10.0); }));
    const Axis3D::Point3D target = stage.GetTargetPosition();
    EXPECT_EQ(target.x, 5.0);
    EXPECT_EQ(target.y, -5.0);
    EXPECT_EQ(target.z, 10.0);
    EXPECT_EQ(stage.GetStatus(), Axis3D::Stopped);

    ASSERT_EQ(stage.MoveRelative(1.0, 1.0, 1.0, 50, 0, 0), Axis3D::NoError);  // half speed
    ASSERT_TRUE(WaitUntil([&] { return at(6.0, -4.0, 11.0); }));

    // Only z leaves the range; x and y are commanded to where they already stand, so the stage
    // should rest at 50.0 in z with the others unchanged.
    ASSERT_EQ(stage.MoveAbsolute(6.0, -4.0, 70.0), Axis3D::NoError);
    ASSERT_TRUE(WaitUntil([&] { return at(6.0, -4.0, 50.0); }));
    ASSERT_TRUE(WaitUntil([&] { return stage.GetErrorCode() == Axis3D::LimitError; }));
    // From 1.3.0 the library leaves the limits to the controller, which does not move.
    EXPECT_EQ(stage.MoveAbsolute(6.0, -4.0, 80.0), Axis3D::NoError);
    // NoError above only says that the command was passed on, so the controller's own state is
    // read to show that z still stands at 50.0.
    EXPECT_FALSE(Controller().Snapshot().axes[2].moving);
    EXPECT_EQ(Controller().Snapshot().axes[2].position, 50.0);

    ASSERT_EQ(stage.MoveAbsolute(0.0, 0.0, 0.0), Axis3D::NoError);
    ASSERT_TRUE(WaitUntil([&] { return at(0.0, 0.0, 0.0); }));
    EXPECT_EQ(stage.GetErrorCode(), Axis3D::NoError);
}

TEST_F(LegacyMovingController, StageMoveIntoTheLimitIsRefusedBelow130) {
    TurnOnServos({1, 2, 3});
    Axis3D stage(1, 2, 3);
    ASSERT_EQ(stage.MoveAbsolute(0.0, -70.0, 0.0), Axis3D::NoError);
    ASSERT_TRUE(
        WaitUntil([&] { return !stage.IsMoving() && stage.GetActualPosition().y == -50.0; }));
    EXPECT_EQ(stage.GetStatus(), Axis3D::CcwLimit);
    EXPECT_EQ(stage.GetErrorCode(), Axis3D::LimitError);
    EXPECT_EQ(stage.MoveRelative(0.0, -1.0, 0.0), Axis3D::LimitError);
    // The refused relative move adds no record, which leaves the one from the move to -70.0.
    EXPECT_EQ(Records(OrvTest::kStageCommand).size(), 1u);  // 40 bytes below 1.3.2
    EXPECT_EQ(Records(OrvTest::kStageCommand)[0].size(), 40u);
}

TEST_F(MovingController, OtherModelsRequestMovesThatStartOnceTheAxisStands) {
    TurnOnServos({5});
    bool accepted = false;
    Controller().WithContext([&](Orvane::Sim::SimContext& context) {
        // Index 4 is axis 5. The result is stored and asserted outside, since a failing ASSERT
        // inside the lambda would leave only the lambda.
        accepted = Orvane::Sim::RequestAxisMove(context.State(), 4, 7.0, 20.0);
        // Still in the same call as the request: an accepted move makes the axis unsettled at
        // once, before it has started to travel.
        EXPECT_FALSE(Orvane::Sim::IsAxisSettled(context.State(), 4));
        // Refused: no such axis, servo off.
        EXPECT_FALSE(Orvane::Sim::RequestAxisMove(context.State(), 12, 1.0, 0.0));
        // Index 5 is axis 6, and this test switched on axis 5 alone.
        EXPECT_FALSE(Orvane::Sim::RequestAxisMove(context.State(), 5, 1.0, 0.0));
    });
    ASSERT_TRUE(accepted);
    AxisComponents axis(5);
    ASSERT_TRUE(WaitUntil([&] { return At(axis, 7.0); }));
    EXPECT_EQ(axis.GetTargetPosition(), 7.0);
    bool settled = false;
    Controller().WithContext([&](Orvane::Sim::SimContext& context) {
        settled = Orvane::Sim::IsAxisSettled(context.State(), 4);
    });
    EXPECT_TRUE(settled);
}

// A command picked up late waits in the motion model: the model must not count as idle,
// or the ticker falls back to its slow period and the delay runs in 50 ms steps.
TEST(MotionPickup, ACommandWaitingForItsPickupKeepsTheModelBusy) {
    Orvane::Sim::ControllerConfig config;
    config.listenHost = "127.0.0.1";
    // Port 0 lets the system choose a free port, which the client later asks for through Port().
    config.listenPort = 0;
    Orvane::Sim::VirtualController controller(config);
    auto owned = Orvane::Sim::MakeMotionModel();
    // The plain pointer is taken before ownership passes to the controller, and is valid only
    // while the controller keeps the model.
    const Orvane::Sim::ControllerModel* motion = owned.get();
    controller.AddModel(std::move(owned));
    controller.Start();
    // The delay is far longer than the test runs, so the command is still waiting when the model
    // is asked again.
    controller.Modify([](Orvane::Sim::ControllerState& s) { s.motionCommandDelay = 60.0; });
    const auto idle = [&] {
        bool result = false;
        controller.WithContext([&](Orvane::Sim::SimContext&) { result = motion->Idle(); });
        return result;
    };
    // The model must be idle beforehand, or the false below would not prove that the waiting
    // command caused it.
    EXPECT_TRUE(idle());
    OrvTest::AmsTestClient client(controller.Port());
    client.targetNetId = config.netId;
    // An axis record has 16 bytes: two 16-bit words, four bytes of padding and one double.
    const std::vector<std::uint8_t> record(16, 0);
    ASSERT_EQ(client.WriteSymbol("Main.machine.axisCompCommand", record).Result(), 0u);
    EXPECT_FALSE(idle());
}

}  // namespace
