/*
 * Reduces the flags of one or more axes to a single status code by testing them in order of
 * precedence, so that a moving axis in alarm, for example, reports the alarm.
 */
#include "sim/motion/ControllerCodes.h"

#include <algorithm>

namespace Orvane::Sim {

std::uint8_t StatusCodeOf(std::span<const SimAxis* const> axes) {
    auto any = [&](auto flag) {
        return std::any_of(axes.begin(), axes.end(), [&](const SimAxis* a) { return flag(*a); });
    };
    // All three signals must be on at the same axis; spread over several axes they are no fault.
    if (any([](const SimAxis& a) {
            return a.originSignal && a.cwLimitSignal && a.ccwLimitSignal;
        })) {
        return kCodeSensorFault;
    }
    if (any([](const SimAxis& a) { return a.servoAlarm; })) return kCodeAlarm;
    if (any([](const SimAxis& a) { return !a.servoOn; })) return kCodeServoOff;
    if (any([](const SimAxis& a) { return a.moving; })) return kCodeMoving;
    if (any([](const SimAxis& a) { return a.cwLimitSignal; })) return kCodeCwLimit;
    if (any([](const SimAxis& a) { return a.ccwLimitSignal; })) return kCodeCcwLimit;
    if (any([](const SimAxis& a) { return a.cwTorqueLimit; })) return kCodeCwTorqueLimit;
    if (any([](const SimAxis& a) { return a.ccwTorqueLimit; })) return kCodeCcwTorqueLimit;
    // std::all_of is true for an empty list, so without the first test no axes at all would count
    // as marked.
    const bool allMarked =
        !axes.empty() &&
        std::all_of(axes.begin(), axes.end(), [](const SimAxis* a) { return a->stopMark; });
    return allMarked ? kCodeStoppedMarked : kCodeStopped;
}

}  // namespace Orvane::Sim
