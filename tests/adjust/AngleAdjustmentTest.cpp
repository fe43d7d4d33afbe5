/*
 * Drives AngleAdjustment against a simulated controller and checks its return codes together with
 * the journal of writes to the command variable. The u16 at offset 0 of a record tells the
 * command, 1 for set, 2 for start and 3 for stop, and the one at offset 2 the unit. Tests change
 * controller state by hand and then wait until the link shows it, since a query made at once could
 * still answer from an older snapshot. Constructor refusals end the process and so run as death
 * tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "adjust/AdjustTestSupport.h"
#include "orvmotion/AngleAdjustment.h"
#include "support/ControllerFixture.h"
#include "support/CutNumbers.h"

namespace {

using Orvane::Motion::AngleAdjustment;
using OrvTest::FieldAt;

constexpr const char* kCommand = "MAIN.machine.mAngleAdjustmentCommandStruct";

// A parameter set that passes with the controller's 12 axes and 4 analog inputs.
AngleAdjustment::AngleAdjustParameter ValidParameter() {
    // The Tx and Ty axes keep their defaults, 4 and 5, which the offset and stop tests below count
    // on.
    AngleAdjustment::AngleAdjustParameter parameter;
    parameter.analogChannel = 1;
    parameter.zAxisID = 3;
    return parameter;
}

// State set by hand: no models run.
class AngleAdjustmentTest : public OrvTest::ControllerFixture {
  protected:
    bool WithModels() const override { return false; }

    // Returned by value, in the order sent: a list taken earlier does not grow with later
    // commands, so tests call this again after each step.
    std::vector<Orvane::Sim::JournalEntry> Commands() { return Controller().WritesTo(kCommand); }

    void SetServo(std::initializer_list<int> axes, bool on, bool alarm = false) {
        Controller().Modify([&](Orvane::Sim::ControllerState& state) {
            for (int axis : axes) {
                // Axis numbers start at 1, the simulated array at 0.
                state.axes[axis - 1].servoOn = on;
                state.axes[axis - 1].servoAlarm = alarm;
            }
        });
        // Without this wait a Stop right after could judge the axes by the older snapshot. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        for (int axis : axes) {
            ASSERT_TRUE(OrvTest::LinkSeesAxis(axis, [&](const AxisState& seen) {
                return (seen.servoOn != 0) == on && (seen.servoAlarm != 0) == alarm;
            }));
        }
    }

    // Sets unit 1, at index 0, and does not wait: the caller has to wait for the value it needs
    // before it relies on the link.
    void SetUnitStatus(std::int8_t status, std::int8_t errorAxis, std::uint16_t adjusting) {
        Controller().Modify([&](Orvane::Sim::ControllerState& state) {
            state.angleAdjustmentStatuses[0] = {status, errorAxis};
            state.adjustingStatuses[0] = adjusting;
        });
    }
};

TEST_F(AngleAdjustmentTest, SetStoresAndSendsEvenWhenARuleFails) {
    AngleAdjustment unit(1);
    AngleAdjustment::AngleAdjustParameter parameter = ValidParameter();
    // Axis 0 is the one thing wrong with this block, so the refusal comes from the Z axis rule.
    parameter.zAxisID = 0;
    EXPECT_EQ(unit.SetParameter(parameter), AngleAdjustment::InvalidParameterError);
    auto writes = Commands();
    ASSERT_EQ(writes.size(), 1u);
    // The last byte, at offset 188, is the rotation-centre flag, which makes the record 189 bytes.
    EXPECT_EQ(writes[0].bytes.size(), 189u);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 0), 1);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 2), 1);
    // The rejected Z axis goes out as given, not replaced by a default.
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[0].bytes, 132), 0);
    // One request of 43 bytes: the symbol's 42 characters and its NUL.
    EXPECT_EQ(OrvTest::HandleRequestLengths(Controller(), kCommand),
              std::vector<std::uint32_t>{43});

    // The failing block is what the unit now holds: a start refuses it without sending.
    EXPECT_EQ(unit.Start(), AngleAdjustment::InvalidParameterError);
    // Still the one write of SetParameter.
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(AngleAdjustmentTest, RecordCarriesTheParametersAtTheirOffsets) {
    AngleAdjustment unit(1);
    AngleAdjustment::AngleAdjustParameter parameter = ValidParameter();
    // The two tilt values differ so that swapped offsets would show.
    parameter.tiltParamFTx = 0.05;
    parameter.tiltParamFTy = 0.07;
    parameter.digitalOutputPort = 2;
    parameter.optionFlagB = true;
    EXPECT_EQ(unit.SetParameter(parameter), AngleAdjustment::NoError);
    const auto bytes = Commands().at(0).bytes;
    EXPECT_EQ(FieldAt<double>(bytes, 8), 10.0);          // adjustParamA default
    EXPECT_EQ(FieldAt<double>(bytes, 16), 0.01);         // analogParam
    EXPECT_EQ(FieldAt<double>(bytes, 88), 0.05);         // tiltParamFTx
    EXPECT_EQ(FieldAt<double>(bytes, 96), 0.07);         // tiltParamFTy
    EXPECT_EQ(FieldAt<std::uint32_t>(bytes, 104), 50u);  // zParamC
    EXPECT_EQ(FieldAt<std::uint16_t>(bytes, 128), 1);    // analog channel
    EXPECT_EQ(FieldAt<std::uint16_t>(bytes, 130), 2);    // digital output port
    EXPECT_EQ(FieldAt<std::uint16_t>(bytes, 134), 4);    // Tx
    EXPECT_EQ(FieldAt<std::uint16_t>(bytes, 136), 5);    // Ty
    // The neighbouring byte must stay 0, which shows that optionFlagB at 147 did not land one byte
    // early.
    EXPECT_EQ(bytes[146], 0);
    EXPECT_EQ(bytes[147], 1);
    EXPECT_EQ(bytes[188], 0);  // no rotation centre
}

TEST_F(AngleAdjustmentTest, RotationCentreTravelsAtTheEndOfTheRecord) {
    AngleAdjustment unit(1);
    AngleAdjustment::RotationCenter centre;
    // The seven values differ from one another, so a field written to the wrong place is caught.
    centre.stageAxisID1 = 1, centre.stageAxisID2 = 2, centre.stageAxisID3 = 6;
    centre.subStageAxisID1 = 7;
    centre.centerX = 1.5, centre.centerY = -2.5, centre.centerZ = 3.25;
    EXPECT_EQ(unit.SetParameter(ValidParameter(), centre), AngleAdjustment::NoError);
    const auto bytes = Commands().at(0).bytes;
    EXPECT_EQ(FieldAt<double>(bytes, 152), 1.5);
    EXPECT_EQ(FieldAt<double>(bytes, 160), -2.5);
    EXPECT_EQ(FieldAt<double>(bytes, 168), 3.25);
    // The stage axes come first, then the sub-stage axes; slots left unset travel as 0. Two such
    // zeros pass the rules, although a repeated non-zero axis does not.
    const std::uint16_t axes[] = {1, 2, 6, 7, 0, 0};
    // Six u16 from 176: i = 3 reads offset 182 and expects sub-stage axis 7. The last slot ends at
    // 188, where the flag follows.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(FieldAt<std::uint16_t>(bytes, 176 + 2 * i), axes[i]);
    EXPECT_EQ(bytes[188], 1);

    centre.subStageAxisID2 = 7;  // repeats a non-zero sub-stage axis
    EXPECT_EQ(unit.SetParameter(ValidParameter(), centre), AngleAdjustment::InvalidParameterError);
}

TEST_F(AngleAdjustmentTest, StartSendsOnlyAPassingBlockOfAnIdleUnit) {
    AngleAdjustment unit(1);
    // A new unit holds a block that breaks the rules, so a start needs a successful SetParameter
    // first.
    EXPECT_EQ(unit.Start(), AngleAdjustment::InvalidParameterError) << "the default block";
    EXPECT_TRUE(Commands().empty());

    ASSERT_EQ(unit.SetParameter(ValidParameter()), AngleAdjustment::NoError);
    SetUnitStatus(2, 0, 1);
    // Start judges by what the link has seen, so the busy state must have arrived before the call.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == AngleAdjustment::Adjusting; }));
    EXPECT_EQ(unit.Start(), AngleAdjustment::BusyError);
    EXPECT_EQ(Commands().size(), 1u) << "only the set";

    // Leaving the busy state is waited for as well, or the next Start could still be refused.
    SetUnitStatus(1, 0, 0);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == 1; }));
    EXPECT_EQ(unit.Start(), AngleAdjustment::NoError);
    auto writes = Commands();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[1].bytes, 0), 2);
    // Compared from byte 2 on: bytes 0 and 1 hold the command, 1 in the set and 2 in the start.
    // The unit number and all the parameters must match.
    EXPECT_EQ(std::vector<std::uint8_t>(writes[1].bytes.begin() + 2, writes[1].bytes.end()),
              std::vector<std::uint8_t>(writes[0].bytes.begin() + 2, writes[0].bytes.end()))
        << "the start carries the stored block";
}

TEST_F(AngleAdjustmentTest, StartChecksTheRulesBeforeTheStatus) {
    AngleAdjustment unit(1);
    // Both grounds for refusal hold at once, a busy unit and a broken rule, so the code returned
    // tells which is checked first. The adjusting code stays 0 here: GetStatus follows the status
    // byte alone.
    SetUnitStatus(2, 0, 0);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetStatus() == AngleAdjustment::Adjusting; }));
    AngleAdjustment::AngleAdjustParameter parameter = ValidParameter();
    parameter.tiltParamG = 0;
    EXPECT_EQ(unit.SetParameter(parameter), AngleAdjustment::InvalidParameterError);
    // BusyError here would mean that the status was checked before the rules.
    EXPECT_EQ(unit.Start(), AngleAdjustment::InvalidParameterError);
    EXPECT_EQ(Commands().size(), 1u) << "only the set";
}

TEST_F(AngleAdjustmentTest, StopAlwaysSendsAndReportsAxisFaults) {
    AngleAdjustment unit(1);
    // The unit still holds the default block, which Start refuses: Stop does not depend on the
    // parameter rules.
    EXPECT_EQ(unit.Stop(), AngleAdjustment::NoError) << "Z axis 0 reads nothing";
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(FieldAt<std::uint16_t>(Commands()[0].bytes, 0), 3);

    ASSERT_EQ(unit.SetParameter(ValidParameter()), AngleAdjustment::NoError);  // Z 3, Tx 4, Ty 5
    SetServo({3, 4, 5}, true);
    EXPECT_EQ(unit.Stop(), AngleAdjustment::NoError);
    // Servo on but in alarm: the alarm alone is enough for AxisError.
    SetServo({4}, true, true);
    EXPECT_EQ(unit.Stop(), AngleAdjustment::AxisError);
    // Clears axis 4 before axis 5 is switched off, so that the second AxisError comes from the
    // servo being off and not from the alarm left over.
    SetServo({4}, true, false);
    SetServo({5}, false);
    EXPECT_EQ(unit.Stop(), AngleAdjustment::AxisError);
    auto writes = Commands();
    // The two stops that returned AxisError are among the five: the fault is reported, but the
    // command goes out all the same.
    ASSERT_EQ(writes.size(), 5u) << "stop, set and three stops";
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[4].bytes, 0), 3);
    // A stop carries the stored block too, here with Z axis 3.
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[4].bytes, 132), 3);
}

TEST_F(AngleAdjustmentTest, StopUsesTheZAxisForAnUnusedTiltAxis) {
    AngleAdjustment unit(1);
    AngleAdjustment::AngleAdjustParameter parameter = ValidParameter();
    parameter.txAxisID = 0;
    parameter.tyAxisID = 0;
    ASSERT_EQ(unit.SetParameter(parameter), AngleAdjustment::NoError);
    SetServo({3}, true);
    // Axes 4 and 5 are the default tilt axes. With both in alarm, NoError shows that a tilt axis
    // of 0 does not fall back to them.
    SetServo({4, 5}, true, true);
    EXPECT_EQ(unit.Stop(), AngleAdjustment::NoError);
}

TEST_F(AngleAdjustmentTest, StopOfABlockNamingAMissingAxisStillSends) {
    AngleAdjustment unit(1);
    AngleAdjustment::AngleAdjustParameter parameter = ValidParameter();
    // Far above the controller's 12 axes, so there is no state to read for it.
    parameter.txAxisID = 200;  // breaks a rule, stays stored
    // The Z axis is in order, so it is not what makes Stop report a fault.
    SetServo({3}, true);
    EXPECT_EQ(unit.SetParameter(parameter), AngleAdjustment::InvalidParameterError);
    EXPECT_EQ(unit.Stop(), AngleAdjustment::AxisError);
    // The refused set and the stop: neither result kept its command from being sent.
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(AngleAdjustmentTest, StateQueriesPassTheControllerValuesThrough) {
    AngleAdjustment unit(1);
    // The values are chosen to show conversions: a negative status and an adjusting code with its
    // top bit set.
    SetUnitStatus(-1, 5, 0xBEEF);
    // One Modify changes all three values, so the error axis turning non-zero serves as the sign
    // that they have arrived.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetErrorAxisID() != 0; }));
    // The status byte 0xFF is -1 and is widened with its sign, giving 0xFFFF and not 0x00FF.
    EXPECT_EQ(unit.GetStatus(), static_cast<AngleAdjustment::Status>(0xFFFF));
    EXPECT_EQ(unit.GetErrorAxisID(), 5u);
    EXPECT_EQ(unit.GetAdjustingStatus(), static_cast<AngleAdjustment::AdjustingStatusCode>(0xBEEF));
}

TEST_F(AngleAdjustmentTest, AssignmentCopiesTheUnitNumber) {
    AngleAdjustment first(1);
    AngleAdjustment second(1);
    second = first;
    EXPECT_EQ(second.SetParameter(ValidParameter()), AngleAdjustment::NoError);
    EXPECT_EQ(FieldAt<std::uint16_t>(Commands().at(0).bytes, 2), 1);
}

// Constructor refusals end the process; the message goes to standard output, which the
// death test sends to standard error to match it.
void ConstructOnStderr(unsigned long unitNumber) {
    // Text still buffered would otherwise come out on standard error after the switch and spoil
    // the match, which is anchored at the start.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Expected not to return: if construction succeeds, the function ends normally and the death
    // test fails.
    AngleAdjustment unit(unitNumber);
}

TEST(AngleAdjustmentConstruction, RefusesUnitZeroAndUnitsBeyondTheCount) {
    // The threadsafe style starts the test program anew for each death test instead of going on in
    // a forked copy, which would lack the other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ConstructOnStderr(0), testing::ExitedWithCode(1),
                "^Exception : invalid operation\n$");
    // No fixture and no connection here, so the default count of one unit applies and 2 is the
    // first number beyond it.
    EXPECT_EXIT(ConstructOnStderr(2), testing::ExitedWithCode(1),
                "^Exception : invalid operation\n$");
    EXPECT_EXIT(ConstructOnStderr(OrvTest::CutsTo(1)), testing::ExitedWithCode(1),
                "^Exception : invalid operation\n$")
        << "a unit number must not pass by truncation";
}

class NoDigitalOutputController : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        // The base runs first, so its settings cannot overwrite the zero that follows.
        ControllerFixture::Configure(config);
        config.digitalOutputs = 0;
    }
    bool WithModels() const override { return false; }
};

TEST_F(NoDigitalOutputController, RefusesEveryUnit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Unit 1 is refused even though the test leaves the number of units alone: the missing digital
    // outputs are reason enough.
    EXPECT_EXIT(ConstructOnStderr(1), testing::ExitedWithCode(1),
                "^Exception : invalid operation\n$");
}

// A controller with two units: each unit keeps its own parameters.
class TwoUnitController : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ControllerFixture::Configure(config);
        config.angleAdjustmentUnits = 2;
    }
    bool WithModels() const override { return false; }
};

TEST_F(TwoUnitController, EachUnitHasItsOwnStoredParameters) {
    AngleAdjustment first(1);
    AngleAdjustment second(2);
    // Unit 2 alone gets a valid block; parameters shared between the units would let the first
    // unit's Start pass as well.
    ASSERT_EQ(second.SetParameter(ValidParameter()), AngleAdjustment::NoError);
    EXPECT_EQ(first.Start(), AngleAdjustment::InvalidParameterError) << "unit 1 keeps its default";
    EXPECT_EQ(second.Start(), AngleAdjustment::NoError);
    auto writes = Controller().WritesTo(kCommand);
    // The set and the start of unit 2; the refused start of unit 1 sent nothing.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[1].bytes, 0), 2);
    EXPECT_EQ(FieldAt<std::uint16_t>(writes[1].bytes, 2), 2);
}

// Below 1.3.0 the controller reports no angle-adjustment unit, so only an object made
// before the first connection (with the default count of one unit) meets the version gate.
class OldController : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ControllerFixture::Configure(config);
        config.versionText = "1.2.9";
    }
    bool WithModels() const override { return false; }
    // Leaves connecting to the test, which has to construct its unit first.
    bool ConnectOnSetUp() const override { return false; }

    void Connect() {
        Orvane::Motion::System::GetInstance().SetAddress(NetId());
        // The link connects in its own time after the address is set. A failed ASSERT here ends
        // Connect, not the test that called it.
        ASSERT_TRUE(
            OrvTest::WaitUntil([] { return Orvane::Motion::System::GetInstance().IsConnected(); }));
    }
};

TEST_F(OldController, EveryOperationRefusesBelowVersion130) {
    // Must precede Connect: once the controller has reported no unit, the constructor would refuse
    // and end the process.
    AngleAdjustment unit(1);
    Connect();
    const std::string expected = "System Ver.1.2.9 does not support this method.";
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"SetParameter", [&] { unit.SetParameter(ValidParameter()); }},
        {"SetParameter with centre",
         [&] { unit.SetParameter(ValidParameter(), AngleAdjustment::RotationCenter{}); }},
        {"Start", [&] { unit.Start(); }},
        {"Stop", [&] { unit.Stop(); }},
        {"GetStatus", [&] { unit.GetStatus(); }},
        {"GetAdjustingStatus", [&] { unit.GetAdjustingStatus(); }},
        {"GetErrorAxisID", [&] { unit.GetErrorAxisID(); }},
        {"RequestProfileData",
         [&] { unit.RequestProfileData(AngleAdjustment::AngleAdjustmentZ, 1); }},
        {"GetProfilePacketSumIndex",
         [&] { unit.GetProfilePacketSumIndex(AngleAdjustment::AngleAdjustmentTx); }},
    };
    // Drops what connecting left in the journal, so the checks at the end see the operations' own
    // traffic.
    Controller().ClearJournal();
    for (const auto& [name, operation] : operations) {
        const OrvTest::Refusal refusal = OrvTest::CaptureRefusal(operation);
        // EXPECT and not ASSERT, so one operation that fails to refuse does not hide the results
        // of the rest.
        EXPECT_TRUE(refusal.raised) << name;
        EXPECT_EQ(refusal.message, expected) << name;
        EXPECT_EQ(refusal.output, expected + "\n") << name << ": the message as a line";
    }
    // The refusal must come before any traffic: no command is written and neither profile header
    // is read.
    EXPECT_TRUE(Controller().WritesTo(kCommand).empty());
    EXPECT_EQ(Controller().ReadCount("MAIN.machine.mAngleAdjustmentZHeaderStruct"), 0u);
    EXPECT_EQ(Controller().ReadCount("MAIN.machine.mAngleAdjustmentTxHeaderStruct"), 0u);
}

}  // namespace
