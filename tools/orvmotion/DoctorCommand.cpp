/*
 * Walks a controller connection from its address up to its program version and reports every step
 * as a text line and a JSON entry. Diagnose calls the steps in a fixed order and hands them one
 * shared Findings: the address step fills in the Net ID and route, the symbol step the version
 * text, and later steps read them, so the order cannot be changed freely. After the first FAIL the
 * remaining steps are listed as skipped without being run. RunDoctor turns the list into the
 * report, adds how status would be read when nothing failed, emits it, and only then raises the
 * first failure as an error.
 */
#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Commands.h"
#include "RouterPlatform.h"
#include "StatusPushStart.h"
#include "ToolError.h"
#include "orvmotion/AdsRouter.h"
#include "orvmotion/AdsSecure.h"

namespace OrvTool {

namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

// One row of the report. Diagnose and RunDoctor compare state with the exact text "FAIL", so a row
// spelled differently would neither stop the later steps nor make the command fail.
struct Check {
    std::string name;
    std::string state;  // ok, FAIL, skip
    std::string detail;
    // Empty means there is nothing to do: RunDoctor then leaves out both the "->" line and the
    // JSON key.
    std::string advice;
    // 0 means that no error code belongs to the row, even for a FAIL such as a PLC that is not in
    // Run. The final error is then named CheckFailed.
    long adsError = 0;
};

// CheckAms and CheckPlc treat this code as "this call is not available" and not as a failure, so
// the steps after them still run.
constexpr long kServiceNotSupported = 0x701;
constexpr unsigned short kAmsTcpPort = 48898;

// Something took the TCP connection on a port other than AMS/TCP's and gave no AMS answer:
// the port, before any route, is the first suspect.
std::string PortFirst(const Route& route) {
    // With the router in use, this tool does not connect to route.port itself, so the port is no
    // suspect. The empty result lets AmsAdvice put this text in front of its own in either case;
    // the other result ends in "if it is, " and needs a clause after it.
    if (Orvane::Motion::Ads::RouterInUse() || route.port == kAmsTcpPort) return "";
    return fmt::format(
        "{}:{} took the connection but gave no AMS answer: check that {} is the controller's "
        "AMS/TCP port ({} unless it was changed there); if it is, ",
        route.host, route.port, route.port, kAmsTcpPort);
}

// What a failed AMS exchange usually means for the user, by its ADS code.
std::string AmsAdvice(long code, const std::string& netId, const Tool& tool) {
    // Without --local-net-id the advice speaks of the local ID in words, since the options hold no
    // number to print.
    const std::string local =
        tool.options.localNetId.empty() ? "this computer's Net ID" : tool.options.localNetId;
    // ParseNetId throws on malformed text, so netId must be well formed here. The callers pass
    // what FormatNetId made from an ID that was already parsed.
    const Route route = tool.EffectiveRoute(ParseNetId(netId));
    const std::string& host = route.host;
    // Only the codes for silence and for a closed connection get PortFirst, because the others are
    // answers from an ADS party. With a route to port 5000 and code 0x745 the advice first asks
    // about port 5000, then goes on with "nothing answered for".
    switch (code) {
        case 0x6:
            return "no ADS server at AMS port 851: start the PLC runtime (TwinCAT run mode) and "
                   "activate the PLC project";
        case 0x7:
            return fmt::format(
                "the router does not know {}: check the Net ID in the "
                "controller's TwinCAT router settings",
                netId);
        case 0x745:
            return PortFirst(route) +
                   fmt::format(
                       "nothing answered for {}: check the Net ID, and add a route on "
                       "the controller for {} and this computer's IP address: "
                       "'orvmotion route add {}'",
                       netId, local, host);
        case 0x1A:
        case 0x1B:
            return PortFirst(route) +
                   fmt::format(
                       "the controller closed the connection: it has no route for {} "
                       "and this computer's IP address; add one with 'orvmotion route "
                       "add {}' (or by hand on the controller), and keep one "
                       "connection per computer",
                       local, host);
        default:
            return "see the ADS error above; check the Net ID and the controller's route";
    }
}

// What the checks so far found out, for the checks after them.
struct Findings {
    // All zeros until CheckAddress has succeeded. The steps that read it run only after that
    // success.
    NetId netId{};
    Route route;
    // Written by CheckSymbols when its read succeeds and parsed by CheckVersion, which sends
    // nothing itself.
    std::string versionText;
    // Written by CheckTls and judged again by CheckConnectInfo. It keeps its initial value when
    // Secure ADS is off, and neither of these steps is then in the list.
    Orvane::Motion::Ads::SecureProbe secure;
};

// Only a missing or malformed Net ID or route calls for them; any other option the address
// step refuses (the Secure ADS ones, --local-net-id, --timeout) is named by its failure.
std::string AddressAdvice(const GlobalOptions& options) {
    // The error that CheckAddress caught does not say which option was at fault, so both values
    // are parsed again here. If neither throws, the fault lies in another option and asking for a
    // Net ID would mislead.
    try {
        ParseNetId(options.netId);
        // An empty route is allowed, as the host then comes from the Net ID, so it must not be
        // parsed as if it were malformed.
        if (!options.route.empty()) ParseRoute(options.route);
    } catch (const ToolError&) {
        return "give --net-id (the controller's AMS Net ID) and, unless its first four numbers "
               "are its IP address, --route HOST[:PORT]";
    }
    return options.secure.enabled ? "correct the Secure ADS option named above "
                                    "(docs/secure-ads.md shows each way to authenticate)"
                                  : "correct the option named above";
}

// Has to run first, because all later steps take the Net ID or route from found. A ToolError
// becomes a FAIL row here, so the user still gets the full report; other exceptions pass through.
Check CheckAddress(Tool& tool, Findings& found) {
    try {
        found.netId = tool.ConfigureTransport();
        found.route = tool.EffectiveRoute(found.netId);
        return {
            "address", "ok",
            fmt::format("{} via {}:{}{}", FormatNetId(found.netId), found.route.host,
                        found.route.port, tool.options.route.empty() ? " (from the Net ID)" : ""),
            "", 0};
    } catch (const ToolError& error) {
        return {"address", "FAIL", error.what(), AddressAdvice(tool.options), 0};
    }
}

// With the router there is no connection of our own to try, so the row is ok without a probe, and
// a dead controller shows up in a later step.
Check CheckTcp(Tool& tool, Findings& found) {
    if (Orvane::Motion::Ads::RouterInUse()) {
        return {"tcp", "ok", "the TwinCAT router makes the connection", "", 0};
    }
    const Route& route = found.route;
    // The probe waits at most 3 s, however long --timeout is: 10000 becomes 3000, while 500 stays
    // 500. std::min needs both arguments to have the same type.
    const auto timeout = std::chrono::milliseconds(std::min(tool.options.timeoutMs, 3000));
    const Diag::TcpProbe tcp = Diag::ProbeTcp(route.host, route.port, timeout);
    return {"tcp", tcp.reachable ? "ok" : "FAIL",
            fmt::format("{}:{} {}", route.host, route.port,
                        tcp.reachable ? "accepts connections" : tcp.detail),
            tcp.reachable ? ""
                          : fmt::format("check that the controller is on and reachable, that "
                                        "TwinCAT is running there and that no firewall blocks "
                                        "TCP {}",
                                        route.port),
            0};
}

// What to fix for a failed Secure ADS step, by its code.
std::string SecureAdvice(long code) {
    namespace Ads = Orvane::Motion::Ads;
    // Maps a code to one concrete remedy. Codes without a case get the general hint about the port
    // and the way to authenticate, so a new code still yields usable advice.
    switch (code) {
        case Ads::kSecureErrPskRejected:
            return "check --psk-identity and the key or password against the controller's TLS "
                   "route (the identity is upper-cased before the key is derived)";
        case Ads::kSecureErrCertificateUntrusted:
            return "give with --ca the CA that signed the controller's certificate";
        case Ads::kSecureErrCertificateExpired:
            return "renew the controller's certificate; check both clocks";
        case Ads::kSecureErrFingerprintMismatch:
            // The comparison has to come before the pinning: a fingerprint pinned unseen would
            // accept whichever certificate happened to answer.
            return "compare the fingerprint above on the controller; pin it with --fingerprint "
                   "only once it matches";
        case Ads::kSecureErrCommonNameMismatch:
            return "give the controller's certificate name with --common-name, or --no-cn-check";
        case Ads::kSecureErrOurCommonName:
            return "announce our certificate's common name with --host-name";
        case Ads::kSecureErrUnknownCertificate:
            return "confirm this station's certificate on the controller";
        case Ads::kSecureErrUnknownUser:
            return "check the route user and password on the controller";
        case Ads::kSecureErrAmsNotAllowed:
            return "add a route for this station's Net ID on the controller";
        case Ads::kSecureErrSecretFile:
            return "fix the file named above: a regular file of mode 600 (chmod 600 FILE)";
        case Ads::kSecureErrTimeout:
            return "the controller did not finish in time: raise --timeout, check the port";
        case Ads::kSecureErrNotBuilt:
            return "use the TwinCAT router (--router) for Secure ADS on Windows";
        default:
            return "check that the port is Secure ADS (8016) and that the controller's route "
                   "uses the same way to authenticate (docs/secure-ads.md)";
    }
}

// Makes one probe that covers the TCP, TLS and connect steps and keeps the whole result in found,
// so CheckConnectInfo needs no second connection.
Check CheckTls(Tool& tool, Findings& found) {
    const auto timeout = std::chrono::milliseconds(std::min(tool.options.timeoutMs, 3000));
    found.secure = Orvane::Motion::Ads::ProbeSecureRoute(found.netId.data(), timeout);
    const auto& probe = found.secure;
    // Only a failure in these two steps belongs to this row. If the probe failed later, this row
    // is ok and CheckConnectInfo reports the same result as its own FAIL.
    if (probe.failedStep == "tcp" || probe.failedStep == "tls") {
        return {"tls", "FAIL", probe.detail, SecureAdvice(probe.result), probe.result};
    }
    // The secure route is built again just to learn which way of authenticating the options lead
    // to; nothing else of it is used.
    const auto way = MakeSecureRoute(tool.options.secure, found.route).auth;
    std::string detail =
        fmt::format("{}, {}, {}", probe.protocol, probe.cipher, SecureAuthName(way));
    // A handshake with a pre-shared key may bring no certificate, so the subject and fingerprint
    // are added only when there is a subject.
    if (!probe.peerSubject.empty()) {
        detail +=
            fmt::format("; controller {} SHA-256 {}", probe.peerSubject, probe.peerFingerprint);
    }
    return {"tls", "ok", detail, "", 0};
}

// Sends nothing and judges the probe that CheckTls stored. A non-zero result here comes from a
// step after TLS, since a TCP or TLS failure would have ended the run. The Tool parameter is there
// to match the Step signature.
Check CheckConnectInfo(Tool&, Findings& found) {
    const auto& probe = found.secure;
    if (probe.result != 0) {
        return {"connect", "FAIL", probe.detail, SecureAdvice(probe.result), probe.result};
    }
    return {"connect", "ok",
            fmt::format("the controller ({}) allows AMS",
                        probe.peerHostName.empty() ? "no host name" : probe.peerHostName),
            "", 0};
}

Check CheckAms(Tool& tool, Findings& found) {
    // Used in the messages and by AmsAdvice, which parses it back to find the route.
    const std::string netId = FormatNetId(found.netId);
    const Diag::DeviceInfo device = Diag::ReadDeviceInfo(found.netId.data());
    // Device information is optional: without it the checks below still reach port 851.
    if (device.result == kServiceNotSupported) {
        // The same code means two things. From the router it says that the call itself is missing,
        // so nothing was learnt and the row is skip. Over the native transport it is a reply from
        // the other side, which proves that the exchange works, so the row is ok.
        return Orvane::Motion::Ads::RouterInUse()
                   ? Check{"ams", "skip",
                           "the TwinCAT router offers no device-information call "
                           "(AdsSyncReadDeviceInfoReqEx): not checked; the checks below reach "
                           "port 851 without it",
                           "", 0}
                   : Check{"ams", "ok",
                           fmt::format("{}:851 answers, without device information (it "
                                       "does not offer that service)",
                                       netId),
                           "", 0};
    }
    if (device.result != 0) {
        return {
            "ams", "FAIL",
            fmt::format("{}:851 does not answer: {}", netId, Diag::DescribeAdsError(device.result)),
            AmsAdvice(device.result, netId, tool), device.result};
    }
    return {"ams", "ok",
            fmt::format("{}:851 answers: {} {}.{}.{}", netId, device.name, device.major,
                        device.minor, device.build),
            "", 0};
}

// Tells three cases apart: the state cannot be asked for (skip), the request failed (FAIL with its
// ADS code), or the state was read and is or is not Run.
Check CheckPlc(Tool& tool, Findings& found) {
    const Diag::PlcState state = Diag::ReadPlcState(found.netId.data());
    const std::string name = Diag::AdsStateName(state.adsState);
    // Skip on both transports, unlike CheckAms: a refused state call shows that something answers,
    // but not that the program runs. CheckSymbols settles that.
    if (state.result == kServiceNotSupported) {
        return {"plc", "skip",
                Orvane::Motion::Ads::RouterInUse()
                    ? "the TwinCAT router offers no state call (AdsSyncReadStateReqEx): not "
                      "checked; the symbol check below shows whether the PLC program runs"
                    : "the controller does not report its ADS state (service not supported): "
                      "the symbol check below shows whether the PLC program runs",
                "", 0};
    }
    if (state.result != 0) {
        return {"plc", "FAIL",
                "the PLC state cannot be read: " + Diag::DescribeAdsError(state.result),
                AmsAdvice(state.result, FormatNetId(found.netId), tool), state.result};
    }
    // 5 is the ADS state Run. Any other state fails with its name and number, or "?" when it has
    // no name, and with adsError 0 because the read itself succeeded.
    if (state.adsState != 5) {
        return {"plc", "FAIL",
                fmt::format("the PLC is in state {} ({}), not Run", name.empty() ? "?" : name,
                            state.adsState),
                "start the PLC program (TwinCAT: activate the configuration, then log in and "
                "start the PLC)",
                0};
    }
    return {"plc", "ok", "the PLC runs", "", 0};
}

// Reads a variable of the PLC program itself, so it also shows that the right program is loaded,
// which the AMS and state checks cannot tell.
Check CheckSymbols(Tool& tool, Findings& found) {
    const Diag::SystemInfoProbe info = Diag::ReadSystemInfo(found.netId.data());
    if (info.result != 0) {
        return {
            "symbols", "FAIL",
            "\"Main.machine.systemInfo\" cannot be read: " + Diag::DescribeAdsError(info.result),
            info.result == 0x710
                ? "the running PLC program is not the alignment controller's program: "
                  "download and start it"
                : AmsAdvice(info.result, FormatNetId(found.netId), tool),
            info.result};
    }
    found.versionText = info.versionText;
    return {"symbols", "ok",
            fmt::format("\"Main.machine.systemInfo\" reads: version \"{}\", {} axes",
                        info.versionText, info.counts.axes),
            "", 0};
}

Check CheckVersion(Tool&, Findings& found) {
    // Split into numbers because as text "1.3.11" would sort before "1.3.3".
    const std::vector<unsigned short> version = Diag::ParseVersion(found.versionText);
    // Taking a reference to an array of three lets both kMinimumVersion and a braced list such as
    // {1, 3, 0} be passed.
    const auto atLeast = [&](const unsigned short(&required)[3]) {
        return Diag::VersionAtLeast(version, required[0], required[1], required[2]);
    };
    const bool supported = atLeast(Diag::kMinimumVersion);
    std::string detail = fmt::format("controller version \"{}\"", found.versionText);
    if (supported) {
        // The limits must stay in rising order, as only the first one missed is named. Version
        // 1.3.2 passes 1.3.0 and misses 1.3.3, so it gets the power-meter class note. These notes
        // leave the row ok.
        if (!atLeast({1, 3, 0}))
            detail += "; below 1.3.0: no I/O, angle adjustment or loop-back";
        else if (!atLeast({1, 3, 3}))
            detail += "; below 1.3.3: no power-meter class";
        else if (!atLeast({1, 3, 11}))
            detail += "; below 1.3.11: no power-meter pause";
    }
    const auto& minimum = Diag::kMinimumVersion;
    return {"version", supported ? "ok" : "FAIL", detail,
            supported ? ""
                      : fmt::format("update the controller's PLC program to version {}.{}.{} or "
                                    "later",
                                    minimum[0], minimum[1], minimum[2]),
            0};
}

// The checks in order; each runs only while none before it failed, the rest are skipped. A
// check that could not be made (skip) stops nothing.
std::vector<Check> Diagnose(Tool& tool) {
    using Step = Check (*)(Tool&, Findings&);
    // The name here labels a step that is skipped, while a step that runs writes its own name into
    // its Check. The two must be kept the same, or a row would change its name after a failure.
    std::vector<std::pair<const char*, Step>> steps{{"address", CheckAddress}, {"tcp", CheckTcp}};
    // The secure steps go in before the AMS steps, and "tls" before "connect", which reads its
    // probe. The list has eight steps with them and six without.
    if (tool.options.secure.enabled) {
        steps.insert(steps.end(), {{"tls", CheckTls}, {"connect", CheckConnectInfo}});
    }
    steps.insert(steps.end(), {{"ams", CheckAms},
                               {"plc", CheckPlc},
                               {"symbols", CheckSymbols},
                               {"version", CheckVersion}});
    Findings found;
    std::vector<Check> checks;
    bool failed = false;
    for (const auto& [name, step] : steps) {
        // Skipped steps still get a row, so the report has the same rows whatever fails. If "tcp"
        // fails in a plain run, the four steps after it are listed as skip.
        if (failed) {
            checks.push_back({name, "skip", "not checked after the failure above", "", 0});
            continue;
        }
        checks.push_back(step(tool, found));
        // Plain assignment is enough: once failed is true, the branch above keeps this line from
        // being reached again.
        failed = checks.back().state == "FAIL";
    }
    return checks;
}

// Once every check passed: how the link keeps its status (polling unless --push) and whether
// the controller would push it, as `watch --push` and `serve --push` ask. A refusal fails
// nothing: the link then polls.
json StatusModeReport(Tool& tool, std::string& text) {
    Orvane::Motion::StatusPushState state;
    try {
        // If this throws, text has not been touched yet and the null JSON tells RunDoctor to leave
        // the "status" key out.
        tool.Connect();
        state = StartStatusPush();
    } catch (const ToolError&) {
        // The link did not connect after the checks: nothing to tell.
        return json();
    }
    std::string push = "the controller pushes it with --push (watch, serve)";
    // The refusal is tested before the mode, since a refused push is not in Push mode either and
    // would otherwise be reported as a mere delay.
    if (state.refusal != 0) {
        push = fmt::format("the controller refuses to push it ({}), so --push polls too",
                           Diag::DescribeAdsError(state.refusal));
    } else if (state.mode != Orvane::Motion::StatusMode::Push) {
        push = "no pushed status came within 2 s, so --push polls until it does";
    }
    // The empty first column takes the place of a state, so the line aligns with the rows of the
    // checks.
    text += fmt::format("{:<4}  {:<8} by polling every 10 ms; {}\n", "", "status", push);
    json report{
        {"mode", "polling"},
        {"push", state.mode == Orvane::Motion::StatusMode::Push ? "available" : "unavailable"}};
    if (state.refusal != 0) report["pushRefusal"] = state.refusal;
    return report;
}

// Builds the text and the JSON side by side from the same rows, so that both forms of output
// agree.
void RunDoctor(Tool& tool) {
    const std::vector<Check> checks = Diagnose(tool);
    json document = json::array();
    std::string text;
    // Points into checks, which is const and lives until the end of the function, so the pointer
    // is still valid at the throw.
    const Check* firstFailure = nullptr;
    for (const Check& check : checks) {
        json entry{{"check", check.name}, {"state", check.state}, {"detail", check.detail}};
        if (!check.advice.empty()) entry["advice"] = check.advice;
        if (check.adsError != 0) {
            entry["adsError"] = check.adsError;
            entry["adsErrorName"] = Diag::AdsErrorName(check.adsError);
        }
        document.push_back(entry);
        text += fmt::format("{:<4}  {:<8} {}{}\n", check.state, check.name, check.detail,
                            check.advice.empty() ? "" : "\n                -> " + check.advice);
        if (check.state == "FAIL" && !firstFailure) firstFailure = &check;
    }
    // Which transport carried the checks, and whether the router could have.
    const bool routerInUse = Orvane::Motion::Ads::RouterInUse();
    // A router in use has evidently been found, so RouterAvailable is asked only otherwise.
    const bool routerFound = routerInUse || Orvane::Motion::Ads::RouterAvailable();
    std::string transport = "native AMS/TCP";
    if (routerInUse) {
        transport = "TwinCAT router (TcAdsDll.dll)";
    } else if (RouterCanExistHere()) {
        transport +=
            routerFound ? " (TcAdsDll.dll found: --router uses it)" : " (TcAdsDll.dll not found)";
    }
    // Put in front after the loop, so the transport is the first line that the user reads.
    text = fmt::format("{:<4}  {:<8} {}\n", "", "via", transport) + text;
    json report{{"command", "doctor"},
                {"checks", document},
                {"ok", firstFailure == nullptr},
                {"transport", routerInUse ? "router" : "native"},
                {"routerFound", routerFound}};
    // Done only when no check failed, because StatusModeReport makes a real connection, which
    // would be pointless after a failure.
    if (firstFailure == nullptr) {
        if (json status = StatusModeReport(tool, text); !status.is_null())
            report["status"] = status;
    }
    // Must come before the throw below, or a failed run would end with the error alone and lose
    // the rows and their advice.
    tool.Emit(report, text);
    if (firstFailure) {
        // The error takes the ADS name when the code is non-zero and has one, and CheckFailed
        // otherwise. All failed checks share the exit code kExitConnection.
        const std::string adsName = Diag::AdsErrorName(firstFailure->adsError);
        throw ToolError(
            kExitConnection,
            firstFailure->adsError != 0 && !adsName.empty() ? adsName : "CheckFailed",
            fmt::format("{} check failed: {}", firstFailure->name, firstFailure->detail))
            .Documented();
    }
}

}  // namespace

void AddDoctorCommand(CLI::App& app, Tool& tool, Action& action) {
    Command doctor = Command(app).Subcommand(
        "doctor", "Check, step by step, why a controller does not answer, and what to do");
    // Choosing the subcommand only stores the work in action. The stored function refers to tool,
    // so that object must still exist when the action is run.
    doctor.OnChosen([&] { action = [&] { RunDoctor(tool); }; });
}

}  // namespace OrvTool
