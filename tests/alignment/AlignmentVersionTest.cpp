// What depends on the controller version: the loop-back gate and the three readings of
// power, voltage and measurement wavelength, and where SetMeasurementWaveLength sends.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "support/CutNumbers.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace AlignTest;
using Orvane::Motion::Alignment;
using Orvane::Sim::ControllerState;

// The unit's power-meter information record from 1.3.3: four 32-bit channel numbers.
std::array<std::uint8_t, 16> ChannelRecord(std::uint32_t analog1, std::uint32_t analog2,
                                           std::uint32_t meter1, std::uint32_t meter2) {
    std::array<std::uint8_t, 16> record{};
    const std::uint32_t values[] = {analog1, analog2, meter1, meter2};
    // The four numbers fill all 16 bytes in argument order, so ChannelRecord(3, 4, 2, 4) puts
    // analog channel 3 at byte 0 and meter channel 2 at byte 8.
    std::memcpy(record.data(), values, sizeof values);
    return record;
}

// Below 1.3.3: a voltage and a power.
std::array<std::uint8_t, 16> SignalRecord(double voltage, double power) {
    std::array<std::uint8_t, 16> record{};
    // The voltage takes bytes 0 to 7 and the power bytes 8 to 15. Both are doubles, so swapped
    // arguments would compile and only show as wrong readings.
    std::memcpy(record.data(), &voltage, 8);
    std::memcpy(record.data() + 8, &power, 8);
    return record;
}

// All values differ from each other and from those the tests put into signal records, so a reading
// tells its source: -7.5 can only be optical power 2, and 0.75 only analog input 2. Channels count
// from 1, the array indexes from 0.
void SetSignals(ControllerState& s) {
    s.opticalPowers = {-1.0, -7.5, -3.0, -9.25};
    s.analogInputs = {0.5, 0.75, 1.5, 2.5};
    s.powerMeterWaveLengths = {1550.0, 1310.0, 1625.0, 1490.0};
}

// A refusal must raise the text, print the same text with a newline, and send nothing. The last
// check looks at every alignment write recorded in the test, not just this call's, so use the
// helper before the first accepted command.
template <class Fixture>
void ExpectRefusal(Fixture& fixture, const std::function<void()>& call, const std::string& text) {
    testing::internal::CaptureStdout();
    try {
        call();
        ADD_FAILURE() << "no refusal";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), text);
    }
    // This also ends the capture begun above. GoogleTest allows one stdout capture at a time, so
    // the next use of the helper depends on it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), text + "\n");
    EXPECT_TRUE(fixture.Writes(kAlignmentSymbol).empty());
}

// ExpectRefusal is a free function and calls Writes on the fixture from outside, so Writes has to
// be public here.
class Below130 : public VersionFixture<kVersion129> {
  public:
    using StateFixture::Writes;
};
// TEST_F takes the suite name from the class, so each version gets a named class of its own.
class At130 : public VersionFixture<kVersion130> {};
class At132 : public VersionFixture<kVersion132> {};
class At133 : public VersionFixture<kVersion133> {};

// From 1.3.0 the analog input count of the controller bounds the analog channels, also when
// the controller has none.
class At133WithoutAnalogInputs : public VersionFixture<kVersion133> {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        // The base goes first, so nothing it configures can replace the count of 0 set after it.
        VersionFixture<kVersion133>::Configure(config);
        config.analogInputs = 0;
    }
};

TEST_F(Below130, LoopBackIsRefusedBeforeAnythingIsSent) {
    Alignment unit(1);
    Alignment::LoopBackParameter loopBack;
    loopBack.xAxisID = 1;
    loopBack.yAxisID = 2;
    loopBack.zAxisID = 3;
    const std::string text = "System Ver.1.2.9 does not support this method.";
    ExpectRefusal(
        *this, [&] { unit.SetLoopBack(loopBack); }, text);
    // The overload with the braced list is tried on its own, because a version gate in only one of
    // the two would otherwise go unnoticed.
    ExpectRefusal(
        *this,
        [&] {
            unit.SetLoopBack(loopBack, {4, 5, 6});
        },
        text);
    ExpectRefusal(
        *this, [&] { unit.StartLoopBack(); }, text);
    // Other modes work, although the link counts no analog inputs below 1.3.0; the count
    // before the first connection (4) bounds the analog channels instead.
    EXPECT_EQ(unit.SetFocus(ValidFocus()), Alignment::NoError);
    EXPECT_EQ(unit.StartFocus(), Alignment::NoError);
    Alignment::FocusParameter beyond = ValidFocus();
    // Channel 5 is the first one above the bound of 4.
    beyond.analogChannel = 5;
    EXPECT_EQ(unit.SetFocus(beyond), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartFocus(), Alignment::InvalidParameterError);
    // The accepted set and start leave two writes and the refused pair one, which makes three.
    EXPECT_EQ(Writes(kAlignmentSymbol).size(), 3u);
}

TEST_F(At133WithoutAnalogInputs, AnalogChannelsAreRefused) {
    Alignment unit(1);
    // With a count of 0 no channel number passes, so the block that the Below130 test gets
    // accepted is refused here.
    EXPECT_EQ(unit.SetFocus(ValidFocus()), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.StartFocus(), Alignment::InvalidParameterError);
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(Writes(kAlignmentSymbol).size(), 1u);
    EXPECT_EQ(CommandCode(Writes(kAlignmentSymbol)[0]), 9u);
}

TEST_F(Below130, SignalsComeFromTheRecordsOfTheSelector) {
    Controller().Modify([](ControllerState& s) {
        SetSignals(s);
        s.powerMeterInfos[0] = SignalRecord(0.25, -4.0);
        s.powerMeterInfos[1] = SignalRecord(0.35, -5.0);
    });
    Alignment unit(2);  // below 1.3.3 the selector, not the unit, picks the record
    // The readings lag behind Modify, so the test waits for one of the new values before it
    // compares the others, which were set in the same Modify.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetVoltage(2) == 0.35; }));
    EXPECT_EQ(unit.GetVoltage(1), 0.25);
    EXPECT_EQ(unit.GetPower(1), -4.0);
    EXPECT_EQ(unit.GetPower(2), -5.0);
    EXPECT_THROW(unit.GetPower(3), std::exception);
    EXPECT_THROW(unit.GetVoltage(0), std::exception);
    // The wavelength selector is a meter channel and reaches 4, while the records above already
    // end at 2.
    EXPECT_EQ(unit.GetMeasurementWaveLength(4), 1490.0);
}

TEST_F(At130, LoopBackRunsFromThisVersion) {
    Alignment unit(1);
    Alignment::LoopBackParameter loopBack;
    loopBack.xAxisID = 1;
    loopBack.yAxisID = 2;
    loopBack.zAxisID = 3;
    EXPECT_EQ(unit.SetLoopBack(loopBack), Alignment::NoError);
    EXPECT_EQ(unit.StartLoopBack(), Alignment::NoError);
    const auto writes = Writes(kAlignmentSymbol);
    ASSERT_EQ(writes.size(), 2u);
    // The order of the writes counts: command 13 has to come before command 12.
    EXPECT_EQ(CommandCode(writes[0]), 13u);
    EXPECT_EQ(Field<std::int16_t>(writes[0], 8), 5);
    EXPECT_EQ(CommandCode(writes[1]), 12u);
}

TEST_F(At130, VoltageBelow131ComesFromTheRecord) {
    Controller().Modify([](ControllerState& s) {
        SetSignals(s);
        s.powerMeterInfos[0] = SignalRecord(0.25, -4.0);
        s.powerMeterInfos[1] = SignalRecord(0.35, -5.0);
    });
    Alignment unit(1);
    // Analog input 1 holds 0.5, so 0.25 shows that the voltage was taken from the record.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetVoltage(1) == 0.25; }));
    EXPECT_EQ(unit.GetVoltage(2), 0.35);
    EXPECT_EQ(unit.GetPower(2), -5.0);
}

TEST_F(At132, VoltageFromTheAnalogInputsPowerFromTheRecord) {
    Controller().Modify([](ControllerState& s) {
        SetSignals(s);
        s.powerMeterInfos[0] = SignalRecord(0.25, -4.0);
        s.powerMeterInfos[1] = SignalRecord(0.35, -5.0);
    });
    Alignment unit(1);
    // Record 2 holds 0.35, so 0.75 shows that the voltage now comes from analog input 2. The power
    // of -4.0 below still comes from record 1, as optical power 1 is -1.0.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetVoltage(2) == 0.75; }));
    EXPECT_EQ(unit.GetVoltage(1), 0.5);
    EXPECT_EQ(unit.GetVoltage(3), 1.5);  // the selector is the analog channel here
    EXPECT_THROW(unit.GetVoltage(OrvTest::CutsTo(1)), std::exception);  // no truncation to 1
    EXPECT_EQ(unit.GetPower(1), -4.0);
    EXPECT_EQ(unit.GetMeasurementWaveLength(2), 1310.0);
    // 0x10001 has 1 in its low 16 bits, so a cut to 16 bits would return 1550.0 for channel 1
    // instead of raising.
    EXPECT_THROW(unit.GetMeasurementWaveLength(0x10001ul), std::exception);
}

TEST_F(At133, SignalsFollowTheChannelsOfTheUnitsRecord) {
    Controller().Modify([](ControllerState& s) {
        SetSignals(s);
        // Each selector goes through the unit's own record. For unit 1, selector 1 leads to analog
        // input 3 (1.5) and meter 2 (-7.5 and 1310.0), selector 2 to analog input 4 and meter 4.
        // For unit 2, power selector 2 leads to meter 3 (-3.0).
        s.powerMeterInfos[0] = ChannelRecord(3, 4, 2, 4);
        s.powerMeterInfos[1] = ChannelRecord(2, 1, 1, 3);
    });
    Alignment one(1);
    Alignment two(2);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return Holds([&] { return one.GetPower(1) == -7.5; }); }));
    EXPECT_EQ(one.GetPower(2), -9.25);
    EXPECT_EQ(one.GetVoltage(1), 1.5);
    EXPECT_EQ(one.GetVoltage(2), 2.5);
    EXPECT_EQ(one.GetMeasurementWaveLength(1), 1310.0);
    EXPECT_EQ(one.GetMeasurementWaveLength(2), 1490.0);
    EXPECT_EQ(two.GetPower(1), -1.0);
    EXPECT_EQ(two.GetPower(2), -3.0);
    EXPECT_EQ(two.GetVoltage(2), 0.5);
    // Selector 3 is refused although a channel 3 exists, because a record names only two channels
    // of each kind.
    for (unsigned long selector : {0ul, 3ul, OrvTest::CutsTo(1)}) {
        EXPECT_THROW(one.GetPower(selector), std::exception) << selector;
        EXPECT_THROW(one.GetVoltage(selector), std::exception) << selector;
        EXPECT_THROW(one.GetMeasurementWaveLength(selector), std::exception) << selector;
    }
}

TEST_F(At133, MeasurementWaveLengthGoesToTheMeterOfTheLastBlock) {
    Alignment unit(1);
    EXPECT_EQ(unit.SetMeasurementWaveLength(3, 1310.0), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.SetMeasurementWaveLength(0, 1310.0), Alignment::InvalidParameterError);
    EXPECT_TRUE(Writes(kPowerMeterSymbol).empty());

    EXPECT_EQ(unit.SetMeasurementWaveLength(2, 1310.0), Alignment::NoError);  // default: meter 2
    Alignment::TwoChRotationParameter rotation;
    rotation.xAxisID = 1;
    rotation.yAxisID = 2;
    rotation.powerMeterChannel1 = 3;
    rotation.powerMeterChannel2 = 4;
    ASSERT_EQ(unit.SetTwoChRotation(rotation), Alignment::NoError);
    // The accepted rotation block has replaced the default, so selector 2 now means meter 4, as
    // the second write shows.
    EXPECT_EQ(unit.SetMeasurementWaveLength(2, 1490.5), Alignment::NoError);
    Alignment::FlatParameter flat = ValidFlat();
    flat.powerMeterChannel = 9;
    ASSERT_EQ(unit.SetFlat(flat), Alignment::InvalidParameterError);
    // The refused flat block still counts as the last block: selector 1 now leads to its meter 9,
    // which is refused. Had the rotation block stayed in force, the call would have gone to meter
    // 3.
    EXPECT_EQ(unit.SetMeasurementWaveLength(1, 1550.0), Alignment::InvalidParameterError);

    const auto writes = Writes(kPowerMeterSymbol);
    // Only two of the five calls were accepted. Their records carry the meter as 16 bits at byte 2
    // and the wavelength as a double at byte 8.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(CommandCode(writes[0]), 2u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 2), 2u);
    EXPECT_EQ(Field<double>(writes[0], 8), 1310.0);
    EXPECT_EQ(Field<std::uint16_t>(writes[1], 2), 4u);
    EXPECT_EQ(Field<double>(writes[1], 8), 1490.5);
    EXPECT_TRUE(Writes(kDeviceControlSymbol).empty());
}

TEST_F(At132, MeasurementWaveLengthGoesToTheDeviceControl) {
    Alignment unit(1);
    EXPECT_EQ(unit.SetMeasurementWaveLength(3, 1310.0), Alignment::InvalidParameterError);
    EXPECT_EQ(unit.SetMeasurementWaveLength(2, 1490.0), Alignment::NoError);
    const auto writes = Writes(kDeviceControlSymbol);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes.size(), 16u);
    // The device control takes the wavelength as command 1, whereas the power-meter symbol takes
    // it as command 2 from 1.3.3.
    EXPECT_EQ(CommandCode(writes[0]), 1u);
    EXPECT_EQ(Field<std::uint16_t>(writes[0], 2), 2u);
    EXPECT_EQ(Field<double>(writes[0], 8), 1490.0);
    EXPECT_TRUE(Writes(kPowerMeterSymbol).empty());
}

}  // namespace
