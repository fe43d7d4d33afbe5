/*
 * Builds the answer to a version query as JSON and as plain text side by side and hands both to
 * Emit at the end. The tool's and the library's versions are always included. The controller is
 * asked only when a net id was given, and a ToolError from that attempt becomes part of the answer
 * instead of ending the command.
 */
#include <fmt/format.h>

#include "Commands.h"
#include "ToolError.h"
#include "orvmotion/Version.h"

namespace OrvTool {

namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

void RunVersion(Tool& tool) {
    // "controller" stays null when no net id was given; otherwise it becomes an object with either
    // "version" or "error".
    json document{{"tool", ORVMOTION_VERSION_STRING},
                  {"library", Diag::LibraryVersion()},
                  {"controller", nullptr}};
    std::string text = fmt::format("orvmotion {}\nlibrary liborvmotion {}\n",
                                   ORVMOTION_VERSION_STRING, Diag::LibraryVersion());
    if (tool.options.netId.empty()) {
        text += "controller not asked (give --net-id to name it)\n";
    } else {
        try {
            tool.Connect();
            document["controller"] = {{"netId", tool.options.netId},
                                      {"version", tool.Controller().versionText}};
            text += fmt::format("controller {} at {}\n", tool.Controller().versionText,
                                tool.options.netId);
        } catch (const ToolError& error) {
            document["controller"] = {{"netId", tool.options.netId}, {"error", error.Name()}};
            text +=
                fmt::format("controller at {} not reached: {}\n", tool.options.netId, error.Name());
        }
    }
    tool.Emit(document, text);
}

}  // namespace OrvTool
