#pragma once

// Where telemetry goes: mqtt://[USER@]HOST[:PORT] (1883 by default) or mqtts://... (TLS,
// 8883). A password is never part of the URL: it comes from a file.

#include <string>

namespace OrvTool::Telemetry {

struct MqttUrl {
    bool tls = false;
    std::string user;  // empty: no user name
    std::string host;
    int port = 1883;
};

// Raises a usage error naming what is wrong (a password in the URL among them).
MqttUrl ParseMqttUrl(const std::string& text);

// Station names become topic levels: letters, digits, '-', '_' and '.', 1 to 64 of them.
// Raises a usage error otherwise.
void CheckStationName(const std::string& station);

}  // namespace OrvTool::Telemetry
