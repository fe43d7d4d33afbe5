// WaitUntilDone against the virtual controller's searches, angle adjustments and profile
// scans: a run that completes is Done, one that ends in an error status is Failed, also when
// the previous run's status is still published when the wait begins.

#include <gtest/gtest.h>

#include "adjust/AdjustTestSupport.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Profile.h"
#include "orvmotion/Wait.h"
#include "support/StatusModes.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::Alignment;
using Orvane::Motion::AngleAdjustment;
using Orvane::Motion::Profile;
using Orvane::Motion::WaitResult;
using Orvane::Motion::WaitUntilDone;

// Axis numbers the angle adjustment works with; kZ is also the axis a run without contact is
// expected to blame.
constexpr int kZ = 3, kTx = 4, kTy = 5;

// Each case runs with the status polled and pushed.
class RunWait : public OrvTest::ControllerFixture,
                public ::testing::WithParamInterface<Orvane::Motion::StatusMode> {
  protected:
    void SetUp() override {
        OrvTest::ControllerFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(OrvTest::UseStatusMode(GetParam()));
        Controller().Modify([](Orvane::Sim::ControllerState& s) {
            for (std::size_t i = 0; i < 6; ++i) s.axes[i].servoOn = true;
        });
        ASSERT_TRUE(OrvTest::LinkSeesAxis(6, [](const AxisState& seen) { return seen.servoOn; }));
    }

    // Index 0 is analog channel 1, the channel that both the adjustment and the scan below are set
    // to read. The value holds until the next call.
    void HoldAnalogInput(double volt) {
        Controller().Modify(
            [&](Orvane::Sim::ControllerState& s) { s.analogInputOverrides[0] = volt; });
    }

    static AngleAdjustment::AngleAdjustParameter QuickAdjustment() {
        AngleAdjustment::AngleAdjustParameter parameter;
        parameter.analogChannel = 1;
        parameter.analogParam = 0.5;
        parameter.digitalOutputPort = 2;
        parameter.zAxisID = kZ;
        parameter.zParamA = 40.0;
        parameter.zParamD = 10;
        parameter.zParamE = 0.0;
        parameter.txAxisID = kTx;
        parameter.tyAxisID = kTy;
        parameter.tiltParamATx = parameter.tiltParamATy = 1.0;
        parameter.tiltParamETx = parameter.tiltParamETy = 1;
        parameter.tiltParamG = 1;
        parameter.tiltParamH = 20;
        return parameter;
    }

    // Only the range and the step vary between tests; the range decides whether the scan stays
    // within the axis's travel.
    static Profile::ProfileParameter Scan(double range, double step) {
        Profile::ProfileParameter parameter;
        parameter.axisID1 = 1;
        parameter.analogChannel1 = 1;
        parameter.profileParamB = range;
        parameter.profileParamC = 10.0;
        parameter.profileParamD = step;
        parameter.profileParamE = 100.0;
        parameter.profileParamF = 100.0;
        return parameter;
    }
};

TEST_P(RunWait, AngleAdjustmentThatMakesContactIsDone) {
    HoldAnalogInput(1.0);
    AngleAdjustment unit(1);
    ASSERT_EQ(unit.SetParameter(QuickAdjustment()), AngleAdjustment::NoError);
    ASSERT_EQ(unit.Start(), AngleAdjustment::NoError);
    EXPECT_EQ(WaitUntilDone(unit, 20s), WaitResult::Done);
    EXPECT_EQ(unit.GetStatus(), 1);
}

TEST_P(RunWait, AngleAdjustmentWithoutContactFailsAfterASuccessfulOne) {
    HoldAnalogInput(1.0);
    AngleAdjustment unit(1);
    ASSERT_EQ(unit.SetParameter(QuickAdjustment()), AngleAdjustment::NoError);
    ASSERT_EQ(unit.Start(), AngleAdjustment::NoError);
    ASSERT_EQ(WaitUntilDone(unit, 20s), WaitResult::Done);
    // The completed status is still published when the next wait begins.
    HoldAnalogInput(0.0);
    ASSERT_EQ(unit.Start(), AngleAdjustment::NoError);
    EXPECT_EQ(WaitUntilDone(unit, 20s), WaitResult::Failed);
    EXPECT_EQ(unit.GetStatus(), 3);
    EXPECT_EQ(unit.GetErrorAxisID(), static_cast<unsigned long>(kZ));
}

TEST_P(RunWait, ProfileScanIsDoneAndOnePastTheTravelLimitFails) {
    HoldAnalogInput(1.5);
    Profile profile;
    ASSERT_EQ(profile.SetProfile(Scan(2.0, 0.5)), Profile::NoError);
    ASSERT_EQ(profile.Start(), Profile::NoError);
    EXPECT_EQ(WaitUntilDone(profile, 20s), WaitResult::Done);
    EXPECT_EQ(profile.GetProfileStatus(), 1);

    ASSERT_EQ(profile.SetProfile(Scan(80.0, 10.0)), Profile::NoError);  // travel ends at 50
    ASSERT_EQ(profile.Start(), Profile::NoError);
    EXPECT_EQ(WaitUntilDone(profile, 20s), WaitResult::Failed);
    EXPECT_EQ(profile.GetProfileStatus(), 3);
}

TEST_P(RunWait, SearchThatCannotStartFailsAndAStoppedOneIsNoSuccess) {
    Alignment unit(1);
    Alignment::FlatParameter flat = AlignTest::ValidFlat();
    flat.xAxisID = 7;  // servo off
    ASSERT_EQ(unit.SetFlat(flat), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    EXPECT_EQ(WaitUntilDone(unit, 10s), WaitResult::Failed);
    EXPECT_EQ(unit.GetErrorCode(), Alignment::AxisError);

    ASSERT_EQ(unit.SetFlat(AlignTest::ValidFlat()), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == Alignment::Aligning; }));
    unit.Stop();
    EXPECT_EQ(WaitUntilDone(unit, 10s), WaitResult::Failed);
    EXPECT_EQ(unit.GetStatus(), 8);
}

TEST_P(RunWait, SearchThatFindsTheLightIsDone) {
    Alignment unit(1);
    ASSERT_EQ(unit.SetFlat(AlignTest::ValidFlat()), Alignment::NoError);
    ASSERT_EQ(unit.StartFlat(), Alignment::NoError);
    EXPECT_EQ(WaitUntilDone(unit, 30s), WaitResult::Done);
    EXPECT_EQ(unit.GetStatus(), 1);
}

INSTANTIATE_TEST_SUITE_P(ByStatusMode, RunWait, OrvTest::kStatusModes, OrvTest::StatusModeName);

}  // namespace
