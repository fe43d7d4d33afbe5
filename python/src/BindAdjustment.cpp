// AngleAdjustment and Profile.

#include "AngleAdjustmentStructures.h"
#include "Bindings.h"
#include "Common.h"
#include "Construction.h"
#include "Errors.h"
#include "IntEnum.h"
#include "NumberedUnit.h"
#include "ProfileArrays.h"
#include "ProfileStructures.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Profile.h"

// These lines stand outside every namespace and ahead of the using declarations, hence the full
// names. Each enum listed has its BindIntEnum call further down, and the dotted text is the Python
// class plus the enum name given there, so a rename has to touch both places.
ORVPY_INT_ENUM(Orvane::Motion::AngleAdjustment::ErrorCode, "AngleAdjustment.ErrorCode")
ORVPY_INT_ENUM(Orvane::Motion::AngleAdjustment::Status, "AngleAdjustment.Status")
ORVPY_INT_ENUM(Orvane::Motion::AngleAdjustment::AdjustingStatusCode,
               "AngleAdjustment.AdjustingStatusCode")
ORVPY_INT_ENUM(Orvane::Motion::AngleAdjustment::ProfileDataType, "AngleAdjustment.ProfileDataType")
ORVPY_INT_ENUM(Orvane::Motion::Profile::ErrorCode, "Profile.ErrorCode")
ORVPY_INT_ENUM(Orvane::Motion::Profile::Status, "Profile.Status")

namespace OrvPy {
namespace {

using Orvane::Motion::AngleAdjustment;
using Orvane::Motion::Profile;
using BoundAngleAdjustment = NumberedUnit<AngleAdjustment>;
using BoundProfile = NumberedUnit<Profile>;

// Shared by both classes, which give these results the same numbers and names in Python.
template <class Class>
void BindErrorCode(py::handle scope) {
    using E = typename Class::ErrorCode;
    // The values are casts of plain numbers, so the compiler does not tie a name to its
    // enumerator. For Profile, E(2) is BusyError because the header declares it as 2; renumbering
    // the C++ enum would leave wrong names here without any build error.
    BindIntEnum<E>(scope, "ErrorCode",
                   {{"NoError", E(0)},
                    {"AxisError", E(1)},
                    {"BusyError", E(2)},
                    {"InvalidParameterError", E(3)}},
                   "Result of the calls that can refuse; a refusal sends nothing.");
}

void BindAngleAdjustment(py::module_& module) {
    using U = AngleAdjustment;
    py::class_<BoundAngleAdjustment> unit(
        module, "AngleAdjustment",
        "One angle-adjustment unit: a Z axis and up to two tilt axes, each "
        "recording a profile. Controllers from 1.3.0.");
    BindErrorCode<U>(unit);
    BindIntEnum<U::Status>(unit, "Status", {{"Adjusting", U::Adjusting}},
                           "The controller's status, passed through.");
    BindIntEnum<U::AdjustingStatusCode>(unit, "AdjustingStatusCode", {},
                                        "The adjusting status code, passed through as an int.");
    BindIntEnum<U::ProfileDataType>(unit, "ProfileDataType",
                                    {{"AngleAdjustmentZ", U::AngleAdjustmentZ},
                                     {"AngleAdjustmentTx", U::AngleAdjustmentTx},
                                     {"AngleAdjustmentTy", U::AngleAdjustmentTy}},
                                    "The axis a recorded profile was recorded along.");
    BindAngleAdjustmentStructures(unit);
    unit.attr("ProfileData") = module.attr("ProfileData");
    unit.def(py::init([](unsigned long unitNumber) {
                 RequireConstructible(
                     Orvane::Motion::Capabilities::CheckAngleAdjustmentUnit(unitNumber));
                 return BoundAngleAdjustment(U(unitNumber), unitNumber);
             }),
             py::arg("unitNumber"),
             "RuntimeError for unit 0, a unit the controller lacks or a controller without "
             "digital outputs. No traffic.")
        .def("SetParameter", py::overload_cast<U::AngleAdjustParameter>(&U::SetParameter),
             py::arg("parameter"), ReleaseGil(),
             "Stores and sends the parameters, then returns the rule check.")
        .def("SetParameter",
             py::overload_cast<U::AngleAdjustParameter, U::RotationCenter>(&U::SetParameter),
             py::arg("parameter"), py::arg("rotationCenter"), ReleaseGil())
        .def("Start", &U::Start, ReleaseGil(),
             "Starts the adjustment set last; refused (nothing sent) when it breaks a rule or an "
             "axis is not ready.")
        .def("Stop", &U::Stop, ReleaseGil(), "Always sends the stop.")
        .def("GetStatus", &U::GetStatus, ReleaseGil(),
             "The unit's status, from the status snapshot.")
        .def("GetAdjustingStatus", &U::GetAdjustingStatus, ReleaseGil(),
             "The adjustment's phase, from the status snapshot.")
        .def("GetErrorAxisID", &U::GetErrorAxisID, ReleaseGil(),
             "The axis the controller blames for a failed adjustment (0: none).")
        .def("RequestProfileData", &U::RequestProfileData, py::arg("type"), py::arg("packetIndex"),
             ReleaseGil(), "One packet (1-based); raises AdsError.")
        .def("GetProfilePacketSumIndex", &U::GetProfilePacketSumIndex, py::arg("type"),
             ReleaseGil(), "Number of packets of the recording of `type`; raises AdsError.")
        .def(
            "FetchProfileData",
            [](const BoundAngleAdjustment& self, U::ProfileDataType type,
               const py::object& progress) {
                return FetchRecording(
                    [&](const Orvane::Motion::RecordingProgress& step) {
                        return Orvane::Motion::FetchAngleAdjustmentRecording(self.number, type,
                                                                             step);
                    },
                    progress);
            },
            py::arg("type"), py::arg("progress") = py::none(),
            "The whole recording of `type` as a ProfileRecording; `progress(packetsRead, "
            "packets)` is called after each packet.");
}

void BindProfile(py::module_& module) {
    using P = Profile;
    py::class_<BoundProfile> profile(
        module, "Profile",
        "The controller's profile scan (one per process): set, start, stop, "
        "follow and fetch the recording.");
    BindErrorCode<P>(profile);
    BindIntEnum<P::Status>(profile, "Status", {{"Scanning", P::Scanning}},
                           "The controller's profile status, passed through.");
    BindProfileStructures(profile);
    profile.attr("ProfileData") = module.attr("ProfileData");
    profile
        .def(py::init([] {
                 return ConstructionsOf<Profile>().Construct(
                     Orvane::Motion::Capabilities::CheckNextProfile,
                     [](unsigned long number) { return BoundProfile(P(), number); });
             }),
             "RuntimeError for a second Profile of the process. No traffic.")
        .def("SetProfile", py::overload_cast<P::ProfileParameter>(&P::SetProfile),
             py::arg("parameter"), ReleaseGil(),
             "Stores and sends the parameters, then returns the rule check.")
        .def("SetProfile",
             py::overload_cast<P::ProfileParameter, P::RotationCenter>(&P::SetProfile),
             py::arg("parameter"), py::arg("rotationCenter"), ReleaseGil())
        .def("Start", &P::Start, ReleaseGil(),
             "Starts the scan set last; refused (nothing sent) when it breaks a rule.")
        .def("Stop", &P::Stop, ReleaseGil(), "Always sends the stop.")
        .def("GetProfileStatus", &P::GetProfileStatus, ReleaseGil(),
             "The scan's status, from the status snapshot.")
        .def("GetProfilePacketSumIndex", &P::GetProfilePacketSumIndex, ReleaseGil(),
             "Number of packets recorded; raises AdsError.")
        .def("RequestProfileData", py::overload_cast<unsigned long>(&P::RequestProfileData),
             py::arg("packetIndex"), ReleaseGil(), "One packet (1-based); raises AdsError.")
        .def("RequestProfileData", py::overload_cast<unsigned long, bool>(&P::RequestProfileData),
             py::arg("packetIndex"), py::arg("flag"), ReleaseGil())
        .def(
            "FetchProfileData",
            [](const BoundProfile& self, const py::object& progress) {
                return FetchRecording(
                    [&](const Orvane::Motion::RecordingProgress& step) {
                        return Orvane::Motion::FetchProfileRecording(self.number, step);
                    },
                    progress);
            },
            py::arg("progress") = py::none(),
            "The whole recording as a ProfileRecording; `progress(packetsRead, packets)` is "
            "called after each packet.");
}

}  // namespace

// Run this only after the module has its ProfileData attribute. Both steps look it up, and a
// missing attribute raises, which makes the import of the module fail.
void BindAdjustment(py::module_& module) {
    BindAngleAdjustment(module);
    BindProfile(module);
}

}  // namespace OrvPy
