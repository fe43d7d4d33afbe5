// The virtual controller's power meters as the library sees them: settings round trip,
// readings follow the light, a paused meter holds its reading, and older controllers
// publish voltage and power in the information records.

#include <gtest/gtest.h>

#include <cmath>

#include "orvmotion/PowerMeter.h"
#include "sim/alignment/MeterReading.h"
#include "sim/alignment/OpticalSetup.h"
#include "tests/alignment/AlignmentFixture.h"

namespace {

using namespace AlignTest;
using Orvane::Motion::Alignment;
using Orvane::Motion::PowerMeter;
using Orvane::Sim::ControllerState;

// Runs the library against a controller with its models switched on, so the signals are computed
// from the stage position instead of being set by the test.
class MeterModels : public StateFixture {
  protected:
    bool WithModels() const override { return true; }

    // Puts the stage where channel 1 sees the light and returns the expected reading.
    double ExpectedReading(std::size_t channel) {
        // Evaluates the model for the present stage position and meter settings, using the
        // controller's own state. It does not move the stage, so PlaceStage comes first.
        double reading = 0.0;
        Controller().WithContext([&](Orvane::Sim::SimContext& c) {
            reading = Orvane::Sim::MeterReadingDbm(c.Config(), c.State(), channel);
        });
        return reading;
    }
    // Y and Z stay at the default optimum, so X alone sets the sideways offset: 1.2 is the best
    // position and 5.2 lies 4 away from it.
    void PlaceStage(double x) {
        Controller().Modify([x](ControllerState& s) {
            s.axes[0].position = x;
            s.axes[1].position = -0.8;
            s.axes[2].position = 2.5;
        });
    }
};

class MeterModelsAt132 : public MeterModels {
  protected:
    std::string Version() const override { return kVersion132; }
};

TEST_F(MeterModels, SettingsRoundTripAndReadingsFollowTheLight) {
    PowerMeter meter;
    ASSERT_EQ(meter.SetRange(1, PowerMeter::RangeMinus10), PowerMeter::NoError);
    ASSERT_EQ(meter.SetWaveLength(1, 1310.0), PowerMeter::NoError);
    EXPECT_EQ(meter.GetRange(1), PowerMeter::RangeMinus10);
    EXPECT_EQ(meter.GetWaveLength(1), 1310.0);
    // Back to 1550 before the power is checked, since a meter set to another wavelength misreads
    // the light.
    ASSERT_EQ(meter.SetWaveLength(1, 1550.0), PowerMeter::NoError);

    PlaceStage(1.2);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return std::abs(meter.GetPower(1) + 20.07) < 0.05; }))
        << meter.GetPower(1);
    EXPECT_NEAR(meter.GetPower(1), ExpectedReading(1), 1e-9);

    ASSERT_EQ(meter.PauseCommunication(1, true), PowerMeter::NoError);
    // The pause has to reach the controller before the held value is read; otherwise the reading
    // could still change after it.
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return Controller().Snapshot().powerMeterPaused; }));
    const double held = meter.GetPower(1);
    PlaceStage(5.2);
    // Meter 2 is still updated, so its drop proves that the move has taken effect. Without this
    // wait, an unchanged meter 1 could simply mean that the new position had not arrived.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return meter.GetPower(2) < held - 5.0; }));
    EXPECT_EQ(meter.GetPower(1), held);  // paused: the last reading stays
    ASSERT_EQ(meter.PauseCommunication(1, false), PowerMeter::NoError);
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return meter.GetPower(1) < held - 5.0; }));
}

TEST_F(MeterModels, InformationRecordsCarryTheLastBlocksChannels) {
    Alignment unit(1);
    Alignment::TwoChRotationParameter rotation;
    rotation.xAxisID = 1;
    rotation.yAxisID = 2;
    rotation.powerMeterChannel1 = 3;
    rotation.powerMeterChannel2 = 4;
    rotation.analogChannel1 = 2;
    ASSERT_EQ(unit.SetTwoChRotation(rotation), Alignment::NoError);
    PlaceStage(1.2);
    PowerMeter meter;
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        // The two readings are separate calls and may straddle an update, so the test waits until
        // they agree and meter 3 has settled on the model's value.
        return Holds([&] { return unit.GetPower(1) == meter.GetPower(3); }) &&
               std::abs(meter.GetPower(3) - ExpectedReading(3)) < 1e-9;
    }));
    EXPECT_EQ(unit.GetPower(2), meter.GetPower(4));
}

TEST_F(MeterModelsAt132, OlderControllersPublishVoltageAndPower) {
    Alignment unit(1);
    PlaceStage(1.2);
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        // The check against zero keeps a reading of 0.0 from counting as a published power.
        return unit.GetPower(1) != 0.0 && std::abs(unit.GetPower(1) - ExpectedReading(1)) < 1e-9;
    })) << unit.GetPower(1);
    // Converts dBm to milliwatts, as the voltage is proportional to the linear power: -20 dBm
    // would be 0.01 mW.
    const double milliwatt = std::pow(10.0, ExpectedReading(1) / 10.0);
    EXPECT_NEAR(unit.GetVoltage(1), Orvane::Sim::OpticalSetup{}.voltPerMilliwatt * milliwatt, 1e-6);
    ASSERT_EQ(unit.SetMeasurementWaveLength(1, 1850.0), Alignment::NoError);  // device control
    EXPECT_EQ(unit.GetMeasurementWaveLength(1), 1850.0);
    // The wrong wavelength leaves exp(-1) of the power, a loss of about 4.3 dB, which takes a
    // reading near -20.1 to about -24.4.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return unit.GetPower(1) < -24.0; }))  // misread
        << unit.GetPower(1);
}

}  // namespace
