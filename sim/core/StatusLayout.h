#pragma once

// The byte layout of "Main.machine.aggregateStatus" for a controller's counts and version,
// and its encoder from the controller state.
//
// Sections in order (A axes, N alignment units, M profile units, K analog inputs,
// J angle-adjustment units, L power meters):
//   1 axis states A x 24   2 power-meter info N x 16   3 alignment status N x 2
//   4 aligning status N x 2   5 profile status M x 2   6 emergency 1
//   padding 1 to the next multiple of 8
//   7 analog inputs K x f64   8 angle-adjustment status J x 2   9 adjusting status J x 2
//   10-12 axis, two-axis and stage codes A x 1 each (from 1.3.0)
//   padding 2 to the next multiple of 8 of sections 7-12 (counted in every version)
//   13 optical power L x f64 (from 1.3.3)
// Below 1.3.0 the controller has no analog inputs or angle-adjustment units in this
// structure (K = J = 0), exactly as the library reads it there.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"

namespace Orvane::Sim {

class ControllerVersion;

struct StatusLayout {
    std::size_t axes = 0, alignmentUnits = 0, profileUnits = 0, analogInputs = 0,
                angleAdjustmentUnits = 0, powerMeters = 0;
    bool hasCodes = false;
    bool hasOpticalPower = false;

    std::size_t axisStates = 0, powerMeterInfos = 0, alignmentStatuses = 0, aligningStatuses = 0,
                profileStatuses = 0, emergency = 0, analogInputValues = 0,
                angleAdjustmentStatuses = 0, adjustingStatuses = 0, axisCodes = 0, axis2DCodes = 0,
                axis3DCodes = 0, opticalPowers = 0;  // section offsets
    std::size_t padding1 = 0, padding2 = 0;
    std::size_t total = 0;

    static StatusLayout For(const ControllerConfig& config, const ControllerVersion& version);
};

inline constexpr std::size_t kAxisStateSize = 24;
inline constexpr std::size_t kPowerMeterInfoSize = 16;

// Writes the whole structure (`out` has layout.total bytes); entries missing from `state`
// are published as zero.
void EncodeAggregateStatus(const StatusLayout& layout, const ControllerState& state,
                           std::span<std::uint8_t> out);

// "Main.machine.systemInfo", 102 bytes: u16 unused at 0, axes 2, alignment units 4,
// power meters 6, profile units 8, version text char[82] at 10 (NUL-terminated),
// angle-adjustment units 92, digital inputs 94, digital outputs 96, analog inputs 98,
// analog outputs 100.
inline constexpr std::size_t kSystemInfoSize = 102;
void EncodeSystemInfo(const ControllerConfig& config, std::span<std::uint8_t> out);

}  // namespace Orvane::Sim
