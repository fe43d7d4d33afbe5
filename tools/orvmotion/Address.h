#pragma once

// Controller addresses as users type them: an AMS Net ID "A.B.C.D.E.F" and a route
// "HOST[:PORT]".

#include <array>
#include <string>

namespace OrvTool {

using NetId = std::array<unsigned char, 6>;

inline constexpr unsigned short kAmsTcpPort = 48898;

// Raises a usage error for anything but six dot-separated numbers 0..255.
NetId ParseNetId(const std::string& text);
std::string FormatNetId(const NetId& netId);

struct Route {
    std::string host;
    unsigned short port = kAmsTcpPort;
};

// "HOST" or "HOST:PORT"; raises a usage error for an empty host or a bad port.
Route ParseRoute(const std::string& text);
// Where the transport sends a Net ID without a route: its first four numbers as IPv4.
Route DefaultRoute(const NetId& netId);

}  // namespace OrvTool
