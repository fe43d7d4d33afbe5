// Alignment, its enumerations and parameter structures.

#include "AlignmentStructures.h"
#include "Bindings.h"
#include "Common.h"
#include "Construction.h"
#include "Errors.h"
#include "IntEnum.h"
#include "NumberedUnit.h"
#include "ProfileArrays.h"
#include "orvmotion/Alignment.h"

// Publishes the alignment unit to Python as one class with its enumerations nested inside.
// BindAlignment creates the class first, because the enumerations and parameter structures are
// registered with that class as their scope, and then adds the constructors and calls. In use, a
// Set call stores and sends a parameter block, the matching Start call takes no arguments and
// works from the stored block, and the getters report how the search goes. The Python object holds
// a NumberedUnit wrapper instead of a bare Alignment, since fetching a whole recording needs the
// unit number.
ORVPY_INT_ENUM(Orvane::Motion::Alignment::ErrorCode, "Alignment.ErrorCode")
ORVPY_INT_ENUM(Orvane::Motion::Alignment::Status, "Alignment.Status")
ORVPY_INT_ENUM(Orvane::Motion::Alignment::AligningStatusCode, "Alignment.AligningStatusCode")
ORVPY_INT_ENUM(Orvane::Motion::Alignment::ProfileDataType, "Alignment.ProfileDataType")

namespace OrvPy {
namespace {

using Orvane::Motion::Alignment;
using A = Alignment;
using BoundAlignment = NumberedUnit<Alignment>;

// The scope passed in is the class object, so scripts reach these as Alignment.ErrorCode and so
// on. Each pair ties a Python name to a C++ enumerator; the numbers are never repeated here and
// follow the C++ declaration.
void BindEnums(py::handle scope) {
    BindIntEnum<A::ErrorCode>(scope, "ErrorCode",
                              {{"NoError", A::NoError},
                               {"AxisError", A::AxisError},
                               {"BusyError", A::BusyError},
                               {"InvalidParameterError", A::InvalidParameterError}},
                              "Result of the calls that can refuse; a refusal sends nothing.");
    BindIntEnum<A::Status>(scope, "Status", {{"Aligning", A::Aligning}},
                           "The controller's alignment status, passed through.");
    // The empty table gives no phase a Python name, so scripts have to compare phases by number.
    BindIntEnum<A::AligningStatusCode>(scope, "AligningStatusCode", {},
                                       "The phase of the search, passed through as an int.");
    BindIntEnum<A::ProfileDataType>(scope, "ProfileDataType",
                                    {{"FieldSearch", A::FieldSearch},
                                     {"PeakSearchX", A::PeakSearchX},
                                     {"PeakSearchY", A::PeakSearchY},
                                     {"PeakSearchZ", A::PeakSearchZ},
                                     {"PeakSearchXCh2", A::PeakSearchXCh2},
                                     {"PeakSearchYCh2", A::PeakSearchYCh2}},
                                    "The kind of a recorded profile.");
}

// Set<Mode>(parameter) and Set<Mode>(parameter, center) for one search mode.
template <class Parameter>
void BindSet(py::class_<BoundAlignment>& unit, const char* name, A::ErrorCode (A::*set)(Parameter),
             A::ErrorCode (A::*setWithCenter)(Parameter, A::RotationCenter)) {
    // Both defs use the same Python name, which pybind11 keeps as overloads and tells apart by
    // argument count: one argument picks the first, two pick the second. Parameter is deduced from
    // both member pointers and must come out the same, so a mode whose two setters took different
    // block types would not compile.
    unit.def(name, set, py::arg("parameter"), ReleaseGil(),
             "Stores and sends the block (also when it breaks a rule), then returns NoError or "
             "InvalidParameterError.");
    unit.def(name, setWithCenter, py::arg("parameter"), py::arg("center"), ReleaseGil(),
             "As above, with the rotation centre stored, checked and sent as well.");
}

}  // namespace

void BindAlignment(py::module_& module) {
    py::class_<BoundAlignment> unit(
        module, "Alignment",
        "One optical alignment unit (1 or 2): set a search's parameters, start "
        "and stop it, follow its state and fetch its recorded profiles.");
    BindEnums(unit);
    BindAlignmentStructures(unit);
    // Makes Alignment.ProfileData a second name for the module's own object. The attribute is read
    // at this moment, so ProfileData must already be on the module; otherwise the lookup raises
    // and the import fails.
    unit.attr("ProfileData") = module.attr("ProfileData");
    unit.def(py::init([](unsigned long unitNumber) {
                 // Comes before the construction so that a unit such as 3 raises without the
                 // Alignment constructor ever running.
                 RequireConstructible(Orvane::Motion::Capabilities::CheckAlignmentUnit(unitNumber));
                 return BoundAlignment(A(unitNumber), unitNumber);
             }),
             py::arg("unitNumber"), "RuntimeError for a unit other than 1 or 2. No traffic.")
        .def(py::init([] {
                 // The default constructor of Alignment is not told a number, so the one handed to
                 // the factory is recorded beside it. The first object is built as
                 // BoundAlignment(A(), 1) and the second with 2; the wrapper's number has to match
                 // the unit that A() takes for itself.
                 return ConstructionsOf<A>().Construct(
                     Orvane::Motion::Capabilities::CheckNextAlignment,
                     [](unsigned long number) { return BoundAlignment(A(), number); });
             }),
             "Units 1 and 2 for the first two; RuntimeError for a third. No traffic.");
    // The same name is passed twice because it stands for an overload set; the parameter types of
    // BindSet pick the one-argument form first and the form with a centre second.
    BindSet(unit, "SetSingle", &A::SetSingle, &A::SetSingle);
    BindSet(unit, "SetFlat", &A::SetFlat, &A::SetFlat);
    BindSet(unit, "SetFocus", &A::SetFocus, &A::SetFocus);
    BindSet(unit, "SetTwoChRotation", &A::SetTwoChRotation, &A::SetTwoChRotation);
    BindSet(unit, "SetMMFRotation", &A::SetMMFRotation, &A::SetMMFRotation);
    BindSet(unit, "SetLoopBack", &A::SetLoopBack, &A::SetLoopBack);
    // A Set call that returned InvalidParameterError has still replaced the stored block, so the
    // next Start of that mode is refused until a valid block is set.
    unit.def("StartSingle", &A::StartSingle, ReleaseGil(),
             "Sends the start when the last block set for the mode passes and the unit is idle.")
        .def("StartFlat", &A::StartFlat, ReleaseGil(),
             "Starts the flat search set last; refused (nothing sent) when it breaks a rule or an "
             "axis is not ready.")
        .def("StartFocus", &A::StartFocus, ReleaseGil(),
             "Starts the focus search set last; refused as StartFlat.")
        .def("StartTwoChRotation", &A::StartTwoChRotation, ReleaseGil(),
             "Starts the two-channel rotation search set last; refused as StartFlat.")
        .def("StartMMFRotation", &A::StartMMFRotation, ReleaseGil(),
             "Starts the multi-mode-fibre rotation search set last; refused as StartFlat.")
        .def("StartLoopBack", &A::StartLoopBack, ReleaseGil(), "Controllers from 1.3.0.")
        .def("Stop", &A::Stop, ReleaseGil(), "Always sends the stop with the last set block.")
        .def("GetStatus", &A::GetStatus, ReleaseGil(), "The unit's status from the snapshot.")
        .def("GetErrorCode", &A::GetErrorCode, ReleaseGil(), "The status mapped to ErrorCode.")
        .def("GetAligningStatus", &A::GetAligningStatus, ReleaseGil(),
             "The search's phase, from the status snapshot.")
        .def("GetErrorAxisID", &A::GetErrorAxisID, ReleaseGil(),
             "The axis the controller blames for a failed search (0: none).")
        .def("GetPower", &A::GetPower, py::arg("channel"), ReleaseGil(),
             "Optical power of signal channel 1 or 2.")
        .def("GetVoltage", &A::GetVoltage, py::arg("channel"), ReleaseGil(),
             "Voltage of signal channel 1 or 2.")
        .def("GetMeasurementWaveLength", &A::GetMeasurementWaveLength, py::arg("channel"),
             ReleaseGil(), "Raises AdsError when the read fails.")
        .def("SetMeasurementWaveLength", &A::SetMeasurementWaveLength, py::arg("channel"),
             py::arg("waveLength"), ReleaseGil(),
             "The wavelength (nm) a signal channel measures at; sends it.")
        .def("RequestProfileData",
             py::overload_cast<A::ProfileDataType, unsigned long>(&A::RequestProfileData),
             py::arg("type"), py::arg("packetIndex"), ReleaseGil(),
             "One packet (1-based) of the profile of `type`; raises AdsError.")
        .def("RequestProfileData",
             py::overload_cast<A::ProfileDataType, unsigned long, bool>(&A::RequestProfileData),
             py::arg("type"), py::arg("packetIndex"), py::arg("flag"), ReleaseGil())
        .def("GetProfilePacketSumIndex", &A::GetProfilePacketSumIndex, py::arg("type"),
             ReleaseGil(), "Number of packets of the profile of `type`; raises AdsError.")
        .def(
            "FetchProfileData",
            [](const BoundAlignment& self, A::ProfileDataType type, const py::object& progress) {
                // Bound without ReleaseGil(), unlike the calls above, because a Python object, the
                // progress callback, is handled here. The inner closure captures by reference and
                // is valid only until this lambda returns.
                return FetchRecording(
                    [&](const Orvane::Motion::RecordingProgress& step) {
                        // A free function that takes the unit number and not the object, which is
                        // why the wrapper carries it: Alignment(2) fetches with 2.
                        return Orvane::Motion::FetchAlignmentRecording(self.number, type, step);
                    },
                    progress);
            },
            py::arg("type"), py::arg("progress") = py::none(),
            "The whole recording of `type` as a ProfileRecording (one header read, then every "
            "packet); raises AdsError. `progress(packetsRead, packets)` is called after each "
            "packet.");
}

}  // namespace OrvPy
