/*
 * Adds the `status` and `watch` commands. Choosing one stores a closure in the shared action, so
 * nothing connects while the command line is still being parsed. Both commands connect first, then
 * collect a JSON document and either print it or draw text from it; `watch` repeats this until its
 * count is reached or Ctrl-C is noticed.
 */
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "Commands.h"
#include "Interrupt.h"
#include "StatusPushStart.h"
#include "StatusReport.h"
#include "Terminal.h"
#include "ToolError.h"

namespace OrvTool {

namespace {

struct WatchOptions {
    int intervalMs = 250;
    int count = 0;  // frames; 0 = until Ctrl-C
    bool push = false;
};

void RunStatus(Tool& tool) {
    tool.Connect();
    const nlohmann::json status = CollectStatus(tool);
    tool.Emit(status, RenderStatus(status));
}

// On a terminal the view is redrawn in place; elsewhere each frame is printed after the
// last (JSON: one document per line), with no control characters.
void RunWatch(Tool& tool, const WatchOptions& options) {
    if (options.intervalMs < 50) throw UsageError("--interval must be at least 50 ms");
    if (options.count < 0) throw UsageError("--count must be 0 or more");
    tool.Connect();
    // The returned state is not looked at: frames are collected after a refusal or timeout too,
    // and each one names the mode in use.
    if (options.push) StartStatusPush();
    InstallInterruptHandler();
    const bool redraw = !tool.options.json && IsStdoutTerminal();
    for (int frame = 0; !Interrupted() && (options.count == 0 || frame < options.count); ++frame) {
        const nlohmann::json status = CollectStatus(tool);
        if (tool.options.json) {
            std::cout << status.dump() << '\n';
        } else if (redraw) {
            std::cout << "\x1b[H\x1b[2J" << RenderStatus(status) << "(Ctrl-C ends)\n";
        } else {
            std::cout << (frame ? "\n" : "") << RenderStatus(status);
        }
        std::cout.flush();
        // The wait starts after the frame is printed, so the collection time adds to the interval:
        // 250 ms plus a 40 ms collection gives a frame about every 290 ms.
        const auto next =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(options.intervalMs);
        // Sleeping in slices of 10 ms lets Ctrl-C end a long interval promptly.
        while (!Interrupted() && std::chrono::steady_clock::now() < next) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

}  // namespace

void AddStatusCommands(CLI::App& app, Tool& tool, Action& action) {
    Command root(app);
    Command status = root.Subcommand(
        "status", "One screen: all axes, unit statuses, emergency, I/O and power meters");
    status.OnChosen([&] { action = [&] { RunStatus(tool); }; });

    // The parser fills these fields through references after this function has returned. The
    // closures hold the shared pointer by value, which keeps the options alive until the action
    // runs.
    auto options = std::make_shared<WatchOptions>();
    Command watch = root.Subcommand("watch", "The status view refreshed live until Ctrl-C");
    watch.Option("--interval", options->intervalMs, "Milliseconds between refreshes").ShowDefault();
    watch.Option("--count", options->count, "Stop after this many refreshes (0: never)")
        .ShowDefault();
    watch.Flag("--push", options->push,
               "Have the controller push the status when it changes instead of polling it");
    watch.OnChosen([&, options] { action = [&, options] { RunWatch(tool, *options); }; });
}

}  // namespace OrvTool
