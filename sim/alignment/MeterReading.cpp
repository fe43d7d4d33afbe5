/*
 * Turns the coupled power of a channel into what its meter displays. The power is scaled down for
 * a wavelength mismatch, converted to dBm and then limited by the channel's range; the milliwatt
 * reading and the floor test both build on that limited dBm value.
 */
#include "sim/alignment/MeterReading.h"

#include <algorithm>
#include <cmath>

#include "sim/alignment/OpticalModel.h"
#include "sim/alignment/OpticalSetup.h"

namespace Orvane::Sim {
namespace {

constexpr double kWaveLengthWidthNm = 300.0;

// A meter calibrated for another wavelength than the source's reads low; 0 means unset.
double WaveLengthFactor(double setting, double source) {
    if (!(setting > 0.0)) return 1.0;
    // A setting 150 nm off gives exp(-0.25), about 0.78 of the power; 300 nm off gives about 0.37.
    const double offset = (setting - source) / kWaveLengthWidthNm;
    return std::exp(-offset * offset);
}

std::int16_t RangeOf(const ControllerState& state, std::size_t channel) {
    // A channel that does not exist gets a value that is no fixed range, so it is treated as
    // auto-ranging.
    return channel >= 1 && channel <= state.powerMeterRanges.size()
               ? static_cast<std::int16_t>(state.powerMeterRanges[channel - 1])
               : std::int16_t{32767};
}

double FloorDbm(const ControllerState& state, std::size_t channel) {
    const auto range = RangeOf(state, channel);
    return IsFixedRange(range) ? range - kRangeSpanDb : kAutoRangeFloorDbm;
}

}  // namespace

bool IsFixedRange(std::int16_t range) {
    return range >= -60 && range <= 20 && range % 10 == 0;
}

double MeterReadingDbm(const ControllerConfig& config, const ControllerState& state,
                       std::size_t channel) {
    const double waveLength = channel >= 1 && channel <= state.powerMeterWaveLengths.size()
                                  ? state.powerMeterWaveLengths[channel - 1]
                                  : 0.0;
    const double milliwatt = CoupledPowerMilliwatt(config, state, channel) *
                             WaveLengthFactor(waveLength, GetOpticalSetup(state).sourceWaveLength);
    // Zero power has no logarithm, so it is given the auto-range floor.
    const double dbm = milliwatt > 0.0 ? 10.0 * std::log10(milliwatt) : kAutoRangeFloorDbm;
    const auto range = RangeOf(state, channel);
    if (!IsFixedRange(range)) return std::max(dbm, kAutoRangeFloorDbm);
    // Range -10 shows -60 to -7 dBm.
    return std::clamp(dbm, range - kRangeSpanDb, range + kRangeHeadroomDb);
}

bool IsAtMeterFloor(const ControllerConfig& config, const ControllerState& state,
                    std::size_t channel) {
    // The clamp returns the floor value itself, so a limited reading compares equal here.
    return MeterReadingDbm(config, state, channel) <= FloorDbm(state, channel);
}

double MeterReadingMilliwatt(const ControllerConfig& config, const ControllerState& state,
                             std::size_t channel) {
    // Since the dBm value is bounded below, this is never zero: -90 dBm gives 1e-9 mW.
    return std::pow(10.0, MeterReadingDbm(config, state, channel) / 10.0);
}

}  // namespace Orvane::Sim
