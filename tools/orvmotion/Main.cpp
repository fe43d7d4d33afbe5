// orvmotion: the command-line tool for an alignment controller, built on the public API.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "CommandLine.h"
#include "Commands.h"
#include "Printable.h"
#include "Tool.h"
#include "ToolError.h"
#include "orvmotion/Diagnostics.h"

namespace {

// One line on standard error naming the enumerator; with --json the same as a document.
// Messages may quote input, so they reach the terminal made printable unless `escapedItself`
// says the message escaped its input itself.
int Fail(const OrvTool::Tool& tool, OrvTool::ExitStatus status, const std::string& name,
         const std::string& rawMessage, bool documented = false,
         const std::string& detailsJson = "", bool escapedItself = false) {
    const std::string message = escapedItself ? rawMessage : OrvTool::Printable(rawMessage);
    // The documented flag suppresses the JSON form only; the line on standard error and the exit
    // status stay the same.
    if (tool.options.json && !documented) {
        nlohmann::json error{{"name", name}, {"message", message}, {"exitStatus", status}};
        // The details must be the text of a JSON object, because parse and update throw on
        // anything else and main calls Fail outside its try blocks. Their keys land beside name,
        // message and exitStatus, and a key of the same name would replace the one set above.
        if (!detailsJson.empty()) error.update(nlohmann::json::parse(detailsJson));
        std::cout << nlohmann::json{{"error", error}}.dump(2) << '\n';
    }
    std::cerr << fmt::format("orvmotion: {}: {}\n", name, message);
    return status;
}

}  // namespace

// Works in two phases. Parsing fills tool.options and lets the chosen subcommand store its work in
// action; only then does the action run. Command-line mistakes are therefore reported by the first
// try block and failures of the work itself by the second, and both go through Fail, whose result
// is the exit status.
int main(int argc, char** argv) {
    using namespace OrvTool;
    // Declared before app, so they are destroyed after it: the options and the subcommand closures
    // refer to both.
    Tool tool;
    Action action;

    CLI::App app("orvmotion: drive an optical-alignment motion controller over ADS", "orvmotion");
    // Every option's --help shows its default.
    app.option_defaults()->always_capture_default();
    app.footer(
        "Units: positions and distances in the axis unit (µm on the virtual controller), speeds "
        "per second, angles in degrees, power in dBm, analog values in V, times in ms, "
        "wavelengths in nm (docs/units.md).\n'orvmotion COMMAND --help' shows a command's "
        "options with their defaults.");
    bool showVersion = false;
    app.add_flag("--version", showVersion,
                 "Print the tool's and the library's version, and the controller's with --net-id");
    // Zero subcommands must pass the parser so that --version can stand alone. A command line with
    // neither is caught by the test for an empty action below.
    app.require_subcommand(0, 1);
    // Lets the global options follow the subcommand, as in "orvmotion info --json". Subcommands
    // inherit this setting when they are created, so it has to precede the Add calls.
    app.fallthrough();
    // The environment variable counts only when the option is absent from the command line.
    app.add_option("--net-id", tool.options.netId, "AMS Net ID of the controller, A.B.C.D.E.F")
        ->envname("ORVMOTION_NET_ID");
    app.add_option("--route", tool.options.route,
                   "HOST[:PORT] where that Net ID is reached (default: its first four numbers, "
                   "port 48898)")
        ->envname("ORVMOTION_ROUTE");
    app.add_option("--local-net-id", tool.options.localNetId, "Net ID this computer presents");
    app.add_option("--timeout", tool.options.timeoutMs, "ADS request timeout in ms")
        ->capture_default_str();
    app.add_flag("--json", tool.options.json, "Machine-readable output");
    app.add_option("--log", tool.options.logFile,
                   "File for connection-loss lines (default: "
                   "$XDG_STATE_HOME/orvmotion/error.log, else ~/.local/state/orvmotion/error.log)");
    app.add_flag("--router", tool.options.router,
                 "Through the TwinCAT router (TcAdsDll.dll, Windows) instead of the built-in "
                 "AMS/TCP transport; --route, --local-net-id and --timeout then do not apply");

    app.add_option("--records", tool.options.records,
                   "The run log: a SQLite file (default $XDG_STATE_HOME/orvmotion/runs.sqlite) or "
                   "postgresql://... (also ORVMOTION_RECORDS)")
        ->envname("ORVMOTION_RECORDS");
    app.add_option("--station", tool.options.station,
                   "This station's name in records and telemetry (default: the host name)")
        ->envname("ORVMOTION_STATION");

    AddSecureOptions(app, tool.options.secure);

    AddInfoCommand(app, tool, action);
    AddStatusCommands(app, tool, action);
    AddMotionCommands(app, tool, action);
    AddGroupStageCommands(app, tool, action);
    AddAlignCommand(app, tool, action);
    AddAngleAdjustCommand(app, tool, action);
    AddProfileCommands(app, tool, action);
    AddIoCommand(app, tool, action);
    AddPowerCommand(app, tool, action);
    AddDoctorCommand(app, tool, action);
    AddSimCommand(app, tool, action);
    AddCompletionCommand(app, tool, action);
    AddDiscoveryCommands(app, tool, action);
    AddServeCommand(app, tool, action);
    AddRunsCommand(app, tool, action);
    AddSubscribeCommand(app, tool, action);
    AddPublishCommand(app, tool, action);
    AddCertCommand(app, tool, action);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // Success is itself a ParseError, so its handler must come first. Requests such as --help
        // arrive here, and app.exit prints the text and gives the status.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        // Parsing can fail before --json has been stored in the options, so the raw arguments are
        // searched as well; otherwise a script that asked for JSON would get the error as plain
        // text only.
        tool.options.json = tool.options.json || AsksForJson(argc, argv);
        const ToolError usage = CommandLineError(app, error);
        return Fail(tool, usage.Status(), usage.Name(), usage.what());
    }
    // Replaces whatever a subcommand stored, so --version wins when both are given.
    if (showVersion) action = [&] { RunVersion(tool); };
    if (!action) {
        return Fail(tool, kExitUsage, "RequiredError",
                    "a command is required (see 'orvmotion --help' for the commands)");
    }

    try {
        action();
    } catch (const ToolError& error) {
        // A ToolError brings its own status, name and details. Other exceptions are sorted below
        // by whether they carry an ADS code.
        return Fail(tool, error.Status(), error.Name(), error.what(), error.IsDocumented(),
                    error.DetailsJson(), error.IsEscapedItself());
    } catch (const std::exception& error) {
        // What the library raises: a failed controller read carries its ADS code.
        const long adsError = Orvane::Motion::Diagnostics::AdsErrorOf(error);
        // Zero means that the exception carries no ADS code, and the failure is then reported with
        // kExitRefused instead of kExitConnection.
        if (adsError != 0) {
            const std::string name = Orvane::Motion::Diagnostics::AdsErrorName(adsError);
            return Fail(tool, kExitConnection, name.empty() ? "AdsError" : name,
                        "controller read failed: " +
                            Orvane::Motion::Diagnostics::DescribeAdsError(adsError));
        }
        return Fail(tool, kExitRefused, "LibraryError", error.what());
    }
    return kExitSuccess;
}
