#pragma once

// What a power-meter channel shows of the coupled light: dBm, limited by its range and
// scaled by how far its wavelength setting lies from the source's.

#include <cstddef>
#include <cstdint>

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"

namespace Orvane::Sim {

inline constexpr double kAutoRangeFloorDbm = -90.0;
inline constexpr double kRangeSpanDb = 50.0;     // a range reads down to 50 dB below its top
inline constexpr double kRangeHeadroomDb = 3.0;  // and saturates 3 dB above it

// Reading of power-meter channel `channel` (1-based) in dBm.
double MeterReadingDbm(const ControllerConfig& config, const ControllerState& state,
                       std::size_t channel);

// The same reading as a linear power, in mW.
double MeterReadingMilliwatt(const ControllerConfig& config, const ControllerState& state,
                             std::size_t channel);

// Whether the channel reads its range's floor: it sees no more light than it can show.
bool IsAtMeterFloor(const ControllerConfig& config, const ControllerState& state,
                    std::size_t channel);

// Whether `range` (as the PLC holds it) is one of the nine fixed ranges; others auto-range.
bool IsFixedRange(std::int16_t range);

}  // namespace Orvane::Sim
