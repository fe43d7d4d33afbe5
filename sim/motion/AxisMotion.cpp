/*
 * Passes moves and halts to the motion model through the moveRequest of an axis in the shared
 * state, and tells from that record and the moving flag when the axis has settled.
 */
#include "sim/motion/AxisMotion.h"

#include <cmath>

namespace Orvane::Sim {

// The motion model takes the request over on its next tick, once the axis stands.
bool RequestAxisMove(ControllerState& state, std::size_t axisIndex, double target, double speed) {
    if (axisIndex >= state.axes.size() || !std::isfinite(target)) return false;
    SimAxis& axis = state.axes[axisIndex];
    if (!axis.servoOn || axis.servoAlarm) return false;
    // Replaces a request still pending, or a halt not yet taken.
    axis.moveRequest = {true, target, speed, false};
    return true;
}

void RequestAxisHalt(ControllerState& state, std::size_t axisIndex) {
    if (axisIndex >= state.axes.size()) return;
    state.axes[axisIndex].moveRequest = {false, 0.0, 0.0, true};
}

bool IsAxisSettled(const ControllerState& state, std::size_t axisIndex) {
    // A missing axis counts as settled, so that waiting for it ends.
    if (axisIndex >= state.axes.size()) return true;
    const SimAxis& axis = state.axes[axisIndex];
    return !axis.moveRequest.pending && !axis.moveRequest.halt && !axis.moving;
}

}  // namespace Orvane::Sim
