// Status by push (orvmotion/StatusPush.h): the one call that has the controller push the
// status record, and what the snapshot comes from now.

#include <pybind11/chrono.h>

#include "Bindings.h"
#include "Common.h"
#include "IntEnum.h"
#include "Struct.h"
#include "orvmotion/StatusPush.h"

// Sits at global scope because the macro opens pybind11::detail, and ahead of the first binding
// that uses StatusMode, since the specialization must be known when a template asks for it.
ORVPY_INT_ENUM(Orvane::Motion::StatusMode, "StatusMode")

namespace OrvPy {

namespace Motion = Orvane::Motion;

void BindStatusPush(py::module_& module) {
    // Sets the IntEnumClass pointer for StatusMode, which the caster calls to turn a mode into a
    // member; it is null until this has run.
    BindIntEnum<Motion::StatusMode>(
        module, "StatusMode",
        {{"Polling", Motion::StatusMode::Polling}, {"Push", Motion::StatusMode::Push}},
        "What the status snapshot comes from now.");
    using State = Motion::StatusPushState;
    StructBinder<State>(module, "StatusPushState",
                        "Whether status by push is on, the mode in use, the cycle asked for "
                        "and the controller's refusal code (0 when it did not refuse).")
        .Field("enabled", &State::enabled)
        .Field("mode", &State::mode)
        .Field("cycle", &State::cycle)
        .Field("refusal", &State::refusal)
        .Finish();
    module.def(
        "EnableStatusPush",
        [](const py::handle& cycle) {
            // Reads a Python object and may raise ValueError, so it runs while the GIL is still
            // held; after the release only the C++ duration is used.
            const auto limit = ToMilliseconds(cycle);
            py::gil_scoped_release release;
            Motion::EnableStatusPush(limit);
        },
        py::arg("cycle") = 10,
        "Has the controller push the status record on change, looked at every `cycle` (ms "
        "or timedelta), for the rest of the process; the link polls while it is refused or "
        "lost. Never raises a refusal (GetStatusPushState().refusal).");
    module.def("GetStatusPushState", &Motion::GetStatusPushState, ReleaseGil(),
               "Whether push is on and what the snapshot comes from now. No traffic.");
}

}  // namespace OrvPy
