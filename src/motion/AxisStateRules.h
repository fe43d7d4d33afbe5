#pragma once

// The state derivations that AxisComponents, Axis2D and Axis3D share: the sensor fault, the
// error code and status from the axis flags (controllers before 1.3.0) and the error code
// from the controller's own code (from 1.3.0). A group or stage meets a rule when any of its
// axes does, except StoppedMarked, which needs the stop mark on all of them.

#include <cstdint>
#include <span>

#include "orvmotion/AxisComponents.h"
#include "wire/AxisStateRecord.h"

// Origin, CW and CCW limit signals all on at once.
bool HasSensorFault(const AxisState& state);
bool AnySensorFault(std::span<const AxisState> states);

Orvane::Motion::AxisComponents::ErrorCode ErrorCodeFromFlags(std::span<const AxisState> states);
Orvane::Motion::AxisComponents::Status StatusFromFlags(std::span<const AxisState> states);
Orvane::Motion::AxisComponents::ErrorCode ErrorCodeFromControllerCode(std::uint16_t code);

// What a stop reports for the state found (the stop goes out whatever it is): SensorError,
// AlarmError, NotReadyError (a servo off) or NoError, in that order.
Orvane::Motion::AxisComponents::ErrorCode StopResult(std::span<const AxisState> states);

// The reported status for a controller code: the code itself, zero-extended.
inline Orvane::Motion::AxisComponents::Status StatusFromControllerCode(std::uint16_t code) {
    return static_cast<Orvane::Motion::AxisComponents::Status>(code);
}
