// Finding controllers and adding this computer's route on them (UDP 48899).

#include <pybind11/stl.h>

#include "Bindings.h"
#include "Common.h"
#include "Struct.h"
#include "orvmotion/AdsDiscovery.h"

namespace OrvPy {
namespace {

namespace Ads = Orvane::Motion::Ads;

// Gives Python the network calls that identify controllers, collect answers to a broadcast, find
// the local address toward a host and add a route. Result structures and constants go into the
// existing Ads submodule first, then the four functions. Where an argument arrives as a Python
// object, a lambda converts it while the interpreter lock is held, releases the lock for the
// network wait and returns a plain C++ result. pybind11 converts that result once the lock is held
// again.
void BindResults(py::module_& ads) {
    using S = Ads::SystemIdentity;
    StructBinder<S>(ads, "SystemIdentity", "What one system says about itself.")
        .Field("address", &S::address)
        .Field("netId", &S::netId)
        .Field("computerName", &S::computerName)
        .Field("hasVersion", &S::hasVersion)
        .Field("versionMajor", &S::versionMajor)
        .Field("versionMinor", &S::versionMinor)
        .Field("versionBuild", &S::versionBuild)
        .Field("hasOsVersion", &S::hasOsVersion)
        .Field("osMajor", &S::osMajor)
        .Field("osMinor", &S::osMinor)
        .Field("osBuild", &S::osBuild)
        .Field("osPlatform", &S::osPlatform)
        .Field("osServicePack", &S::osServicePack)
        .Field("fingerprint", &S::fingerprint)
        .Finish();
    StructBinder<Ads::IdentifyResult>(ads, "IdentifyResult", "The answer of Identify.")
        .Field("result", &Ads::IdentifyResult::result)
        .Field("system", &Ads::IdentifyResult::system)
        .Finish();
    StructBinder<Ads::DiscoverResult>(ads, "DiscoverResult", "The answers of Discover.")
        .Field("result", &Ads::DiscoverResult::result)
        .Field("systems", &Ads::DiscoverResult::systems)
        .Field("truncated", &Ads::DiscoverResult::truncated)
        .Finish();
    StructBinder<Ads::RouteResult>(ads, "RouteResult", "The outcome of AddRemoteRoute.")
        .Field("result", &Ads::RouteResult::result)
        .Field("answered", &Ads::RouteResult::answered)
        .Finish();
}

void BindConstants(py::module_& ads) {
    ads.attr("kDiscoveryPort") = Ads::kDiscoveryPort;
    ads.attr("kDiscoveryTimeout") = Ads::kDiscoveryTimeout;
    ads.attr("kDiscoveryBadArgument") = Ads::kDiscoveryBadArgument;
    ads.attr("kDiscoveryUnreachable") = Ads::kDiscoveryUnreachable;
    ads.attr("kDiscoveryBadAnswer") = Ads::kDiscoveryBadAnswer;
    ads.attr("kDiscoveryMaxText") = Ads::kDiscoveryMaxText;
    ads.attr("kDiscoveryMaxSystems") = Ads::kDiscoveryMaxSystems;
    // The default is a duration, so count() takes the bare number of milliseconds out of it, the
    // same unit the timeout arguments use.
    ads.attr("kDiscoveryDefaultTimeout") = Ads::kDiscoveryDefaultTimeout.count();
}

}  // namespace

void BindDiscovery(py::module_& module) {
    // The Ads submodule must have been created before this runs; a missing attribute raises an
    // error here and stops the module from loading.
    py::module_ ads = module.attr("Ads");
    BindResults(ads);
    BindConstants(ads);
    const auto defaultTimeout = Ads::kDiscoveryDefaultTimeout.count();
    ads.def(
        "Identify",
        [](const std::string& host, unsigned short port, const py::handle& timeout) {
            // The timeout is still a Python object here, so it must be converted before the lock
            // is released on the next line. The host string is already a C++ string and can be
            // read without the lock. The default timeout takes the same path.
            const auto limit = ToMilliseconds(timeout);
            py::gil_scoped_release release;
            return Ads::Identify(host, port, limit);
        },
        py::arg("host"), py::arg("port") = Ads::kDiscoveryPort, py::arg("timeout") = defaultTimeout,
        "Asks one host who it is; waits up to `timeout` ms. Never raises: see .result.");
    // The order of the optional arguments differs from Identify: a second positional argument of
    // 500 is a timeout here, but a port there.
    ads.def(
        "Discover",
        [](const std::string& broadcastAddress, const py::handle& timeout, unsigned short port) {
            const auto limit = ToMilliseconds(timeout);
            py::gil_scoped_release release;
            return Ads::Discover(broadcastAddress, limit, port);
        },
        py::arg("broadcastAddress") = "255.255.255.255", py::arg("timeout") = defaultTimeout,
        py::arg("port") = Ads::kDiscoveryPort,
        "Collects every answer to one identify request until `timeout` ms have passed.");
    // No parameter is a raw Python object, so the library function is bound directly, without a
    // converting lambda.
    ads.def("LocalAddressToward", &Ads::LocalAddressToward, py::arg("host"), ReleaseGil(),
            "The IPv4 address this computer sends from to reach `host` (\"\" when none).");
    ads.def(
        "AddRemoteRoute",
        [](const std::string& host, const std::string& routeName, const py::handle& netIdToAdd,
           const std::string& hostAddressForTheController, const std::string& user,
           std::string password, bool temporary, const py::handle& timeout, unsigned short port) {
            // Both Python objects, the net ID and the timeout, are converted under the lock, so a
            // conversion that raises does so before a request is sent.
            const NetId netId = ToNetId(netIdToAdd);
            const auto limit = ToMilliseconds(timeout);
            py::gil_scoped_release release;
            // The result is kept in a variable because the password may be overwritten only after
            // the call has read it. The parameter is taken by value for the same reason: the fill
            // needs a string it can write to.
            const auto result =
                Ads::AddRemoteRoute(host, routeName, netId, hostAddressForTheController, user,
                                    password, temporary, limit, port);
            // The library wipes its own copies; this one is the binding's.
            std::fill(password.begin(), password.end(), '\0');
            return result;
        },
        py::arg("host"), py::arg("routeName"), py::arg("netIdToAdd"),
        py::arg("hostAddressForTheController"), py::arg("user"), py::arg("password"),
        py::arg("temporary") = false, py::arg("timeout") = 5000,
        py::arg("port") = Ads::kDiscoveryPort,
        "Asks the controller to add a route for `netIdToAdd`; the password is sent once and "
        "never kept.");
}

}  // namespace OrvPy
