// Searches against the moving controller (all models): the light is found, the profiles
// the library fetches are the ones the controller recorded, and stops, axis faults and
// blocks the controller cannot run end a search with their statuses.

#include <gtest/gtest.h>

#include <cmath>

#include "link/AdsConnection.h"
#include "sim/alignment/OpticalSetup.h"
#include "sim/alignment/SearchStatus.h"
#include "support/LinkProbe.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace AlignTest;
using namespace std::chrono_literals;
using Orvane::Motion::Alignment;
using Orvane::Sim::ControllerState;
using Orvane::Sim::RecordingKind;

class AlignmentSearch : public StateFixture {
  protected:
    // The base fixture leaves the models out, and without them no search would progress.
    bool WithModels() const override { return true; }

    void SetUp() override {
        StateFixture::SetUp();
        if (HasFatalFailure()) return;
        Orvane::Sim::OpticalSetup setup;
        setup.optimum = {6.0, -4.0, 20.0};
        Controller().Modify([&](ControllerState& s) {
            Orvane::Sim::SetOpticalSetup(s, setup);
            for (std::size_t i = 0; i < 6; ++i) s.axes[i].servoOn = true;
        });
        ASSERT_TRUE(OrvTest::WaitUntil([] { return OrvTest::AxisStateOf(3).servoOn == 1; }));
    }

    // Waits until the search has ended (any status but idle and aligning).
    int FinalStatus(Alignment& unit, std::chrono::milliseconds limit = 30000ms) {
        // Status 0 doesn't count as ended, which covers the moment between the start call and the
        // first report. The final status of an earlier search does count, though, so a test that
        // starts a second search on a unit must first wait for the old status to go.
        const auto ended = [&] {
            const int status = unit.GetStatus();
            return status != 0 && status != Alignment::Aligning;
        };
        // Not fatal, so after a timeout the caller still gets the status and its own comparison
        // shows where the search stood.
        EXPECT_TRUE(OrvTest::WaitUntil(ended, limit)) << "the search did not end";
        return unit.GetStatus();
    }

    // Takes the axis number counted from 1 and reads the controller's own state, not the library's
    // copy.
    double Position(std::size_t axis) { return Controller().Snapshot().axes[axis - 1].position; }

    // The profile of `type` as the library delivers it equals what the controller recorded.
    void ExpectProfileAsRecorded(Alignment& unit, Alignment::ProfileDataType type,
                                 RecordingKind kind) {
        SCOPED_TRACE(static_cast<int>(type));
        Orvane::Sim::Recording recorded;
        // Copies the recording out while inside the controller's context. The unit is fixed at 1,
        // so this helper suits searches of unit 1 only.
        Controller().WithContext(
            [&](Orvane::Sim::SimContext& c) { recorded = c.GetRecording(kind, 1); });
        const std::size_t points = recorded.points.size();
        ASSERT_GT(points, 0u);
        const unsigned long packets = unit.GetProfilePacketSumIndex(type);
        // A packet holds up to 1000 points and the division rounds up: 1000 points give 1 packet,
        // 1001 give 2.
        EXPECT_EQ(packets, (points + 999) / 1000);
        // Counts across packets, so it is also the index into the recording, and at the end it
        // proves that no point was left out.
        std::size_t seen = 0;
        // Packets are numbered from 1, and each one must name its own number.
        for (unsigned long packet = 1; packet <= packets; ++packet) {
            const auto data = unit.RequestProfileData(type, packet);
            EXPECT_EQ(data.packetIndex, packet);
            EXPECT_EQ(data.headerValue1, recorded.headerValues[0]);
            EXPECT_EQ(data.headerValue3, recorded.headerValues[2]);
            EXPECT_EQ(data.headerValue5, recorded.headerValues[4]);
            // Values are compared exactly, since they are only carried over and not computed
            // again. The first wrong point ends the helper, which avoids thousands of follow-up
            // failures.
            for (unsigned i = 0; i < data.dataCount; ++i, ++seen) {
                const auto& point = recorded.points[seen];
                ASSERT_EQ(data.column1[i], point[0]) << "point " << seen;
                ASSERT_EQ(data.column2[i], point[1]) << "point " << seen;
                ASSERT_EQ(data.column3[i], point[2]) << "point " << seen;
                ASSERT_EQ(data.column4[i], point[3]) << "point " << seen;
                ASSERT_EQ(data.column5[i], point[4]) << "point " << seen;
            }
        }
        EXPECT_EQ(seen, points);
    }
};

TEST_F(AlignmentSearch, FlatSearchFindsTheLight) {
    Alignment unit(1);
    // A live reading has to be there before the starting power is noted, because the gain of 3 dB
    // is measured against it.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetPower(1) > -75.0; }));
    const double before = unit.GetPower(1);
    Alignment::FlatParameter flat = ValidFlat();
    flat.axisParamEX = 30;
    flat.axisParamEY = 30;
    ASSERT_EQ(unit.SetFlat(flat), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    ASSERT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kCompleted);
    EXPECT_EQ(unit.GetErrorCode(), Alignment::NoError);
    EXPECT_NEAR(Position(1), 6.0, 0.3);
    EXPECT_NEAR(Position(2), -4.0, 0.3);
    // The power is awaited because the reading may trail the end of the search. A gain of 3 dB is
    // about twice the power.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetPower(1) > before + 3.0; }))
        << "before " << before << " dBm, after " << unit.GetPower(1) << " dBm";
    ExpectProfileAsRecorded(unit, Alignment::FieldSearch, RecordingKind::FieldSearch);
    ExpectProfileAsRecorded(unit, Alignment::PeakSearchX, RecordingKind::PeakSearchX);
    ExpectProfileAsRecorded(unit, Alignment::PeakSearchY, RecordingKind::PeakSearchY);
    // A flat search makes no Z scan, and a profile without points has zero packets.
    EXPECT_EQ(unit.GetProfilePacketSumIndex(Alignment::PeakSearchZ), 0u);
}

TEST_F(AlignmentSearch, FocusSearchFindsTheFocus) {
    Alignment unit(2);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetPower(1) > -75.0; }));
    const double before = unit.GetPower(1);
    Alignment::FocusParameter focus = ValidFocus();
    focus.powerMeterRange = 0;
    focus.axisParamEX = 30;
    focus.axisParamEY = 30;
    focus.axisParamDZ = 100.0;  // the focus lies 20 away
    focus.axisParamEZ = 50;
    ASSERT_EQ(unit.SetFocus(focus), Alignment::NoError);
    ASSERT_EQ(unit.StartFocus(), Alignment::NoError);
    // Polls by hand instead of calling FinalStatus, because the test also wants to see the search
    // report that it is running.
    bool sawAligning = false;
    // The result is not used: after a timeout the status check below fails anyway.
    OrvTest::WaitUntil(
        [&] {
            sawAligning = sawAligning || unit.GetStatus() == Alignment::Aligning;
            const int status = unit.GetStatus();
            return status != 0 && status != Alignment::Aligning;
        },
        30000ms);
    EXPECT_TRUE(sawAligning);
    ASSERT_EQ(unit.GetStatus(), Orvane::Sim::SearchStatus::kCompleted);
    EXPECT_NEAR(Position(1), 6.0, 0.3);
    EXPECT_NEAR(Position(2), -4.0, 0.3);
    // Z gets a tolerance ten times wider than X and Y.
    EXPECT_NEAR(Position(3), 20.0, 3.0);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetPower(1) > before + 3.0; }))
        << "before " << before << " dBm, after " << unit.GetPower(1) << " dBm";
    EXPECT_EQ(Controller().Snapshot().powerMeterRanges[0], 0u);  // the block's range was set
    auto recording = [&](RecordingKind kind) {
        Orvane::Sim::Recording r;
        // Reads unit 2, the unit this search ran on, which the profile helper above would not do.
        Controller().WithContext([&](Orvane::Sim::SimContext& c) { r = c.GetRecording(kind, 2); });
        return r;
    };
    EXPECT_FALSE(recording(RecordingKind::PeakSearchZ).points.empty());
    // A focus search works with one channel, so nothing may be recorded for the second.
    EXPECT_TRUE(recording(RecordingKind::PeakSearchXCh2).points.empty());
}

TEST_F(AlignmentSearch, TwoChannelRotationLevelsTheSecondCore) {
    Alignment unit(1);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetPower(2) > -75.0; }));
    const double before = unit.GetPower(2);
    Alignment::TwoChRotationParameter rotation;
    rotation.xAxisID = 1;
    rotation.yAxisID = 2;
    rotation.axisParamEX = 30;
    rotation.axisParamEY = 30;
    ASSERT_EQ(unit.SetTwoChRotation(rotation), Alignment::NoError);
    ASSERT_EQ(unit.StartTwoChRotation(), Alignment::NoError);
    ASSERT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kCompleted);
    // SetUp changes only the optimum, so a default setup still gives the right roll value.
    const Orvane::Sim::OpticalSetup setup;
    // Axis 4 is the default rotation axis; the test doesn't set one.
    EXPECT_NEAR(Position(4), setup.rollOptimum, 0.03);
    EXPECT_NEAR(Position(1), 6.0, 0.3);
    EXPECT_NEAR(Position(2), -4.0, 0.3);
    // Both cores couple alike once the roll is made up.
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        // Two conditions: channel 2 has gained at least 3 dB, and the channels lie within 0.2 dB
        // of each other. The gain alone could come from X and Y while the roll is still off.
        return unit.GetPower(2) > before + 3.0 &&
               std::abs(unit.GetPower(2) - unit.GetPower(1)) < 0.2;
    })) << "channel 2 at "
        << unit.GetPower(2) << " dBm, channel 1 at " << unit.GetPower(1);
    ExpectProfileAsRecorded(unit, Alignment::PeakSearchXCh2, RecordingKind::PeakSearchXCh2);
    ExpectProfileAsRecorded(unit, Alignment::PeakSearchYCh2, RecordingKind::PeakSearchYCh2);
}

// Without light the meter shows its floor, which can lie above the field search's
// threshold: neither the field search nor a peak scan over a flat floor is a success.
TEST_F(AlignmentSearch, NoLightIsNeverACompletedSearch) {
    Alignment unit(1);
    Controller().Modify([](ControllerState& s) {
        // Reads the present setup and changes one member, so the optimum from SetUp is kept.
        auto setup = Orvane::Sim::GetOpticalSetup(s);
        setup.sourcePowerMilliwatt = 0.0;
        Orvane::Sim::SetOpticalSetup(s, setup);
    });
    auto flat = ValidFlat();
    flat.powerMeterRange = 20;  // floor at -30 dBm, 1 uW: above the 0.1 uW threshold
    flat.axisParamAX = flat.axisParamAY = 20.0;
    ASSERT_EQ(unit.SetFlat(flat), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    EXPECT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kNoLight);

    Alignment::SingleParameter single;
    single.subMode = 1;  // peak searches only
    single.axisID = 1;
    single.powerMeterRange = 20;
    single.axisParamE = 20;
    ASSERT_EQ(unit.SetSingle(single), Alignment::NoError);
    ASSERT_EQ(unit.StartSingle(), Alignment::NoError);
    // The first search left kNoLight behind, which FinalStatus would take for the end of the
    // second. This waits until that status has been replaced.
    ASSERT_TRUE(OrvTest::WaitUntil(
        [&] { return unit.GetStatus() != Orvane::Sim::SearchStatus::kNoLight; }));
    EXPECT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kNoPeak);
    // Finding no peak is reported as a parameter error, not as an axis error.
    EXPECT_EQ(unit.GetErrorCode(), Alignment::InvalidParameterError);
}

// rotationDirection -1 is for a roll axis mounted the other way round: there it levels the
// cores; on a machine that needs +1 the run turns away from the light and fails.
TEST_F(AlignmentSearch, RotationDirectionMinusOneSuitsAReversedRollAxisOnly) {
    Alignment unit(1);
    Alignment::TwoChRotationParameter rotation;
    rotation.xAxisID = 1;
    rotation.yAxisID = 2;
    rotation.axisParamEX = 30;
    rotation.axisParamEY = 30;
    rotation.rotationDirection = -1;
    rotation.searchParamK = 3;
    // Set once and started twice: the second start uses the same parameters, so only the roll sign
    // differs between the runs.
    ASSERT_EQ(unit.SetTwoChRotation(rotation), Alignment::NoError);
    const auto start = [&](double rollSign) {
        Controller().Modify([&](ControllerState& s) {
            auto setup = Orvane::Sim::GetOpticalSetup(s);
            setup.rollSign = rollSign;
            Orvane::Sim::SetOpticalSetup(s, setup);
            // Brings X, Y and the roll axis back to 0, so that the second run doesn't begin at the
            // place the first one found.
            s.axes[0].position = s.axes[1].position = s.axes[3].position = 0.0;
        });
        ASSERT_EQ(unit.StartTwoChRotation(), Alignment::NoError);
        // Sees the new search running before the caller asks for its end; otherwise the second run
        // would be judged by the kCompleted of the first.
        ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == Alignment::Aligning; }));
    };
    start(-1.0);
    ASSERT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kCompleted);
    EXPECT_NEAR(Position(4), Orvane::Sim::OpticalSetup{}.rollOptimum, 0.03);

    // Same parameters on a roll axis of the other sign. The run may take up to 60 s here, twice
    // the usual limit.
    start(1.0);
    EXPECT_EQ(FinalStatus(unit, 60000ms), Orvane::Sim::SearchStatus::kNoPeak);
}

TEST_F(AlignmentSearch, SingleSearchAlongOneAxis) {
    Alignment unit(1);
    Alignment::SingleParameter single;
    single.axisID = 1;
    single.axisParamE = 30;
    // Puts Y on its optimum by hand, since a single search along X can't correct it.
    Controller().Modify([](ControllerState& s) { s.axes[1].position = -4.0; });
    ASSERT_EQ(unit.SetSingle(single), Alignment::NoError);
    ASSERT_EQ(unit.StartSingle(), Alignment::NoError);
    ASSERT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kCompleted);
    EXPECT_NEAR(Position(1), 6.0, 0.3);
    // An exact comparison is right here: an axis that is never moved keeps the very value it was
    // given.
    EXPECT_EQ(Position(2), -4.0);  // the other axes stay
    EXPECT_EQ(unit.GetProfilePacketSumIndex(Alignment::PeakSearchY), 0u);
}

TEST_F(AlignmentSearch, MmfRotationEndsWithTheMmfAxisAtItsPeak) {
    Alignment unit(1);
    Alignment::MMFRotationParameter mmf;
    mmf.xAxisID = 1;
    mmf.yAxisID = 2;
    mmf.axisParamEX = 30;
    mmf.axisParamEY = 30;
    ASSERT_EQ(unit.SetMMFRotation(mmf), Alignment::NoError);
    ASSERT_EQ(unit.StartMMFRotation(), Alignment::NoError);
    ASSERT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kCompleted);
    const Orvane::Sim::OpticalSetup setup;
    // Axis 5 is the default MMF axis and axis 4 the default rotation axis. Both must end at their
    // optimum, so the roll has to survive the MMF part of the search.
    EXPECT_NEAR(Position(5), setup.pitchOptimum, 0.05);
    EXPECT_NEAR(Position(4), setup.rollOptimum, 0.03);
}

TEST_F(AlignmentSearch, LoopBackRunsAsFocus) {
    Alignment unit(2);
    Alignment::LoopBackParameter loopBack;
    loopBack.xAxisID = 1;
    loopBack.yAxisID = 2;
    loopBack.zAxisID = 3;
    loopBack.axisParamEX = 30;
    loopBack.axisParamEY = 30;
    loopBack.axisParamDZ = 100.0;
    ASSERT_EQ(unit.SetLoopBack(loopBack), Alignment::NoError);
    ASSERT_EQ(unit.StartLoopBack(), Alignment::NoError);
    ASSERT_EQ(FinalStatus(unit), Orvane::Sim::SearchStatus::kCompleted);
    // Z reaching the focus at 20 is what tells this from a flat search; the tolerance is that of
    // the focus test.
    EXPECT_NEAR(Position(3), 20.0, 3.0);
}

// A search that takes long: a threshold above the light and a dwell at every field point.
Alignment::FlatParameter EndlessFlat() {
    Alignment::FlatParameter flat = ValidFlat();
    // 10.0 is the highest value the library's rules accept, so the block is still let through by
    // SetFlat.
    flat.channelParamA = 10.0;
    flat.searchParamI = 20.0;
    return flat;
}

TEST_F(AlignmentSearch, StopEndsASearchAtOnce) {
    Alignment unit(1);
    ASSERT_EQ(unit.SetFlat(EndlessFlat()), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    // Waits for the aligning status to become 1, so that the 0 expected after the stop is a real
    // change.
    ASSERT_TRUE(OrvTest::WaitUntil(
        [&] { return unit.GetStatus() == Alignment::Aligning && unit.GetAligningStatus() == 1; }));
    // A second start is refused while the search runs, and the running search isn't disturbed by
    // it.
    EXPECT_EQ(unit.StartFlat(), Alignment::BusyError);
    EXPECT_EQ(unit.Stop(), Alignment::NoError);
    // The limit of 1 s, instead of the usual 30 s, is what checks that the stop acts quickly.
    EXPECT_EQ(FinalStatus(unit, 1000ms), Orvane::Sim::SearchStatus::kStopped);
    EXPECT_EQ(unit.GetAligningStatus(), 0);
    // The final status alone doesn't prove that the axes stand still, so this is awaited before
    // the position is noted.
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        const auto s = Controller().Snapshot();
        return !s.axes[0].moving && !s.axes[1].moving;
    }));
    const double x = Position(1);
    std::this_thread::sleep_for(50ms);  // nothing moves any more once stopped
    EXPECT_EQ(Position(1), x);
}

TEST_F(AlignmentSearch, AxisAlarmEndsTheSearchWithItsAxis) {
    Alignment unit(1);
    ASSERT_EQ(unit.SetFlat(EndlessFlat()), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == Alignment::Aligning; }));
    // Index 1 is axis 2, the number expected from GetErrorAxisID below. The alarm is raised only
    // once the search is running.
    Controller().Modify([](ControllerState& s) { s.axes[1].injectedAlarm = true; });
    EXPECT_EQ(FinalStatus(unit, 2000ms), Orvane::Sim::SearchStatus::kAxisAlarm);
    EXPECT_EQ(unit.GetErrorCode(), Alignment::AxisError);
    EXPECT_EQ(unit.GetErrorAxisID(), 2u);
}

TEST_F(AlignmentSearch, ServoOffAtTheStartIsAnAxisError) {
    // Undoes what SetUp did for axis 1. The start call still returns NoError, and the fault
    // arrives through the status.
    Controller().Modify([](ControllerState& s) { s.axes[0].servoOn = false; });
    Alignment unit(1);
    ASSERT_EQ(unit.SetFlat(ValidFlat()), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    EXPECT_EQ(FinalStatus(unit, 2000ms), Orvane::Sim::SearchStatus::kAxisServoOff);
    EXPECT_EQ(unit.GetErrorCode(), Alignment::AxisError);
    EXPECT_EQ(unit.GetErrorAxisID(), 1u);
}

TEST_F(AlignmentSearch, BlocksTheControllerCannotRunGiveParameterErrors) {
    struct Case {
        const char* name;
        std::function<void(Alignment::FlatParameter&)> change;
        int status;
    };
    // Both changes get past the library's rules, which don't compare X with Y and accept this long
    // searchParamI, so the refusal has to come from the controller.
    const std::vector<Case> cases = {
        {"X and Y on one axis", [](auto& p) { p.yAxisID = 1; },
         Orvane::Sim::SearchStatus::kBadNumber},
        {"a dwell of minutes", [](auto& p) { p.searchParamI = 600000.0; },
         Orvane::Sim::SearchStatus::kBadValue},
    };
    Alignment unit(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Alignment::FlatParameter flat = ValidFlat();
        c.change(flat);
        ASSERT_EQ(unit.SetFlat(flat), Alignment::NoError);  // the library's rules allow it
        ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
        // Waits for the exact status instead of any final one, because the unit is reused and
        // still shows the previous case's result at first. This works as long as neighbouring
        // cases expect different statuses.
        ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == c.status; }));
        EXPECT_EQ(unit.GetErrorCode(), Alignment::InvalidParameterError);
    }
}

}  // namespace
