#include "Commands.h"
#include "ToolError.h"

namespace OrvTool {

// A build without cpp-httplib (the Windows cross build: Debian ships the library for Linux
// only) keeps the command, so that it explains itself instead of being an unknown word.
void AddServeCommand(CLI::App& app, Tool&, Action& action) {
    Command serve = Command(app).Subcommand(
        "serve", "Serve a live web page of the controller (not part of this build)");
    serve.AcceptAnyArguments();
    serve.OnChosen([&action] {
        action = [] {
            throw ToolError(kExitUsage, "NotBuilt",
                            "serve is not part of this build: it was built without cpp-httplib");
        };
    });
}

}  // namespace OrvTool
