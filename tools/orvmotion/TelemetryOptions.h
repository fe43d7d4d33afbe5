#pragma once

// Telemetry to an MQTT broker as the commands see it (`publish`, `serve --mqtt`): the options
// and a running publisher. Builds without the run log or libmosquitto (Windows) refuse it,
// saying it is not part of the build.

#include <memory>
#include <optional>
#include <string>

#include "CommandBuilder.h"
#include "Tool.h"

namespace OrvTool {

struct TelemetryOptions {
    std::string url;           // --mqtt
    std::string passwordFile;  // --mqtt-password-file
    std::string caFile;        // --mqtt-ca
    double rateHz = 1.0;       // --rate: status messages a second (with push: at most)
};

// --mqtt (required when `required`), --mqtt-password-file, --mqtt-ca, --rate.
void AddTelemetryOptions(Command& command, TelemetryOptions& options, bool required);

// Why the broker cannot be used, which retrying does not change.
struct BrokerRefusal {
    std::string name;     // "BrokerRefused" (the credentials), "BrokerUntrusted" (TLS)
    std::string message;  // in words, never with the password
};

class TelemetryRun {
  public:
    virtual ~TelemetryRun() = default;
    // The broker refused the credentials, or its TLS could not be trusted; nullopt otherwise.
    virtual std::optional<BrokerRefusal> Refusal() const = 0;
    // "orvmotion/STATION/"
    virtual std::string Topic() const = 0;
};

// Starts publishing in the background; raises a usage error for bad options. The process's
// link must be set up already. Ends cleanly (the station marked offline) when destroyed.
std::unique_ptr<TelemetryRun> StartTelemetry(const Tool& tool, const TelemetryOptions& options);

}  // namespace OrvTool
