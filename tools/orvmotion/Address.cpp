/*
 * Turns typed controller addresses into checked values and back. Both parsers cut the text apart
 * and leave its numbers to ParseNumber, which holds them to a limit; text that does not fit ends
 * in a UsageError quoting it. DefaultRoute derives the host from the Net ID itself.
 */
#include "Address.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "ToolError.h"

namespace OrvTool {

namespace {

bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars accepts no sign or leading blank for an unsigned value, and rest must reach the
    // end, so "12x" fails although 12 was read.
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && value <= limit;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starts with one empty piece and keeps empty ones: "1..2" gives "1", "" and "2", and
    // ParseNumber then refuses the empty piece.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

}  // namespace

NetId ParseNetId(const std::string& text) {
    const std::vector<std::string> pieces = Split(text, '.');
    NetId netId{};
    bool valid = pieces.size() == netId.size();
    for (std::size_t i = 0; valid && i < netId.size(); ++i) {
        unsigned long value = 0;
        valid = ParseNumber(pieces[i], 255, value);
        netId[i] = static_cast<unsigned char>(value);
    }
    if (!valid) {
        throw UsageError(fmt::format(
            "'{}' is not an AMS Net ID: give six numbers 0-255 like 192.168.0.10.1.1", text));
    }
    return netId;
}

std::string FormatNetId(const NetId& netId) {
    return fmt::format("{}.{}.{}.{}.{}.{}", netId[0], netId[1], netId[2], netId[3], netId[4],
                       netId[5]);
}

Route ParseRoute(const std::string& text) {
    Route route;
    // Without a colon this is npos, and substr then takes the whole text as the host.
    const std::size_t colon = text.rfind(':');
    route.host = text.substr(0, colon);
    if (colon != std::string::npos) {
        unsigned long port = 0;
        if (!ParseNumber(text.substr(colon + 1), 65535, port) || port == 0) {
            throw UsageError(fmt::format("'{}' is not HOST[:PORT]: bad port", text));
        }
        route.port = static_cast<unsigned short>(port);
    }
    if (route.host.empty()) throw UsageError(fmt::format("'{}' is not HOST[:PORT]", text));
    return route;
}

Route DefaultRoute(const NetId& netId) {
    return Route{fmt::format("{}.{}.{}.{}", netId[0], netId[1], netId[2], netId[3]), kAmsTcpPort};
}

}  // namespace OrvTool
