/*
 * Takes a broker URL apart from the left, scheme, user, path, then port, so that what remains at
 * the end is the host; also checks station names. Both raise a usage error at the first fault.
 */
#include "MqttUrl.h"

#include <charconv>
#include <regex>

#include "../ToolError.h"

namespace OrvTool::Telemetry {

MqttUrl ParseMqttUrl(const std::string& text) {
    MqttUrl url;
    std::string rest;
    if (text.rfind("mqtt://", 0) == 0) {
        rest = text.substr(7);
    } else if (text.rfind("mqtts://", 0) == 0) {
        rest = text.substr(8);
        url.tls = true;
        url.port = 8883;
    } else {
        throw UsageError("--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not '" + text +
                         "'");
    }
    if (const auto at = rest.rfind('@'); at != std::string::npos) {
        url.user = rest.substr(0, at);
        rest = rest.substr(at + 1);
        if (url.user.find(':') != std::string::npos) {
            throw UsageError("--mqtt: no password in the URL; give it with --mqtt-password-file");
        }
    }
    if (const auto slash = rest.find('/'); slash != std::string::npos) rest = rest.substr(0, slash);
    if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        int value = 0;
        // The whole text must be a number: "1884x" stops early, an empty port does not parse, and
        // 0 and 70000 are out of range.
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (error != std::errc() || end != port.data() + port.size() || value < 1 ||
            value > 65535) {
            throw UsageError("--mqtt: '" + port + "' is not a port");
        }
        url.port = value;
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) throw UsageError("--mqtt: no host in '" + text + "'");
    url.host = rest;
    return url;
}

void CheckStationName(const std::string& station) {
    static const std::regex kName("[A-Za-z0-9_.-]{1,64}");
    // regex_match covers the whole name, so '/', '+' and '#', which have a meaning in MQTT topics,
    // cannot slip in.
    if (!std::regex_match(station, kName)) {
        throw UsageError("--station: '" + station +
                         "' cannot name a topic (letters, digits, '-', '_', '.', 1 to 64)");
    }
}

}  // namespace OrvTool::Telemetry
