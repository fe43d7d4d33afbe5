#pragma once

// What the angle-adjustment and profile-scan runs share: their status values, the analog
// sample, and one step of a run (move an axis, wait for it to settle and dwell).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/SimContext.h"

namespace Orvane::Sim {

// Status values of both units (the profile status and the angle-adjustment status).
enum class RunStatus : std::int8_t { Idle = 0, Done = 1, Running = 2, Failed = 3, Stopped = 4 };

// Analog input `channel` (1-based) as the controller reads it: the test override if set,
// else the optical model; averaged over `samples` readings (at least one).
double SampleAnalogInput(SimContext& context, std::size_t channel, std::uint32_t samples);

// True when the analog input `channel` (1-based) exists.
bool AnalogInputExists(SimContext& context, std::size_t channel);

// Position of axis `axisID` (1-based); 0 for no such axis.
double AxisPosition(const ControllerState& state, std::uint16_t axisID);

// True when the axis (0-based) exists, has its servo on and no alarm.
bool AxisUsable(const ControllerState& state, std::size_t axisIndex);

// True when the axis (0-based) shows a CW or CCW limit signal.
bool AxisAtLimit(const ControllerState& state, std::size_t axisIndex);

// One step of a run: an optional move, then a dwell once the axis has settled.
class AxisStep {
  public:
    // Starts the move (no axis: only the dwell). False when the axis refuses the move.
    bool Begin(ControllerState& state, std::optional<std::size_t> axisIndex, double target,
               double speed, double dwellSeconds);
    // Advances by `seconds`; true once the axis has settled and the dwell has passed.
    bool Advance(const ControllerState& state, double seconds);
    // The axis of the step; none for a dwell in place.
    std::optional<std::size_t> Axis() const { return axisIndex_; }

  private:
    std::optional<std::size_t> axisIndex_;
    double dwellLeft_ = 0.0;
};

// Halts an axis where it stands.
void HaltAxis(ControllerState& state, std::size_t axisIndex);

}  // namespace Orvane::Sim
