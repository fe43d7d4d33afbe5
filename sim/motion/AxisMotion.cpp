#include "sim/AxisMotion.h"

#include <cmath>

namespace Orvane::Sim {

// The motion model takes the request over on its next tick, once the axis stands.
bool RequestAxisMove(ControllerState& state, std::size_t axisIndex, double target, double speed) {
    if (axisIndex >= state.axes.size() || !std::isfinite(target)) return false;
    SimAxis& axis = state.axes[axisIndex];
    if (!axis.servoOn || axis.servoAlarm) return false;
    axis.moveRequest = {true, target, speed};
    return true;
}

bool IsAxisSettled(const ControllerState& state, std::size_t axisIndex) {
    if (axisIndex >= state.axes.size()) return true;
    const SimAxis& axis = state.axes[axisIndex];
    return !axis.moveRequest.pending && !axis.moving;
}

}  // namespace Orvane::Sim
