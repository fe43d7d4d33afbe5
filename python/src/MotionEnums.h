/*
 * Creates the ErrorCode and Status IntEnum classes on a Python class, from the enumerations that
 * the C++ type Class declares. Each C++ enumeration type keeps its own IntEnum class, so the
 * template runs once for each motion class.
 */
#pragma once

// The ErrorCode and Status members that AxisComponents, Axis2D and Axis3D share.

#include "IntEnum.h"

namespace OrvPy {

template <class Class>
void BindMotionEnums(py::handle scope) {
    using E = typename Class::ErrorCode;
    using S = typename Class::Status;
    // The values are written as numbers, not taken from the C++ enumerators, so they must be kept
    // in step by hand. The list has no 6.
    BindIntEnum<E>(scope, "ErrorCode",
                   {{"NoError", E(0)},
                    {"AlarmError", E(1)},
                    {"NotReadyError", E(2)},
                    {"BusyError", E(3)},
                    {"SensorError", E(4)},
                    {"LimitError", E(5)},
                    {"InvalidParameterError", E(7)},
                    {"TorqueLimitError", E(8)}},
                   "Results of the operations.");
    // Members of unscoped enumerations also land on scope, so a name used in both lists would end
    // up with the Status value there.
    BindIntEnum<S>(scope, "Status",
                   {{"Alarm", S(0)},
                    {"ServoOff", S(1)},
                    {"Stopped", S(2)},
                    {"StoppedMarked", S(3)},
                    {"Moving", S(4)},
                    {"SensorFault", S(5)},
                    {"CwLimit", S(6)},
                    {"CcwLimit", S(7)},
                    {"CwTorqueLimit", S(8)},
                    {"CcwTorqueLimit", S(9)}},
                   "State of the axis; from controller 1.3.0 the controller's own code, which "
                   "may lie outside this list (then a plain int).");
}

}  // namespace OrvPy
