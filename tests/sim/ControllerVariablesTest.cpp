/*
 * Starts simulated controllers with chosen versions and counts, and reads their variables over the
 * wire to pin down sizes, offsets and values. A test sets up a ControllerConfig, starts the
 * controller, changes its state through Modify and then compares raw bytes, so both the layout and
 * the link from state to variable are checked. The numbers are written out by hand rather than
 * taken from the controller's own layout code, so an error there cannot hide itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/SimFixture.h"

namespace {

using Orvane::Sim::ControllerConfig;
using OrvTest::ValueAt;

class ControllerVariables : public OrvTest::SimFixture {
  protected:
    // A refused read is recorded as a failure but does not end the test; the caller then gets
    // whatever data the answer held.
    std::vector<std::uint8_t> Read(const std::string& name, std::uint32_t length) {
        const auto reply = Client().ReadSymbol(name, length);
        EXPECT_EQ(reply.Result(), 0u) << name;
        return reply.ReadData();
    }
    // The declared size: the longest read that succeeds.
    std::uint32_t SizeOf(const std::string& name) {
        const std::uint32_t handle = Client().Handle(name);
        // Binary search: low is a length taken to be readable, high the largest still possible.
        // The upper end of 16,777,216 is well above the largest size expected here, 800,000 bytes.
        // It relies on the controller accepting any length up to the declared size and refusing
        // longer ones.
        std::uint32_t low = 0, high = 1u << 24;
        while (low < high) {
            // Rounds up so that mid is above low. With low 4 and high 5 it tries 5; rounding down
            // would try 4 again and never finish.
            const std::uint32_t mid = (low + high + 1) / 2;
            if (Client().Read(0xF005, handle, mid).Result() == 0) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        Client().Release(handle);
        return low;
    }
};

// The counts all differ, so two swapped fields cannot pass unnoticed.
TEST_F(ControllerVariables, SystemInfoCarriesTheConfiguration) {
    ControllerConfig config;
    config.versionText = "Ver 1.3.3 build 7";
    config.axes = 6;
    config.alignmentUnits = 3;
    config.powerMeters = 5;
    config.profileUnits = 2;
    config.angleAdjustmentUnits = 4;
    config.digitalInputs = 7;
    config.digitalOutputs = 8;
    config.analogInputs = 9;
    config.analogOutputs = 10;
    StartController(config);
    // Five 16-bit words (bytes 0 to 9), 82 bytes of text (10 to 91) and five more words (92 to
    // 101) make 102 bytes.
    const auto info = Read("Main.machine.systemInfo", 102);
    ASSERT_EQ(info.size(), 102u);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 0), 0);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 2), 6);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 4), 3);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 6), 5);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 8), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.data() + 10)), "Ver 1.3.3 build 7");
    // The last byte of the text area stays 0, so the text is terminated within it.
    EXPECT_EQ(info[10 + 81], 0);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 92), 4);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 94), 7);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 96), 8);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 98), 9);
    EXPECT_EQ(ValueAt<std::uint16_t>(info, 100), 10);
}

// Totals computed by hand from the section table for the default counts
// (A 12, N 2, M 1, K 4, J 1, L 4) and for three axes (padding 2 not zero).
struct LayoutCase {
    const char* version;
    std::uint16_t axes;
    std::uint32_t total;
};

// For 12 axes, sections 1 to 6 take 288 + 32 + 4 + 4 + 2 + 1 = 331 bytes, padded to 336. Analog
// inputs (32), adjustment (4) and codes (36) bring it to 408, and four optical powers to 440. The
// version parts must be compared as numbers: as text, 1.3.11 would sort before 1.3.2 and get the
// smaller layout.
TEST_F(ControllerVariables, AggregateStatusHasTheVersionsSize) {
    const LayoutCase cases[] = {
        {"1.0.13", 12, 336},
        {"1.2.5", 12, 336},
        {"1.3.0", 12, 408},
        {"1.3.1", 12, 408},
        {"1.3.2", 12, 408},
        {"1.3.3", 12, 440},
        {"1.3.11", 12, 440},
        {"2.0", 12, 440},
        // 3 axes: 72 + 32 + 4 + 4 + 2 + 1 = 115, pad 5; 32 + 4 + 9 = 45, pad 3.
        {"1.2.0", 3, 120},
        {"1.3.0", 3, 168},
        {"1.3.3", 3, 200},
    };
    for (const auto& c : cases) {
        ControllerConfig config;
        config.versionText = c.version;
        config.axes = c.axes;
        StartController(config);
        EXPECT_EQ(SizeOf("Main.machine.aggregateStatus"), c.total) << c.version << " " << c.axes;
        // Stops this controller before the next one starts. GoogleTest calls TearDown again after
        // the test body, so the fixture's version has to bear being called twice.
        TearDown();
    }
}

TEST_F(ControllerVariables, AggregateStatusPublishesEverySectionAtItsOffset) {
    ControllerConfig config;
    config.versionText = "1.3.3";
    StartController(config);
    // Mostly the last element of a section is set, since its offset is wrong as soon as a count or
    // an element size is.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[0].position = -1.5;
        state.axes[11].position = 7.25;
        state.axes[11].servoOn = true;
        state.axes[11].originReturnSucceeded = true;
        state.axes[11].ccwLimitSignal = true;
        state.powerMeterInfos[1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        state.alignmentStatuses[1] = {-1, 5};
        // Two different bytes in each word, so a swapped byte order would show.
        state.aligningStatuses[0] = 0x1234;
        state.profileStatuses[0] = 0xBEEF;
        state.emergency = true;
        state.analogInputs[0] = 0.5;
        state.analogInputs[3] = 4.5;
        state.analogInputOverrides[3] = 9.75;
        state.angleAdjustmentStatuses[0] = {3, 7};
        state.adjustingStatuses[0] = 0x0102;
        state.axes[0].axisCode = 4;
        state.axes[11].axisCode = 2;
        // Code and override are both set and differ, so the byte read back tells which of them was
        // published.
        state.axes[11].axisCodeOverride = 9;
        state.axes[5].axis2DCode = 6;
        state.axes[7].axis3DCode = 8;
        state.opticalPowers[3] = 0.125;
    });
    const auto status = Read("Main.machine.aggregateStatus", 440);
    ASSERT_EQ(status.size(), 440u);
    EXPECT_EQ(ValueAt<double>(status, 0), -1.5);
    // An axis entry takes 24 bytes: the position as a double, then one-byte flags from offset 8.
    // Axis 12 therefore starts at 264.
    EXPECT_EQ(ValueAt<double>(status, 11 * 24), 7.25);
    EXPECT_EQ(status[11 * 24 + 8], 1);   // servo on
    EXPECT_EQ(status[11 * 24 + 13], 1);  // ccw limit
    EXPECT_EQ(status[11 * 24 + 17], 1);  // origin return succeeded
    // A flag that was not set, to show that its neighbours do not spill into it.
    EXPECT_EQ(status[11 * 24 + 9], 0);
    // The power-meter infos begin after 12 * 24 = 288 bytes of axes and take 16 bytes for each
    // alignment unit.
    EXPECT_EQ(status[288 + 16], 1);  // power-meter info 2
    EXPECT_EQ(status[288 + 31], 16);
    EXPECT_EQ(status[320 + 2], 0xFF);  // alignment status 2: -1, error axis 5
    EXPECT_EQ(status[320 + 3], 5);
    EXPECT_EQ(ValueAt<std::uint16_t>(status, 324), 0x1234);
    EXPECT_EQ(ValueAt<std::uint16_t>(status, 328), 0xBEEF);
    EXPECT_EQ(status[330], 1);
    // Padding up to the next multiple of 8, where the doubles of the analog section begin. It must
    // read as zeros.
    for (std::size_t pad = 331; pad < 336; ++pad) EXPECT_EQ(status[pad], 0) << pad;
    EXPECT_EQ(ValueAt<double>(status, 336), 0.5);
    EXPECT_EQ(ValueAt<double>(status, 336 + 24), 9.75);  // the override wins
    EXPECT_EQ(status[368], 3);
    EXPECT_EQ(status[369], 7);
    EXPECT_EQ(ValueAt<std::uint16_t>(status, 370), 0x0102);
    EXPECT_EQ(status[372], 4);       // axis code 1
    EXPECT_EQ(status[372 + 11], 9);  // override of axis 12
    // The 2D codes follow the 12 axis codes (372 + 12 = 384), and the 3D codes follow at 396, one
    // byte for each axis.
    EXPECT_EQ(status[384 + 5], 6);
    EXPECT_EQ(status[396 + 7], 8);
    // Optical powers start at 408 without padding, because 32 + 4 + 36 = 72 is already a multiple
    // of 8 for 12 axes.
    EXPECT_EQ(ValueAt<double>(status, 408 + 24), 0.125);
}

TEST_F(ControllerVariables, OldControllersHaveNoAnalogAdjustOrCodeSections) {
    ControllerConfig config;
    config.versionText = "1.2.0";
    StartController(config);
    // The analog and optical values are set on purpose although this version has no section for
    // them; only the emergency flag may appear.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.emergency = true;
        state.analogInputs[0] = 3.0;
        state.opticalPowers[0] = 1.0;
    });
    const auto status = Read("Main.machine.aggregateStatus", 336);
    EXPECT_EQ(status[330], 1);
    // One byte beyond the end is refused with 0x705, the ADS error for a wrong size, which shows
    // that nothing follows the 336 bytes.
    EXPECT_EQ(Client().ReadSymbol("Main.machine.aggregateStatus", 337).Result(), 0x705u);
}

TEST_F(ControllerVariables, CodeSectionsWithoutOpticalPowerBetween130And132) {
    ControllerConfig config;
    config.versionText = "1.3.2";
    config.axes = 3;
    StartController(config);
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[2].axis3DCode = 5;
        state.opticalPowers[0] = 1.0;
    });
    // 120 bytes of sections 1-6 and padding 1, analog 32, adjust 4, codes 9, padding 3.
    const auto status = Read("Main.machine.aggregateStatus", 168);
    // 120 for the first part, 36 for analog inputs and adjustment, 6 for the axis and 2D codes,
    // then the third 3D code: byte 164, the last one before the padding.
    EXPECT_EQ(status[120 + 36 + 6 + 2], 5);
    for (std::size_t pad = 165; pad < 168; ++pad) EXPECT_EQ(status[pad], 0);
}

struct SizeCase {
    const char* version;
    const char* symbol;
    std::uint32_t size;
};

// Sizes depend on the version as well as on the counts: mAxisCommand grows from 40 to 42 bytes at
// 1.3.2, and the field-search header is 32 bytes in 1.3.0 but 20 in 1.2.9. Indices in element
// names start at 1, so [2][10] is the last packet of the second alignment unit.
TEST_F(ControllerVariables, DeclaresEveryVariableWithTheSizeTheLibraryReads) {
    // Default counts: 12 axes, 2 alignment units, 4 power meters, 1 profile unit,
    // 1 angle-adjustment unit, 2 digital inputs and outputs, 4 analog outputs, 10 packets.
    const SizeCase cases[] = {
        {"1.3.11", "Main.machine.systemInfo", 102},
        {"1.3.11", "Main.machine.axisCompCommand", 16},
        {"1.3.11", "Main.machine.axis2DCommand", 24},
        {"1.3.2", "Main.machine.mAxisCommand", 42},
        {"1.3.1", "Main.machine.mAxisCommand", 40},
        {"1.2.0", "Main.machine.mAxisCommand", 40},
        {"1.3.11", "Main.machine.alignmentCommand", 389},
        {"1.3.11", "MAIN.machine.mDeviceControlCommand", 16},
        {"1.3.11", "MAIN.machine.mAngleAdjustmentCommandStruct", 189},
        {"1.3.11", "Main.machine.mProfileCommandStruct", 125},
        {"1.3.11", "MAIN.machine.mAnalogOutputControlCommand", 16},
        {"1.3.11", "MAIN.machine.mDOutControlCommand", 16},
        {"1.3.11", "MAIN.machine.mPowerMeterControlCommand", 16},
        {"1.3.11", "Main.machine.axisComponentsTargetPosition", 96},
        {"1.3.11", "Main.machine.axis2DTargetPosition", 192},
        {"1.3.11", "Main.machine.mAxis3DTargetPosition", 288},
        {"1.3.11", "MAIN.machine.mDInOn", 2},
        {"1.3.11", "MAIN.machine.mDOutOn", 2},
        {"1.3.11", "MAIN.machine.mAOutCurrentValue", 32},
        {"1.3.11", "Main.machine.mPowerMeterRange", 8},
        {"1.3.11", "Main.machine.mPowerMeterWaveLength", 32},
        {"1.3.0", "Main.machine.mFieldSearchHeaderStruct", 32},
        {"1.3.0", "Main.machine.mPeakSearchYCh2HeaderStruct", 32},
        {"1.3.0", "Main.machine.mProfileHeaderStruct", 16},
        {"1.3.0", "MAIN.machine.mAngleAdjustmentTxHeaderStruct", 16},
        {"1.3.0", "Main.machine.mPeakSearchXDataStructList", 2 * 10 * 40000},
        {"1.3.0", "Main.machine.mPeakSearchXDataStructList[2][10]", 40000},
        {"1.3.0", "MAIN.machine.mAngleAdjustmentTyDataStructList[1][3]", 40000},
        {"1.2.9", "Main.machine.mFieldSearchHeaderStruct", 20},
        {"1.2.9", "Main.machine.mProfileHeaderStruct", 20},
        {"1.2.9", "Main.machine.mPeakSearchZDataStructList", 10000 * 64},
        {"1.2.9", "MAIN.machine.mAngleAdjustmentZHeaderStruct", 16},
        {"1.2.9", "MAIN.machine.mAngleAdjustmentZDataStructList[1][1]", 40000},
    };
    std::string running;
    for (const auto& c : cases) {
        // A controller is restarted only when the version differs from the row before, so keep
        // rows of one version together. The first TearDown runs before this test has started
        // anything, and the fixture must allow that.
        if (running != c.version) {
            TearDown();
            ControllerConfig config;
            config.versionText = c.version;
            config.strictNames = true;
            StartController(config);
            running = c.version;
        }
        EXPECT_EQ(SizeOf(c.symbol), c.size) << c.version << " " << c.symbol;
    }
}

// These variables are read on their own, outside the aggregate status. Most values sit in an
// element other than the first, so the element size is checked along with the value.
TEST_F(ControllerVariables, DirectReadVariablesPublishTheState) {
    StartController();
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[11].targetPosition = 3.5;
        state.axis2DTargets[1] = {1.25, -2.5};
        state.axis3DTargets[2] = {4.0, 5.0, 6.0};
        state.digitalInputs[1] = true;
        state.digitalOutputs[0] = true;
        state.analogOutputs[3] = 2.75;
        // The range is held unsigned, so -30 is stored as 65506 and must come back as -30 when the
        // same 16 bits are read as signed.
        state.powerMeterRanges[2] = static_cast<std::uint16_t>(-30);
        state.powerMeterWaveLengths[3] = 1310.0;
    });
    // Offset 88 is the twelfth double, 11 * 8.
    EXPECT_EQ(ValueAt<double>(Read("Main.machine.axisComponentsTargetPosition", 96), 88), 3.5);
    const auto pairs = Read("Main.machine.axis2DTargetPosition", 192);
    // A pair takes 16 bytes, so the second group starts at 16 and its y at 24.
    EXPECT_EQ(ValueAt<double>(pairs, 16), 1.25);
    EXPECT_EQ(ValueAt<double>(pairs, 24), -2.5);
    const auto triples = Read("Main.machine.mAxis3DTargetPosition", 288);
    // A triple takes 24 bytes, so the third stage starts at 48 and its z at 64.
    EXPECT_EQ(ValueAt<double>(triples, 48), 4.0);
    EXPECT_EQ(ValueAt<double>(triples, 64), 6.0);
    EXPECT_EQ(Read("MAIN.machine.mDInOn", 2), OrvTest::BytesOf({0, 1}));
    EXPECT_EQ(Read("MAIN.machine.mDOutOn", 2), OrvTest::BytesOf({1, 0}));
    EXPECT_EQ(ValueAt<double>(Read("MAIN.machine.mAOutCurrentValue", 32), 24), 2.75);
    EXPECT_EQ(ValueAt<std::int16_t>(Read("Main.machine.mPowerMeterRange", 8), 4), -30);
    const auto waveLengths = Read("Main.machine.mPowerMeterWaveLength", 32);
    EXPECT_EQ(ValueAt<double>(waveLengths, 0), 1550.0);  // the default
    EXPECT_EQ(ValueAt<double>(waveLengths, 24), 1310.0);
}

// Modify callbacks index these vectors directly, so they must have their full length as soon as
// the controller is up.
TEST_F(ControllerVariables, StateStartsSizedToTheConfiguration) {
    ControllerConfig config;
    config.axes = 5;
    config.alignmentUnits = 3;
    config.powerMeters = 6;
    config.digitalOutputs = 9;
    StartController(config);
    const auto state = Controller().Snapshot();
    EXPECT_EQ(state.axes.size(), 5u);
    // Group and stage targets have one element per axis, so their number follows the axis count.
    EXPECT_EQ(state.axis2DTargets.size(), 5u);
    EXPECT_EQ(state.axis3DTargets.size(), 5u);
    // Sized by the alignment units (3), not by the power meters (6), despite the name.
    EXPECT_EQ(state.powerMeterInfos.size(), 3u);
    EXPECT_EQ(state.alignmentStatuses.size(), 3u);
    EXPECT_EQ(state.opticalPowers.size(), 6u);
    EXPECT_EQ(state.powerMeterRanges.size(), 6u);
    EXPECT_EQ(state.powerMeterWaveLengths, std::vector<double>(6, 1550.0));
    EXPECT_EQ(state.digitalOutputs.size(), 9u);
    // The analog input count was not changed, so the default of 4 applies.
    EXPECT_EQ(state.analogInputOverrides.size(), 4u);
}

}  // namespace
