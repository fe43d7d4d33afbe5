/*
 * Computes the light coupled into a channel from the axis positions, and the analog voltage that
 * follows from it. Each controller state may have an optical setup, held in a mutex-guarded
 * registry keyed by the state's address; states without one use the defaults. Power is the source
 * power times a lateral, a focus and an angular loss, with optional repeatable noise. Nothing is
 * cached, so a reading follows the current positions.
 */
#include "sim/alignment/OpticalModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <numbers>

#include "sim/alignment/OpticalSetup.h"

namespace Orvane::Sim {
namespace {

constexpr double kMaxVolt = 10.0;

struct SetupRegistry {
    std::mutex mutex;
    std::map<const ControllerState*, OpticalSetup> setups;
};

// Created on first use, so it is ready even if called during static initialization.
SetupRegistry& Registry() {
    static SetupRegistry registry;
    return registry;
}

double AxisPosition(const ControllerState& state, std::uint16_t axisNumber) {
    if (axisNumber == 0 || axisNumber > state.axes.size()) return 0.0;
    return state.axes[axisNumber - 1].position;
}

// Scrambles the bits so that neighbouring inputs, such as adjacent positions, give unrelated
// outputs.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// Seeded noise that is the same for the same seed, channel and stage position, so that a
// run can be repeated exactly; uniform in [-1, 1].
double NoiseAt(const ControllerConfig& config, const ControllerState& state, std::size_t channel) {
    std::uint64_t hash = Mix(config.noiseSeed ^ (channel * 0x100000001B3ULL));
    for (const auto& axis : state.axes) {
        // Positions are rounded to thousandths, so 1.0004 and 1.0 share the same noise. Every axis
        // enters the hash, including those the optical setup does not use.
        hash = Mix(hash ^ static_cast<std::uint64_t>(std::llround(axis.position * 1000.0)));
    }
    // The upper 53 bits fit a double exactly; dividing by 2^52 gives 0 to just under 2, and
    // subtracting 1 centres it on zero.
    return static_cast<double>(hash >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

}  // namespace

void SetOpticalSetup(const ControllerState& state, const OpticalSetup& setup) {
    std::lock_guard lock(Registry().mutex);
    Registry().setups[&state] = setup;
}

// Returns a copy, so the caller can use the setup after the lock is released.
OpticalSetup GetOpticalSetup(const ControllerState& state) {
    std::lock_guard lock(Registry().mutex);
    const auto found = Registry().setups.find(&state);
    return found == Registry().setups.end() ? OpticalSetup{} : found->second;
}

void ForgetOpticalSetup(const ControllerState& state) {
    std::lock_guard lock(Registry().mutex);
    Registry().setups.erase(&state);
}

double CoupledPowerMilliwatt(const ControllerConfig& config, const ControllerState& state,
                             std::size_t channel) {
    if (channel == 0) return 0.0;
    const OpticalSetup setup = GetOpticalSetup(state);
    constexpr double kRadPerDegree = std::numbers::pi / 180.0;

    double dx = AxisPosition(state, setup.linearAxes[0]) - setup.optimum[0];
    double dy = AxisPosition(state, setup.linearAxes[1]) - setup.optimum[1];
    const double dz = AxisPosition(state, setup.linearAxes[2]) - setup.optimum[2];
    // Even channels see core 2, odd channels core 1.
    if ((channel - 1) % 2 == 1) {
        // Core 2 swings around core 1 when the roll is off its optimum.
        const double roll = setup.rollSign *
                            (AxisPosition(state, setup.rollAxis) - setup.rollOptimum) *
                            kRadPerDegree;
        // Both offsets vanish at the roll optimum; at 90 degrees off, with rollSign 1, dx changes
        // by -coreSpacing and dy by +coreSpacing.
        dx += setup.coreSpacing * (std::cos(roll) - 1.0);
        dy += setup.coreSpacing * std::sin(roll);
    }
    // The beam widens with defocus: one rayleighRange away growth is 2, so the squared radius
    // doubles and the on-axis power halves.
    const double growth = 1.0 + (dz / setup.rayleighRange) * (dz / setup.rayleighRange);
    const double radiusSquared = setup.waist * setup.waist * growth;
    const double lateral = std::exp(-2.0 * (dx * dx + dy * dy) / radiusSquared) / growth;

    const double pitch = AxisPosition(state, setup.pitchAxis) - setup.pitchOptimum;
    const double yaw = AxisPosition(state, setup.yawAxis) - setup.yawOptimum;
    // The loss depends on the combined tilt: pitch and yaw errors that together equal angularWidth
    // leave about 37% of the power.
    const double angular =
        std::exp(-(pitch * pitch + yaw * yaw) / (setup.angularWidth * setup.angularWidth));

    double power = setup.sourcePowerMilliwatt * lateral * angular;
    if (config.noiseAmplitude > 0.0) {
        // The noise scales with the signal, so an amplitude of 0.02 varies it by at most 2% and no
        // light stays no light.
        power *= 1.0 + config.noiseAmplitude * NoiseAt(config, state, channel);
    }
    // An amplitude above 1 could otherwise turn the power negative.
    return std::max(power, 0.0);
}

double AnalogInputVolt(const ControllerConfig& config, const ControllerState& state,
                       std::size_t channel) {
    const double volt =
        CoupledPowerMilliwatt(config, state, channel) * GetOpticalSetup(state).voltPerMilliwatt;
    return std::clamp(volt, 0.0, kMaxVolt);
}

// An override replaces the model entirely and is returned as set, without the clamp to 0 to 10 V.
double AnalogInputReading(const ControllerConfig& config, const ControllerState& state,
                          std::size_t channel) {
    const auto& overrides = state.analogInputOverrides;
    if (channel >= 1 && channel <= overrides.size() && overrides[channel - 1]) {
        return *overrides[channel - 1];
    }
    return AnalogInputVolt(config, state, channel);
}

}  // namespace Orvane::Sim
