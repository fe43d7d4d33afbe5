// Stages of three axes, by the number the library gave each.

#include "c_api/CallGuard.h"
#include "c_api/Motion.h"
#include "c_api/Registry.h"
#include "c_api/Waits.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/StatusFrame.h"
#include "orvmotion/Wait.h"

namespace {

using Orvane::Motion::Axis3D;

// The one registry behind every stage number here. It is built on the first call, and C++ makes
// that first construction thread-safe, so two threads that start together still share one
// numbering.
OrvC::Registry<Axis3D>& Stages() {
    static OrvC::Registry<Axis3D> stages;
    return stages;
}

// A setting with one finite value.
template <class Command>
std::int32_t RunWith(std::uint32_t stage, Command command, double value) {
    return OrvC::Guarded([&] {
        // Checked before the stage is looked up, so an infinite or NaN value is refused without
        // touching a stage, and is the error reported when the stage number is wrong too.
        OrvC::RequireFinite({value});
        return OrvC::MotionCode((Stages().At(stage).*command)(value));
    });
}

// A move to or by a finite point, with motion parameters when `with` is given.
template <class Move>
std::int32_t RunMove(std::uint32_t stage, double x, double y, double z, Move move) {
    return OrvC::Guarded([&] {
        OrvC::RequireFinite({x, y, z});
        // The callback gets the looked-up stage and the checked point, so absolute, relative and
        // parameterised moves share one order of checks: coordinates first, then the stage number.
        Axis3D& unit = Stages().At(stage);
        return OrvC::MotionCode(move(unit, Axis3D::Point3D{x, y, z}));
    });
}

// The member pointer's type is spelled out to pick the form of the move that takes three motion
// parameters. A deduced template parameter could not choose between overloads from the bare name
// &Axis3D::MoveAbsolute.
std::int32_t RunMoveWith(std::uint32_t stage, double x, double y, double z,
                         Axis3D::ErrorCode (Axis3D::*move)(Axis3D::Point3D, unsigned short, short,
                                                           short),
                         std::uint16_t param1, std::int16_t param2, std::int16_t param3) {
    return RunMove(stage, x, y, z, [&](Axis3D& unit, Axis3D::Point3D point) {
        // Runs inside the callback, so a non-finite coordinate or an unknown stage is reported
        // before a missing feature. The plain moves skip this check.
        OrvC::RequireFeature(Orvane::Motion::Capabilities::Feature::MotionParameters);
        return (unit.*move)(point, param1, param2, param3);
    });
}

// A query into `out`.
template <class Out, class Query>
std::int32_t Ask(std::uint32_t stage, Out* out, Query query) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(out);
        *out = query(Stages().At(stage));
        // Success means only that the query ran. An error or status of the stage itself travels in
        // `out`, which stays unwritten when the pointer, the stage number or the query is refused.
        return ORV_OK;
    });
}

// A point query into position[0..2].
template <class Query>
std::int32_t AskPoint(std::uint32_t stage, double* position, Query query) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(position);
        // The whole point is fetched before the first element is written, so the three coordinates
        // come from one query and a refusal leaves the caller's array as it was. The array needs
        // room for three doubles.
        const Axis3D::Point3D point = query(Stages().At(stage));
        position[0] = point.x;
        position[1] = point.y;
        position[2] = point.z;
        return ORV_OK;
    });
}

// Sub-stage axes: 0 (none) or 1 to the axis count.
void RequireSubStageAxes(std::initializer_list<std::uint32_t> axes) {
    // Read once, so all three axes are measured against the same count. With a count of 8, the
    // axes 0 and 8 pass and 9 is refused.
    const unsigned count = OrvC::AcceptedCounts().axes;
    for (const std::uint32_t axis : axes) {
        if (axis > count) OrvC::Refuse(ORV_E_OUT_OF_RANGE);
    }
}

}  // namespace

extern "C" {

int32_t orv_stage_create(uint32_t x_axis, uint32_t y_axis, uint32_t z_axis, uint32_t* stage) {
    return OrvC::Guarded([&] {
        // Must come before Add: numbers are never reused, so a stage made without a place to put
        // its number would be lost for the rest of the process.
        OrvC::RequirePointer(stage);
        *stage = Stages().Add(
            [&] {
                // Asked before the constructor runs, because a constructor that refuses ends the
                // process, while a refusal here becomes an error code. Add holds its lock over
                // both steps, so two threads cannot pass the check on the strength of the same
                // free place.
                OrvC::RequireAccepted(
                    Orvane::Motion::Capabilities::CheckStage(x_axis, y_axis, z_axis),
                    ORV_E_NO_MORE_UNITS);
            },
            [&] { return Axis3D(x_axis, y_axis, z_axis); });
        return ORV_OK;
    });
}

int32_t orv_stage_set_axes(uint32_t stage, uint32_t x_axis, uint32_t y_axis, uint32_t z_axis) {
    return OrvC::Guarded([&] {
        Axis3D& unit = Stages().At(stage);
        // All three axes are checked before SetStageNumber, so one bad number leaves the stage
        // with its former axes.
        OrvC::RequireAxes({x_axis, y_axis, z_axis});
        return OrvC::MotionCode(unit.SetStageNumber(x_axis, y_axis, z_axis));
    });
}

int32_t orv_stage_set_sub_axes(uint32_t stage, uint32_t x_axis, uint32_t y_axis, uint32_t z_axis) {
    return OrvC::Guarded([&] {
        Axis3D& unit = Stages().At(stage);
        // Uses the check above instead of RequireAxes because 0 is a valid answer here, meaning no
        // sub-stage axis.
        RequireSubStageAxes({x_axis, y_axis, z_axis});
        return OrvC::MotionCode(unit.SetSubStageNumber(x_axis, y_axis, z_axis));
    });
}

int32_t orv_stage_axes(uint32_t stage, uint32_t* axes) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(axes);
        const unsigned long* numbers = Stages().At(stage).GetAxisNumber();
        // Copied one by one because unsigned long is 64 bits wide on some platforms and 32 on
        // others, so a block copy into uint32_t would not fit everywhere. The caller provides room
        // for three numbers.
        for (int i = 0; i < 3; ++i) axes[i] = static_cast<uint32_t>(numbers[i]);
        return ORV_OK;
    });
}

int32_t orv_stage_set_rotation_center(uint32_t stage, double x, double y, double z) {
    return OrvC::Guarded([&] {
        OrvC::RequireFinite({x, y, z});
        return OrvC::MotionCode(Stages().At(stage).SetRotationCenter(x, y, z));
    });
}

int32_t orv_stage_set_speed(uint32_t stage, double value) {
    return RunWith(stage, &Axis3D::SetSpeed, value);
}

int32_t orv_stage_set_accel_rate(uint32_t stage, double value) {
    return RunWith(stage, &Axis3D::SetAccelRate, value);
}

int32_t orv_stage_set_decel_rate(uint32_t stage, double value) {
    return RunWith(stage, &Axis3D::SetDecelRate, value);
}

int32_t orv_stage_move_absolute(uint32_t stage, double x, double y, double z) {
    return RunMove(stage, x, y, z,
                   [](Axis3D& unit, Axis3D::Point3D point) { return unit.MoveAbsolute(point); });
}

int32_t orv_stage_move_relative(uint32_t stage, double dx, double dy, double dz) {
    return RunMove(stage, dx, dy, dz,
                   [](Axis3D& unit, Axis3D::Point3D point) { return unit.MoveRelative(point); });
}

int32_t orv_stage_move_absolute_with(uint32_t stage, double x, double y, double z,
                                     uint16_t motion_param1, int16_t motion_param2,
                                     int16_t motion_param3) {
    return RunMoveWith(stage, x, y, z, &Axis3D::MoveAbsolute, motion_param1, motion_param2,
                       motion_param3);
}

int32_t orv_stage_move_relative_with(uint32_t stage, double dx, double dy, double dz,
                                     uint16_t motion_param1, int16_t motion_param2,
                                     int16_t motion_param3) {
    return RunMoveWith(stage, dx, dy, dz, &Axis3D::MoveRelative, motion_param1, motion_param2,
                       motion_param3);
}

int32_t orv_stage_stop(uint32_t stage) {
    return OrvC::Guarded([&] { return OrvC::MotionCode(Stages().At(stage).Stop()); });
}

int32_t orv_stage_status(uint32_t stage, int32_t* status) {
    return Ask(stage, status, [](Axis3D& unit) { return unit.GetStatus(); });
}

int32_t orv_stage_error(uint32_t stage, int32_t* error) {
    // The stage's error is stored as an ORV_ code, the same numbering the functions return, so
    // *error and the return value can be read alike but answer different questions.
    return Ask(stage, error, [](Axis3D& unit) { return OrvC::MotionCode(unit.GetErrorCode()); });
}

int32_t orv_stage_is_moving(uint32_t stage, int32_t* moving) {
    return Ask(stage, moving, [](Axis3D& unit) { return unit.IsMoving() ? 1 : 0; });
}

int32_t orv_stage_actual_position(uint32_t stage, double* position) {
    return AskPoint(stage, position, [](Axis3D& unit) { return unit.GetActualPosition(); });
}

int32_t orv_stage_get_state(uint32_t stage, orv_stage_state* state) {
    return Ask(stage, state, [](Axis3D& unit) {
        // Nothing reads this object; it counts through its lifetime. Keep it ahead of the queries,
        // so that it is alive from the position read until the result is built.
        const Orvane::Motion::StatusFrame frame;
        const Axis3D::Point3D position = unit.GetActualPosition();
        // The values fill orv_stage_state by position, so a change to the order of its members
        // must be repeated here. Braces evaluate left to right: status, then error, then moving.
        return orv_stage_state{unit.GetStatus(),
                               OrvC::MotionCode(unit.GetErrorCode()),
                               unit.IsMoving() ? 1 : 0,
                               0,
                               {position.x, position.y, position.z}};
    });
}

int32_t orv_stage_target_position(uint32_t stage, double* position) {
    return AskPoint(stage, position, [](Axis3D& unit) {
        // Only the target position asks for this; the actual position above does not. It runs
        // after the pointer and stage checks, and a refusal leaves the caller's array unwritten.
        OrvC::RequireFirstConnection();
        return unit.GetTargetPosition();
    });
}

int32_t orv_stage_wait_stopped(uint32_t stage, int32_t timeout_ms, orv_wait_progress progress,
                               void* user) {
    return OrvC::Guarded([&] {
        // The reference stays good for the whole wait, since the registry removes no stage. The
        // lookup holds no lock either, so a long wait does not hold up orv_stage_create.
        Axis3D& unit = Stages().At(stage);
        return OrvC::ConnectedWait(timeout_ms, progress, user, [&](auto timeout, auto each) {
            return Orvane::Motion::WaitUntilStopped(unit, timeout, each);
        });
    });
}

}  // extern "C"
