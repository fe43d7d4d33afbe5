// The waits and the parameter rules' explanations.

#include <pybind11/functional.h>
#include <pybind11/stl.h>

#include "Bindings.h"
#include "Common.h"
#include "IntEnum.h"
#include "NumberedUnit.h"
#include "Struct.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/ParameterRules.h"
#include "orvmotion/Profile.h"
#include "orvmotion/Wait.h"

// Lets Python wait for motion, unit runs and the link, and explains why a parameter block would be
// refused. BindWaitFor wraps the C++ waits: it converts the timeout, builds a progress callback
// and runs the wait without the GIL, which the callback takes back briefly at each poll. Overloads
// for the different targets and parameter structures share one Python name, and pybind11 picks
// among them by argument type. BindExplain does the same for the parameter rules, with an optional
// rotation centre.
ORVPY_INT_ENUM(Orvane::Motion::WaitResult, "WaitResult")

namespace OrvPy {
namespace {

namespace Motion = Orvane::Motion;
namespace Rules = Orvane::Motion::ParameterRules;
using std::chrono::milliseconds;

// The progress of a wait as the C++ wait calls it: with the GIL taken for the moment, it
// handles pending signals (Ctrl-C raises KeyboardInterrupt out of the wait) and calls the
// caller's `progress(waited_ms)`, whose exceptions leave the wait too.
Motion::WaitProgress PythonProgress(const std::optional<py::function>& progress) {
    // `progress` is captured by value, so the returned callback holds its own reference to the
    // Python function and does not depend on the caller's argument.
    return [progress](milliseconds waited) {
        // The wait runs with the GIL released, so it must be taken before any Python call below.
        // It is given back when the callback returns or throws.
        py::gil_scoped_acquire acquire;
        // Checked even when no `progress` was passed, as otherwise Ctrl-C would go unnoticed until
        // the wait ended. Python runs signal handlers only in its main thread, so a wait in
        // another thread is not interrupted this way.
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (progress) (*progress)(waited.count());
    };
}

// `Bound` is the type Python holds for a `Target` (the unit classes add their number).
template <class Target, class Bound = Target>
void BindWaitFor(py::module_& module, const char* name,
                 Motion::WaitResult (*wait)(Target&, milliseconds, const Motion::WaitProgress&),
                 const char* doc) {
    // Calling this again with the same name adds an overload and does not replace the earlier one.
    // `wait` is captured as a plain function pointer, already resolved for one Target.
    module.def(
        name,
        [wait](Bound& target, const py::handle& timeout,
               const std::optional<py::function>& progress) {
            const milliseconds limit = ToMilliseconds(timeout);
            // Declared before `release` on purpose: locals are destroyed in reverse order, so the
            // GIL is held again by the time this callback drops its reference to the Python
            // function. Swapping the two lines would change that reference count without the GIL.
            const Motion::WaitProgress report = PythonProgress(progress);
            py::gil_scoped_release release;
            // A Bound that differs from Target has to convert to Target& here. An exception from
            // the callback passes through the wait, and the GIL is taken again as the stack
            // unwinds.
            return wait(target, limit, report);
        },
        py::arg("target"), py::arg("timeout"), py::arg("progress") = py::none(), doc);
}

void BindWaitFunctions(py::module_& module) {
    BindIntEnum<Motion::WaitResult>(module, "WaitResult",
                                    {{"Done", Motion::WaitResult::Done},
                                     {"Failed", Motion::WaitResult::Failed},
                                     {"TimedOut", Motion::WaitResult::TimedOut},
                                     {"LinkLost", Motion::WaitResult::LinkLost}},
                                    "How a wait for motion or a run ended.");
    // Exported as a plain integer, the tick count of the C++ duration. Python gets a copy, so
    // assigning to the attribute does not affect the waits.
    module.attr("kWaitStartGrace") = Motion::kWaitStartGrace.count();
    module.def(
        "ToString", [](Motion::WaitResult result) { return std::string(Motion::ToString(result)); },
        py::arg("result"), "\"Done\", \"Failed\", \"TimedOut\" or \"LinkLost\".");
    module.def(
        "WaitUntilConnected",
        [](const py::handle& timeout) {
            return InterruptibleWait(ToMilliseconds(timeout), [](milliseconds step) {
                return Motion::WaitUntilConnected(step);
            });
        },
        py::arg("timeout"),
        "True as soon as queries answer from a snapshot of the current connection; False when "
        "`timeout` (ms or timedelta) passed first. Ctrl-C interrupts it.");
    const char* stoppedDoc =
        "Waits until the axis, group or stage stands; returns a WaitResult. `progress(ms)` is "
        "called at every poll; Ctrl-C or an exception it raises ends the wait.";
    // Motion::WaitUntilStopped is overloaded, and the explicit template argument selects which
    // version the function pointer refers to.
    BindWaitFor<Motion::AxisComponents>(module, "WaitUntilStopped", &Motion::WaitUntilStopped,
                                        stoppedDoc);
    BindWaitFor<Motion::Axis2D>(module, "WaitUntilStopped", &Motion::WaitUntilStopped, stoppedDoc);
    BindWaitFor<Motion::Axis3D>(module, "WaitUntilStopped", &Motion::WaitUntilStopped, stoppedDoc);
    const char* doneDoc =
        "Waits until the unit's search, adjustment or scan is no longer running; returns a "
        "WaitResult. `progress` and Ctrl-C as for WaitUntilStopped.";
    // Python holds these units as NumberedUnit, so the binding must accept that type while the C++
    // wait still takes the bare unit.
    BindWaitFor<Motion::Alignment, NumberedUnit<Motion::Alignment>>(
        module, "WaitUntilDone", &Motion::WaitUntilDone, doneDoc);
    BindWaitFor<Motion::AngleAdjustment, NumberedUnit<Motion::AngleAdjustment>>(
        module, "WaitUntilDone", &Motion::WaitUntilDone, doneDoc);
    BindWaitFor<Motion::Profile, NumberedUnit<Motion::Profile>>(module, "WaitUntilDone",
                                                                &Motion::WaitUntilDone, doneDoc);
}

// Explain(parameter, center=None) for one parameter structure.
template <class Parameter, class Center>
void BindExplain(py::module_& rules) {
    // Adds one overload of Explain per structure. ReleaseGil() can cover the whole body because
    // pybind11 has converted both arguments by then and turns the result into a Python list only
    // afterwards.
    rules.def(
        "Explain",
        [](const Parameter& parameter, const std::optional<Center>& center) {
            // Turns the optional into the pointer that Explain expects: None becomes nullptr, and
            // a given centre becomes its address, which stays valid for the length of the call.
            return Rules::Explain(parameter, center ? &*center : nullptr);
        },
        py::arg("parameter"), py::arg("center") = py::none(), ReleaseGil(),
        "The broken rules of the parameters (with the rotation centre when given); an empty "
        "list means the set would answer NoError.");
}

void BindParameterRules(py::module_& module) {
    auto rules = module.def_submodule(
        "ParameterRules", "Why a parameter block is refused: the very rules the sets apply.");
    // Registered ahead of Describe, which takes a BrokenRule, and of the Explain overloads, whose
    // result lists them.
    StructBinder<Rules::BrokenRule>(rules, "BrokenRule", "One broken rule.")
        .Field("structure", &Rules::BrokenRule::structure)
        .Field("member", &Rules::BrokenRule::member)
        .Field("value", &Rules::BrokenRule::value)
        .Field("allowed", &Rules::BrokenRule::allowed)
        .Field("condition", &Rules::BrokenRule::condition)
        .Finish();
    rules.def("Describe", &Rules::Describe, py::arg("rule"),
              "One line: \"powerMeterRange = -25: must be one of ...\".");
    using A = Motion::Alignment;
    // The alignment structures share one RotationCenter type, while AngleAdjustment and Profile
    // are each paired with their own. A new parameter structure needs a line here before Python
    // can explain it.
    BindExplain<A::SingleParameter, A::RotationCenter>(rules);
    BindExplain<A::FlatParameter, A::RotationCenter>(rules);
    BindExplain<A::FocusParameter, A::RotationCenter>(rules);
    BindExplain<A::LoopBackParameter, A::RotationCenter>(rules);
    BindExplain<A::TwoChRotationParameter, A::RotationCenter>(rules);
    BindExplain<A::MMFRotationParameter, A::RotationCenter>(rules);
    BindExplain<Motion::AngleAdjustment::AngleAdjustParameter,
                Motion::AngleAdjustment::RotationCenter>(rules);
    BindExplain<Motion::Profile::ProfileParameter, Motion::Profile::RotationCenter>(rules);
}

}  // namespace

void BindWaits(py::module_& module) {
    BindWaitFunctions(module);
    BindParameterRules(module);
}

}  // namespace OrvPy
