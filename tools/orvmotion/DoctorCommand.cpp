#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "Commands.h"
#include "ToolError.h"

namespace OrvTool {

namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

struct Check {
    std::string name;
    std::string state;  // ok, FAIL, skip
    std::string detail;
    std::string advice;
    long adsError = 0;
};

// What a failed AMS exchange usually means for the user, by its ADS code.
std::string AmsAdvice(long code, const std::string& netId, const Tool& tool) {
    const std::string local =
        tool.options.localNetId.empty() ? "this computer's Net ID" : tool.options.localNetId;
    const std::string host = tool.EffectiveRoute(ParseNetId(netId)).host;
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
            return fmt::format(
                "nothing answered for {}: check the Net ID, and add a route on the controller "
                "for {} and this computer's IP address: 'orvmotion route add {}'",
                netId, local, host);
        case 0x1A:
        case 0x1B:
            return fmt::format(
                "the controller closed the connection: it has no route for {} and this "
                "computer's IP address; add one with 'orvmotion route add {}' (or by hand on "
                "the controller), and keep one connection per computer",
                local, host);
        default:
            return "see the ADS error above; check the Net ID and the controller's route";
    }
}

std::vector<Check> Diagnose(Tool& tool) {
    std::vector<Check> checks;
    auto failed = [&] {
        return std::any_of(checks.begin(), checks.end(),
                           [](const Check& check) { return check.state != "ok"; });
    };
    auto add = [&](Check check) { checks.push_back(std::move(check)); };

    NetId netId{};
    Route route;
    try {
        netId = tool.ConfigureTransport();
        route = tool.EffectiveRoute(netId);
        add({"address", "ok",
             fmt::format("{} via {}:{}{}", FormatNetId(netId), route.host, route.port,
                         tool.options.route.empty() ? " (from the Net ID)" : ""),
             "", 0});
    } catch (const ToolError& error) {
        add({"address", "FAIL", error.what(),
             "give --net-id (the controller's AMS Net ID) and, unless its first four numbers are "
             "its IP address, --route HOST[:PORT]",
             0});
    }

    if (!failed()) {
        const auto timeout = std::chrono::milliseconds(std::min(tool.options.timeoutMs, 3000));
        const Diag::TcpProbe tcp = Diag::ProbeTcp(route.host, route.port, timeout);
        add({"tcp", tcp.reachable ? "ok" : "FAIL",
             fmt::format("{}:{} {}", route.host, route.port,
                         tcp.reachable ? "accepts connections" : tcp.detail),
             tcp.reachable ? ""
                           : fmt::format("check that the controller is on and reachable, that "
                                         "TwinCAT is running there and that no firewall blocks "
                                         "TCP {}",
                                         route.port),
             0});
    }

    if (!failed()) {
        const Diag::DeviceInfo device = Diag::ReadDeviceInfo(netId.data());
        if (device.result == 0) {
            add({"ams", "ok",
                 fmt::format("{}:851 answers: {} {}.{}.{}", FormatNetId(netId), device.name,
                             device.major, device.minor, device.build),
                 "", 0});
        } else {
            add({"ams", "FAIL",
                 fmt::format("{}:851 does not answer: {}", FormatNetId(netId),
                             Diag::DescribeAdsError(device.result)),
                 AmsAdvice(device.result, FormatNetId(netId), tool), device.result});
        }
    }

    if (!failed()) {
        const Diag::PlcState state = Diag::ReadPlcState(netId.data());
        const std::string name = Diag::AdsStateName(state.adsState);
        if (state.result != 0) {
            add({"plc", "FAIL",
                 "the PLC state cannot be read: " + Diag::DescribeAdsError(state.result),
                 AmsAdvice(state.result, FormatNetId(netId), tool), state.result});
        } else if (state.adsState != 5) {
            add({"plc", "FAIL",
                 fmt::format("the PLC is in state {} ({}), not Run", name.empty() ? "?" : name,
                             state.adsState),
                 "start the PLC program (TwinCAT: activate the configuration, then log in and "
                 "start the PLC)",
                 0});
        } else {
            add({"plc", "ok", "the PLC runs", "", 0});
        }
    }

    std::string versionText;
    if (!failed()) {
        const Diag::SystemInfoProbe info = Diag::ReadSystemInfo(netId.data());
        if (info.result == 0) {
            versionText = info.versionText;
            add({"symbols", "ok",
                 fmt::format("\"Main.machine.systemInfo\" reads: version \"{}\", {} axes",
                             info.versionText, info.counts.axes),
                 "", 0});
        } else {
            add({"symbols", "FAIL",
                 "\"Main.machine.systemInfo\" cannot be read: " +
                     Diag::DescribeAdsError(info.result),
                 info.result == 0x710
                     ? "the running PLC program is not the alignment controller's program: "
                       "download and start it"
                     : AmsAdvice(info.result, FormatNetId(netId), tool),
                 info.result});
        }
    }

    if (!failed()) {
        const std::vector<unsigned short> version = Diag::ParseVersion(versionText);
        const std::vector<unsigned short> minimum(std::begin(Diag::kMinimumVersion),
                                                  std::end(Diag::kMinimumVersion));
        std::vector<unsigned short> padded = version;
        padded.resize(std::max(padded.size(), minimum.size()), 0);
        const bool supported =
            !version.empty() && !std::lexicographical_compare(padded.begin(), padded.begin() + 3,
                                                              minimum.begin(), minimum.end());
        std::string detail = fmt::format("controller version \"{}\"", versionText);
        if (supported) {
            const auto atLeast = [&](std::initializer_list<unsigned short> required) {
                return !std::lexicographical_compare(padded.begin(), padded.begin() + 3,
                                                     required.begin(), required.end());
            };
            if (!atLeast({1, 3, 0}))
                detail += "; below 1.3.0: no I/O, angle adjustment or loop-back";
            else if (!atLeast({1, 3, 3}))
                detail += "; below 1.3.3: no power-meter class";
            else if (!atLeast({1, 3, 11}))
                detail += "; below 1.3.11: no power-meter pause";
        }
        add({"version", supported ? "ok" : "FAIL", detail,
             supported ? "" : "update the controller's PLC program to version 1.0.14 or later", 0});
    }

    for (const char* name : {"address", "tcp", "ams", "plc", "symbols", "version"}) {
        const bool present = std::any_of(checks.begin(), checks.end(),
                                         [&](const Check& check) { return check.name == name; });
        if (!present)
            checks.push_back({name, "skip", "not checked after the failure above", "", 0});
    }
    return checks;
}

void RunDoctor(Tool& tool) {
    const std::vector<Check> checks = Diagnose(tool);
    json document = json::array();
    std::string text;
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
    tool.Emit(json{{"command", "doctor"}, {"checks", document}, {"ok", firstFailure == nullptr}},
              text);
    if (firstFailure) {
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
    CLI::App* doctor = app.add_subcommand(
        "doctor", "Check, step by step, why a controller does not answer, and what to do");
    doctor->callback([&] { action = [&] { RunDoctor(tool); }; });
}

}  // namespace OrvTool
