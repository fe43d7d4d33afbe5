/*
 * Adds the `serve` subcommand and runs the web server until a signal ends it. Parsing the command
 * line only fills a shared options object and sets the action; the work happens later in RunServe.
 * That checks the access and TLS options first, then sets up the controller link, binds the port,
 * prints the URL and starts telemetry if a URL was given. The main thread then blocks in the
 * server while a watcher thread turns the signal flags into a stop.
 */
#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "Commands.h"
#include "Interrupt.h"
#include "ServeTls.h"
#include "TelemetryOptions.h"
#include "ToolError.h"
#include "WebServer.h"
#include "orvmotion/StatusPush.h"
#include "orvmotion/System.h"

namespace OrvTool {

namespace {

struct ServeOptions {
    std::string listen = "127.0.0.1:8080";
    bool readOnly = false;
    bool push = false;
    std::string tokenFile;
    std::string tlsCert;
    std::string tlsKey;
    TelemetryOptions telemetry;
};

// Set by the SIGTERM handler and by RunServe itself; the watcher thread polls it.
std::atomic<bool> terminated{false};

// Only stores a flag, because stopping a server inside a signal handler could deadlock on locks
// the interrupted thread holds. The watcher thread does the real work.
extern "C" void OnTerminate(int) {
    terminated.store(true);
}

void RunServe(Tool& tool, const ServeOptions& options) {
    Serve::ServeSettings settings;
    settings.listen = Serve::ParseListenAddress(options.listen);
    settings.readOnly = options.readOnly;
    // True when exactly one of the two is given: a certificate without a key compares false with
    // true and is refused, while both or neither pass.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        throw UsageError("HTTPS needs both --tls-cert and --tls-key");
    }
    if (!options.tlsCert.empty()) {
        settings.tls =
            std::make_shared<const Serve::TlsCredentials>(options.tlsCert, options.tlsKey);
    }
    bool printToken = false;
    if (!options.tokenFile.empty()) {
        settings.token = Serve::ReadTokenFile(options.tokenFile);
    } else if (!Serve::IsDefaultLoopback(settings.listen.host)) {
        // Beyond 127.0.0.1 nobody commands without the token.
        settings.token = Serve::RandomToken();
        printToken = true;
    }

    NetId netId = tool.ConfigureTransport();
    const Route route = tool.EffectiveRoute(netId);
    settings.link = {tool.options.netId, fmt::format("{}:{}", route.host, route.port)};
    Orvane::Motion::System::GetInstance().SetAddress(netId.data());
    // The page shows a missing controller and follows it when it comes; no need to wait long.
    Orvane::Motion::Diagnostics::WaitUntilReady(std::chrono::milliseconds(tool.options.timeoutMs));
    // Registered at the connection when the controller is not there yet.
    if (options.push) Orvane::Motion::EnableStatusPush();

    // Takes a copy of the settings, so whatever the server needs must be filled in above; later
    // changes here would not reach it.
    Serve::WebServer server(settings, tool);
    const int port = server.Bind();
    const std::string url =
        fmt::format("{}://{}:{}/", settings.tls ? "https" : "http", settings.listen.host, port);
    if (Serve::CrossesNetworkInClear(settings.listen.host, settings.tls != nullptr)) {
        std::cerr << "orvmotion: warning: serving plain HTTP on " << settings.listen.host
                  << ": the token and the controls cross the network in clear (serve HTTPS "
                     "with --tls-cert and --tls-key)\n";
    }
    std::cout << "serving " << url << (settings.readOnly ? " (read-only)" : "") << '\n';
    if (printToken) {
        std::cout << "token " << settings.token << "  (open " << url << "#token=" << settings.token
                  << ")\n";
    }
    std::unique_ptr<TelemetryRun> telemetry;
    if (!options.telemetry.url.empty()) {
        tool.RefreshController();
        telemetry = StartTelemetry(tool, options.telemetry);
        std::cout << "publishing to " << options.telemetry.url << " under " << telemetry->Topic()
                  << '\n';
    }
    // Output to a pipe is buffered, and Run blocks below: without the flush a calling script might
    // not see the URL until the server ends.
    std::cout.flush();

    InstallInterruptHandler();
    std::signal(SIGTERM, OnTerminate);
    // Looks at the flags every 100 ms, so a signal takes effect within about that time. It also
    // reports a telemetry refusal, once, and the page is served on regardless. It uses `server`
    // and `telemetry` by reference and must therefore be joined before either is destroyed.
    std::thread watcher([&server, &telemetry] {
        bool refusalTold = false;
        while (!Interrupted() && !terminated.load()) {
            if (const auto refusal = telemetry ? telemetry->Refusal() : std::nullopt;
                refusal && !refusalTold) {
                std::cerr << "orvmotion: " << refusal->name << ": " << refusal->message << '\n';
                refusalTold = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        server.Stop();
    });
    server.Run();
    // Run can also return without a signal; the watcher would then loop forever and the join below
    // would hang.
    terminated.store(true);
    watcher.join();
}

}  // namespace

void AddServeCommand(CLI::App& app, Tool& tool, Action& action) {
    auto options = std::make_shared<ServeOptions>();
    Command serve = Command(app).Subcommand(
        "serve", "Serve a live web page of the controller, with plots and controls");
    serve.Option("--listen", options->listen, "HOST:PORT to listen on (numeric IPv4)")
        .ShowDefault();
    serve.Flag("--read-only", options->readOnly, "Show only: refuse every control");
    serve.Flag("--push", options->push,
               "Have the controller push the status when it changes instead of polling it");
    serve.Option("--token-file", options->tokenFile,
                 "File whose first line is the token controls must carry (needed beyond "
                 "127.0.0.1; without it a random token is printed)");
    serve.Option("--tls-cert", options->tlsCert,
                 "Serve HTTPS with this certificate (PEM, with its chain; needs --tls-key)");
    serve.Option("--tls-key", options->tlsKey,
                 "The certificate's private key (PEM, unencrypted, a private file: chmod 600)");
    AddTelemetryOptions(serve, options->telemetry, false);
    // The action runs after this function has returned, so the lambdas hold their own shared
    // pointer to the options. `tool` and `action` are held by reference and must outlive the
    // parsing and the run.
    serve.OnChosen([&, options] { action = [&, options] { RunServe(tool, *options); }; });
}

}  // namespace OrvTool
