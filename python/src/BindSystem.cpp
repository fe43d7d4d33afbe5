// System, the transport's routes and the link's diagnostics.

#include <pybind11/stl.h>

#include "Bindings.h"
#include "Common.h"
#include "IntEnum.h"
#include "Struct.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/Capabilities.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/System.h"

// These specializations come before the bindings that use the enumerations, because a caster must
// be declared before pybind11 first instantiates code for the type. The string only labels the
// type in signatures; the Python class itself comes from BindIntEnum, so an enumeration needs
// both.
ORVPY_INT_ENUM(Orvane::Motion::Capabilities::Feature, "Capabilities.Feature")
ORVPY_INT_ENUM(Orvane::Motion::Capabilities::Refusal, "Capabilities.Refusal")

ORVPY_INT_ENUM(Orvane::Motion::System::ErrorCode, "System.ErrorCode")

namespace OrvPy {
namespace {

using Orvane::Motion::System;
namespace Ads = Orvane::Motion::Ads;
namespace Diagnostics = Orvane::Motion::Diagnostics;

void BindSystemClass(py::module_& module) {
    // The nodelete holder leaves the instance alone when the last Python reference goes; a
    // deleting holder would destroy an object that C++ code still reaches through GetInstance. No
    // py::init is bound, so Python gets the object from GetInstance.
    py::class_<System, std::unique_ptr<System, py::nodelete>> system(
        module, "System",
        "The connection as a whole; one instance per process (System.GetInstance()). Every "
        "call is thread-safe and none raises.");
    // ErrorCode is unscoped, so its members convert to integers and BindIntEnum puts them on the
    // class too: System.NoError and System.ErrorCode.NoError are the same object.
    BindIntEnum<System::ErrorCode>(system, "ErrorCode",
                                   {{"NoError", System::NoError},
                                    {"ConnectionLostError", System::ConnectionLostError},
                                    {"VersionCheckError", System::VersionCheckError}},
                                   "The system error present.");
    // Where ReleaseGil guards a call, pybind11 converts the arguments before the guard starts and
    // the result after it ends, so only the C++ call itself runs without the GIL. Other Python
    // threads can go on while this one waits for the link.
    system
        .def_static("GetInstance", &System::GetInstance, py::return_value_policy::reference,
                    "The one instance of the process. No traffic.")
        .def(
            "SetAddress",
            [](System& self, const py::handle& netId) {
                // The six bytes land in a local array while the GIL is held, so the pointer passed
                // on stays valid for the whole call and no Python memory is read after the
                // release. A bad address raises ValueError here, before the library is called.
                NetId address = ToNetId(netId);
                py::gil_scoped_release release;
                self.SetAddress(address.data());
            },
            py::arg("address"),
            "Takes the controller's AMS Net ID (\"A.B.C.D.E.F\", 6 bytes or 6 ints) and starts "
            "connecting in the background; returns at once.")
        .def("GetCurrentErrorCode", &System::GetCurrentErrorCode, ReleaseGil(),
             "ConnectionLostError while the link is lost, else VersionCheckError after a version "
             "error, else NoError. No traffic.")
        .def("IsConnected", &System::IsConnected, ReleaseGil(), "The link's connected flag.")
        .def("IsEmergencyAsserted", &System::IsEmergencyAsserted, ReleaseGil(),
             "The emergency flag from a fresh status.")
        .def("IsError", &System::IsError, ReleaseGil(), "True when any system error is set.");
}

void BindRoutes(py::module_& module) {
    auto ads = module.def_submodule(
        "Ads", "Configuration of the built-in ADS transport; process-wide and thread-safe.");
    // The host and tcpPort arguments are converted by pybind11 before the lambda runs; a port such
    // as 70000 does not fit unsigned short and ends in a TypeError.
    ads.def(
        "AddRoute",
        [](const py::handle& netId, const std::string& host, unsigned short tcpPort) {
            const NetId address = ToNetId(netId);
            py::gil_scoped_release release;
            Ads::AddRoute(address.data(), host, tcpPort);
        },
        py::arg("netId"), py::arg("host"), py::arg("tcpPort") = 48898,
        "Sends requests for `netId` to host:tcpPort; replaces an earlier route for it.");
    ads.def(
        "RemoveRoute",
        [](const py::handle& netId) {
            const NetId address = ToNetId(netId);
            py::gil_scoped_release release;
            Ads::RemoveRoute(address.data());
        },
        py::arg("netId"), "Forgets the route for `netId`.");
    ads.def(
        "SetLocalNetId",
        [](const py::handle& netId) {
            const NetId address = ToNetId(netId);
            py::gil_scoped_release release;
            Ads::SetLocalNetId(address.data());
        },
        py::arg("netId"), "The source Net ID this process presents.");
    ads.def(
        "SetTimeouts",
        [](const py::handle& request, const py::handle& connect) {
            // Both values are converted before either is applied, so a negative connect timeout
            // raises ValueError and leaves the request timeout as it was too.
            const auto requestLimit = ToMilliseconds(request);
            const auto connectLimit = ToMilliseconds(connect);
            py::gil_scoped_release release;
            Ads::SetTimeouts(requestLimit, connectLimit);
        },
        py::arg("request"), py::arg("connect"),
        "Request and connect timeouts, in milliseconds or as datetime.timedelta.");
}

void BindDiagnostics(py::module_& module) {
    auto diagnostics = module.def_submodule(
        "Diagnostics", "Link-level facts and probes for tools and troubleshooting.");
    StructBinder<Diagnostics::ControllerCounts>(diagnostics, "ControllerCounts",
                                                "Numbers of units, channels and ports.")
        .Field("axes", &Diagnostics::ControllerCounts::axes)
        .Field("alignmentUnits", &Diagnostics::ControllerCounts::alignmentUnits)
        .Field("powerMeterChannels", &Diagnostics::ControllerCounts::powerMeterChannels)
        .Field("profileUnits", &Diagnostics::ControllerCounts::profileUnits)
        .Field("angleAdjustmentUnits", &Diagnostics::ControllerCounts::angleAdjustmentUnits)
        .Field("digitalInputs", &Diagnostics::ControllerCounts::digitalInputs)
        .Field("digitalOutputs", &Diagnostics::ControllerCounts::digitalOutputs)
        .Field("analogInputs", &Diagnostics::ControllerCounts::analogInputs)
        .Field("analogOutputs", &Diagnostics::ControllerCounts::analogOutputs)
        .Finish();
    StructBinder<Diagnostics::ControllerInfo>(
        diagnostics, "ControllerInfo", "The controller as the link saw it at its last connection.")
        .Field("versionText", &Diagnostics::ControllerInfo::versionText)
        .Field("reported", &Diagnostics::ControllerInfo::reported)
        .Field("bounds", &Diagnostics::ControllerInfo::bounds)
        .Field("profilePacketSize", &Diagnostics::ControllerInfo::profilePacketSize)
        .Finish();
    StructBinder<Diagnostics::LinkState>(diagnostics, "LinkState",
                                         "Connected flag, system error and last ADS result.")
        .Field("connected", &Diagnostics::LinkState::connected)
        .Field("systemError", &Diagnostics::LinkState::systemError)
        .Field("lastAdsError", &Diagnostics::LinkState::lastAdsError)
        .Finish();
    diagnostics.def("GetControllerInfo", &Diagnostics::GetControllerInfo, ReleaseGil(),
                    "The controller information of the last connection. No traffic.");
    diagnostics.def("GetLinkState", &Diagnostics::GetLinkState, ReleaseGil(),
                    "Connected flag, system error and last ADS result of the link. No traffic.");
    diagnostics.def(
        "WaitUntilReady",
        [](const py::handle& limit) {
            // InterruptibleWait releases the GIL around each slice itself and needs it held
            // between slices to check signals, so it must be called with the GIL held. The
            // library's wait gets at most 50 ms at a time: a limit of 120 ms becomes steps of
            // about 50, 50 and 20 ms, and Ctrl-C is noticed after the current step. A limit of 0
            // still makes one call, with a step of 0.
            return InterruptibleWait(ToMilliseconds(limit), [](std::chrono::milliseconds step) {
                return Diagnostics::WaitUntilReady(step);
            });
        },
        py::arg("limit"),
        "Waits up to `limit` (ms or timedelta) until the link is connected and holds a status "
        "read of this connection; False when the limit passed. Ctrl-C interrupts it.");
    diagnostics.def("IsVersionAtLeast", &Diagnostics::IsVersionAtLeast, py::arg("major"),
                    py::arg("minor"), py::arg("patch"), ReleaseGil(),
                    "The link's version test against the controller of the last connection.");
    // This and the three calls below work on the argument passed in and are bound without
    // ReleaseGil, so the GIL stays held until they return.
    diagnostics.def("ParseVersion", &Diagnostics::ParseVersion, py::arg("versionText"),
                    "The numbers of the first version run of a text.");
    diagnostics.def("AdsErrorName", &Diagnostics::AdsErrorName, py::arg("code"),
                    "The name of an ADS result code (\"\" when it has none).");
    diagnostics.def("DescribeAdsError", &Diagnostics::DescribeAdsError, py::arg("code"),
                    "One line for people about an ADS result code.");
    diagnostics.def("AdsStateName", &Diagnostics::AdsStateName, py::arg("adsState"),
                    "The name of an ADS state (\"Run\" for 5).");
}

void BindCapabilities(py::module_& module) {
    namespace Caps = Orvane::Motion::Capabilities;
    auto caps = module.def_submodule(
        "Capabilities",
        "What the connected controller offers, and the constructors' checks as answers.");
    using F = Caps::Feature;
    // The submodule has no __qualname__, so BindIntEnum gives the class the plain qualified name
    // Feature, whereas the one nested in System became System.ErrorCode.
    BindIntEnum<F>(caps, "Feature",
                   {{"StatusCodes", F::StatusCodes},
                    {"Io", F::Io},
                    {"AngleAdjustment", F::AngleAdjustment},
                    {"LoopBack", F::LoopBack},
                    {"AnalogInfo", F::AnalogInfo},
                    {"MotionParameters", F::MotionParameters},
                    {"PowerMeters", F::PowerMeters},
                    {"PowerMeterPause", F::PowerMeterPause}},
                   "What a controller's version offers.");
    using R = Caps::Refusal;
    // None is a keyword in Python and could not be written as Refusal.None, so that member gets
    // the name NoRefusal; the others keep their C++ names.
    BindIntEnum<R>(caps, "Refusal",
                   {{"NoRefusal", R::None},
                    {"ArgumentOutOfRange", R::ArgumentOutOfRange},
                    {"InvalidArgument", R::InvalidArgument},
                    {"InvalidOperation", R::InvalidOperation}},
                   "What a constructor would answer now; NoRefusal when it would construct.");
    // No py::init is bound, so Python cannot make a Controller itself, and the fields are
    // read-only: assigning to one raises AttributeError.
    py::class_<Caps::Controller>(caps, "Controller", "The controller as the link knows it now.")
        .def_readonly("versionText", &Caps::Controller::versionText)
        .def_readonly("reported", &Caps::Controller::reported)
        .def_readonly("bounds", &Caps::Controller::bounds)
        .def_readonly("profilePacketSize", &Caps::Controller::profilePacketSize)
        .def("Has", &Caps::Controller::Has, py::arg("feature"),
             "Whether the controller's version has `feature`.");
    caps.def("Current", &Caps::Current, ReleaseGil(), "The controller as the link knows it now.");
    caps.def("VersionNeeded", &Caps::VersionNeeded, py::arg("feature"),
             "The lowest controller version with `feature`, e.g. \"1.3.0\".");
    // RequireConstructible passes the same text to Refuse, so this shows beforehand which message
    // a refused construction is mapped from.
    caps.def("MessageOf", &Caps::MessageOf, py::arg("refusal"),
             "The message the constructor would end the process with.");
    // The Check calls hand the refusal back as a value where RequireConstructible would raise it,
    // so the caller has to compare the result with NoRefusal.
    caps.def("CheckAxis", &Caps::CheckAxis, py::arg("axis"), "AxisComponents(axis).");
    caps.def("CheckGroup", &Caps::CheckGroup, py::arg("mainAxis"), py::arg("subAxis"),
             "Axis2D(mainAxis, subAxis), including the group count.");
    caps.def("CheckStage", &Caps::CheckStage, py::arg("xAxis"), py::arg("yAxis"), py::arg("zAxis"),
             "Axis3D(xAxis, yAxis, zAxis), including the stage count.");
    caps.def("CheckAlignmentUnit", &Caps::CheckAlignmentUnit, py::arg("unitNumber"),
             "Alignment(unitNumber).");
    // The answer holds for the moment of the call: a construction on another thread may take the
    // last unit right after it. ConstructionNumbers closes that gap by running the check and the
    // construction under one lock.
    caps.def("CheckNextAlignment", &Caps::CheckNextAlignment,
             "Alignment(): whether a unit is left for the next default construction.");
    caps.def("CheckAngleAdjustmentUnit", &Caps::CheckAngleAdjustmentUnit, py::arg("unitNumber"),
             "AngleAdjustment(unitNumber).");
    caps.def("CheckNextProfile", &Caps::CheckNextProfile,
             "Profile(): whether the process may still construct one.");
}

}  // namespace

// The System class goes on the module itself, while the other three functions each create their
// own submodule and bind into that.
void BindSystem(py::module_& module) {
    BindSystemClass(module);
    BindRoutes(module);
    BindDiagnostics(module);
    BindCapabilities(module);
}

}  // namespace OrvPy
