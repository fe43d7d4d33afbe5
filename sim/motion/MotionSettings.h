#pragma once

// What the motion model knows about each axis besides the published state: its motion
// parameters (changed by the axis commands), its travel range and origin. Defaults keep tests
// fast but realistic. Tests reach the settings of a running controller with
//   controller.WithContext([](SimContext& c) { FindAxisMotionSettings(c, 0)->cwTravelLimit = 5; });

#include <cstddef>

#include "sim/SimContext.h"

namespace Orvane::Sim {

struct AxisMotionSettings {
    double maxSpeed = 50.0;   // units/s
    double accelTime = 0.05;  // s from rest to maxSpeed
    double decelTime = 0.05;  // s from maxSpeed to rest
    bool sineMotion = false;  // raised-cosine ramps instead of linear ones

    // A move that reaches a travel limit stops there and the limit signal turns on; it stays
    // on while the axis stands at or beyond the limit.
    double cwTravelLimit = 50.0;
    double ccwTravelLimit = -50.0;
    double originPosition = 0.0;  // where an origin return goes; the origin signal is on here

    double fulcrumSpan = 100.0;  // lever length of the angle moves of a group
    double encoderStepLength = 0.001;
    // A move whose direction's torque limit is below `requiredTorque` stalls at once and
    // turns that torque-limit flag on (until the next move or a reset).
    double cwTorqueLimit = 300.0;
    double ccwTorqueLimit = 300.0;
    double requiredTorque = 10.0;
};

// Settings of axis `axisIndex` (0-based) of the controller `context` belongs to; nullptr when
// the controller runs no motion model or has no such axis. Call with the controller's lock
// held (from a model, a hook or VirtualController::WithContext).
AxisMotionSettings* FindAxisMotionSettings(SimContext& context, std::size_t axisIndex);

}  // namespace Orvane::Sim
