// AxisComponents against a controller that keeps the state each case sets: the move check,
// the always-send operations, the setters, the state derivations and the direct reads, with
// the exact records the controller received.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "motion/MotionFixture.h"
#include "motion/RecordBytes.h"
#include "orvmotion/AxisComponents.h"

namespace {

using Orvane::Motion::AxisComponents;
using OrvTest::AxisSetup;
using OrvTest::kAxisCommand;
using OrvTest::Le;
using OrvTest::SensorFault;
using RecordList = std::vector<std::vector<std::uint8_t>>;

// Puts a simulated axis into a chosen state, makes one call on the wrapper, and compares the
// returned code and the raw bytes that arrived. The larger tests are tables whose cases pair a
// setup or argument with a lambda; where the state matters, the loop installs it before the call.
// One move table runs on two controller versions, while status and error derivation are tested
// separately below 1.3.0 and at it. The last test builds its axis before connecting and depends on
// that order.
constexpr std::size_t kAxis = 3;

std::vector<std::uint8_t> AxisRecord(std::uint16_t code, double value) {
    return Le().U16(code).U16(kAxis).Zeros(4).F64(value).Bytes();
}

// Takes the setup by value and replaces just the position, so a prepared setup passed in stays
// unchanged. Without a second argument the rest keeps the AxisSetup defaults, which the "ready"
// case needs in order to be accepted.
AxisSetup At(double position, AxisSetup setup = {}) {
    setup.position = position;
    return setup;
}

// The expected records form a list, so a refused move can state an empty one and fail if anything
// was written.
struct MoveCase {
    const char* name;
    AxisSetup setup;
    std::function<AxisComponents::ErrorCode(AxisComponents&)> move;
    AxisComponents::ErrorCode expected;
    RecordList sent;
};

std::vector<MoveCase> MoveCases() {
    auto absolute = [](double t) { return [t](AxisComponents& a) { return a.MoveAbsolute(t); }; };
    auto relative = [](double d) { return [d](AxisComponents& a) { return a.MoveRelative(d); }; };
    auto origin = [](AxisComponents& a) { return a.ReturnOrigin(); };
    AxisSetup cw = At(5.0), ccw = At(5.0), moving = At(5.0), off = At(5.0), alarm = At(5.0);
    cw.cw = true;
    ccw.ccw = true;
    moving.moving = true;
    off.servoOn = false;
    alarm.alarm = true;
    AxisSetup offTowardCw = cw;
    offTowardCw.servoOn = false;
    AxisSetup alarmAndOff = off;
    alarmAndOff.alarm = true;
    AxisSetup cwAndMoving = cw;
    cwAndMoving.moving = true;
    AxisSetup bothLimits = cw;
    bothLimits.ccw = true;
    using E = AxisComponents;
    return {
        {"ready", At(5.0), absolute(10.0), E::NoError, {AxisRecord(1, 10.0)}},
        {"sensor fault ranks above alarm",
         SensorFault(alarmAndOff),
         absolute(10.0),
         E::SensorError,
         {}},
        {"alarm ranks above servo off", alarmAndOff, absolute(10.0), E::AlarmError, {}},
        {"servo off ranks above the limit", offTowardCw, absolute(10.0), E::NotReadyError, {}},
        {"cw limit, target beyond", cw, absolute(10.0), E::LimitError, {}},
        {"cw limit, target equal", cw, absolute(5.0), E::NoError, {AxisRecord(1, 5.0)}},
        {"cw limit, target below", cw, absolute(4.0), E::NoError, {AxisRecord(1, 4.0)}},
        {"ccw limit, target below", ccw, absolute(4.0), E::LimitError, {}},
        {"ccw limit, target equal", ccw, absolute(5.0), E::NoError, {AxisRecord(1, 5.0)}},
        {"limit ranks above busy", cwAndMoving, absolute(10.0), E::LimitError, {}},
        {"moving", moving, absolute(10.0), E::BusyError, {}},
        {"relative into the ccw limit", ccw, relative(-1.0), E::LimitError, {}},
        {"relative away from the ccw limit sends the distance",
         ccw,
         relative(1.0),
         E::NoError,
         {AxisRecord(2, 1.0)}},
        {"relative zero at the cw limit", cw, relative(0.0), E::NoError, {AxisRecord(2, 0.0)}},
        {"relative while moving", moving, relative(1.0), E::BusyError, {}},
        {"origin return between both limits", bothLimits, origin, E::NoError, {AxisRecord(3, 0.0)}},
        {"origin return while moving", moving, origin, E::BusyError, {}},
        {"origin return with servo off", off, origin, E::NotReadyError, {}},
        {"origin return in alarm", alarm, origin, E::AlarmError, {}},
        // An axis whose position reads as no number is what homing is for.
        {"origin return at a NaN position",
         At(std::numeric_limits<double>::quiet_NaN()),
         origin,
         E::NoError,
         {AxisRecord(3, 0.0)}},
        {"origin return at an infinite position at the cw limit",
         At(std::numeric_limits<double>::infinity(), cw),
         origin,
         E::NoError,
         {AxisRecord(3, 0.0)}},
        {"relative from a NaN position",
         At(std::numeric_limits<double>::quiet_NaN()),
         relative(1.0),
         E::InvalidParameterError,
         {}},
    };
}

// The same fixture body at either controller version.
template <class Controller>
class AxisComponentsFixture : public Controller {
  protected:
    // One wrapper object serves the whole table, so an answer it kept from an earlier state would
    // show up as a failure in a later case.
    void RunMoves() {
        AxisComponents axis(kAxis);
        for (const auto& c : MoveCases()) {
            SCOPED_TRACE(c.name);
            // The base class depends on the template parameter, so its members are found only
            // through this->; the bare name would not be looked up there.
            this->SetAxes({{kAxis, c.setup}});
            EXPECT_EQ(c.move(axis), c.expected);
            EXPECT_EQ(this->Records(kAxisCommand), c.sent);
        }
    }
};

class Version130 : public OrvTest::StaticController {
  protected:
    // The reported text is the whole difference from StaticController, so a result that changes
    // only in this fixture comes from the version.
    std::string VersionText() const override { return "1.3.0"; }
};

using AxisComponentsTest = AxisComponentsFixture<OrvTest::StaticController>;
using LegacyAxisComponentsTest = AxisComponentsFixture<OrvTest::StaticLegacyController>;
using AxisComponents130Test = AxisComponentsFixture<Version130>;

TEST_F(AxisComponentsTest, MoveCheckAppliesEachRuleInItsRank) {
    RunMoves();
}

// The axis applies its limit rules below 1.3.0 as well as from it.
TEST_F(LegacyAxisComponentsTest, MoveCheckIsTheSameBelow130) {
    RunMoves();
}

// Unlike a refused move, these calls write their record even when they return an error, so the
// error is a report about the axis. What is reported differs: Stop names servo off, TurnOffServo
// does not, and ResetError also passes over an alarm.
TEST_F(AxisComponentsTest, AlwaysSendOperationsSendAndReportTheStateFound) {
    struct Case {
        const char* name;
        AxisSetup setup;
        std::function<AxisComponents::ErrorCode(AxisComponents&)> call;
        AxisComponents::ErrorCode expected;
        // One record instead of a list, because no case here may end without a write.
        std::vector<std::uint8_t> sent;
    };
    AxisSetup off, alarm, alarmAndOff;
    off.servoOn = false;
    alarm.alarm = true;
    alarmAndOff = alarm;
    alarmAndOff.servoOn = false;
    auto stop = [](AxisComponents& a) { return a.Stop(); };
    auto servoOff = [](AxisComponents& a) { return a.TurnOffServo(); };
    auto reset = [](AxisComponents& a) { return a.ResetError(); };
    using E = AxisComponents;
    // SetSineMotion sends its flag as a number under code 11: true becomes 1.0 and false 0.0. Stop
    // follows the ranking of the moves, so alarm together with servo off gives AlarmError.
    const std::vector<Case> cases = {
        {"stop, sensor fault", SensorFault(alarm), stop, E::SensorError, AxisRecord(4, 0.0)},
        {"stop, alarm", alarmAndOff, stop, E::AlarmError, AxisRecord(4, 0.0)},
        {"stop, servo off", off, stop, E::NotReadyError, AxisRecord(4, 0.0)},
        {"stop, ready", {}, stop, E::NoError, AxisRecord(4, 0.0)},
        {"servo off, sensor fault", SensorFault(alarm), servoOff, E::SensorError,
         AxisRecord(6, 0.0)},
        {"servo off, alarm", alarm, servoOff, E::AlarmError, AxisRecord(6, 0.0)},
        {"servo off, already off", off, servoOff, E::NoError, AxisRecord(6, 0.0)},
        {"reset, sensor fault", SensorFault(), reset, E::SensorError, AxisRecord(7, 0.0)},
        {"reset, alarm", alarm, reset, E::NoError, AxisRecord(7, 0.0)},
        {"sine on, sensor fault", SensorFault(),
         [](AxisComponents& a) { return a.SetSineMotion(true); }, E::SensorError,
         AxisRecord(11, 1.0)},
        {"sine off",
         {},
         [](AxisComponents& a) { return a.SetSineMotion(false); },
         E::NoError,
         AxisRecord(11, 0.0)},
    };
    AxisComponents axis(kAxis);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetAxes({{kAxis, c.setup}});
        EXPECT_EQ(c.call(axis), c.expected);
        // The braces build a list holding exactly this record, so a missing write and a repeated
        // one both fail.
        EXPECT_EQ(Records(kAxisCommand), RecordList{c.sent});
    }
}

TEST_F(AxisComponentsTest, TurnOnServoIsRefusedInAlarmSensorFaultAndEmergency) {
    AxisComponents axis(kAxis);
    AxisSetup off, alarm;
    off.servoOn = false;
    alarm.alarm = true;
    // The servo is off as well, yet the answer below is AlarmError and not NotReadyError: being
    // off is no obstacle to turning on.
    alarm.servoOn = false;

    SetAxes({{kAxis, SensorFault(alarm)}});
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::SensorError);
    SetAxes({{kAxis, alarm}});
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::AlarmError);
    // The emergency belongs to the controller and not to an axis, hence Change. Applying a setup
    // without the alarm matters too, since an alarm would outrank the NotReadyError expected next.
    // Axis numbers start at 1 and the array at 0, so axis 3 is element 2.
    Change([](Orvane::Sim::ControllerState& s) {
        s.emergency = true;
        OrvTest::Apply({.servoOn = false}, s.axes[kAxis - 1]);
    });
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::NotReadyError);
    EXPECT_TRUE(Records(kAxisCommand).empty());

    // Nothing but the emergency flag changes, so the acceptance that follows shows that this flag
    // caused the refusal before it.
    Change([](Orvane::Sim::ControllerState& s) { s.emergency = false; });
    EXPECT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
    EXPECT_EQ(Records(kAxisCommand), RecordList{AxisRecord(5, 0.0)});
}

TEST_F(AxisComponentsTest, SettersCheckTheSensorFaultThenTheirRange) {
    struct Case {
        const char* name;
        std::function<AxisComponents::ErrorCode(AxisComponents&)> call;
        AxisComponents::ErrorCode expected;
        RecordList sent;
    };
    // Ordered comparisons with NaN are false, so a check that merely refuses values below or above
    // a bound would let it through. The NaN cases guard against that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using A = AxisComponents;
    // Torque limits accept 0.0 and 6553.5 but refuse -0.1 and 6553.6, so both ends are inclusive,
    // whereas speed, decel time and encoder step refuse 0.0. SetDecelTime shares code 9 with
    // SetAccelTime, so the two calls cannot be told apart in the records.
    const std::vector<Case> cases = {
        {"max speed 0", [](A& a) { return a.SetMaxSpeed(0.0); }, A::InvalidParameterError, {}},
        {"max speed negative",
         [](A& a) { return a.SetMaxSpeed(-1.0); },
         A::InvalidParameterError,
         {}},
        {"max speed NaN", [&](A& a) { return a.SetMaxSpeed(nan); }, A::InvalidParameterError, {}},
        {"max speed", [](A& a) { return a.SetMaxSpeed(25.0); }, A::NoError, {AxisRecord(8, 25.0)}},
        {"accel time", [](A& a) { return a.SetAccelTime(2.0); }, A::NoError, {AxisRecord(9, 2.0)}},
        {"decel time writes the accel time's record",
         [](A& a) { return a.SetDecelTime(2.0); },
         A::NoError,
         {AxisRecord(9, 2.0)}},
        {"decel time 0", [](A& a) { return a.SetDecelTime(0.0); }, A::InvalidParameterError, {}},
        {"fulcrum span",
         [](A& a) { return a.SetFulcrumSpan(30.0); },
         A::NoError,
         {AxisRecord(12, 30.0)}},
        {"encoder step",
         [](A& a) { return a.SetEncoderStepLength(0.0005); },
         A::NoError,
         {AxisRecord(13, 0.0005)}},
        {"encoder step 0",
         [](A& a) { return a.SetEncoderStepLength(0.0); },
         A::InvalidParameterError,
         {}},
        {"cw torque 0",
         [](A& a) { return a.SetCWTorqueLimit(0.0); },
         A::NoError,
         {AxisRecord(14, 0.0)}},
        {"cw torque 6553.5",
         [](A& a) { return a.SetCWTorqueLimit(6553.5); },
         A::NoError,
         {AxisRecord(14, 6553.5)}},
        {"cw torque -0.1",
         [](A& a) { return a.SetCWTorqueLimit(-0.1); },
         A::InvalidParameterError,
         {}},
        {"cw torque 6553.6",
         [](A& a) { return a.SetCWTorqueLimit(6553.6); },
         A::InvalidParameterError,
         {}},
        {"ccw torque 6553.5",
         [](A& a) { return a.SetCCWTorqueLimit(6553.5); },
         A::NoError,
         {AxisRecord(15, 6553.5)}},
        {"ccw torque NaN",
         [&](A& a) { return a.SetCCWTorqueLimit(nan); },
         A::InvalidParameterError,
         {}},
    };
    AxisComponents axis(kAxis);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(axis), c.expected);
        EXPECT_EQ(Records(kAxisCommand), c.sent);
        // No setup is installed between these cases, so the journal is cleared by hand; otherwise
        // the next case would be compared with this record as well.
        Controller().ClearJournal();
    }

    SetAxes({{kAxis, SensorFault()}});
    // 0.0 is out of range too, so SensorError shows that the fault is checked first. The torque
    // value after it is valid, which leaves the fault as the sole reason for refusal.
    EXPECT_EQ(axis.SetMaxSpeed(0.0), AxisComponents::SensorError);
    EXPECT_EQ(axis.SetCWTorqueLimit(10.0), AxisComponents::SensorError);
    EXPECT_TRUE(Records(kAxisCommand).empty());
}

// Status and error are stated separately because neither follows from the other: an axis moving at
// the cw limit has status Moving but error LimitError.
struct DerivationCase {
    const char* name;
    AxisSetup setup;
    AxisComponents::Status status;
    AxisComponents::ErrorCode error;
};

// Apart from the last two, the cases raise two neighbours in the status order and expect the
// higher, which together fixes the order from sensor fault down to stop mark. The error has a
// shorter order: sensor, alarm, limit, torque. Servo off gives NoError here, although a move in
// that state returns NotReadyError.
TEST_F(LegacyAxisComponentsTest, StatusAndErrorCodeFollowTheFlagsBelow130) {
    auto with = [](auto change) {
        AxisSetup s;
        change(s);
        return s;
    };
    using A = AxisComponents;
    const std::vector<DerivationCase> cases = {
        {"sensor fault and alarm", SensorFault(with([](AxisSetup& s) { s.alarm = true; })),
         A::SensorFault, A::SensorError},
        {"alarm and servo off", with([](AxisSetup& s) { s.alarm = true, s.servoOn = false; }),
         A::Alarm, A::AlarmError},
        {"servo off and moving", with([](AxisSetup& s) { s.servoOn = false, s.moving = true; }),
         A::ServoOff, A::NoError},
        {"moving at the cw limit", with([](AxisSetup& s) { s.moving = true, s.cw = true; }),
         A::Moving, A::LimitError},
        {"cw and ccw limit", with([](AxisSetup& s) { s.cw = true, s.ccw = true; }), A::CwLimit,
         A::LimitError},
        {"ccw limit and cw torque", with([](AxisSetup& s) { s.ccw = true, s.cwTorque = true; }),
         A::CcwLimit, A::LimitError},
        {"both torque limits", with([](AxisSetup& s) { s.cwTorque = true, s.ccwTorque = true; }),
         A::CwTorqueLimit, A::TorqueLimitError},
        {"ccw torque and stop mark",
         with([](AxisSetup& s) { s.ccwTorque = true, s.stopMark = true; }), A::CcwTorqueLimit,
         A::TorqueLimitError},
        {"stop mark", with([](AxisSetup& s) { s.stopMark = true; }), A::StoppedMarked, A::NoError},
        {"ready", {}, A::Stopped, A::NoError},
    };
    AxisComponents axis(kAxis);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetAxes({{kAxis, c.setup}});
        EXPECT_EQ(axis.GetStatus(), c.status);
        EXPECT_EQ(axis.GetErrorCode(), c.error);
    }
    EXPECT_TRUE(Records(kAxisCommand).empty());
}

// At 1.3.0 itself, where the controller's codes begin.
TEST_F(AxisComponents130Test, StatusIsTheControllerCodeFrom130AndTheErrorItsMapping) {
    // The flags say sensor fault; from 1.3.0 only the code counts.
    SetAxes({{kAxis, SensorFault()}});
    using A = AxisComponents;
    // The sensor fault flags stay set throughout, so code 1 giving NoError shows they are ignored.
    // Code 255 lies outside the run from 0 to 10 and must still come back unchanged as the status,
    // with no error.
    const std::vector<std::pair<std::uint8_t, A::ErrorCode>> cases = {
        {0, A::AlarmError},       {1, A::NoError},          {2, A::NoError},    {3, A::NoError},
        {4, A::NoError},          {5, A::SensorError},      {6, A::LimitError}, {7, A::LimitError},
        {8, A::TorqueLimitError}, {9, A::TorqueLimitError}, {10, A::NoError},   {255, A::NoError},
    };
    AxisComponents axis(kAxis);
    for (const auto& [code, error] : cases) {
        // Streams print an 8-bit integer as a character, so the cast keeps the trace readable.
        SCOPED_TRACE(static_cast<int>(code));
        // The init-capture makes a copy of the structured binding, which cannot be captured by its
        // plain name before C++20.
        Change([code = code](Orvane::Sim::ControllerState& s) {
            s.axes[kAxis - 1].axisCodeOverride = code;
        });
        EXPECT_EQ(static_cast<int>(axis.GetStatus()), code);
        EXPECT_EQ(axis.GetErrorCode(), error);
    }
}

TEST_F(AxisComponentsTest, QueriesReadTheirFlagAndTheTargetArray) {
    struct Case {
        const char* name;
        std::function<void(Orvane::Sim::SimAxis&)> set;
        bool (AxisComponents::*query)();
    };
    using S = Orvane::Sim::SimAxis;
    // Both origin return queries are driven by the same flag, so they have to agree.
    const std::vector<Case> cases = {
        {"servo on", [](S& a) { a.servoOn = true; }, &AxisComponents::IsServoOn},
        {"alarm", [](S& a) { a.servoAlarm = true; }, &AxisComponents::IsServoAlarm},
        {"moving", [](S& a) { a.moving = true; }, &AxisComponents::IsMoving},
        {"origin", [](S& a) { a.originSignal = true; }, &AxisComponents::IsOriginSignalOn},
        {"cw", [](S& a) { a.cwLimitSignal = true; }, &AxisComponents::IsCwLimitSignalOn},
        {"ccw", [](S& a) { a.ccwLimitSignal = true; }, &AxisComponents::IsCcwLimitSignalOn},
        {"cw torque", [](S& a) { a.cwTorqueLimit = true; }, &AxisComponents::IsCwTorqueLimitOn},
        {"ccw torque", [](S& a) { a.ccwTorqueLimit = true; }, &AxisComponents::IsCcwTorqueLimitOn},
        {"origin return", [](S& a) { a.originReturnSucceeded = true; },
         &AxisComponents::IsOriginReturnSucceeded},
        {"origin return (twin)", [](S& a) { a.originReturnSucceeded = true; },
         &AxisComponents::IsOriginReturnSucceed},
    };
    AxisComponents axis(kAxis);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the whole axis drops the flag set by the previous case. The false check then
        // catches a query that is stuck at true, and since one flag is set afterwards, a query
        // reading a different flag stays false and fails.
        Change([&](Orvane::Sim::ControllerState& s) { s.axes[kAxis - 1] = S{}; });
        EXPECT_FALSE((axis.*c.query)());
        Change([&](Orvane::Sim::ControllerState& s) { c.set(s.axes[kAxis - 1]); });
        EXPECT_TRUE((axis.*c.query)());
    }

    // The neighbouring axis 4 gets target 99.0, so an index one too high would return that instead
    // of 12.5. The values are exact in binary, which makes plain equality on doubles sound.
    Change([](Orvane::Sim::ControllerState& s) {
        s.axes[kAxis - 1].position = -7.25;
        s.axes[kAxis - 1].targetPosition = 12.5;
        s.axes[kAxis].targetPosition = 99.0;
    });
    EXPECT_EQ(axis.GetActualPosition(), -7.25);
    EXPECT_EQ(axis.GetTargetPosition(), 12.5);
    EXPECT_TRUE(Records(kAxisCommand).empty());
}

// An axis accepted before the first connection (against the default count of 12) that the
// controller does not have: nothing is read outside the snapshot or the target array.
class AxisBeyondTheControllerTest : public OrvTest::StaticController {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        StaticController::Configure(config);
        config.axes = 4;
    }
    // The connection is left to the test body: once the count of 4 is known, constructing axis 6
    // would end the process.
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(AxisBeyondTheControllerTest, ReadsServoOffAndOnlyItsTargetRaises) {
    AxisComponents axis(6);
    Orvane::Motion::System::GetInstance().SetAddress(NetId());
    // The queries below have to run after the connection, because until then the default count of
    // 12 applies and axis 6 looks valid.
    ASSERT_TRUE(
        OrvTest::WaitUntil([] { return Orvane::Motion::System::GetInstance().IsConnected(); }));
    EXPECT_FALSE(axis.IsMoving());
    EXPECT_EQ(axis.GetStatus(), AxisComponents::ServoOff);
    // NotReadyError is what sets an absent axis apart: a known axis with its servo off also has
    // status ServoOff, but NoError in the derivation tested below 1.3.0.
    EXPECT_EQ(axis.GetErrorCode(), AxisComponents::NotReadyError);
    EXPECT_EQ(axis.MoveAbsolute(1.0), AxisComponents::NotReadyError);
    try {
        axis.GetTargetPosition();
        // Without this line a call that returned normally would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Exception : argument out of range");
    }
    // A count of zero shows that the range is checked before any read of the array is requested.
    EXPECT_EQ(Controller().ReadCount("Main.machine.axisComponentsTargetPosition"), 0u);
    EXPECT_TRUE(Records(kAxisCommand).empty());
}

}  // namespace
