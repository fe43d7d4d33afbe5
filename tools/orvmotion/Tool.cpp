/*
 * Turns the global options into transport settings, brings up the link and answers the commands'
 * questions about the controller. Connect calls ConfigureTransport, waits for the link, and then
 * stores the controller information in controller_. The number and feature checks read that
 * information, so they belong after Connect. Failures leave as ToolError, which carries the exit
 * status, while results go out through Emit as text or JSON.
 */
#include "Tool.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "LogLocation.h"
#include "RouterPlatform.h"
#include "ToolError.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/AdsRouter.h"
#include "orvmotion/ErrorLogPath.h"
#include "orvmotion/System.h"
#include "orvmotion/Wait.h"

namespace OrvTool {

namespace Diag = Orvane::Motion::Diagnostics;
using namespace std::chrono_literals;

namespace {

// Builds the error and leaves the throw to the caller. Axis 9 of 4 reads "there is no axis 9: the
// controller has axes 1 to 4"; a count of 1 gives "only axis 1", and a count of 0 says that there
// are none, whatever the number.
ToolError OutOfRange(std::int64_t number, Tool::Counted what, unsigned long count) {
    if (count == 0) {
        return ToolError(kExitUsage, "OutOfRange",
                         fmt::format("the controller has no {}", what.many));
    }
    const std::string range = count == 1 ? fmt::format("only {} 1", what.one)
                                         : fmt::format("{} 1 to {}", what.many, count);
    return ToolError(
        kExitUsage, "OutOfRange",
        fmt::format("there is no {} {}: the controller has {}", what.one, number, range));
}

}  // namespace

NetId Tool::ConfigureTransport() {
    if (options.netId.empty()) {
        throw UsageError("no controller address: give --net-id A.B.C.D.E.F");
    }
    NetId netId = ParseNetId(options.netId);
    Orvane::Motion::SetErrorLogPath(ErrorLogLocation(options.logFile));
    // UseRouter is called only with --router. When it fails, the message depends on whether a
    // router can exist on this platform at all.
    if (options.router && !Orvane::Motion::Ads::UseRouter()) {
        throw ToolError(kExitConnection, "RouterNotFound",
                        RouterCanExistHere()
                            ? "--router: TcAdsDll.dll (the TwinCAT router's ADS DLL) was not "
                              "found; install TwinCAT's ADS components, or leave out --router"
                            : "--router: the TwinCAT router runs on Windows only; here the "
                              "built-in AMS/TCP transport connects: leave out --router");
    }
    const auto secure = MakeSecureRoute(options.secure, EffectiveRoute(netId));
    if (options.secure.enabled) {
        try {
            // The transport reports unusable secure settings as invalid_argument; here they become
            // a usage error with exit status 2.
            Orvane::Motion::Ads::AddSecureRoute(netId.data(), secure);
        } catch (const std::invalid_argument& error) {
            throw UsageError(error.what());
        }
    } else if (!options.route.empty()) {
        // Reached only without secure ADS. With no --route either, no route is added, and
        // EffectiveRoute falls back to DefaultRoute.
        const Route route = ParseRoute(options.route);
        Orvane::Motion::Ads::AddRoute(netId.data(), route.host, route.port);
    }
    if (!options.localNetId.empty()) {
        const NetId local = ParseNetId(options.localNetId);
        Orvane::Motion::Ads::SetLocalNetId(local.data());
    }
    if (options.timeoutMs <= 0) throw UsageError("--timeout must be above 0 ms");
    const std::chrono::milliseconds timeout(options.timeoutMs);
    // The second timeout is capped at one second: --timeout 5000 gives 5000 and 1000 ms, --timeout
    // 300 gives 300 and 300 ms.
    Orvane::Motion::Ads::SetTimeouts(timeout, std::min<std::chrono::milliseconds>(timeout, 1000ms));
    return netId;
}

Route Tool::EffectiveRoute(const NetId& netId) const {
    Route route = options.route.empty() ? DefaultRoute(netId) : ParseRoute(options.route);
    // Secure ADS has a port of its own; a port given in --route stays.
    if (options.secure.enabled && options.route.find(':') == std::string::npos) {
        route.port = Orvane::Motion::Ads::kSecureAdsPort;
    }
    return route;
}

void Tool::Connect() {
    NetId netId = ConfigureTransport();
    Orvane::Motion::System& system = Orvane::Motion::System::GetInstance();
    system.SetAddress(netId.data());
    // The probe that names a failure gets what is left of the timeout plus 1.5 s, at most
    // kProbeTimeout, instead of a whole timeout of its own.
    constexpr auto kProbeTimeout = 500ms;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::milliseconds(options.timeoutMs) + 1500ms;
    // Each new attempt overwrites the link's last result: the last failure seen while waiting
    // names the cause even when the wait ends in the middle of an attempt.
    long lastFailure = 0;
    // With --timeout 5000 the deadline is 6500 ms after the start and the wait ends at 6000 ms,
    // which leaves 500 ms for the probe.
    const auto waitEnd = deadline - kProbeTimeout;
    for (auto now = std::chrono::steady_clock::now(); now < waitEnd;
         now = std::chrono::steady_clock::now()) {
        const auto slice = std::chrono::duration_cast<std::chrono::milliseconds>(waitEnd - now);
        // Waiting in slices of at most 50 ms lets the loop read the link's last error between
        // them. The slice shrinks near the end so that the wait does not run past waitEnd.
        if (Orvane::Motion::WaitUntilConnected(std::min<std::chrono::milliseconds>(slice, 50ms))) {
            break;
        }
        if (const long failure = Diag::GetLinkState().lastAdsError; failure != 0) {
            lastFailure = failure;
        }
    }
    // The link is asked again instead of trusting how the loop ended, so a connection made at the
    // last moment still counts.
    if (!system.IsConnected()) {
        long adsError = Diag::GetLinkState().lastAdsError;
        // The link's present failure comes first; the remembered one only fills in when the link
        // shows none.
        if (adsError == 0) adsError = lastFailure;
        // Neither the link nor the wait kept a failure: one probe names the cause.
        if (adsError == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A wait that overran can leave little or negative time, so the probe gets at least 50
            // ms. The shorter timeouts replace those of ConfigureTransport, which matters little
            // because Connect throws below.
            const auto probe = std::clamp<std::chrono::milliseconds>(left, 50ms, kProbeTimeout);
            Orvane::Motion::Ads::SetTimeouts(probe, probe);
            adsError = Diag::ReadDeviceInfo(netId.data()).result;
        }
        const Route route = EffectiveRoute(netId);
        // The name may be empty, and adsError is still 0 when the probe itself succeeded. In both
        // cases the error is called NotConnected.
        const std::string name = Diag::AdsErrorName(adsError);
        // The time it waited, not the bound: with a failure already known it ends before.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        throw ToolError(
            kExitConnection, name.empty() || adsError == 0 ? "NotConnected" : name,
            fmt::format("not connected to {} at {}:{} after {} ms (last ADS result {}); "
                        "run 'orvmotion doctor' with the same options",
                        options.netId, route.host, route.port, waited.count(),
                        Diag::DescribeAdsError(adsError)));
    }
    // Reached only with a link. Until then controller_ keeps its earlier content.
    controller_ = Orvane::Motion::Capabilities::Current();
}

unsigned short Tool::CheckNumber(std::int64_t number, unsigned short count, Counted what) const {
    // Compared at full width before the cast: 65537 cast first would become 1 and pass. With a
    // count of 0 every number is refused.
    if (number < 1 || number > count) throw OutOfRange(number, what, count);
    return static_cast<unsigned short>(number);
}

unsigned long Tool::CheckAxis(std::int64_t axis) const {
    return CheckNumber(axis, controller_.bounds.axes, {"axis", "axes"});
}

// With 4 units in the library's bounds and 2 reported by the controller, unit 3 is refused as
// outside 1 to 2.
unsigned long Tool::CheckAlignmentUnit(std::int64_t unit) const {
    // The library serves at most its own unit count; the status lists follow the controller.
    const unsigned short count =
        std::min(controller_.bounds.alignmentUnits, controller_.reported.alignmentUnits);
    return CheckNumber(unit, count, {"alignment unit", "alignment units"});
}

// The version is checked first, then the outputs, then the number. The first two refusals exit
// with status 1, a bad number with 2.
unsigned long Tool::CheckAngleAdjustmentUnit(std::int64_t unit) const {
    RequireFeature(Orvane::Motion::Capabilities::Feature::Io, "angle adjustment");
    if (controller_.bounds.digitalOutputs == 0) {
        throw ToolError(kExitRefused, "InvalidOperation",
                        "angle adjustment needs digital outputs; the controller has none");
    }
    return CheckNumber(unit, controller_.bounds.angleAdjustmentUnits,
                       {"angle-adjustment unit", "angle-adjustment units"});
}

void Tool::CheckProfileUnit(std::int64_t unit) const {
    // One Profile per process: the library serves profile 1 only.
    const unsigned short count = std::min<unsigned short>(
        {controller_.bounds.profileUnits, controller_.reported.profileUnits, 1});
    // The count is 0 or 1 here, so only unit 1 can pass. The returned number is not needed.
    CheckNumber(unit, count, {"profile unit", "profile units"});
}

void Tool::RequireFeature(Orvane::Motion::Capabilities::Feature feature, const char* what) const {
    if (controller_.Has(feature)) return;
    throw ToolError(
        kExitRefused, "UnsupportedVersion",
        fmt::format("controller version {} does not support {} (needs {})", controller_.versionText,
                    what, Orvane::Motion::Capabilities::VersionNeeded(feature)));
}

void Tool::Emit(const nlohmann::json& document, const std::string& text) const {
    // With --json the text is ignored. An empty text prints nothing, and testing for it first
    // keeps back() off an empty string.
    if (options.json) {
        std::cout << document.dump(2) << '\n';
    } else if (!text.empty()) {
        std::cout << text;
        if (text.back() != '\n') std::cout << '\n';
    }
    std::cout.flush();
}

}  // namespace OrvTool
