/*
 * Registers the info subcommand, which connects to the controller and reports its version, link
 * state and unit counts. Parsing only stores a closure in the shared action; the controller is
 * contacted when main runs that action. The JSON document and the text are both built on each run
 * and handed to Tool::Emit together.
 */
#include <fmt/format.h>

#include "Commands.h"
#include "EnumNames.h"
#include "StatusReport.h"

namespace OrvTool {

namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

std::string SystemErrorName(int code) {
    return NameOf(static_cast<Orvane::Motion::System::ErrorCode>(code));
}

void RunInfo(Tool& tool) {
    tool.Connect();
    const Orvane::Motion::Capabilities::Controller& info = tool.Controller();
    // Taken once, so that the JSON document and the text report the same connection state and
    // system error even if the link changes meanwhile.
    const Diag::LinkState link = Diag::GetLinkState();
    const json document{{"netId", tool.options.netId},
                        {"version", info.versionText},
                        {"connected", link.connected},
                        {"systemError", SystemErrorName(link.systemError)},
                        {"lastAdsError", Diag::AdsErrorName(link.lastAdsError)},
                        {"counts", CountsJson(info.reported)},
                        {"profilePacketSize", info.profilePacketSize}};
    const Diag::ControllerCounts& c = info.reported;
    std::string text = fmt::format(
        "controller   {}\nversion      {}\nconnection   {}\nsystem error {}\n", tool.options.netId,
        info.versionText, link.connected ? "connected" : "not connected",
        SystemErrorName(link.systemError));
    text += fmt::format(
        "units        {} axes, {} alignment, {} angle adjustment, {} profile\n"
        "channels     {} power meter, {} analog in, {} analog out\n"
        "ports        {} digital in, {} digital out\n",
        c.axes, c.alignmentUnits, c.angleAdjustmentUnits, c.profileUnits, c.powerMeterChannels,
        c.analogInputs, c.analogOutputs, c.digitalInputs, c.digitalOutputs);
    tool.Emit(document, text);
}

}  // namespace

void AddInfoCommand(CLI::App& app, Tool& tool, Action& action) {
    Command command = Command(app).Subcommand("info",
                                              "Controller information: version, unit counts, "
                                              "connection state, system error");
    // Both closures hold tool and action by reference, so the caller must keep these alive until
    // the action has run.
    command.OnChosen([&] { action = [&] { RunInfo(tool); }; });
}

}  // namespace OrvTool
