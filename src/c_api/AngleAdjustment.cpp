// The angle-adjustment units: parameters, start and stop, state, waits.

#include "orvmotion/AngleAdjustment.h"

#include "c_api/CallGuard.h"
#include "c_api/Parameters.h"
#include "c_api/Units.h"
#include "c_api/Waits.h"
#include "orvmotion/Wait.h"

namespace {

using OrvC::AngleAdjustment;

// Returns the unit object by value, so nothing here is kept between calls. Call it inside Guarded,
// since whatever it throws must not cross the C boundary.
AngleAdjustment UnitOf(std::uint32_t unit) {
    return OrvC::AngleAdjustmentUnit(unit);
}

// Shared body of the queries. The cast turns the query's own result type, an enum for example,
// into the C type behind `out`. That write comes last, so a call that fails leaves the caller's
// value as it was.
template <class Out, class Query>
std::int32_t Ask(std::uint32_t unit, Out* out, Query query) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(out);
        AngleAdjustment adjustment = UnitOf(unit);
        *out = static_cast<Out>(query(adjustment));
        return ORV_OK;
    });
}

}  // namespace

extern "C" {

// The defaults come from a value-initialised C++ parameter, so the C side keeps no second list of
// numbers that could drift from it.
int32_t orv_angle_adjust_parameter_defaults(orv_angle_adjust_parameter* parameter) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        *parameter = OrvC::ToC(AngleAdjustment::AngleAdjustParameter{});
        return ORV_OK;
    });
}

// Both C structures are converted before the unit is looked up. An empty `rotation` selects the
// SetParameter overload that takes no centre.
int32_t orv_adjust_set(uint32_t unit, const orv_angle_adjust_parameter* parameter,
                       const orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        const auto values = OrvC::ToCpp(*parameter);
        const auto rotation = OrvC::CenterOf<AngleAdjustment::RotationCenter>(center);
        AngleAdjustment adjustment = UnitOf(unit);
        return OrvC::UnitCode(rotation ? adjustment.SetParameter(values, *rotation)
                                       : adjustment.SetParameter(values));
    });
}

int32_t orv_adjust_start(uint32_t unit) {
    // The temporary unit lives until the whole return expression is evaluated, so it outlasts both
    // Start and the conversion of its result.
    return OrvC::Guarded([&] { return OrvC::UnitCode(UnitOf(unit).Start()); });
}

int32_t orv_adjust_stop(uint32_t unit) {
    return OrvC::Guarded([&] { return OrvC::UnitCode(UnitOf(unit).Stop()); });
}

int32_t orv_adjust_status(uint32_t unit, int32_t* status) {
    return Ask(unit, status, [](AngleAdjustment& adjustment) { return adjustment.GetStatus(); });
}

int32_t orv_adjust_phase(uint32_t unit, int32_t* phase) {
    return Ask(unit, phase,
               [](AngleAdjustment& adjustment) { return adjustment.GetAdjustingStatus(); });
}

int32_t orv_adjust_error_axis(uint32_t unit, uint32_t* axis) {
    return Ask(unit, axis, [](AngleAdjustment& adjustment) { return adjustment.GetErrorAxisID(); });
}

int32_t orv_adjust_wait_done(uint32_t unit, int32_t timeout_ms, orv_wait_progress progress,
                             void* user) {
    return OrvC::Guarded([&] {
        // The unit is looked up before the wait begins and is declared outside the inner lambda,
        // which holds it by reference and so needs it alive throughout.
        AngleAdjustment adjustment = UnitOf(unit);
        return OrvC::ConnectedWait(timeout_ms, progress, user, [&](auto timeout, auto each) {
            return Orvane::Motion::WaitUntilDone(adjustment, timeout, each);
        });
    });
}

// Takes no unit number and looks up no unit. Just `parameter` is checked here; the centre and the
// output arguments go to ExplainInto as they came.
int32_t orv_explain_adjust(const orv_angle_adjust_parameter* parameter,
                           const orv_rotation_center* center, char* text, int32_t capacity,
                           int32_t* needed) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        return OrvC::ExplainInto<AngleAdjustment::RotationCenter>(OrvC::ToCpp(*parameter), center,
                                                                  text, capacity, needed);
    });
}

}  // extern "C"
