/*
 * Runs whole angle adjustments on the simulated controller with its models on, and checks what the
 * unit reports during and after the run. A test first fixes the servos and the analog input, then
 * stores a parameter set, starts the unit and polls its status until the expected state appears.
 * Profiles are read only once the run has ended. The analog voltage decides the outcome: 1.0 is
 * above the threshold of 0.5 and gives contact, 0.0 gives none.
 */
#include <gtest/gtest.h>

#include "adjust/AdjustTestSupport.h"
#include "orvmotion/AngleAdjustment.h"
#include "support/ControllerFixture.h"

namespace {

using Orvane::Motion::AngleAdjustment;
using namespace std::chrono_literals;

constexpr int kZ = 3, kTx = 4, kTy = 5;

// The controller with its models; Z, Tx and Ty are switched on and analog input 1 is held
// at a value the test chooses.
class AngleAdjustmentRunTest : public OrvTest::ControllerFixture {
  protected:
    // Returns void because ASSERT_TRUE can only be used in a function without a return value. Axis
    // IDs count from 1 and the state array from 0, so axis 3 is entry 2.
    void PrepareAxes(double analogVolt) {
        Controller().Modify([&](Orvane::Sim::ControllerState& state) {
            for (int axis : {kZ, kTx, kTy}) state.axes[axis - 1].servoOn = true;
            state.analogInputOverrides[0] = analogVolt;
        });
        // One Modify call switches on all three servos, so the wait watches just the last of them.
        // Without the wait the unit could start on axis states from before the change.
        ASSERT_TRUE(OrvTest::LinkSeesAxis(kTy, [](const AxisState& seen) { return seen.servoOn; }));
    }

    static AngleAdjustment::AngleAdjustParameter QuickParameter() {
        AngleAdjustment::AngleAdjustParameter parameter;
        parameter.analogChannel = 1;
        parameter.analogParam = 0.5;
        parameter.digitalOutputPort = 2;
        parameter.zAxisID = kZ;
        parameter.zParamA = 40.0;  // travel, within the axis range of +-50
        parameter.zParamD = 10;    // steps
        parameter.zParamE = 0.0;
        parameter.txAxisID = kTx;
        parameter.tyAxisID = kTy;
        for (double* range : {&parameter.tiltParamATx, &parameter.tiltParamATy}) *range = 1.0;
        parameter.tiltParamETx = parameter.tiltParamETy = 1;
        parameter.tiltParamG = 1;
        parameter.tiltParamH = 20;  // dwell per point, ms
        return parameter;
    }
};

TEST_F(AngleAdjustmentRunTest, ContactThenTiltScansRecordEveryAxis) {
    PrepareAxes(1.0);  // above the threshold: contact where Z stands
    AngleAdjustment unit(1);
    AngleAdjustment::AngleAdjustParameter parameter = QuickParameter();
    parameter.optionFlagA = true;  // keep the output on afterwards
    ASSERT_EQ(unit.SetParameter(parameter), AngleAdjustment::NoError);
    ASSERT_EQ(unit.Start(), AngleAdjustment::NoError);
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == AngleAdjustment::Adjusting; }));
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return unit.GetAdjustingStatus() == 2; }))
        << "the Tx scan phase";
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == 1; }, 10s));
    EXPECT_EQ(unit.GetErrorAxisID(), 0u);
    EXPECT_EQ(unit.GetAdjustingStatus(), 0);
    // Port 2 is entry 1 of the zero-based array. The flag set above keeps it on; the failing run
    // in the next test leaves the flag alone and finds the output off.
    EXPECT_TRUE(Controller().Snapshot().digitalOutputs[1]);

    // Contact is found where Z stands, so its profile holds a single point in a single packet.
    EXPECT_EQ(unit.GetProfilePacketSumIndex(AngleAdjustment::AngleAdjustmentZ), 1u);
    const auto z = unit.RequestProfileData(AngleAdjustment::AngleAdjustmentZ, 1);
    EXPECT_EQ(z.dataCount, 1u);
    EXPECT_EQ(z.headerValue2, kZ);
    EXPECT_EQ(z.column2[0], 1.0);

    for (auto type : {AngleAdjustment::AngleAdjustmentTx, AngleAdjustment::AngleAdjustmentTy}) {
        const auto tilt = unit.RequestProfileData(type, 1);
        ASSERT_EQ(tilt.dataCount, 5u) << type;
        EXPECT_EQ(tilt.headerValue2, type == AngleAdjustment::AngleAdjustmentTx ? kTx : kTy);
        // A range of 1.0 to each side of the start gives -1.0, -0.5, 0.0, 0.5 and 1.0.
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(tilt.column1[i], -1.0 + 0.5 * i, 1e-6) << type << " point " << i;
            EXPECT_EQ(tilt.column2[i], 1.0);
        }
        EXPECT_EQ(tilt.column1[5], 0.0);
    }
}

TEST_F(AngleAdjustmentRunTest, NoContactWithinTheTravelFailsOnTheZAxis) {
    PrepareAxes(0.0);
    AngleAdjustment unit(1);
    ASSERT_EQ(unit.SetParameter(QuickParameter()), AngleAdjustment::NoError);
    ASSERT_EQ(unit.Start(), AngleAdjustment::NoError);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == 3; }, 10s));
    EXPECT_EQ(unit.GetErrorAxisID(), static_cast<unsigned long>(kZ));
    EXPECT_FALSE(Controller().Snapshot().digitalOutputs[1]) << "switched off at the end";

    const auto z = unit.RequestProfileData(AngleAdjustment::AngleAdjustmentZ, 1);
    ASSERT_EQ(z.dataCount, 11u) << "the start and ten steps";
    // A travel of 40.0 in 10 steps is 4.0 a step, so point 10 lies at 40.0.
    for (std::size_t i = 0; i < 11; ++i) EXPECT_NEAR(z.column1[i], 4.0 * i, 1e-6) << i;
    // The tilt scans follow the Z contact, so a run that fails on Z records nothing for them.
    EXPECT_EQ(unit.RequestProfileData(AngleAdjustment::AngleAdjustmentTx, 1).dataCount, 0u);
}

TEST_F(AngleAdjustmentRunTest, StopEndsARunningAdjustment) {
    PrepareAxes(1.0);
    AngleAdjustment unit(1);
    AngleAdjustment::AngleAdjustParameter parameter = QuickParameter();
    // The longer dwell, 99 ms in place of 20, keeps the unit adjusting while the second Start and
    // the Stop are sent.
    parameter.tiltParamH = 99;
    parameter.tiltParamG = 99;
    ASSERT_EQ(unit.SetParameter(parameter), AngleAdjustment::NoError);
    ASSERT_EQ(unit.Start(), AngleAdjustment::NoError);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == AngleAdjustment::Adjusting; }));
    EXPECT_EQ(unit.Start(), AngleAdjustment::BusyError);
    EXPECT_EQ(unit.Stop(), AngleAdjustment::NoError);
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == 4; })) << "stopped";
}

}  // namespace
