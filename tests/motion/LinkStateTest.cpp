// Every query and command of the three stage classes in every state of the link: before an
// address, with a controller that never answers, while connecting, connected, after a loss,
// and for axes beyond the connected controller's count. None raises; an axis without a
// snapshot reads as servo off, its moves and servo commands send nothing, its stops do.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>

#include "motion/MotionFixture.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/Wait.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::Axis2D;
using Orvane::Motion::Axis3D;
using Orvane::Motion::AxisComponents;
using Orvane::Motion::System;

// Puts the link into one of six states, then runs the same tables of calls on an axis, a group and
// a stage built beforehand. The parameter decides the controller's size in Configure, the steps in
// Enter and the expected results through HasSnapshot. Moves and stops have their return values
// compared, the other calls mainly have to return without throwing, and where the link is live the
// received command codes are counted. A second fixture feeds NaN and infinities to calls on ready
// axes.
enum class LinkState { BeforeAddress, NeverReachable, Connecting, Connected, Lost, BeyondCounts };

// GoogleTest builds the test names from this, so the results must be unique and made of letters,
// digits or underscores. The switch has no default, which lets a compiler warn when an enumerator
// is added without a name.
std::string Name(const testing::TestParamInfo<LinkState>& info) {
    switch (info.param) {
        case LinkState::BeforeAddress:
            return "BeforeAddress";
        case LinkState::NeverReachable:
            return "NeverReachable";
        case LinkState::Connecting:
            return "Connecting";
        case LinkState::Connected:
            return "Connected";
        case LinkState::Lost:
            return "Lost";
        case LinkState::BeyondCounts:
            return "BeyondCounts";
    }
    return "?";
}

class LinkStateTest : public OrvTest::StaticController,
                      public testing::WithParamInterface<LinkState> {
  protected:
    // The size has to be settled here, before the controller runs. Four axes leave numbers 5 to 7
    // within the default count of 12 but absent from the controller.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        StaticController::Configure(config);
        if (GetParam() == LinkState::BeyondCounts) config.axes = 4;
    }
    // SetUp must not connect, since the objects are built first and several states need a link
    // that never comes up.
    bool ConnectOnSetUp() const override { return false; }

    // Brings the link into the state under test; the objects exist before it.
    void Enter() {
        // Set ahead of any address, so the short limits already apply to the first connection
        // attempt.
        Orvane::Motion::Ads::SetTimeouts(300ms, 300ms);
        switch (GetParam()) {
            case LinkState::BeforeAddress:
                break;
            case LinkState::NeverReachable:
                // The route is added before the address because setting the address is what starts
                // the connection.
                Orvane::Motion::Ads::AddRoute(NetId(), "127.0.0.1", 1);  // nothing listens
                System::GetInstance().SetAddress(NetId());
                break;
            case LinkState::Connecting:
                // Stalling comes first; the other way round the connection could complete and the
                // test would run in the Connected state.
                Controller().SetStalled(true);
                System::GetInstance().SetAddress(NetId());
                break;
            case LinkState::Connected:
            case LinkState::BeyondCounts:
                Connect();
                break;
            case LinkState::Lost:
                // A full connection is made first so that a snapshot exists to outlive the loss.
                // The wait below is needed because the link notices the loss with a delay, and
                // until then IsConnected still answers true.
                Connect();
                Controller().GoOffline();
                ASSERT_TRUE(
                    OrvTest::WaitUntil([] { return !System::GetInstance().IsConnected(); }, 10s));
                break;
        }
    }

    // Clearing the journal once connected lets the later counts start from zero. A failed ASSERT
    // leaves just this function and not its callers, which is why the test body checks for fatal
    // failures.
    void Connect() {
        System::GetInstance().SetAddress(NetId());
        ASSERT_TRUE(Orvane::Motion::WaitUntilConnected(5s));
        Controller().ClearJournal();
    }

    // Lost counts as having a snapshot because the last one is kept and still answers queries.
    // BeyondCounts does not, although its link is up, because the controller has no data for those
    // axes.
    bool HasSnapshot() const {
        return GetParam() == LinkState::Connected || GetParam() == LinkState::Lost;
    }

    // Command codes written to `symbol`.
    std::multiset<int> Codes(const char* symbol) {
        // The first byte is enough because the code is stored low byte first and the codes looked
        // up here are below 256. A multiset keeps repeats, so a stop sent twice is counted as 2.
        std::multiset<int> codes;
        for (const auto& record : Records(symbol)) codes.insert(record[0]);
        return codes;
    }
};

TEST_P(LinkStateTest, NoOperationRaisesAndAnAbsentAxisSendsOnlyItsStops) {
    // Axes 5 to 7 pass the constructors' default count of 12; the controller has 4.
    const bool beyond = GetParam() == LinkState::BeyondCounts;
    const unsigned long a = beyond ? 5 : 1, b = beyond ? 6 : 2, c = beyond ? 7 : 3;
    // Construction has to come before Enter: with the controller's count of 4 known, building axis
    // 5 would end the process instead of failing a test.
    AxisComponents axis(a);
    Axis2D group(a, b);
    Axis3D stage(a, static_cast<unsigned int>(b), c);
    Enter();
    // An ASSERT inside Enter or Connect returns from that helper alone. Going on would run the
    // tables in a state other than the one named.
    if (HasFatalFailure()) return;

    using Call = std::function<int()>;
    // TurnOnServo is listed with the moves because it too is withheld from an axis without a
    // snapshot. Returning int lets the enums of three classes share one table.
    const std::vector<std::pair<const char*, Call>> moves = {
        {"axis MoveAbsolute", [&] { return axis.MoveAbsolute(1.0); }},
        {"axis MoveRelative", [&] { return axis.MoveRelative(1.0); }},
        {"axis ReturnOrigin", [&] { return axis.ReturnOrigin(); }},
        {"axis TurnOnServo", [&] { return axis.TurnOnServo(); }},
        {"group MoveAbsolute", [&] { return group.MoveAbsolute(1.0, 1.0); }},
        {"group MoveRelative", [&] { return group.MoveRelative(1.0, 1.0); }},
        {"group MoveAbosoluteAngle", [&] { return group.MoveAbosoluteAngle(1.0, 1.0); }},
        {"group MoveRelativeAngle", [&] { return group.MoveRelativeAngle(1.0, 1.0); }},
        {"stage MoveAbsolute", [&] { return stage.MoveAbsolute(1.0, 1.0, 1.0); }},
        {"stage MoveRelative", [&] { return stage.MoveRelative(1.0, 1.0, 1.0); }},
    };
    const std::vector<std::pair<const char*, Call>> stops = {
        {"axis Stop", [&] { return axis.Stop(); }},
        {"axis TurnOffServo", [&] { return axis.TurnOffServo(); }},
        {"axis ResetError", [&] { return axis.ResetError(); }},
        {"axis SetSineMotion", [&] { return axis.SetSineMotion(true); }},
        {"group Stop", [&] { return group.Stop(); }},
        {"stage Stop", [&] { return stage.Stop(); }},
    };
    // Results here differ from state to state, so the loop over this table checks just that
    // nothing is thrown; selected values are compared further down.
    const std::vector<std::pair<const char*, Call>> others = {
        {"axis SetMaxSpeed", [&] { return axis.SetMaxSpeed(1.0); }},
        {"axis SetCWTorqueLimit", [&] { return axis.SetCWTorqueLimit(1.0); }},
        {"group SetSpeed", [&] { return group.SetSpeed(1.0); }},
        {"stage SetSpeed", [&] { return stage.SetSpeed(1.0); }},
        {"axis GetStatus", [&] { return static_cast<int>(axis.GetStatus()); }},
        {"axis GetErrorCode", [&] { return static_cast<int>(axis.GetErrorCode()); }},
        {"axis IsMoving", [&] { return static_cast<int>(axis.IsMoving()); }},
        {"axis IsServoOn", [&] { return static_cast<int>(axis.IsServoOn()); }},
        {"axis IsOriginReturnSucceeded",
         [&] { return static_cast<int>(axis.IsOriginReturnSucceeded()); }},
        {"axis GetActualPosition", [&] { return static_cast<int>(axis.GetActualPosition()); }},
        {"group GetStatus", [&] { return static_cast<int>(group.GetStatus()); }},
        {"group GetErrorCode", [&] { return static_cast<int>(group.GetErrorCode()); }},
        {"group IsMoving", [&] { return static_cast<int>(group.IsMoving()); }},
        {"group GetActualPosition", [&] { return static_cast<int>(group.GetActualPosition().x); }},
        {"stage GetStatus", [&] { return static_cast<int>(stage.GetStatus()); }},
        {"stage GetErrorCode", [&] { return static_cast<int>(stage.GetErrorCode()); }},
        {"stage IsMoving", [&] { return static_cast<int>(stage.IsMoving()); }},
        {"stage GetActualPosition", [&] { return static_cast<int>(stage.GetActualPosition().z); }},
    };
    // The servos are off on this controller: with a snapshot the moves and Stop are not
    // ready, while TurnOnServo, TurnOffServo, ResetError and SetSineMotion find nothing wrong.
    const std::set<std::string> soundWithSnapshot = {"axis TurnOnServo", "axis TurnOffServo",
                                                     "axis ResetError", "axis SetSineMotion"};
    for (const auto* table : {&moves, &stops}) {
        for (const auto& [name, call] : *table) {
            SCOPED_TRACE(name);
            // The -1 stays in place if the call throws, so no leftover result from the previous
            // entry can be mistaken for this one's.
            int result = -1;
            EXPECT_NO_THROW(result = call());
            const bool sound = HasSnapshot() && soundWithSnapshot.count(name) != 0;
            // Group and stage results are compared as plain numbers with the axis enum, so NoError
            // and NotReadyError must have the same values in all three classes. In Lost, for
            // example, axis TurnOnServo still expects NoError, because it is judged by the kept
            // snapshot.
            EXPECT_EQ(result, sound ? AxisComponents::NoError : AxisComponents::NotReadyError);
        }
    }
    for (const auto& [name, call] : others) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(call());
    }
    // Covers an absent axis as well as a link that never came up: both read as servo off at
    // position 0.0, and the speed setters answer NotReadyError.
    if (!HasSnapshot()) {
        EXPECT_EQ(axis.GetStatus(), AxisComponents::ServoOff);
        EXPECT_EQ(axis.GetErrorCode(), AxisComponents::NotReadyError);
        EXPECT_EQ(group.GetStatus(), Axis2D::ServoOff);
        EXPECT_EQ(stage.GetErrorCode(), Axis3D::NotReadyError);
        EXPECT_EQ(axis.GetActualPosition(), 0.0);
        EXPECT_EQ(axis.SetMaxSpeed(1.0), AxisComponents::NotReadyError);
        EXPECT_EQ(group.SetSpeed(1.0), Axis2D::NotReadyError);
    }
    // Records are counted in the two states with a live link. The stop codes are expected exactly
    // once, even for axes the controller lacks, so a stop is neither dropped nor repeated.
    if (GetParam() == LinkState::Connected || GetParam() == LinkState::BeyondCounts) {
        // What reached the controller: the stops (axis 4 Stop, 6 TurnOffServo, 7 ResetError,
        // 11 SetSineMotion; group and stage 5), no move, and servo on only for a known axis.
        const std::multiset<int> axisCodes = Codes(OrvTest::kAxisCommand);
        for (int code : {1, 2, 3}) EXPECT_EQ(axisCodes.count(code), 0u) << "axis code " << code;
        // This is the one count that differs between the two states: 1 for axis 1 with its
        // snapshot, 0 for the absent axis 5.
        EXPECT_EQ(axisCodes.count(5), HasSnapshot() ? 1u : 0u) << "servo on";
        for (int code : {4, 6, 7, 11}) EXPECT_EQ(axisCodes.count(code), 1u) << "axis code " << code;
        const std::multiset<int> groupCodes = Codes(OrvTest::kGroupCommand);
        for (int code : {1, 2, 3, 4}) EXPECT_EQ(groupCodes.count(code), 0u) << "group " << code;
        EXPECT_EQ(groupCodes.count(5), 1u);
        const std::multiset<int> stageCodes = Codes(OrvTest::kStageCommand);
        for (int code : {1, 2}) EXPECT_EQ(stageCodes.count(code), 0u) << "stage code " << code;
        EXPECT_EQ(stageCodes.count(5), 1u);
    }
}

// A new state has to be listed here as well as handled in Name and Enter, otherwise it never runs.
INSTANTIATE_TEST_SUITE_P(States, LinkStateTest,
                         testing::Values(LinkState::BeforeAddress, LinkState::NeverReachable,
                                         LinkState::Connecting, LinkState::Connected,
                                         LinkState::Lost, LinkState::BeyondCounts),
                         Name);

// Non-finite targets in every move form: refused, nothing written.
class NonFiniteTargetTest : public OrvTest::StaticController {};

TEST_F(NonFiniteTargetTest, EveryMoveFormRefusesNanAndInfinity) {
    // Default setups make the three axes ready. With a servo off, NotReadyError could come back
    // instead and hide whether the target itself was checked.
    SetAxes({{1, {}}, {2, {}}, {3, {}}});
    AxisComponents axis(1);
    Axis2D group(1, 2);
    Axis3D stage(1, 2, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Call = std::function<int(double)>;
    // Each entry puts the bad value into one coordinate and keeps the others finite, so a form
    // that checked just its first coordinate would fail. The position varies between entries: the
    // stage forms cover x, y and z.
    const std::vector<std::pair<const char*, Call>> forms = {
        {"axis MoveAbsolute", [&](double v) { return axis.MoveAbsolute(v); }},
        {"axis MoveRelative", [&](double v) { return axis.MoveRelative(v); }},
        {"group MoveAbsolute x", [&](double v) { return group.MoveAbsolute(v, 0.0); }},
        {"group MoveAbsolute point y",
         [&](double v) {
             // The braces choose the overload that takes one point instead of two separate
             // numbers.
             return group.MoveAbsolute({0.0, v});
         }},
        {"group MoveRelative", [&](double v) { return group.MoveRelative(0.0, v); }},
        {"group MoveAbosoluteAngle", [&](double v) { return group.MoveAbosoluteAngle(v, 0.0); }},
        {"group MoveRelativeAngle", [&](double v) { return group.MoveRelativeAngle(0.0, v); }},
        {"stage MoveAbsolute", [&](double v) { return stage.MoveAbsolute(0.0, 0.0, v); }},
        {"stage MoveAbsolute point",
         [&](double v) {
             return stage.MoveAbsolute({v, 0.0, 0.0});
         }},
        {"stage MoveAbsolute params",
         [&](double v) { return stage.MoveAbsolute(0.0, v, 0.0, 1, 2, 3); }},
        {"stage MoveRelative", [&](double v) { return stage.MoveRelative(v, 0.0, 0.0); }},
        {"stage MoveRelative params",
         [&](double v) {
             return stage.MoveRelative({0.0, 0.0, v}, 1, 2, 3);
         }},
        {"stage SetRotationCenter", [&](double v) { return stage.SetRotationCenter(v, 0.0, 0.0); }},
    };
    for (const auto& [name, call] : forms) {
        // NaN and the infinities need separate trials: a NaN test alone lets infinity pass, and a
        // single upper bound lets negative infinity pass.
        for (double value : {nan, inf, -inf}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(value));
            EXPECT_EQ(call(value), AxisComponents::InvalidParameterError);
        }
    }
    // The journals are checked once after all forms, so a single record from any of the calls
    // fails the test.
    EXPECT_TRUE(Records(OrvTest::kAxisCommand).empty());
    EXPECT_TRUE(Records(OrvTest::kGroupCommand).empty());
    EXPECT_TRUE(Records(OrvTest::kStageCommand).empty());
}

}  // namespace
