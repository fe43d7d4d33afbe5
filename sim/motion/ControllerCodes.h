#pragma once

// The per-axis, per-group and per-stage codes the controller publishes from 1.3.0: the status
// numbering, first matching rule deciding. A group or stage meets a rule when any of its axes
// does, except the stop mark (3), which needs all of them.

#include <cstdint>
#include <span>

#include "sim/ControllerState.h"

namespace Orvane::Sim {

enum StatusCode : std::uint8_t {
    kCodeAlarm = 0,
    kCodeServoOff = 1,
    kCodeStopped = 2,
    kCodeStoppedMarked = 3,
    kCodeMoving = 4,
    kCodeSensorFault = 5,
    kCodeCwLimit = 6,
    kCodeCcwLimit = 7,
    kCodeCwTorqueLimit = 8,
    kCodeCcwTorqueLimit = 9,
};

std::uint8_t StatusCodeOf(std::span<const SimAxis* const> axes);

}  // namespace Orvane::Sim
