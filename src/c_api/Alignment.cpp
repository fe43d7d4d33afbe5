// The alignment units (1 and 2): parameters, start and stop, state, signal channels, waits.

#include "orvmotion/Alignment.h"

#include "c_api/CallGuard.h"
#include "c_api/Parameters.h"
#include "c_api/Units.h"
#include "c_api/Waits.h"
#include "orvmotion/ParameterRules.h"
#include "orvmotion/Wait.h"

namespace {

using OrvC::Alignment;

// Called inside the guarded body of each function that takes a unit, so a failure while making the
// object is handled by the same guard as the call itself.
Alignment UnitOf(std::uint32_t unit) {
    return OrvC::AlignmentUnit(unit);
}

// Relies on Refuse not returning: the callers test for the first mode and treat whatever is left
// as the second.
void RequireMode(std::int32_t mode, std::int32_t first, std::int32_t second) {
    if (mode != first && mode != second) OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
}

// Does nothing for the other modes, so callers can pass any mode through it without testing first.
void RequireLoopBackVersion(std::int32_t mode) {
    if (mode == ORV_SEARCH_LOOP_BACK) {
        OrvC::RequireFeature(Orvane::Motion::Capabilities::Feature::LoopBack);
    }
}

// Sends `parameter` with or without the centre by the matching set call.
template <class Parameter>
std::int32_t Set(std::uint32_t unit, const Parameter& parameter, const orv_rotation_center* center,
                 Alignment::ErrorCode (Alignment::*set)(Parameter),
                 Alignment::ErrorCode (Alignment::*setWithCenter)(Parameter,
                                                                  Alignment::RotationCenter)) {
    // Converted once, before the unit object is made; the result is tested like an optional, and
    // its value is read only when there is one.
    const auto rotation = OrvC::CenterOf<Alignment::RotationCenter>(center);
    Alignment search = UnitOf(unit);
    // Both pointers usually name the same overloaded method. The parameter type is deduced from
    // the parameter argument, and each pointer's signature then picks the overload without or with
    // the centre.
    const auto result =
        rotation ? (search.*setWithCenter)(parameter, *rotation) : (search.*set)(parameter);
    return OrvC::UnitCode(result);
}

// A query into `out`.
template <class Out, class Query>
std::int32_t Ask(std::uint32_t unit, Out* out, Query query) {
    // The pointer is checked before the unit is touched, and the query finishes before the
    // assignment, so a query that throws leaves the caller's value unchanged. The cast turns enum
    // results into the C integer type.
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(out);
        Alignment search = UnitOf(unit);
        *out = static_cast<Out>(query(search));
        return ORV_OK;
    });
}

// A query of signal channel 1 or 2 into `out`.
template <class Query>
std::int32_t AskChannel(std::uint32_t unit, std::uint32_t channel, double* out, Query query) {
    // The channel check runs inside the query, which fixes the order of the checks: pointer first,
    // then unit, then channel.
    return Ask(unit, out, [&](Alignment& search) {
        OrvC::RequireNumber(channel, 2);
        return query(search, channel);
    });
}

}  // namespace

extern "C" {

// The defaults of this and the next functions come from a freshly built C++ structure, so a
// default changed there reaches C callers without a second table to keep in step.
int32_t orv_single_parameter_defaults(orv_single_parameter* parameter) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        *parameter = OrvC::ToC(Alignment::SingleParameter{});
        return ORV_OK;
    });
}

int32_t orv_flat_parameter_defaults(orv_flat_parameter* parameter) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        *parameter = OrvC::ToC(Alignment::FlatParameter{});
        return ORV_OK;
    });
}

int32_t orv_focus_parameter_defaults(orv_focus_parameter* parameter) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        *parameter = OrvC::ToC(Alignment::FocusParameter{});
        return ORV_OK;
    });
}

// One C structure serves both rotation searches, so its defaults are put together from the two C++
// structures.
int32_t orv_rotation_parameter_defaults(orv_rotation_parameter* parameter) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        *parameter =
            OrvC::ToC(Alignment::TwoChRotationParameter{}, Alignment::MMFRotationParameter{});
        return ORV_OK;
    });
}

int32_t orv_rotation_center_defaults(orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(center);
        *center = OrvC::ToC(Alignment::RotationCenter{});
        return ORV_OK;
    });
}

// The pointer must be checked before ToCpp, because the argument dereferences it. The centre is
// passed on as a pointer, since it is optional and Set deals with it.
int32_t orv_alignment_set_single(uint32_t unit, const orv_single_parameter* parameter,
                                 const orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        return Set(unit, OrvC::ToCpp(*parameter), center, &Alignment::SetSingle,
                   &Alignment::SetSingle);
    });
}

int32_t orv_alignment_set_flat(uint32_t unit, const orv_flat_parameter* parameter,
                               const orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        return Set(unit, OrvC::ToCpp(*parameter), center, &Alignment::SetFlat, &Alignment::SetFlat);
    });
}

// Focus and loop-back share one C structure; the mode decides which C++ structure it becomes and
// which set method receives it.
int32_t orv_alignment_set_focus(uint32_t unit, int32_t mode, const orv_focus_parameter* parameter,
                                const orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        RequireMode(mode, ORV_SEARCH_FOCUS, ORV_SEARCH_LOOP_BACK);
        if (mode == ORV_SEARCH_FOCUS) {
            return Set(unit, OrvC::ToFocus(*parameter), center, &Alignment::SetFocus,
                       &Alignment::SetFocus);
        }
        // Only loop-back gets this far, so the feature is required here before anything is
        // converted or sent.
        RequireLoopBackVersion(mode);
        return Set(unit, OrvC::ToLoopBack(*parameter), center, &Alignment::SetLoopBack,
                   &Alignment::SetLoopBack);
    });
}

// Works like the focus setter, with one shared structure and a mode to choose the conversion, but
// neither rotation search asks for a controller feature.
int32_t orv_alignment_set_rotation(uint32_t unit, int32_t mode,
                                   const orv_rotation_parameter* parameter,
                                   const orv_rotation_center* center) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        RequireMode(mode, ORV_SEARCH_TWO_CH_ROTATION, ORV_SEARCH_MMF_ROTATION);
        if (mode == ORV_SEARCH_TWO_CH_ROTATION) {
            return Set(unit, OrvC::ToTwoChRotation(*parameter), center,
                       &Alignment::SetTwoChRotation, &Alignment::SetTwoChRotation);
        }
        return Set(unit, OrvC::ToMmfRotation(*parameter), center, &Alignment::SetMMFRotation,
                   &Alignment::SetMMFRotation);
    });
}

int32_t orv_alignment_start(uint32_t unit, int32_t mode) {
    return OrvC::Guarded([&] {
        using Start = Alignment::ErrorCode (Alignment::*)();
        // Indexed directly by mode, so the order has to follow the mode numbers: 0 is Single, 2 is
        // Focus and 5 is LoopBack. An entry put in the wrong place would start a different search
        // without any error.
        constexpr Start kStarts[] = {&Alignment::StartSingle,      &Alignment::StartFlat,
                                     &Alignment::StartFocus,       &Alignment::StartTwoChRotation,
                                     &Alignment::StartMMFRotation, &Alignment::StartLoopBack};
        // The mode is signed, so negative values need their own test. With six entries, 0 to 5
        // pass and 6 is refused; this must happen before the table is read.
        if (mode < 0 || mode >= static_cast<std::int32_t>(std::size(kStarts))) {
            OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
        }
        Alignment search = UnitOf(unit);
        // Comes after the unit object is made, whereas the loop-back setter checks the feature
        // first; with both at fault, the two calls can report different errors.
        RequireLoopBackVersion(mode);
        // The inner parentheses are needed because a call binds tighter than the member pointer
        // operator.
        return OrvC::UnitCode((search.*kStarts[mode])());
    });
}

// Takes no mode, unlike start, so the caller need not remember which search it started.
int32_t orv_alignment_stop(uint32_t unit) {
    return OrvC::Guarded([&] { return OrvC::UnitCode(UnitOf(unit).Stop()); });
}

int32_t orv_alignment_status(uint32_t unit, int32_t* status) {
    return Ask(unit, status, [](Alignment& search) { return search.GetStatus(); });
}

// A separate query from the status above, with its own set of values; the two numbers are not
// interchangeable.
int32_t orv_alignment_phase(uint32_t unit, int32_t* phase) {
    return Ask(unit, phase, [](Alignment& search) { return search.GetAligningStatus(); });
}

// Two codes are in play: the return value says whether the query worked, while the unit's own
// error, translated to the C codes, goes into the out value. A return of ORV_OK therefore does not
// mean the unit is free of errors.
int32_t orv_alignment_error(uint32_t unit, int32_t* error) {
    return Ask(unit, error,
               [](Alignment& search) { return OrvC::UnitCode(search.GetErrorCode()); });
}

int32_t orv_alignment_error_axis(uint32_t unit, uint32_t* axis) {
    return Ask(unit, axis, [](Alignment& search) { return search.GetErrorAxisID(); });
}

// The selector is the caller's channel, handed on by AskChannel once it has been checked; the
// voltage and wavelength queries work the same way.
int32_t orv_alignment_power(uint32_t unit, uint32_t channel, double* power) {
    return AskChannel(unit, channel, power, [](Alignment& search, std::uint32_t selector) {
        return search.GetPower(selector);
    });
}

int32_t orv_alignment_voltage(uint32_t unit, uint32_t channel, double* voltage) {
    return AskChannel(unit, channel, voltage, [](Alignment& search, std::uint32_t selector) {
        return search.GetVoltage(selector);
    });
}

int32_t orv_alignment_wavelength(uint32_t unit, uint32_t channel, double* wavelength) {
    return AskChannel(unit, channel, wavelength, [](Alignment& search, std::uint32_t selector) {
        return search.GetMeasurementWaveLength(selector);
    });
}

// There is no out value, so this does not go through AskChannel, but it keeps the same order of
// unit before channel. The wavelength is checked ahead of both, so a NaN or infinity is refused
// before the unit is involved.
int32_t orv_alignment_set_wavelength(uint32_t unit, uint32_t channel, double wavelength) {
    return OrvC::Guarded([&] {
        OrvC::RequireFinite({wavelength});
        Alignment search = UnitOf(unit);
        OrvC::RequireNumber(channel, 2);
        return OrvC::UnitCode(search.SetMeasurementWaveLength(channel, wavelength));
    });
}

// The unit object is made before the wait begins, so a failure there is reported without waiting.
int32_t orv_alignment_wait_done(uint32_t unit, int32_t timeout_ms, orv_wait_progress progress,
                                void* user) {
    return OrvC::Guarded([&] {
        Alignment search = UnitOf(unit);
        // ConnectedWait supplies the timeout and the progress callable in its own types, hence the
        // generic lambda. The unit is captured by reference, which holds because it lives until
        // this call returns.
        return OrvC::ConnectedWait(timeout_ms, progress, user, [&](auto timeout, auto each) {
            return Orvane::Motion::WaitUntilDone(search, timeout, each);
        });
    });
}

// Takes no unit, because it explains the values in the structure and sends no set or start. The
// centre type is spelled out as a template argument because the C pointer does not reveal which
// C++ type to build.
int32_t orv_explain_single(const orv_single_parameter* parameter, const orv_rotation_center* center,
                           char* text, int32_t capacity, int32_t* needed) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        return OrvC::ExplainInto<Alignment::RotationCenter>(OrvC::ToCpp(*parameter), center, text,
                                                            capacity, needed);
    });
}

int32_t orv_explain_flat(const orv_flat_parameter* parameter, const orv_rotation_center* center,
                         char* text, int32_t capacity, int32_t* needed) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        return OrvC::ExplainInto<Alignment::RotationCenter>(OrvC::ToCpp(*parameter), center, text,
                                                            capacity, needed);
    });
}

// Accepts the same two modes as the focus setter but does not require the loop-back feature, so
// loop-back values can be explained even where they could not be set.
int32_t orv_explain_focus(int32_t mode, const orv_focus_parameter* parameter,
                          const orv_rotation_center* center, char* text, int32_t capacity,
                          int32_t* needed) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        RequireMode(mode, ORV_SEARCH_FOCUS, ORV_SEARCH_LOOP_BACK);
        if (mode == ORV_SEARCH_FOCUS) {
            return OrvC::ExplainInto<Alignment::RotationCenter>(OrvC::ToFocus(*parameter), center,
                                                                text, capacity, needed);
        }
        return OrvC::ExplainInto<Alignment::RotationCenter>(OrvC::ToLoopBack(*parameter), center,
                                                            text, capacity, needed);
    });
}

// The mode has to match the one later given to the setter: the same C structure is converted
// differently for each rotation search, so the explanation can differ too.
int32_t orv_explain_rotation(int32_t mode, const orv_rotation_parameter* parameter,
                             const orv_rotation_center* center, char* text, int32_t capacity,
                             int32_t* needed) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointer(parameter);
        RequireMode(mode, ORV_SEARCH_TWO_CH_ROTATION, ORV_SEARCH_MMF_ROTATION);
        if (mode == ORV_SEARCH_TWO_CH_ROTATION) {
            return OrvC::ExplainInto<Alignment::RotationCenter>(OrvC::ToTwoChRotation(*parameter),
                                                                center, text, capacity, needed);
        }
        return OrvC::ExplainInto<Alignment::RotationCenter>(OrvC::ToMmfRotation(*parameter), center,
                                                            text, capacity, needed);
    });
}

}  // extern "C"
