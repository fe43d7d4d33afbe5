// The virtual controller's optical model, meter readings and search patterns.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "sim/alignment/MeterReading.h"
#include "sim/alignment/OpticalModel.h"
#include "sim/alignment/OpticalSetup.h"
#include "sim/alignment/SearchPatterns.h"

namespace {

using namespace Orvane::Sim;

// Calls the model functions directly on a state the test owns, with no controller running. The
// setup is registered for state_ and looked up from there, so a test that changes setup_ has to
// register it again before the model follows.
class OpticalModel : public ::testing::Test {
  protected:
    OpticalModel() {
        state_.axes.resize(12);
        state_.powerMeterRanges.assign(4, static_cast<std::uint16_t>(32767));
        state_.powerMeterWaveLengths.assign(4, 1550.0);
        SetOpticalSetup(state_, setup_);
    }
    // Removes the registration made in the constructor, so that it does not outlive the state it
    // belongs to.
    ~OpticalModel() override { ForgetOpticalSetup(state_); }

    void MoveTo(double x, double y, double z) {
        state_.axes[0].position = x;
        state_.axes[1].position = y;
        state_.axes[2].position = z;
    }
    // Puts all six axes at their optimum. MoveTo alone leaves roll, pitch and yaw where they were,
    // so tests that need full coupling start here.
    void AtOptimum() {
        MoveTo(setup_.optimum[0], setup_.optimum[1], setup_.optimum[2]);
        state_.axes[3].position = setup_.rollOptimum;
        state_.axes[4].position = setup_.pitchOptimum;
        state_.axes[5].position = setup_.yawOptimum;
    }
    double Power(std::size_t channel = 1) {
        return CoupledPowerMilliwatt(config_, state_, channel);
    }

    ControllerConfig config_;
    ControllerState state_;
    OpticalSetup setup_;
};

TEST_F(OpticalModel, DefaultOptimumLiesOffTheOrigin) {
    const OpticalSetup defaults;
    EXPECT_EQ(defaults.optimum, (std::array<double, 3>{1.2, -0.8, 2.5}));
    EXPECT_EQ(defaults.linearAxes, (std::array<std::uint16_t, 3>{1, 2, 3}));
    const double atOrigin = Power();
    AtOptimum();
    EXPECT_NEAR(Power(), setup_.sourcePowerMilliwatt, 1e-12);
    EXPECT_LT(atOrigin, 0.9 * Power());
}

TEST_F(OpticalModel, GaussianWaistWidensAlongZ) {
    AtOptimum();
    const double peak = Power();
    // One waist off axis at the focus, the Gaussian exp(-2 r²/w²) leaves exp(-2), about 0.135 of
    // the peak.
    MoveTo(setup_.optimum[0] + setup_.waist, setup_.optimum[1], setup_.optimum[2]);
    EXPECT_NEAR(Power() / peak, std::exp(-2.0), 1e-9);
    // At the Rayleigh range the squared beam radius has doubled, which halves the power on the
    // axis.
    MoveTo(setup_.optimum[0], setup_.optimum[1], setup_.optimum[2] + setup_.rayleighRange);
    EXPECT_NEAR(Power() / peak, 0.5, 1e-9);
    // Off axis by one waist, the defocused beam loses less than the focused one.
    MoveTo(setup_.optimum[0] + setup_.waist, setup_.optimum[1],
           setup_.optimum[2] + setup_.rayleighRange);
    // With the squared radius doubled, the exponent falls from -2 to -1: 0.5 * exp(-1) is about
    // 0.184, against 0.5 on the axis at the same Z.
    EXPECT_NEAR(Power() / peak, 0.5 * std::exp(-1.0), 1e-9);
}

TEST_F(OpticalModel, AnglesAndRollOfTheSecondCore) {
    AtOptimum();
    const double peak = Power();
    EXPECT_NEAR(Power(2), peak, 1e-12);  // both cores aligned
    // A tilt of one angular width leaves exp(-1), about 0.368, not the exp(-2) of a sideways
    // offset by one waist.
    state_.axes[4].position = setup_.pitchOptimum + setup_.angularWidth;
    EXPECT_NEAR(Power() / peak, std::exp(-1.0), 1e-9);
    AtOptimum();
    state_.axes[3].position = setup_.rollOptimum + 0.3;
    EXPECT_NEAR(Power(1), peak, 1e-12);  // the roll turns about core 1
    EXPECT_LT(Power(2), 0.5 * peak);
    // Core 2 couples again once the stage makes up the roll's offset in Y.
    const double shift = setup_.coreSpacing * std::sin(0.3 * std::acos(-1.0) / 180.0);
    // Turning core 2 by 0.3 degrees moves it by spacing * sin in Y (0.00524 of the spacing) and by
    // spacing * (cos - 1) in X (about -0.000014 of it). The stage moves by the negative of both;
    // acos(-1) is pi.
    const double shiftX = setup_.coreSpacing * (std::cos(0.3 * std::acos(-1.0) / 180.0) - 1.0);
    MoveTo(setup_.optimum[0] - shiftX, setup_.optimum[1] - shift, setup_.optimum[2]);
    EXPECT_NEAR(Power(2) / peak, 1.0, 1e-9);
}

TEST_F(OpticalModel, SetupBelongsToItsStateAndNoiseIsSeeded) {
    OpticalSetup moved;
    moved.optimum = {10.0, 20.0, 0.0};
    // The angular optima go to zero because the fixture leaves those axes at zero and MoveTo does
    // not turn them.
    moved.pitchOptimum = 0.0;
    moved.yawOptimum = 0.0;
    SetOpticalSetup(state_, moved);
    MoveTo(10.0, 20.0, 0.0);
    EXPECT_NEAR(Power(), moved.sourcePowerMilliwatt, 1e-12);
    // A state without a registered setup gets the defaults, not the setup registered for another
    // state.
    EXPECT_EQ(GetOpticalSetup(ControllerState{}).optimum, OpticalSetup{}.optimum);

    const double clean = Power();
    config_.noiseAmplitude = 0.05;
    const double noisy = Power();
    EXPECT_EQ(Power(), noisy);  // same seed, same position: same value
    EXPECT_LE(std::abs(noisy / clean - 1.0), 0.05);
    std::set<double> values;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        config_.noiseSeed = seed;
        values.insert(Power());
    }
    // The seed has to change the result, but a few coincidences among the eight values are
    // allowed.
    EXPECT_GT(values.size(), 4u);
}

TEST_F(OpticalModel, MeterReadsWithinItsRangeAndWaveLength) {
    setup_.sourcePowerMilliwatt = 1.0;  // 0 dBm at the optimum
    SetOpticalSetup(state_, setup_);
    AtOptimum();
    EXPECT_NEAR(MeterReadingDbm(config_, state_, 1), 0.0, 1e-9);
    // The range is a signed number stored in an unsigned 16-bit field, so -20 is held as 65516.
    // The reading stops 3 dB above the range, at -17, although 0 dBm arrives; at the other end it
    // stops 50 dB below, at -70.
    state_.powerMeterRanges[0] = static_cast<std::uint16_t>(static_cast<std::int16_t>(-20));
    EXPECT_NEAR(MeterReadingDbm(config_, state_, 1), -17.0, 1e-9);  // saturated
    MoveTo(500.0, 500.0, 0.0);
    EXPECT_NEAR(MeterReadingDbm(config_, state_, 1), -70.0, 1e-9);  // below the floor
    state_.powerMeterRanges[0] = 32767;
    EXPECT_NEAR(MeterReadingDbm(config_, state_, 1), kAutoRangeFloorDbm, 1e-9);

    AtOptimum();
    state_.powerMeterWaveLengths[0] = 1850.0;
    // The meter is set 300 away from the 1550 at which it read the full 1 mW, and now shows about
    // 0.368 mW.
    EXPECT_NEAR(MeterReadingMilliwatt(config_, state_, 1), std::exp(-1.0), 1e-9);
    EXPECT_NEAR(AnalogInputVolt(config_, state_, 1), 10.0, 1e-12);  // clipped at 10 V
    MoveTo(500.0, 500.0, 0.0);
    EXPECT_EQ(AnalogInputVolt(config_, state_, 1), 0.0);
}

TEST(SearchPatterns, SpiralGrowsRingByRingWithinTheRange) {
    const auto offsets = SpiralOffsets({10.0, 5.0}, {5.0, 5.0});
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.front(), (std::array<double, 2>{0.0, 0.0}));
    std::set<std::pair<double, double>> seen;
    for (const auto& o : offsets) {
        EXPECT_LE(std::abs(o[0]), 10.0);
        EXPECT_LE(std::abs(o[1]), 5.0);
        EXPECT_TRUE(seen.insert({o[0], o[1]}).second) << "repeated point";
    }
    // The ranges are half widths: X runs from -10 to 10 and Y from -5 to 5, both in steps of 5.
    EXPECT_EQ(offsets.size(), 15u);  // 5 columns x 3 rows
    for (std::size_t k = 1; k <= 8; ++k) {
        // The centre has eight neighbours on the grid. As no point repeats, points 1 to 8 staying
        // within one step means that the inner ring is complete before the outer columns begin.
        EXPECT_LE(std::max(std::abs(offsets[k][0]), std::abs(offsets[k][1])), 5.0) << k;
    }
    EXPECT_EQ(AlternatingOffsets(10.0, 5.0), (std::vector<double>{0.0, 5.0, -5.0, 10.0, -10.0}));
}

TEST(SearchPatterns, LineAndPeak) {
    // The range is the full width here, so 10 gives -5 to 5, while AlternatingOffsets takes 10 as
    // the distance to either side.
    EXPECT_EQ(LineOffsets(10.0, 5), (std::vector<double>{-5.0, -2.5, 0.0, 2.5, 5.0}));
    // A request for too few points is raised to the minimum instead of giving an empty line.
    EXPECT_EQ(LineOffsets(10.0, 0).size(), kMinPeakPoints);
    std::vector<double> positions;
    std::vector<double> signals;
    for (double x = -10.0; x <= 10.0; x += 0.5) {
        positions.push_back(x);
        signals.push_back(std::exp(-2.0 * (x - 1.2) * (x - 1.2) / 16.0));
    }
    // The curve peaks at 1.2, between the samples at 1.0 and 1.5. With 25.0 the result lies closer
    // to the true peak than any sample; with 0.0 it is the sample itself, 1.0 being nearer to 1.2
    // than 1.5 is.
    EXPECT_NEAR(PeakPosition(positions, signals, 25.0), 1.2, 0.05);
    EXPECT_EQ(PeakPosition(positions, signals, 0.0), 1.0);  // the largest sample
}

}  // namespace
