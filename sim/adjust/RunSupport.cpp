/*
 * Supplies the shared building blocks of the adjustment runs: bounds-checked queries on axes and
 * analog inputs, and AxisStep, which a run starts with Begin and then polls with Advance until it
 * returns true. Channels and axis IDs count from 1, axis indexes from 0.
 */
#include "sim/adjust/RunSupport.h"

#include <algorithm>

#include "sim/alignment/OpticalModel.h"
#include "sim/motion/AxisMotion.h"

namespace Orvane::Sim {

bool AnalogInputExists(SimContext& context, std::size_t channel) {
    return channel >= 1 && channel <= context.Config().analogInputs;
}

double SampleAnalogInput(SimContext& context, std::size_t channel, std::uint32_t samples) {
    const ControllerState& state = context.State();
    const std::size_t index = channel - 1;
    // Channel 0 wraps to a huge index, fails the size test and falls through to the model.
    if (index < state.analogInputOverrides.size() && state.analogInputOverrides[index]) {
        return *state.analogInputOverrides[index];
    }
    const std::uint32_t count = std::max<std::uint32_t>(samples, 1);
    double sum = 0.0;
    for (std::uint32_t k = 0; k < count; ++k) {
        // The model's noise depends on seed, channel and axis positions, so readings taken at one
        // position are equal.
        sum += AnalogInputVolt(context.Config(), state, channel);
    }
    return sum / count;
}

double AxisPosition(const ControllerState& state, std::uint16_t axisID) {
    return axisID >= 1 && axisID <= state.axes.size() ? state.axes[axisID - 1].position : 0.0;
}

bool AxisUsable(const ControllerState& state, std::size_t axisIndex) {
    return axisIndex < state.axes.size() && state.axes[axisIndex].servoOn &&
           !state.axes[axisIndex].servoAlarm;
}

bool AxisAtLimit(const ControllerState& state, std::size_t axisIndex) {
    return axisIndex < state.axes.size() &&
           (state.axes[axisIndex].cwLimitSignal || state.axes[axisIndex].ccwLimitSignal);
}

bool AxisStep::Begin(ControllerState& state, std::optional<std::size_t> axisIndex, double target,
                     double speed, double dwellSeconds) {
    axisIndex_ = axisIndex;
    dwellLeft_ = std::max(dwellSeconds, 0.0);
    return !axisIndex || RequestAxisMove(state, *axisIndex, target, speed);
}

bool AxisStep::Advance(const ControllerState& state, double seconds) {
    if (axisIndex_ && !IsAxisSettled(state, *axisIndex_)) return false;
    // The dwell runs only on settled ticks: 0.05 s at 0.02 s per tick ends on the third. A zero
    // dwell ends on the first.
    dwellLeft_ -= seconds;
    return dwellLeft_ <= 0.0;
}

void HaltAxis(ControllerState& state, std::size_t axisIndex) {
    RequestAxisHalt(state, axisIndex);
}

}  // namespace Orvane::Sim
