#pragma once

// What orv_axis_get_state gives, read through the C++ API: status, error, the nine flags and
// the actual position. `Framed` reads them in one StatusFrame, as a C++ program reading them
// together at its best would; `Apart` as twelve separate queries.

#include "orvmotion/AxisComponents.h"
#include "orvmotion/StatusFrame.h"

namespace OrvBench {

struct AxisStateRead {
    Orvane::Motion::AxisComponents::Status status;
    Orvane::Motion::AxisComponents::ErrorCode error;
    bool flags[9];
    double actualPosition;
};

inline AxisStateRead ReadAxisStateApart(Orvane::Motion::AxisComponents& axis) {
    return {axis.GetStatus(),
            axis.GetErrorCode(),
            {axis.IsServoOn(), axis.IsServoAlarm(), axis.IsMoving(), axis.IsOriginSignalOn(),
             axis.IsCwLimitSignalOn(), axis.IsCcwLimitSignalOn(), axis.IsCwTorqueLimitOn(),
             axis.IsCcwTorqueLimitOn(), axis.IsOriginReturnSucceeded()},
            axis.GetActualPosition()};
}

inline AxisStateRead ReadAxisStateFramed(Orvane::Motion::AxisComponents& axis) {
    const Orvane::Motion::StatusFrame frame;
    return ReadAxisStateApart(axis);
}

}  // namespace OrvBench
