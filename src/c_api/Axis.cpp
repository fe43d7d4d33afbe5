// Single axes by number; each call makes the C++ axis object after checking the number.

#include "c_api/AxisTable.h"
#include "c_api/CallGuard.h"
#include "c_api/Motion.h"
#include "c_api/Waits.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/StatusFrame.h"
#include "orvmotion/Wait.h"

namespace OrvC {

// The count is read once, so the whole list is judged against the same number. With a count of 4,
// the list {1, 5} passes 1 and is refused at 5, and 0 is refused for any count. An empty list
// passes. The refusal is thrown, so the caller must be inside Guarded.
void RequireAxes(std::initializer_list<std::uint32_t> axes) {
    const unsigned count = AcceptedCounts().axes;
    for (const std::uint32_t axis : axes) RequireNumber(axis, count);
}

}  // namespace OrvC

namespace {

using Orvane::Motion::AxisComponents;

// The reference stays usable after the call because the table never removes an object it has made.
// A number that the table refuses leaves here as an exception, so this too belongs inside Guarded.
AxisComponents& AxisOf(std::uint32_t axis) {
    return OrvC::Axes().At(axis);
}

// A command with no value.
template <class Command>
std::int32_t Run(std::uint32_t axis, Command command) {
    // The command arrives as a pointer to a member function, so the entry points differ just in
    // the method they name. MotionCode turns that method's result into the C code.
    return OrvC::Guarded([&] {
        AxisComponents& unit = AxisOf(axis);
        return OrvC::MotionCode((unit.*command)());
    });
}

// A command with one finite value.
template <class Command>
std::int32_t RunWith(std::uint32_t axis, Command command, double value) {
    return OrvC::Guarded([&] {
        // Finiteness is tested before the axis, so NaN sent to a number outside the range gives
        // ORV_E_NOT_FINITE, and the table is not touched.
        OrvC::RequireFinite({value});
        AxisComponents& unit = AxisOf(axis);
        return OrvC::MotionCode((unit.*command)(value));
    });
}

// A query into `out`.
template <class Out, class Query>
std::int32_t Ask(std::uint32_t axis, Out* out, Query query) {
    return OrvC::Guarded([&] {
        // The pointer is tested before the axis lookup, and `out` is assigned after the query has
        // returned, so a refusal or an exception leaves the caller's value unchanged.
        OrvC::RequirePointer(out);
        AxisComponents& unit = AxisOf(axis);
        *out = query(unit);
        return ORV_OK;
    });
}

// Builds the bit mask from nine separate queries, which the braced list runs in the order written
// before the loop starts. An axis with its servo on and in motion, and nothing else set, gives
// ORV_AXIS_SERVO_ON | ORV_AXIS_MOVING. A new flag needs one more row here.
std::uint32_t FlagsOf(AxisComponents& axis) {
    const struct {
        bool on;
        std::uint32_t bit;
    } flags[] = {
        {axis.IsServoOn(), ORV_AXIS_SERVO_ON},
        {axis.IsServoAlarm(), ORV_AXIS_SERVO_ALARM},
        {axis.IsMoving(), ORV_AXIS_MOVING},
        {axis.IsOriginSignalOn(), ORV_AXIS_ORIGIN_SIGNAL},
        {axis.IsCwLimitSignalOn(), ORV_AXIS_CW_LIMIT_SIGNAL},
        {axis.IsCcwLimitSignalOn(), ORV_AXIS_CCW_LIMIT_SIGNAL},
        {axis.IsCwTorqueLimitOn(), ORV_AXIS_CW_TORQUE_LIMIT},
        {axis.IsCcwTorqueLimitOn(), ORV_AXIS_CCW_TORQUE_LIMIT},
        {axis.IsOriginReturnSucceeded(), ORV_AXIS_ORIGIN_RETURNED},
    };
    std::uint32_t bits = 0;
    for (const auto& flag : flags) {
        if (flag.on) bits |= flag.bit;
    }
    return bits;
}

}  // namespace

extern "C" {

int32_t orv_axis_move_absolute(uint32_t axis, double target) {
    return RunWith(axis, &AxisComponents::MoveAbsolute, target);
}

int32_t orv_axis_move_relative(uint32_t axis, double distance) {
    return RunWith(axis, &AxisComponents::MoveRelative, distance);
}

int32_t orv_axis_return_origin(uint32_t axis) {
    return Run(axis, &AxisComponents::ReturnOrigin);
}

int32_t orv_axis_stop(uint32_t axis) {
    return Run(axis, &AxisComponents::Stop);
}

int32_t orv_axis_servo_on(uint32_t axis) {
    return Run(axis, &AxisComponents::TurnOnServo);
}

int32_t orv_axis_servo_off(uint32_t axis) {
    return Run(axis, &AxisComponents::TurnOffServo);
}

int32_t orv_axis_reset_error(uint32_t axis) {
    return Run(axis, &AxisComponents::ResetError);
}

// SetSineMotion takes a flag and not a double, so this call cannot go through RunWith. Any nonzero
// `on` counts as true.
int32_t orv_axis_set_sine_motion(uint32_t axis, int32_t on) {
    return OrvC::Guarded([&] {
        AxisComponents& unit = AxisOf(axis);
        return OrvC::MotionCode(unit.SetSineMotion(OrvC::Flag(on)));
    });
}

// As with the other setters built on RunWith, just finiteness is checked on this side. A finite
// value of any size or sign reaches the C++ method, whose result decides the code.
int32_t orv_axis_set_max_speed(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetMaxSpeed, value);
}

int32_t orv_axis_set_accel_time(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetAccelTime, value);
}

int32_t orv_axis_set_decel_time(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetDecelTime, value);
}

int32_t orv_axis_set_fulcrum_span(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetFulcrumSpan, value);
}

int32_t orv_axis_set_encoder_step_length(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetEncoderStepLength, value);
}

int32_t orv_axis_set_cw_torque_limit(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetCWTorqueLimit, value);
}

int32_t orv_axis_set_ccw_torque_limit(uint32_t axis, double value) {
    return RunWith(axis, &AxisComponents::SetCCWTorqueLimit, value);
}

int32_t orv_axis_status(uint32_t axis, int32_t* status) {
    return Ask(axis, status, [](AxisComponents& unit) { return unit.GetStatus(); });
}

// Two codes are in play: the return value tells whether the query worked, while the axis's own
// error goes into `error`, mapped to the same C codes that the commands return.
int32_t orv_axis_error(uint32_t axis, int32_t* error) {
    return Ask(axis, error,
               [](AxisComponents& unit) { return OrvC::MotionCode(unit.GetErrorCode()); });
}

int32_t orv_axis_flags(uint32_t axis, uint32_t* flags) {
    return Ask(axis, flags, FlagsOf);
}

int32_t orv_axis_actual_position(uint32_t axis, double* position) {
    return Ask(axis, position, [](AxisComponents& unit) { return unit.GetActualPosition(); });
}

int32_t orv_axis_get_state(uint32_t axis, orv_axis_state* state) {
    return Ask(axis, state, [](AxisComponents& unit) {
        // Nothing reads `frame` by name; its lifetime is what counts. It is constructed before the
        // status reads below and destroyed after the returned structure has been built, so it must
        // stay the first statement.
        const Orvane::Motion::StatusFrame frame;
        return orv_axis_state{unit.GetStatus(), OrvC::MotionCode(unit.GetErrorCode()),
                              FlagsOf(unit), 0, unit.GetActualPosition()};
    });
}

int32_t orv_axis_target_position(uint32_t axis, double* position) {
    return Ask(axis, position, [](AxisComponents& unit) {
        // This runs after the checks in Ask, so a null pointer or a refused axis number is
        // reported ahead of ORV_E_NOT_CONNECTED.
        OrvC::RequireFirstConnection();
        return unit.GetTargetPosition();
    });
}

int32_t orv_axis_wait_stopped(uint32_t axis, int32_t timeout_ms, orv_wait_progress progress,
                              void* user) {
    return OrvC::Guarded([&] {
        // The axis is resolved before ConnectedWait is entered, so a bad number is refused without
        // any waiting. The inner lambda is generic because ConnectedWait chooses the types of the
        // timeout and the progress callable.
        AxisComponents& unit = AxisOf(axis);
        return OrvC::ConnectedWait(timeout_ms, progress, user, [&](auto timeout, auto each) {
            return Orvane::Motion::WaitUntilStopped(unit, timeout, each);
        });
    });
}

}  // extern "C"
