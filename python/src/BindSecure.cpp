// Ads.AddSecureRoute and its structures. A route names files only: the library reads the keys
// and passwords itself when it connects, so no secret passes through Python.

#include <pybind11/stl.h>

#include <chrono>
#include <string>

#include "Bindings.h"
#include "Common.h"
#include "IntEnum.h"
#include "Struct.h"
#include "orvmotion/AdsSecure.h"

// Puts the library's secure route calls on the Ads submodule, which the module must already hold.
// Python fills in a SecureRoute and hands it over with a Net ID; the probe then takes the same Net
// ID and a time limit, and answers with a SecureProbe. Both calls turn their Python arguments into
// C++ values first and let go of the GIL after that, so other Python threads run while the library
// works.
ORVPY_INT_ENUM(Orvane::Motion::Ads::SecureAuth, "SecureAuth")

namespace OrvPy {

namespace Ads = Orvane::Motion::Ads;

void BindSecure(py::module_& module) {
    // Ads must be on the module before this runs: attr raises AttributeError when it is absent,
    // and the import fails with it.
    auto ads = module.attr("Ads").cast<py::module_>();
    BindIntEnum<Ads::SecureAuth>(ads, "SecureAuth",
                                 {{"PresharedKey", Ads::SecureAuth::PresharedKey},
                                  {"SelfSigned", Ads::SecureAuth::SelfSigned},
                                  {"SharedCa", Ads::SecureAuth::SharedCa}},
                                 "How this station and the controller prove who they are.");
    using Route = Ads::SecureRoute;
    // A Field ties a Python name to a member pointer, so the attribute's type follows the C++
    // member. A member added to the route needs its own Field line before Finish to appear here.
    StructBinder<Route>(ads, "SecureRoute",
                        "A controller reached over Secure ADS: file names for keys and "
                        "passwords, never the secrets (orvmotion/AdsSecure.h).")
        .Field("host", &Route::host)
        .Field("tcpPort", &Route::tcpPort)
        .Field("auth", &Route::auth)
        .Field("pskIdentity", &Route::pskIdentity)
        .Field("pskKeyFile", &Route::pskKeyFile)
        .Field("pskPasswordFile", &Route::pskPasswordFile)
        .Field("pskIdentityCaseSensitive", &Route::pskIdentityCaseSensitive)
        .Field("certificateFile", &Route::certificateFile)
        .Field("keyFile", &Route::keyFile)
        .Field("fingerprint", &Route::fingerprint)
        .Field("caFile", &Route::caFile)
        .Field("checkCommonName", &Route::checkCommonName)
        .Field("commonName", &Route::commonName)
        .Field("hostName", &Route::hostName)
        .Field("addRemote", &Route::addRemote)
        .Field("routeUser", &Route::routeUser)
        .Field("routePasswordFile", &Route::routePasswordFile)
        .Finish();
    using Probe = Ads::SecureProbe;
    StructBinder<Probe>(ads, "SecureProbe", "What one secure connection attempt found.")
        .Field("result", &Probe::result)
        .Field("failedStep", &Probe::failedStep)
        .Field("detail", &Probe::detail)
        .Field("protocol", &Probe::protocol)
        .Field("cipher", &Probe::cipher)
        .Field("peerSubject", &Probe::peerSubject)
        .Field("peerFingerprint", &Probe::peerFingerprint)
        .Field("peerHostName", &Probe::peerHostName)
        .Field("answerFlags", &Probe::answerFlags)
        .Finish();
    ads.attr("kSecureAdsPort") = Ads::kSecureAdsPort;
    ads.def(
        "AddSecureRoute",
        [](const py::handle& netId, const Route& route) {
            const NetId address = ToNetId(netId);
            // Released only once ToNetId has read the Python object. If the library throws,
            // unwinding takes the GIL back before pybind11 turns the exception into a Python one.
            py::gil_scoped_release release;
            Ads::AddSecureRoute(address.data(), route);
        },
        py::arg("netId"), py::arg("route"),
        "Sends requests for `netId` over Secure ADS as `route` says, replacing its route; "
        "ValueError naming the field for a route that cannot work. Reads no file.");
    ads.def("SecureAdsAvailable", &Ads::SecureAdsAvailable,
            "True when this build can make secure connections.");
    ads.def(
        "ProbeSecureRoute",
        [](const py::handle& netId, const py::handle& timeout) {
            const NetId address = ToNetId(netId);
            const auto limit = ToMilliseconds(timeout);
            // The probe may block for the whole limit. Its result is a plain C++ value, made
            // without the GIL; pybind11 converts it after this scope has ended and the GIL is held
            // again.
            py::gil_scoped_release release;
            return Ads::ProbeSecureRoute(address.data(), limit);
        },
        py::arg("netId"), py::arg("timeout"),
        "One connection attempt to the secure route of `netId` within `timeout` (ms or "
        "timedelta), each step reported; sends no AMS frame and never raises.");
}

}  // namespace OrvPy
