// `orvmotion publish`: a station's telemetry without the web view.

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "Commands.h"
#include "Interrupt.h"
#include "TelemetryOptions.h"
#include "ToolError.h"
#include "orvmotion/StatusPush.h"
#include "orvmotion/System.h"

namespace OrvTool {
namespace {

// Set by the SIGTERM handler and polled by RunPublish's loop, so a terminated service ends the
// same way as an interrupted one.
std::atomic<bool> terminated{false};

// A signal handler may do very little beyond a lock-free atomic store, so this just sets the flag
// and leaves the stopping to RunPublish.
extern "C" void OnPublishTerminate(int) {
    terminated.store(true);
}

void RunPublish(Tool& tool, const TelemetryOptions& options, bool push) {
    NetId netId = tool.ConfigureTransport();
    Orvane::Motion::System::GetInstance().SetAddress(netId.data());
    Orvane::Motion::Diagnostics::WaitUntilReady(std::chrono::milliseconds(tool.options.timeoutMs));
    tool.RefreshController();
    // Registered at the connection when the controller is not there yet.
    if (push) Orvane::Motion::EnableStatusPush();

    const auto publisher = StartTelemetry(tool, options);
    std::cout << "publishing to " << options.url << " under " << publisher->Topic() << '\n'
              << std::flush;
    InstallInterruptHandler();
    std::signal(SIGTERM, OnPublishTerminate);
    // Wakes every 100 ms, so a signal or a refusal is noticed within about that time. Both ways
    // out, return and throw, destroy the publisher through its unique_ptr.
    while (!Interrupted() && !terminated.load()) {
        if (const auto refusal = publisher->Refusal()) {
            throw ToolError(kExitConnection, refusal->name, refusal->message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

void AddPublishCommand(CLI::App& app, Tool& tool, Action& action) {
    // Parsing fills these after this function has returned, and the action reads them later still,
    // so both lambdas hold shared ownership. Tool and action are captured by reference and must
    // outlive the parse.
    auto options = std::make_shared<TelemetryOptions>();
    auto push = std::make_shared<bool>(false);
    Command publish = Command(app).Subcommand(
        "publish", "Publish this station's state, status and finished runs to an MQTT broker");
    AddTelemetryOptions(publish, *options, true);
    publish.Flag("--push", *push,
                 "Have the controller push the status when it changes instead of polling it; "
                 "status messages then go out on change");
    publish.OnChosen(
        [&, options, push] { action = [&, options, push] { RunPublish(tool, *options, *push); }; });
}

}  // namespace OrvTool
