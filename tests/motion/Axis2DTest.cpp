// Axis2D against a controller that keeps the state each case sets: the move check with its
// version gate, Stop, the setters, the axis numbers, the state derivations, the group
// numbers and the target read, with the exact records the controller received.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>

#include "motion/MotionFixture.h"
#include "motion/RecordBytes.h"
#include "orvmotion/Axis2D.h"
#include "support/CutNumbers.h"

namespace {

using Orvane::Motion::Axis2D;
using OrvTest::AxisSetup;
using OrvTest::kGroupCommand;
using OrvTest::Le;
using OrvTest::SensorFault;
using RecordList = std::vector<std::vector<std::uint8_t>>;

// Axis numbers count from 1, while the simulated state is an array counted from 0, so axis 1 is
// s.axes[0] and axis 2 is s.axes[1] wherever a case edits the state directly.
constexpr std::size_t kMain = 1;
constexpr std::size_t kSub = 2;

// Expected bytes of one group command: four 16-bit fields and two doubles, 4 * 2 + 2 * 8 = 24
// bytes. The default group of 1 fits the first Axis2D a test constructs, so it relies on the
// numbering starting at 1 in each test. A test with a second group has to pass the number itself.
std::vector<std::uint8_t> GroupRecord(std::uint16_t code, double first, double second,
                                      std::uint16_t group = 1, std::uint16_t main = kMain,
                                      std::uint16_t sub = kSub) {
    return Le().U16(code).U16(group).U16(main).U16(sub).F64(first).F64(second).Bytes();
}

// The change runs after the position is stored, so it sees the finished setup and may override any
// field of it.
template <class Change>
AxisSetup Ready(double position, Change change) {
    AxisSetup setup;
    setup.position = position;
    change(setup);
    return setup;
}

// Leaves all flags at the AxisSetup defaults. The cases named "ready" expect NoError from this
// state, so a default that blocks a move would break them.
AxisSetup Ready(double position) {
    return Ready(position, [](AxisSetup&) {});
}

// One row serves both sides of the version gate. The record is compared only when the code
// expected for the running version is NoError, so a row may hold a record that the other side
// never looks at.
struct MoveCase {
    const char* name;
    AxisSetup main;
    AxisSetup sub;
    // Takes the group as an argument, so the rows can be built before any Axis2D exists and the
    // same group can run through all of them.
    std::function<Axis2D::ErrorCode(Axis2D&)> move;
    Axis2D::ErrorCode expected;        // from 1.3.0
    Axis2D::ErrorCode expectedLegacy;  // below 1.3.0
    std::vector<std::uint8_t> record;  // sent when accepted
};

// The order under test is sensor fault, alarm, servo off, limit, busy. Most ranking rows put the
// stronger condition on the sub axis and the weaker one on the main, so a check that finished the
// main axis before looking at the sub would return the wrong code.
std::vector<MoveCase> MoveCases() {
    // The inner lambda copies x and y, because it runs long after the call that built it has
    // returned.
    auto absolute = [](double x, double y) {
        return [x, y](Axis2D& g) { return g.MoveAbsolute(x, y); };
    };
    auto relative = [](double x, double y) {
        return [x, y](Axis2D& g) { return g.MoveRelative(x, y); };
    };
    // The two axes stand at different positions so that a target compared with the wrong axis
    // shows up. With the sub at its cw limit at -5, a second target of -4 lies beyond it and is
    // refused; measured against the main's 5 it would pass.
    const AxisSetup main = Ready(5.0), sub = Ready(-5.0);
    auto mainWith = [](auto change) { return Ready(5.0, change); };
    auto subWith = [](auto change) { return Ready(-5.0, change); };
    // A cw limit blocks targets above the present position and a ccw limit those below it.
    // Equality passes: at 5.0 with cw set, 6.0 is a LimitError where the rule applies and 5.0 is
    // not.
    auto cw = [](AxisSetup& s) { s.cw = true; };
    auto ccw = [](AxisSetup& s) { s.ccw = true; };
    auto moving = [](AxisSetup& s) { s.moving = true; };
    auto off = [](AxisSetup& s) { s.servoOn = false; };
    auto alarm = [](AxisSetup& s) { s.alarm = true; };
    using E = Axis2D;
    // Relative moves are checked as position plus distance but sent as the distance. At the main's
    // cw limit, -1 leads to 5 - 1 = 4, which is allowed, and the record carries -1, not 4. On the
    // sub's ccw limit, -0.5 leads to -5.5, below -5, and is refused.
    return {
        {"ready", main, sub, absolute(10.0, -10.0), E::NoError, E::NoError,
         GroupRecord(1, 10.0, -10.0)},
        {"point form", main, sub,
         [](Axis2D& g) {
             // The Point overload has to give the same code 1 record as the two-number form, with
             // x in the first value and y in the second.
             return g.MoveAbsolute(Axis2D::Point{1.0, 2.0});
         },
         E::NoError, E::NoError, GroupRecord(1, 1.0, 2.0)},
        {"sensor fault of the sub ranks above an alarm of the main",
         mainWith(alarm),
         SensorFault(sub),
         absolute(10.0, -10.0),
         E::SensorError,
         E::SensorError,
         {}},
        {"alarm of the sub ranks above servo off of the main",
         mainWith(off),
         subWith(alarm),
         absolute(10.0, -10.0),
         E::AlarmError,
         E::AlarmError,
         {}},
        {"servo off ranks above the sub's limit",
         main,
         subWith([](AxisSetup& s) { s.servoOn = false, s.cw = true; }),
         absolute(5.0, 0.0),
         E::NotReadyError,
         E::NotReadyError,
         {}},
        {"main cw limit, first beyond", mainWith(cw), sub, absolute(6.0, -5.0), E::NoError,
         E::LimitError, GroupRecord(1, 6.0, -5.0)},
        {"main cw limit, first equal", mainWith(cw), sub, absolute(5.0, -5.0), E::NoError,
         E::NoError, GroupRecord(1, 5.0, -5.0)},
        {"main ccw limit, first below", mainWith(ccw), sub, absolute(4.0, -5.0), E::NoError,
         E::LimitError, GroupRecord(1, 4.0, -5.0)},
        {"sub cw limit, second beyond",
         main,
         subWith(cw),
         absolute(5.0, -4.0),
         E::LimitError,
         E::LimitError,
         {}},
        {"sub cw limit, second equal", main, subWith(cw), absolute(9.0, -5.0), E::NoError,
         E::NoError, GroupRecord(1, 9.0, -5.0)},
        {"sub ccw limit, second below",
         main,
         subWith(ccw),
         absolute(5.0, -6.0),
         E::LimitError,
         E::LimitError,
         {}},
        {"sub limit ranks above busy",
         mainWith(moving),
         subWith(ccw),
         absolute(5.0, -6.0),
         E::LimitError,
         E::LimitError,
         {}},
        {"sub moving, main standing",
         main,
         subWith(moving),
         absolute(5.0, -5.0),
         E::BusyError,
         E::BusyError,
         {}},
        {"relative +1 at the main cw limit", mainWith(cw), sub, relative(1.0, 0.5), E::NoError,
         E::LimitError, GroupRecord(2, 1.0, 0.5)},
        {"relative -1 at the main cw limit sends the distances", mainWith(cw), sub,
         relative(-1.0, 0.5), E::NoError, E::NoError, GroupRecord(2, -1.0, 0.5)},
        {"relative into the sub ccw limit",
         main,
         subWith(ccw),
         relative(0.0, -0.5),
         E::LimitError,
         E::LimitError,
         {}},
        {"absolute angle", main, sub, [](Axis2D& g) { return g.MoveAbosoluteAngle(3.0, 4.0); },
         E::NoError, E::NoError, GroupRecord(3, 3.0, 4.0)},
        {"relative angle checked unchanged against the sub ccw limit",
         main,
         subWith(ccw),
         [](Axis2D& g) { return g.MoveRelativeAngle(1.0, -6.0); },
         E::LimitError,
         E::LimitError,
         {}},
        {"relative angle", main, sub, [](Axis2D& g) { return g.MoveRelativeAngle(0.5, -0.5); },
         E::NoError, E::NoError, GroupRecord(4, 0.5, -0.5)},
    };
}

// The controller is a template parameter so that the same cases run against several reported
// versions. Its members belong to a dependent base class, which is why they are reached through
// this->.
template <class Controller>
class Axis2DFixture : public Controller {
  protected:
    // A single group runs all the rows, which keeps its number at 1, the default in GroupRecord.
    // Constructing one per row would count the number up and break the comparison from the second
    // row on.
    void RunMoves(bool legacy) {
        Axis2D group(kMain, kSub);
        for (const auto& c : MoveCases()) {
            SCOPED_TRACE(c.name);
            // Each row is compared with its own record alone, so this call must also leave no
            // record of the previous row behind.
            this->SetAxes({{kMain, c.main}, {kSub, c.sub}});
            const auto expected = legacy ? c.expectedLegacy : c.expected;
            EXPECT_EQ(c.move(group), expected);
            // The whole list is compared, not just its last entry: an accepted move must send
            // exactly one record, and a refused one must send none.
            const RecordList sent =
                expected == Axis2D::NoError ? RecordList{c.record} : RecordList{};
            EXPECT_EQ(this->Records(kGroupCommand), sent);
        }
    }
};

// The gate includes its own bound. A comparison that let only versions above 1.3.0 through would
// still satisfy a newer and an older controller, and fail only with this one.
class Version130 : public OrvTest::StaticController {
  protected:
    std::string VersionText() const override { return "1.3.0"; }
};

using Axis2DTest = Axis2DFixture<OrvTest::StaticController>;
using LegacyAxis2DTest = Axis2DFixture<OrvTest::StaticLegacyController>;
using Axis2D130Test = Axis2DFixture<Version130>;

// With the main at its cw limit at 5.0, a first target of 6.0 is expected to be accepted here and
// its record sent. The sub's limits are still enforced.
TEST_F(Axis2DTest, MoveCheckTestsOnlyTheSubAxisLimitsFrom130) {
    RunMoves(false);
}

// Three rows change their result against the newer versions: the absolute moves into the main's cw
// and ccw limits, and the relative +1 into its cw limit. All three become LimitError with nothing
// sent.
TEST_F(LegacyAxis2DTest, MoveCheckTestsBothAxesLimitsBelow130) {
    RunMoves(true);
}

TEST_F(Axis2D130Test, MoveCheckTestsOnlyTheSubAxisLimitsAt130) {
    RunMoves(false);
}

// Unlike a move, Stop is not held back by a bad state: the returned code only reports it. The
// faults rank as in the move check, sensor fault, alarm, servo off, and either axis can supply
// them.
TEST_F(Axis2DTest, StopAlwaysSendsAndReportsEitherAxis) {
    const std::vector<std::tuple<const char*, AxisSetup, AxisSetup, Axis2D::ErrorCode>> cases = {
        {"sensor fault of the sub", Ready(0.0, [](AxisSetup& s) { s.alarm = true; }), SensorFault(),
         Axis2D::SensorError},
        {"alarm of the main", Ready(0.0, [](AxisSetup& s) { s.alarm = true; }), Ready(0.0),
         Axis2D::AlarmError},
        {"servo off of the sub", Ready(0.0), Ready(0.0, [](AxisSetup& s) { s.servoOn = false; }),
         Axis2D::NotReadyError},
        {"ready", Ready(0.0), Ready(0.0), Axis2D::NoError},
    };
    Axis2D group(kMain, kSub);
    for (const auto& [name, main, sub, expected] : cases) {
        SCOPED_TRACE(name);
        SetAxes({{kMain, main}, {kSub, sub}});
        EXPECT_EQ(group.Stop(), expected);
        // The stop record is code 5 with both values zero, and it is expected in the fault rows
        // just as in the ready one.
        EXPECT_EQ(Records(kGroupCommand), RecordList{GroupRecord(5, 0.0, 0.0)});
    }
}

// NaN needs its own row: comparisons of NaN with zero such as value <= 0 are false, so a setter
// that refused only on that test would send it. The check has to require value > 0.
TEST_F(Axis2DTest, SettersCheckTheSensorFaultThenThePositiveValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Axis2D group(kMain, kSub);
    // The calls capture the group by reference, so the cases must not outlive it.
    struct Case {
        const char* name;
        std::function<Axis2D::ErrorCode()> call;
        Axis2D::ErrorCode expected;
        RecordList sent;
    };
    const std::vector<Case> cases = {
        {"speed 0", [&] { return group.SetSpeed(0.0); }, Axis2D::InvalidParameterError, {}},
        {"speed", [&] { return group.SetSpeed(5.0); }, Axis2D::NoError, {GroupRecord(6, 5.0, 0.0)}},
        {"accel rate",
         [&] { return group.SetAccelRate(100.0); },
         Axis2D::NoError,
         {GroupRecord(7, 100.0, 0.0)}},
        {"decel rate",
         [&] { return group.SetDecelRate(200.0); },
         Axis2D::NoError,
         {GroupRecord(8, 200.0, 0.0)}},
        {"decel rate NaN",
         [&] { return group.SetDecelRate(nan); },
         Axis2D::InvalidParameterError,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(Records(kGroupCommand), c.sent);
        // The axes are not set again between these cases, so the journal is emptied by hand.
        // Otherwise the record for speed would still be listed when the accel rate is compared.
        Controller().ClearJournal();
    }
    // Only the sub is faulty, which shows that one axis is enough to refuse the setters. A speed
    // of 0.0 breaks both rules at once and must report the sensor error; the valid accel rate is
    // refused for the fault alone.
    SetAxes({{kSub, SensorFault()}});
    EXPECT_EQ(group.SetSpeed(0.0), Axis2D::SensorError);
    EXPECT_EQ(group.SetAccelRate(1.0), Axis2D::SensorError);
    EXPECT_TRUE(Records(kGroupCommand).empty());
}

// A refused pair must leave both numbers alone. In (3, 13) the first number is valid, so storing
// it before the second is checked would leave a 3 behind. The records carry axis numbers in 16
// bits, so the range has to be tested on the full value.
TEST_F(Axis2DTest, SetAxisNumberChecksTheRangeOnlyAndSendsNothing) {
    Axis2D group(kMain, kSub);
    EXPECT_EQ(group.SetAxisNumber(0, 3), Axis2D::InvalidParameterError);
    EXPECT_EQ(group.SetAxisNumber(3, 13), Axis2D::InvalidParameterError);
    EXPECT_EQ(group.SetAxisNumber(3, OrvTest::CutsTo(3)), Axis2D::InvalidParameterError);
    // The pointer leads to the group's own storage: later accepted calls keep the address and show
    // their new numbers through it.
    unsigned long* numbers = group.GetAxisNumber();
    EXPECT_EQ(numbers[0], kMain);
    EXPECT_EQ(numbers[1], kSub);

    // Equal main and sub numbers are accepted, since only the range of each is tested.
    EXPECT_EQ(group.SetAxisNumber(4, 4), Axis2D::NoError);
    EXPECT_EQ(group.GetAxisNumber(), numbers);
    EXPECT_EQ(numbers[0], 4u);
    EXPECT_EQ(numbers[1], 4u);
    EXPECT_TRUE(Records(kGroupCommand).empty());
    // The setter itself sends nothing, so the next command is what shows the controller's view:
    // axes 4 and 4, still under group 1.
    group.Stop();
    EXPECT_EQ(Records(kGroupCommand), RecordList{GroupRecord(5, 0.0, 0.0, 1, 4, 4)});
}

TEST_F(Axis2DTest, GroupNumbersCountConstructionsAndAssignmentCopiesThem) {
    Axis2D first(1, 2);
    Axis2D second(3, 4);
    first.Stop();
    second.Stop();
    // Assignment takes over the group number along with the axis numbers. From here both objects
    // speak for group 2 with axes 3 and 4, and no object uses group 1 any more.
    first = second;
    first.Stop();
    EXPECT_EQ(Records(kGroupCommand),
              (RecordList{GroupRecord(5, 0, 0, 1, 1, 2), GroupRecord(5, 0, 0, 2, 3, 4),
                          GroupRecord(5, 0, 0, 2, 3, 4)}));
}

// Twelve constructions race for the shared counter. A lost update would hand the same number to
// two groups.
TEST_F(Axis2DTest, ConcurrentConstructionsTakeDistinctGroupNumbers) {
    std::vector<std::thread> threads;
    for (unsigned long i = 0; i < 12; ++i) {
        threads.emplace_back([i] {
            // Neighbouring axes are paired and the last thread wraps round to stay within 12: i =
            // 0 gives 1 and 2, i = 11 gives 12 and 1.
            Axis2D group(i + 1, i == 11 ? 1 : i + 2);
            group.Stop();
        });
    }
    for (auto& t : threads) t.join();
    std::set<std::uint16_t> numbers;
    // Bytes 2 and 3 hold the group number, low byte first. The set drops duplicates, so twelve
    // entries running from 1 to 12 prove that each number was given out once, in whatever order
    // the records arrived.
    for (const auto& record : Records(kGroupCommand)) numbers.insert(record[2] | record[3] << 8);
    EXPECT_EQ(numbers.size(), 12u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 12);
}

// The two derivations differ. The status ranks sensor fault, alarm, servo off, moving, cw and ccw
// limit, cw and ccw torque, then the stop marks. The error code skips motion and servo off: with
// the sub moving and the main at its cw limit the status is Moving, yet the error is LimitError.
TEST_F(LegacyAxis2DTest, StatusAndErrorCodeCombineBothAxesBelow130) {
    auto with = [](auto change) { return Ready(0.0, change); };
    using A = Axis2D;
    // Each fault or limit row sets neighbouring ranks on different axes, so a swapped pair in the
    // ranking changes the result. StoppedMarked needs the mark on both axes; one mark alone gives
    // Stopped.
    const std::vector<std::tuple<const char*, AxisSetup, AxisSetup, A::Status, A::ErrorCode>>
        cases = {
            {"sensor fault of the sub, alarm of the main",
             with([](AxisSetup& s) { s.alarm = true; }), SensorFault(), A::SensorFault,
             A::SensorError},
            {"alarm of the sub, servo off of the main",
             with([](AxisSetup& s) { s.servoOn = false; }),
             with([](AxisSetup& s) { s.alarm = true; }), A::Alarm, A::AlarmError},
            {"servo off of the sub, main moving", with([](AxisSetup& s) { s.moving = true; }),
             with([](AxisSetup& s) { s.servoOn = false; }), A::ServoOff, A::NoError},
            {"sub moving, main at the cw limit", with([](AxisSetup& s) { s.cw = true; }),
             with([](AxisSetup& s) { s.moving = true; }), A::Moving, A::LimitError},
            {"sub cw limit, main ccw limit", with([](AxisSetup& s) { s.ccw = true; }),
             with([](AxisSetup& s) { s.cw = true; }), A::CwLimit, A::LimitError},
            {"sub ccw limit, main cw torque", with([](AxisSetup& s) { s.cwTorque = true; }),
             with([](AxisSetup& s) { s.ccw = true; }), A::CcwLimit, A::LimitError},
            {"sub cw torque, main ccw torque", with([](AxisSetup& s) { s.ccwTorque = true; }),
             with([](AxisSetup& s) { s.cwTorque = true; }), A::CwTorqueLimit, A::TorqueLimitError},
            {"sub ccw torque, both stop marks", with([](AxisSetup& s) { s.stopMark = true; }),
             with([](AxisSetup& s) { s.ccwTorque = true, s.stopMark = true; }), A::CcwTorqueLimit,
             A::TorqueLimitError},
            {"stop mark on the main only", with([](AxisSetup& s) { s.stopMark = true; }),
             Ready(0.0), A::Stopped, A::NoError},
            {"stop mark on both", with([](AxisSetup& s) { s.stopMark = true; }),
             with([](AxisSetup& s) { s.stopMark = true; }), A::StoppedMarked, A::NoError},
        };
    Axis2D group(kMain, kSub);
    for (const auto& [name, main, sub, status, error] : cases) {
        SCOPED_TRACE(name);
        SetAxes({{kMain, main}, {kSub, sub}});
        EXPECT_EQ(group.GetStatus(), status);
        EXPECT_EQ(group.GetErrorCode(), error);
    }
}

// The code is looked up by group number, not by axis: group 2 drives axes 3 and 4 but reads
// s.axes[1]. The first group gets a different code in every case, so reading the wrong slot is
// noticed.
TEST_F(Axis2DTest, StatusIsTheGroupsOwnCodeFrom130) {
    Axis2D first(1, 2);
    Axis2D second(3, 4);
    const std::vector<std::tuple<std::uint8_t, std::uint8_t, Axis2D::ErrorCode>> cases = {
        {3, 10, Axis2D::NoError},         {10, 3, Axis2D::NoError},   {6, 5, Axis2D::LimitError},
        {9, 0, Axis2D::TorqueLimitError}, {0, 7, Axis2D::AlarmError},
    };
    for (const auto& [code, other, error] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        Change([code = code, other = other](Orvane::Sim::ControllerState& s) {
            s.axes[1].axis2DCodeOverride = code;   // group 2
            s.axes[0].axis2DCodeOverride = other;  // group 1
            s.axes[1].axisCodeOverride = other;    // axis 2's own code plays no part
        });
        EXPECT_EQ(static_cast<int>(second.GetStatus()), code);
        EXPECT_EQ(second.GetErrorCode(), error);
        EXPECT_EQ(static_cast<int>(first.GetStatus()), other);
    }
}

// Positions and motion follow the axis numbers, the target follows the group number. Group 3 on
// axes 5 and 6 therefore reads s.axes[4] and s.axes[5] but axis2DTargets[2]; the pair 9, 9 belongs
// to group 2 and must not appear.
TEST_F(Axis2DTest, PositionsMovingAndTheTargetPairOfTheGroup) {
    Axis2D first(1, 2);
    Axis2D second(3, 4);
    Axis2D third(5, 6);
    Change([](Orvane::Sim::ControllerState& s) {
        s.axes[4].position = 1.25;
        s.axes[5].position = -3.5;
        s.axes[5].moving = true;
        s.axis2DTargets[1] = {9.0, 9.0};
        s.axis2DTargets[2] = {1.5, -2.5};
    });
    EXPECT_EQ(third.GetActualPosition().x, 1.25);
    EXPECT_EQ(third.GetActualPosition().y, -3.5);
    // Only the sub axis is moving, and that is enough for the group to count as moving.
    EXPECT_TRUE(third.IsMoving());
    EXPECT_FALSE(second.IsMoving());
    const Axis2D::Point target = third.GetTargetPosition();
    EXPECT_EQ(target.x, 1.5);
    EXPECT_EQ(target.y, -2.5);
}

}  // namespace
