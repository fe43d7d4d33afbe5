// Axis3D against a controller that keeps the state each case sets: the move check with its
// own ranking and version gate, the two record layouts and the motion parameters, Stop, the
// setters, the stage and sub-stage numbers, the state derivations and the target read.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "motion/MotionFixture.h"
#include "motion/RecordBytes.h"
#include "orvmotion/Axis3D.h"
#include "support/CutNumbers.h"

namespace {

using Orvane::Motion::Axis3D;
using OrvTest::AxisSetup;
using OrvTest::kStageCommand;
using OrvTest::Le;
using OrvTest::SensorFault;
using RecordList = std::vector<std::vector<std::uint8_t>>;
using Triple = std::array<double, 3>;

// Axis numbers count from 1, while the simulated state's arrays count from 0, hence kX - 1 further
// down. These three axes form the second group of three, so this stage's own status code and
// target sit at index 1.
constexpr std::size_t kX = 4, kY = 5, kZ = 6;

// Six 16-bit fields make 12 bytes, the part that both record layouts share.
Le StageHeader(std::uint16_t code, std::uint16_t stage, std::array<std::uint16_t, 3> axes) {
    Le bytes;
    bytes.U16(code).U16(2).U16(stage).U16(axes[0]).U16(axes[1]).U16(axes[2]);
    return bytes;
}

// 42 bytes, from 1.3.2.
std::vector<std::uint8_t> StageRecord(std::uint16_t code, Triple values, std::uint16_t param1 = 0,
                                      std::int16_t param2 = 0, std::int16_t param3 = 0,
                                      std::uint16_t stage = 1,
                                      std::array<std::uint16_t, 3> axes = {kX, kY, kZ}) {
    // The parameters are not sent in argument order: param2 and param3 come before the values and
    // param1 comes last. That gives 12 + 4 + 24 + 2 = 42 bytes.
    return StageHeader(code, stage, axes)
        .I16(param2)
        .I16(param3)
        .F64(values[0])
        .F64(values[1])
        .F64(values[2])
        .U16(param1)
        .Bytes();
}

// 40 bytes, before 1.3.2.
std::vector<std::uint8_t> LegacyStageRecord(std::uint16_t code, Triple values) {
    // Four zero bytes stand where the longer layout has param2 and param3, so the values start at
    // byte 16 in both; only the final param1 is absent, which leaves 40 bytes.
    return StageHeader(code, 1, {kX, kY, kZ})
        .Zeros(4)
        .F64(values[0])
        .F64(values[1])
        .F64(values[2])
        .Bytes();
}

// An AxisSetup with its defaults, the given position and then one change. The change runs last, so
// it could also replace the position.
template <class Change>
AxisSetup Ready(double position, Change change) {
    AxisSetup setup;
    setup.position = position;
    change(setup);
    return setup;
}

// One starting state and one move, with the answers under both rule sets. Code and values are read
// only where the expected answer is NoError, so a move refused under both has 0 and {}. A move
// refused only below 1.3.0, such as "y cw limit, target beyond", still needs its real code and
// values for the newer run.
struct MoveCase {
    const char* name;
    std::array<AxisSetup, 3> axes;
    std::function<Axis3D::ErrorCode(Axis3D&)> move;
    Axis3D::ErrorCode expected;        // from 1.3.0
    Axis3D::ErrorCode expectedLegacy;  // below 1.3.0
    std::uint16_t code;
    Triple values;  // sent when accepted
};

std::vector<MoveCase> MoveCases() {
    // The inner lambda captures by value because it is called long after these arguments are gone.
    auto absolute = [](double x, double y, double z) {
        return [x, y, z](Axis3D& s) { return s.MoveAbsolute(x, y, z); };
    };
    auto relative = [](double x, double y, double z) {
        return [x, y, z](Axis3D& s) { return s.MoveRelative(x, y, z); };
    };
    auto none = [](AxisSetup&) {};
    auto cw = [](AxisSetup& s) { s.cw = true; };
    auto ccw = [](AxisSetup& s) { s.ccw = true; };
    auto moving = [](AxisSetup& s) { s.moving = true; };
    auto off = [](AxisSetup& s) { s.servoOn = false; };
    auto alarm = [](AxisSetup& s) { s.alarm = true; };
    // X at 1, Y at 2, Z at 3.
    auto stage = [](auto x, auto y, auto z) {
        return std::array<AxisSetup, 3>{Ready(1.0, x), Ready(2.0, y), Ready(3.0, z)};
    };
    using E = Axis3D;
    // Together the rows fix the ranking of the move check: busy, then limits (below 1.3.0), servo
    // off, alarm, sensor fault. The causes sit on different axes, so the ranking must hold across
    // the stage and not stop at the first axis with a problem. Relative moves are judged by sign:
    // +1 on a cw limit is refused below 1.3.0, while -1 on a cw limit and +1 on a ccw limit lead
    // away and pass.
    return {
        {"ready",
         stage(none, none, none),
         absolute(10, 20, 30),
         E::NoError,
         E::NoError,
         1,
         {10, 20, 30}},
        {"busy ranks above an alarm",
         stage(moving, alarm, none),
         absolute(1, 2, 3),
         E::BusyError,
         E::BusyError,
         0,
         {}},
        {"limit ranks above servo off below 1.3.0",
         stage(cw, none, off),
         absolute(5, 2, 3),
         E::NotReadyError,
         E::LimitError,
         0,
         {}},
        {"y cw limit, target beyond",
         stage(none, cw, none),
         absolute(1, 2.5, 3),
         E::NoError,
         E::LimitError,
         1,
         {1, 2.5, 3}},
        {"y cw limit, target equal",
         stage(none, cw, none),
         absolute(0, 2, 3),
         E::NoError,
         E::NoError,
         1,
         {0, 2, 3}},
        {"z ccw limit, target below",
         stage(none, none, ccw),
         absolute(1, 2, 2.5),
         E::NoError,
         E::LimitError,
         1,
         {1, 2, 2.5}},
        {"servo off ranks above an alarm",
         stage(off, alarm, none),
         absolute(1, 2, 3),
         E::NotReadyError,
         E::NotReadyError,
         0,
         {}},
        {"alarm ranks above a sensor fault",
         [&] {
             // The fault is on x and the alarm on z, so a check that went axis by axis would
             // answer SensorError. Stop ranks these two the other way round.
             auto axes = stage(none, none, alarm);
             axes[0] = SensorFault(axes[0]);
             return axes;
         }(),
         absolute(1, 2, 3),
         E::AlarmError,
         E::AlarmError,
         0,
         {}},
        {"sensor fault",
         [&] {
             auto axes = stage(none, none, none);
             axes[1] = SensorFault(axes[1]);
             return axes;
         }(),
         absolute(1, 2, 3),
         E::SensorError,
         E::SensorError,
         0,
         {}},
        {"relative into the y cw limit",
         stage(none, cw, none),
         relative(0, 1, 0),
         E::NoError,
         E::LimitError,
         2,
         {0, 1, 0}},
        {"relative point away from the limits",
         stage(cw, none, ccw),
         [](Axis3D& s) {
             return s.MoveRelative(Axis3D::Point3D{-1, 0.5, 1});
         },
         E::NoError,
         E::NoError,
         2,
         {-1, 0.5, 1}},
    };
}

// Runs the same move table on controllers of different versions, chosen by the base class. The
// base depends on the template parameter, so its members need `this->` to be found.
template <class Controller>
class Axis3DFixture : public Controller {
  protected:
    // `legacyChecks`: below 1.3.0; `legacyLayout`: below 1.3.2.
    void RunMoves(bool legacyChecks, bool legacyLayout) {
        Axis3D stage(kX, kY, kZ);
        for (const auto& c : MoveCases()) {
            SCOPED_TRACE(c.name);
            // All three axes are set for every case, so nothing carries over from the case before.
            this->SetAxes({{kX, c.axes[0]}, {kY, c.axes[1]}, {kZ, c.axes[2]}});
            const auto expected = legacyChecks ? c.expectedLegacy : c.expected;
            EXPECT_EQ(c.move(stage), expected);
            RecordList sent;
            if (expected == Axis3D::NoError) {
                sent.push_back(legacyLayout ? LegacyStageRecord(c.code, c.values)
                                            : StageRecord(c.code, c.values));
            }
            // A refused move must leave no record at all, and an accepted one exactly one. The
            // list holds this case's record alone, so records of earlier cases must be gone by
            // now.
            EXPECT_EQ(this->Records(kStageCommand), sent);
        }
    }
};

// The first version without the limit rules; it still uses the 40-byte record.
class Version130 : public OrvTest::StaticController {
  protected:
    std::string VersionText() const override { return "1.3.0"; }
};

// The last version before the 42-byte record, and therefore without motion parameters.
class Version131 : public OrvTest::StaticController {
  protected:
    std::string VersionText() const override { return "1.3.1"; }
};

// The first version with the 42-byte record.
class Version132 : public OrvTest::StaticController {
  protected:
    std::string VersionText() const override { return "1.3.2"; }
};

using Axis3DTest = Axis3DFixture<OrvTest::StaticController>;
using LegacyAxis3DTest = Axis3DFixture<OrvTest::StaticLegacyController>;
using Axis3D130Test = Axis3DFixture<Version130>;
using Axis3D131Test = Axis3DFixture<Version131>;
using Axis3D132Test = Axis3DFixture<Version132>;

TEST_F(Axis3DTest, MoveCheckSkipsTheLimitRulesFrom130) {
    RunMoves(false, false);
}

TEST_F(LegacyAxis3DTest, MoveCheckRanksLimitsAboveServoOffBelow130) {
    RunMoves(true, true);
}

// At 1.3.0 itself: no limit rules yet the 40-byte layout.
TEST_F(Axis3D130Test, MoveCheckSkipsTheLimitRulesAt130InThe40ByteRecord) {
    RunMoves(false, true);
}

// The second move uses the ends of the ranges: param1 is unsigned up to 65535, while param2 and
// param3 are signed from -32768 to 32767. The last move passes no parameters and must send zeros,
// so those of the previous call are not remembered.
TEST_F(Axis3D132Test, MotionParametersTravelInThe42ByteRecord) {
    SetAxes({{kX, {}}, {kY, {}}, {kZ, {}}});
    Axis3D stage(kX, kY, kZ);
    EXPECT_EQ(stage.MoveAbsolute(1.0, 2.0, 3.0, 7, -2, 3), Axis3D::NoError);
    EXPECT_EQ(stage.MoveAbsolute(Axis3D::Point3D{4, 5, 6}, 65535, -32768, 32767), Axis3D::NoError);
    EXPECT_EQ(stage.MoveRelative(0.5, 0.0, -0.5, 7, -2, 3), Axis3D::NoError);
    EXPECT_EQ(stage.MoveAbsolute(1.0, 2.0, 3.0), Axis3D::NoError);
    EXPECT_EQ(Records(kStageCommand),
              (RecordList{StageRecord(1, {1, 2, 3}, 7, -2, 3),
                          StageRecord(1, {4, 5, 6}, 65535, -32768, 32767),
                          StageRecord(2, {0.5, 0, -0.5}, 7, -2, 3), StageRecord(1, {1, 2, 3})}));
}

// The 40-byte record has no place for the parameters, so all four overloads must refuse before
// sending instead of dropping them.
TEST_F(Axis3D131Test, MotionParametersRaiseTheVersionErrorAndSendNothing) {
    SetAxes({{kX, {}}, {kY, {}}, {kZ, {}}});
    Axis3D stage(kX, kY, kZ);
    const std::string message = "System Ver.1.3.1 does not support this method.";
    const std::vector<std::function<void()>> calls = {
        [&] { stage.MoveAbsolute(1.0, 2.0, 3.0, 7, -2, 3); },
        [&] {
            stage.MoveAbsolute(Axis3D::Point3D{1, 2, 3}, 7, -2, 3);
        },
        [&] { stage.MoveRelative(1.0, 2.0, 3.0, 7, -2, 3); },
        [&] {
            stage.MoveRelative(Axis3D::Point3D{1, 2, 3}, 7, -2, 3);
        },
    };
    for (const auto& call : calls) {
        // Output is captured separately for each call, so the comparison below proves that one
        // refusal prints the message exactly once.
        testing::internal::CaptureStdout();
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(message) + "\n");
    }
    EXPECT_TRUE(Records(kStageCommand).empty());

    // The refusals leave the stage usable: the plain overload still works and sends the short
    // record.
    EXPECT_EQ(stage.MoveAbsolute(1.0, 2.0, 3.0), Axis3D::NoError);
    EXPECT_EQ(Records(kStageCommand), RecordList{LegacyStageRecord(1, {1, 2, 3})});
}

// Stop sends its command whatever the state and uses the return value only to report it. Its
// ranking is sensor fault, alarm, servo off, which differs from the move check, where an alarm
// comes before a sensor fault.
TEST_F(Axis3DTest, StopAlwaysSendsAndReportsAnyAxis) {
    auto with = [](auto change) { return Ready(0.0, change); };
    auto none = [](AxisSetup&) {};
    const std::vector<std::tuple<const char*, std::array<AxisSetup, 3>, Axis3D::ErrorCode>> cases =
        {
            {"sensor fault of z, alarm of x",
             {with([](AxisSetup& s) { s.alarm = true; }), with(none), SensorFault()},
             Axis3D::SensorError},
            {"alarm of y, servo off of x",
             {with([](AxisSetup& s) { s.servoOn = false; }),
              with([](AxisSetup& s) { s.alarm = true; }), with(none)},
             Axis3D::AlarmError},
            {"servo off of z",
             {with(none), with(none), with([](AxisSetup& s) { s.servoOn = false; })},
             Axis3D::NotReadyError},
            {"ready", {with(none), with(none), with(none)}, Axis3D::NoError},
        };
    Axis3D stage(kX, kY, kZ);
    for (const auto& [name, axes, expected] : cases) {
        SCOPED_TRACE(name);
        SetAxes({{kX, axes[0]}, {kY, axes[1]}, {kZ, axes[2]}});
        EXPECT_EQ(stage.Stop(), expected);
        // The record is expected in the error cases too; a Stop that returned early on an alarm
        // would fail here.
        EXPECT_EQ(Records(kStageCommand), RecordList{StageRecord(5, {0, 0, 0})});
    }
}

TEST_F(Axis3DTest, SettersCheckOnlyThePositiveValue) {
    Axis3D stage(kX, kY, kZ);
    SetAxes({{kX, SensorFault()}});  // no state check
    // Zero is refused as well as negative values, and a refused setter sends nothing, unlike the
    // stage number setters.
    EXPECT_EQ(stage.SetSpeed(0.0), Axis3D::InvalidParameterError);
    EXPECT_EQ(stage.SetAccelRate(-1.0), Axis3D::InvalidParameterError);
    EXPECT_TRUE(Records(kStageCommand).empty());
    EXPECT_EQ(stage.SetSpeed(3.0), Axis3D::NoError);
    EXPECT_EQ(stage.SetAccelRate(40.0), Axis3D::NoError);
    EXPECT_EQ(stage.SetDecelRate(60.0), Axis3D::NoError);
    // The rotation center is a position, so a negative coordinate is accepted. It fills all three
    // values, whereas speed and the rates use the first and leave the others at 0.
    EXPECT_EQ(stage.SetRotationCenter(1.5, -2.0, 3.0), Axis3D::NoError);
    EXPECT_EQ(Records(kStageCommand),
              (RecordList{StageRecord(6, {3, 0, 0}), StageRecord(7, {40, 0, 0}),
                          StageRecord(8, {60, 0, 0}), StageRecord(11, {1.5, -2, 3})}));
}

// A refused call keeps the old numbers but still sends them, so nine calls give nine records.
// Sub-stage numbers may be 0, stage numbers may not, and 13 is refused for both.
TEST_F(Axis3DTest, StageAndSubStageNumbersAlwaysSendTheNumbersInForce) {
    Axis3D stage(kX, kY, kZ);
    // The pointer leads to the stage's own numbers, not to a copy: after SetStageNumber(7, 8, 9)
    // the same pointer shows 7, 8, 9, and a refused call leaves them there.
    unsigned long* axes = stage.GetAxisNumber();
    // Refused before any accepted call: the sub-stage starts as 0, 0, 0.
    EXPECT_EQ(stage.SetSubStageNumber(1, 2, 13), Axis3D::InvalidParameterError);
    EXPECT_EQ(stage.SetSubStageNumber(0, 0, 0), Axis3D::NoError);
    EXPECT_EQ(stage.SetSubStageNumber(7, 8, 12), Axis3D::NoError);
    EXPECT_EQ(stage.SetSubStageNumber(OrvTest::CutsTo(1), 0, 0), Axis3D::InvalidParameterError);
    EXPECT_EQ(stage.SetStageNumber(7, 8, 9), Axis3D::NoError);
    EXPECT_EQ(axes[0], 7u);
    EXPECT_EQ(axes[1], 8u);
    EXPECT_EQ(axes[2], 9u);
    EXPECT_EQ(stage.SetStageNumber(1, 13, 2), Axis3D::InvalidParameterError);
    EXPECT_EQ(stage.SetStageNumber(0, 1, 2), Axis3D::InvalidParameterError);
    // Refused although 1 itself is accepted in this place by the last call.
    EXPECT_EQ(stage.SetStageNumber(OrvTest::CutsTo(1), 1, 2), Axis3D::InvalidParameterError);
    EXPECT_EQ(stage.GetAxisNumber(), axes);
    EXPECT_EQ(axes[0], 7u);
    EXPECT_EQ(stage.SetStageNumber(1, 1, 1), Axis3D::NoError);  // equality is not tested
    // The two commands carry their numbers in different places. Code 10 puts the sub-stage numbers
    // in the three values and keeps axes 4, 5, 6 in the header; code 9 puts the new axes in the
    // header and zeros in the values.
    EXPECT_EQ(Records(kStageCommand),
              (RecordList{StageRecord(10, {0, 0, 0}), StageRecord(10, {0, 0, 0}),
                          StageRecord(10, {7, 8, 12}), StageRecord(10, {7, 8, 12}),
                          StageRecord(9, {0, 0, 0}, 0, 0, 0, 1, {7, 8, 9}),
                          StageRecord(9, {0, 0, 0}, 0, 0, 0, 1, {7, 8, 9}),
                          StageRecord(9, {0, 0, 0}, 0, 0, 0, 1, {7, 8, 9}),
                          StageRecord(9, {0, 0, 0}, 0, 0, 0, 1, {7, 8, 9}),
                          StageRecord(9, {0, 0, 0}, 0, 0, 0, 1, {1, 1, 1})}));
}

// Below 1.3.0 the status is worked out from the three axes, and it can differ from the error code.
// With z moving and y on a limit, the status is Moving but the error is still LimitError. A travel
// limit ranks above a torque limit in both.
TEST_F(LegacyAxis3DTest, StatusAndErrorCodeCombineTheThreeAxesBelow130) {
    auto with = [](auto change) { return Ready(0.0, change); };
    auto none = [](AxisSetup&) {};
    // StoppedMarked needs the mark on all three axes; with two of three the stage counts as
    // plainly Stopped.
    auto mark = [](AxisSetup& s) { s.stopMark = true; };
    using A = Axis3D;
    const std::vector<std::tuple<const char*, std::array<AxisSetup, 3>, A::Status, A::ErrorCode>>
        cases = {
            {"sensor fault of z",
             {with(none), with(none), SensorFault()},
             A::SensorFault,
             A::SensorError},
            {"alarm of y, servo off of x",
             {with([](AxisSetup& s) { s.servoOn = false; }),
              with([](AxisSetup& s) { s.alarm = true; }), with(none)},
             A::Alarm,
             A::AlarmError},
            {"z moving, y ccw limit",
             {with(none), with([](AxisSetup& s) { s.ccw = true; }),
              with([](AxisSetup& s) { s.moving = true; })},
             A::Moving,
             A::LimitError},
            {"x ccw torque, z cw limit",
             {with([](AxisSetup& s) { s.ccwTorque = true; }), with(none),
              with([](AxisSetup& s) { s.cw = true; })},
             A::CwLimit,
             A::LimitError},
            {"y ccw torque",
             {with(none), with([](AxisSetup& s) { s.ccwTorque = true; }), with(none)},
             A::CcwTorqueLimit,
             A::TorqueLimitError},
            {"stop mark on two of three",
             {with(mark), with(mark), with(none)},
             A::Stopped,
             A::NoError},
            {"stop mark on all three",
             {with(mark), with(mark), with(mark)},
             A::StoppedMarked,
             A::NoError},
        };
    Axis3D stage(kX, kY, kZ);
    for (const auto& [name, axes, status, error] : cases) {
        SCOPED_TRACE(name);
        SetAxes({{kX, axes[0]}, {kY, axes[1]}, {kZ, axes[2]}});
        EXPECT_EQ(stage.GetStatus(), status);
        EXPECT_EQ(stage.GetErrorCode(), error);
    }
}

// From 1.3.0 the stage's status is read from its own code instead of being derived from its axes.
// A second stage with a different code shows that the right entry is read.
TEST_F(Axis3DTest, StatusIsTheStagesOwnCodeFrom130AndTheTargetItsTriple) {
    Axis3D first(1, 2, 3);
    Axis3D second(kX, kY, kZ);
    for (const auto& [code, error] :
         std::vector<std::pair<std::uint8_t, Axis3D::ErrorCode>>{{3, Axis3D::NoError},
                                                                 {10, Axis3D::NoError},
                                                                 {7, Axis3D::LimitError},
                                                                 {8, Axis3D::TorqueLimitError},
                                                                 {5, Axis3D::SensorError}}) {
        // Printed as a number; a std::uint8_t would come out as a character.
        SCOPED_TRACE(static_cast<int>(code));
        // The init-capture copies the structured binding, which not every compiler lets a lambda
        // capture directly.
        Change([code = code](Orvane::Sim::ControllerState& s) {
            s.axes[1].axis3DCodeOverride = code;  // stage 2
            s.axes[0].axis3DCodeOverride = 2;
        });
        EXPECT_EQ(static_cast<int>(second.GetStatus()), code);
        EXPECT_EQ(second.GetErrorCode(), error);
        // The first stage's code is 2 on every pass, so its status must stay Stopped while the
        // other stage's code changes.
        EXPECT_EQ(first.GetStatus(), Axis3D::Stopped);
    }

    Change([](Orvane::Sim::ControllerState& s) {
        // The 9s belong to the first stage and would show up below if the wrong triple were read.
        s.axis3DTargets[0] = {9, 9, 9};
        s.axis3DTargets[1] = {1.5, -2.5, 3.5};
        s.axes[kX - 1].position = 0.25;
        s.axes[kZ - 1].position = -0.75;
        // One moving axis is enough for IsMoving. The stage's code is still 5 from the last pass
        // of the loop, so the answer comes from the axes and not from that code.
        s.axes[kZ - 1].moving = true;
    });
    const Axis3D::Point3D target = second.GetTargetPosition();
    EXPECT_EQ(target.x, 1.5);
    EXPECT_EQ(target.y, -2.5);
    EXPECT_EQ(target.z, 3.5);
    const Axis3D::Point3D position = second.GetActualPosition();
    EXPECT_EQ(position.x, 0.25);
    EXPECT_EQ(position.z, -0.75);
    EXPECT_TRUE(second.IsMoving());
    EXPECT_FALSE(first.IsMoving());
}

}  // namespace
