// Groups of two axes, by the number the library gave each.

#include "c_api/CallGuard.h"
#include "c_api/Motion.h"
#include "c_api/Registry.h"
#include "c_api/Waits.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/StatusFrame.h"
#include "orvmotion/Wait.h"

namespace {

using Orvane::Motion::Axis2D;

// The function-local static is built on the first call, and C++ makes that first construction
// thread-safe. All functions here go through this one registry, so a number from orv_group_create
// means the same group in each of them.
OrvC::Registry<Axis2D>& Groups() {
    static OrvC::Registry<Axis2D> groups;
    return groups;
}

// A command with two finite values.
template <class Command>
std::int32_t RunWith(std::uint32_t group, Command command, double first, double second) {
    // The numbers are checked before the group is looked up, so a call with both a NaN and an
    // unknown group fails on the NaN. Command is a pointer to an Axis2D member function, called on
    // the looked-up unit; its ErrorCode becomes the return value, so 0 gives ORV_OK and 3 gives
    // -103.
    return OrvC::Guarded([&] {
        OrvC::RequireFinite({first, second});
        return OrvC::MotionCode((Groups().At(group).*command)(first, second));
    });
}

// A command with one finite value.
template <class Command>
std::int32_t RunWith(std::uint32_t group, Command command, double value) {
    // Same order as the two-value form. The number of arguments picks the overload.
    return OrvC::Guarded([&] {
        OrvC::RequireFinite({value});
        return OrvC::MotionCode((Groups().At(group).*command)(value));
    });
}

// A query into `out`.
template <class Out, class Query>
std::int32_t Ask(std::uint32_t group, Out* out, Query query) {
    return OrvC::Guarded([&] {
        // Must precede the query, since the result is written straight through the pointer. The
        // assignment happens only once the lookup and the query have returned, so a call refused
        // in either leaves the caller's value as it was.
        OrvC::RequirePointer(out);
        *out = query(Groups().At(group));
        return ORV_OK;
    });
}

// A point query into x and y.
template <class Query>
std::int32_t AskPoint(std::uint32_t group, double* x, double* y, Query query) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({x, y});
        // The point is taken once into a local, so x and y come from the same reading and neither
        // is written if the query does not complete.
        const Axis2D::Point point = query(Groups().At(group));
        *x = point.x;
        *y = point.y;
        return ORV_OK;
    });
}

}  // namespace

extern "C" {

// The axis check and the construction go to Add as two separate callables, so the registry decides
// when each runs. The caller's number is written only after Add has returned one.
int32_t orv_group_create(uint32_t main_axis, uint32_t sub_axis, uint32_t* group) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(group);
        *group = Groups().Add(
            [&] {
                // The error code passed along belongs to this check; an axis pair that fails for
                // another reason is CheckGroup's to tell apart.
                OrvC::RequireAccepted(Orvane::Motion::Capabilities::CheckGroup(main_axis, sub_axis),
                                      ORV_E_NO_MORE_UNITS);
            },
            [&] { return Axis2D(main_axis, sub_axis); });
        return ORV_OK;
    });
}

int32_t orv_group_set_axes(uint32_t group, uint32_t main_axis, uint32_t sub_axis) {
    return OrvC::Guarded([&] {
        // Looked up first, so an unknown group is reported ahead of a bad axis number.
        Axis2D& unit = Groups().At(group);
        OrvC::RequireAxes({main_axis, sub_axis});
        return OrvC::MotionCode(unit.SetAxisNumber(main_axis, sub_axis));
    });
}

int32_t orv_group_axes(uint32_t group, uint32_t* main_axis, uint32_t* sub_axis) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({main_axis, sub_axis});
        // GetAxisNumber gives a pointer to the main axis at index 0 and the sub axis at index 1.
        // Both are copied out at once and the pointer is not kept. The casts are there because
        // unsigned long has 64 bits on some platforms.
        const unsigned long* axes = Groups().At(group).GetAxisNumber();
        *main_axis = static_cast<uint32_t>(axes[0]);
        *sub_axis = static_cast<uint32_t>(axes[1]);
        return ORV_OK;
    });
}

int32_t orv_group_move_absolute(uint32_t group, double x, double y) {
    return RunWith(
        group, static_cast<Axis2D::ErrorCode (Axis2D::*)(double, double)>(&Axis2D::MoveAbsolute), x,
        y);
}

int32_t orv_group_move_relative(uint32_t group, double dx, double dy) {
    return RunWith(
        group, static_cast<Axis2D::ErrorCode (Axis2D::*)(double, double)>(&Axis2D::MoveRelative),
        dx, dy);
}

int32_t orv_group_move_absolute_angle(uint32_t group, double first, double second) {
    return RunWith(group, &Axis2D::MoveAbosoluteAngle, first, second);
}

int32_t orv_group_move_relative_angle(uint32_t group, double first, double second) {
    return RunWith(group, &Axis2D::MoveRelativeAngle, first, second);
}

int32_t orv_group_stop(uint32_t group) {
    return OrvC::Guarded([&] { return OrvC::MotionCode(Groups().At(group).Stop()); });
}

int32_t orv_group_set_speed(uint32_t group, double value) {
    return RunWith(group, &Axis2D::SetSpeed, value);
}

int32_t orv_group_set_accel_rate(uint32_t group, double value) {
    return RunWith(group, &Axis2D::SetAccelRate, value);
}

int32_t orv_group_set_decel_rate(uint32_t group, double value) {
    return RunWith(group, &Axis2D::SetDecelRate, value);
}

int32_t orv_group_status(uint32_t group, int32_t* status) {
    return Ask(group, status, [](Axis2D& unit) { return unit.GetStatus(); });
}

int32_t orv_group_error(uint32_t group, int32_t* error) {
    // Two codes are in play: the return value tells whether the query worked, while *error holds
    // the group's own error. A group with error 1 gives ORV_OK as the return value and -101 in
    // *error.
    return Ask(group, error, [](Axis2D& unit) { return OrvC::MotionCode(unit.GetErrorCode()); });
}

int32_t orv_group_is_moving(uint32_t group, int32_t* moving) {
    return Ask(group, moving, [](Axis2D& unit) { return unit.IsMoving() ? 1 : 0; });
}

int32_t orv_group_actual_position(uint32_t group, double* x, double* y) {
    return AskPoint(group, x, y, [](Axis2D& unit) { return unit.GetActualPosition(); });
}

int32_t orv_group_get_state(uint32_t group, orv_group_state* state) {
    return Ask(group, state, [](Axis2D& unit) {
        // Declared ahead of the first read so that it lives until the state has been built,
        // spanning every query that goes into it.
        const Orvane::Motion::StatusFrame frame;
        const Axis2D::Point position = unit.GetActualPosition();
        return orv_group_state{unit.GetStatus(),
                               OrvC::MotionCode(unit.GetErrorCode()),
                               unit.IsMoving() ? 1 : 0,
                               0,
                               {position.x, position.y}};
    });
}

int32_t orv_group_target_position(uint32_t group, double* x, double* y) {
    return AskPoint(group, x, y, [](Axis2D& unit) {
        // Runs after the group lookup, because Ask-style queries receive the unit already found.
        // The actual position has no such precondition.
        OrvC::RequireFirstConnection();
        return unit.GetTargetPosition();
    });
}

int32_t orv_group_wait_stopped(uint32_t group, int32_t timeout_ms, orv_wait_progress progress,
                               void* user) {
    return OrvC::Guarded([&] {
        Axis2D& unit = Groups().At(group);
        // The lambda is generic because ConnectedWait chooses what it passes as timeout and
        // per-step callback. WaitUntilStopped does the waiting, and its outcome goes back through
        // ConnectedWait, which turns it into the code returned here.
        return OrvC::ConnectedWait(timeout_ms, progress, user, [&](auto timeout, auto each) {
            return Orvane::Motion::WaitUntilStopped(unit, timeout, each);
        });
    });
}

}  // extern "C"
