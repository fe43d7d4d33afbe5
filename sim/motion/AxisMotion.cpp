#include "sim/AxisMotion.h"

namespace Orvane::Sim {

// Placeholder until the motion model exists: moves arrive at once.
bool RequestAxisMove(ControllerState& state, std::size_t axisIndex, double target, double) {
    if (axisIndex >= state.axes.size()) return false;
    state.axes[axisIndex].position = target;
    return true;
}

bool IsAxisSettled(const ControllerState& state, std::size_t axisIndex) {
    return axisIndex >= state.axes.size() || !state.axes[axisIndex].moving;
}

}  // namespace Orvane::Sim
