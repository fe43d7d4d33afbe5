/*
 * Binds the telemetry options to fields of a TelemetryOptions that the caller owns and must keep
 * alive until parsing is done; the values are stored here, not checked.
 */
#include "TelemetryOptions.h"

namespace OrvTool {

void AddTelemetryOptions(Command& command, TelemetryOptions& options, bool required) {
    auto url = command.Option("--mqtt", options.url,
                              "Broker: mqtt://[USER@]HOST[:PORT] or mqtts://... (TLS)");
    // Only the broker URL can be mandatory. Otherwise url stays empty when the option is not
    // given.
    if (required) url.Required();
    command.Option("--mqtt-password-file", options.passwordFile,
                   "File whose first line is the broker password of USER (private, as chmod 600)");
    command.Option("--mqtt-ca", options.caFile, "With mqtts: the broker's CA certificate file");
    command
        .Option("--rate", options.rateHz,
                "Status messages a second (with status by push: on change, at most this many)")
        .ShowDefault();
}

}  // namespace OrvTool
