/*
 * Reduces the flags of one or more axes to a single error code, status or stop result, and maps
 * the controller's own code to an error code. The flag rules test their conditions in a fixed
 * order and return at the first one met, so the order of the tests is the priority. Nothing is
 * stored between calls.
 */
#include "motion/AxisStateRules.h"

#include <algorithm>

using Orvane::Motion::AxisComponents;

namespace {

template <class Predicate>
bool Any(std::span<const AxisState> states, Predicate predicate) {
    // False for an empty span, so with no axes each rule falls through to its last return.
    return std::any_of(states.begin(), states.end(), predicate);
}

}  // namespace

bool HasSensorFault(const AxisState& state) {
    // Two of the three are not enough: origin and CW limit together still count as a plain limit.
    return state.originSignal != 0 && state.cwLimitSignal != 0 && state.ccwLimitSignal != 0;
}

bool AnySensorFault(std::span<const AxisState> states) {
    return Any(states, HasSensorFault);
}

AxisComponents::ErrorCode ErrorCodeFromFlags(std::span<const AxisState> states) {
    if (AnySensorFault(states)) return AxisComponents::SensorError;
    if (Any(states, [](const AxisState& s) { return s.servoAlarm != 0; })) {
        return AxisComponents::AlarmError;
    }
    // Servo off and moving play no part here; an idle axis with its servo off gives NoError.
    if (Any(states, [](const AxisState& s) { return s.cwLimitSignal || s.ccwLimitSignal; })) {
        return AxisComponents::LimitError;
    }
    if (Any(states, [](const AxisState& s) { return s.cwTorqueLimit || s.ccwTorqueLimit; })) {
        return AxisComponents::TorqueLimitError;
    }
    return AxisComponents::NoError;
}

AxisComponents::Status StatusFromFlags(std::span<const AxisState> states) {
    if (AnySensorFault(states)) return AxisComponents::SensorFault;
    if (Any(states, [](const AxisState& s) { return s.servoAlarm != 0; })) {
        return AxisComponents::Alarm;
    }
    // Comes before the moving test: if one axis is off while another moves, the group reads as
    // ServoOff.
    if (Any(states, [](const AxisState& s) { return s.servoOn == 0; })) {
        return AxisComponents::ServoOff;
    }
    if (Any(states, [](const AxisState& s) { return s.moving != 0; })) {
        return AxisComponents::Moving;
    }
    // Reached only when no axis is moving, so a limit signal seen during motion is reported as
    // Moving.
    if (Any(states, [](const AxisState& s) { return s.cwLimitSignal != 0; })) {
        return AxisComponents::CwLimit;
    }
    if (Any(states, [](const AxisState& s) { return s.ccwLimitSignal != 0; })) {
        return AxisComponents::CcwLimit;
    }
    if (Any(states, [](const AxisState& s) { return s.cwTorqueLimit != 0; })) {
        return AxisComponents::CwTorqueLimit;
    }
    if (Any(states, [](const AxisState& s) { return s.ccwTorqueLimit != 0; })) {
        return AxisComponents::CcwTorqueLimit;
    }
    // A single axis without the mark makes the whole group Stopped.
    const bool allMarked = std::all_of(states.begin(), states.end(),
                                       [](const AxisState& s) { return s.stopMark != 0; });
    return allMarked ? AxisComponents::StoppedMarked : AxisComponents::Stopped;
}

AxisComponents::ErrorCode StopResult(std::span<const AxisState> states) {
    if (AnySensorFault(states)) return AxisComponents::SensorError;
    if (Any(states, [](const AxisState& s) { return s.servoAlarm != 0; })) {
        return AxisComponents::AlarmError;
    }
    if (Any(states, [](const AxisState& s) { return s.servoOn == 0; })) {
        return AxisComponents::NotReadyError;
    }
    return AxisComponents::NoError;
}

AxisComponents::ErrorCode ErrorCodeFromControllerCode(std::uint16_t code) {
    // The controller's codes use the numbering of Status, hence its names as labels. Codes not
    // listed, ServoOff and Moving among them, give NoError.
    switch (code) {
        case AxisComponents::SensorFault:
            return AxisComponents::SensorError;
        case AxisComponents::Alarm:
            return AxisComponents::AlarmError;
        case AxisComponents::CwLimit:
        case AxisComponents::CcwLimit:
            return AxisComponents::LimitError;
        case AxisComponents::CwTorqueLimit:
        case AxisComponents::CcwTorqueLimit:
            return AxisComponents::TorqueLimitError;
        default:
            return AxisComponents::NoError;
    }
}
