#include "Commands.h"
#include "ToolError.h"

namespace OrvTool {

// A build without cpp-httplib (the Windows cross build: Debian ships the library for Linux
// only) keeps the command, so that it explains itself instead of being an unknown word.
void AddServeCommand(CLI::App& app, Tool&, Action& action) {
    CLI::App* serve = app.add_subcommand(
        "serve", "Serve a live web page of the controller (not part of this build)");
    serve->allow_extras();
    serve->callback([&action] {
        action = [] {
            throw ToolError(kExitUsage, "NotBuilt",
                            "serve is not part of this build: it was built without cpp-httplib");
        };
    });
}

}  // namespace OrvTool
