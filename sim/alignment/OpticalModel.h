#pragma once

// The light coupled from the source fibre into the device under alignment, as a function of
// the stage position. Implemented by the alignment model; used by every model that samples
// a signal (searches, angle adjustment, profile scans, power meters, analog inputs).

#include <cstddef>

#include "sim/ControllerConfig.h"
#include "sim/ControllerState.h"

namespace Orvane::Sim {

// Coupled optical power in mW seen by power-meter channel `channel` (1-based).
double CoupledPowerMilliwatt(const ControllerConfig& config, const ControllerState& state,
                             std::size_t channel);

// Voltage of analog input `channel` (1-based) from the same light, in volts.
double AnalogInputVolt(const ControllerConfig& config, const ControllerState& state,
                       std::size_t channel);

// Analog input `channel` (1-based) as the controller reads it: the test override if set,
// else AnalogInputVolt.
double AnalogInputReading(const ControllerConfig& config, const ControllerState& state,
                          std::size_t channel);

}  // namespace Orvane::Sim
