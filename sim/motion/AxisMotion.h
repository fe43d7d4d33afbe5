#pragma once

// Moves that models other than the motion model ask of an axis (searches, scans,
// adjustments). Axis indexes are 0-based. Implemented by the motion model.

#include <cstddef>

#include "sim/ControllerState.h"

namespace Orvane::Sim {

// Asks the motion model to move the axis to `target` at `speed` (<= 0: the axis's maximum).
// Refused (false) when the axis does not exist, its servo is off or it is in alarm.
bool RequestAxisMove(ControllerState& state, std::size_t axisIndex, double target, double speed);

// Asks the motion model to brake the axis to a stand wherever it is (a stopped search or run).
void RequestAxisHalt(ControllerState& state, std::size_t axisIndex);

// True when no move is pending or under way on the axis.
bool IsAxisSettled(const ControllerState& state, std::size_t axisIndex);

}  // namespace Orvane::Sim
