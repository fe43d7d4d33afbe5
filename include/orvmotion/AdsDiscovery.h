#pragma once

// Finding controllers and registering this computer with them, over the controllers' small
// UDP service (port 48899): Identify asks one host who it is, Discover asks every system that
// hears a broadcast (or unicast) request, and AddRemoteRoute adds a route for a Net ID on the
// controller, so that its router accepts AMS/TCP requests from that Net ID.
//
// Each call opens its own UDP socket, sends one request, waits at most its timeout and
// closes the socket again: no state is kept between calls and every call is thread-safe.
// None raises. Answers are read with bounds on every field; a datagram that is not the
// answer to the request sent (another cookie, service or request id, or malformed) is
// dropped and the call keeps waiting. The password of AddRemoteRoute is sent once, never
// logged, and the library's copies of it are wiped before the call returns.
//
// Results are ADS codes: 0 success; a code the controller answered (see `answered`), or one
// of the client's own: kDiscoveryTimeout when nothing answered in time, kDiscoveryBadArgument
// for an argument that cannot be sent, kDiscoveryUnreachable when the host cannot be resolved
// or the request cannot be sent.

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "orvmotion/Export.h"

namespace Orvane::Motion::Ads {

inline constexpr unsigned short kDiscoveryPort = 48899;  // the controllers' UDP service

inline constexpr long kDiscoveryTimeout = 0x745;      // no answer within the timeout
inline constexpr long kDiscoveryBadArgument = 0x741;  // a name too long, not ASCII, ...
inline constexpr long kDiscoveryUnreachable = 0x1B;   // unknown host, or the send failed
inline constexpr long kDiscoveryBadAnswer = 0x754;    // an add-route answer without a result

// The longest route name, user name, host address or password accepted (bytes, without the
// terminating NUL).
inline constexpr std::size_t kDiscoveryMaxText = 255;

// Identify and Discover wait this long unless told otherwise.
inline constexpr std::chrono::milliseconds kDiscoveryDefaultTimeout{2000};

// A 6-byte AMS Net ID, in dotted order.
using AmsNetId = std::array<unsigned char, 6>;

// What one system says about itself. Texts hold printable ASCII only (anything else is shown
// as '?'); fields the answer did not carry stay empty or 0 with their `has` flag false.
struct SystemIdentity {
    std::string address;       // IP address the answer came from
    AmsNetId netId{};          // the system's AMS Net ID
    std::string computerName;  // the controller's computer name

    bool hasVersion = false;        // the TwinCAT version below was answered
    unsigned int versionMajor = 0;  // 3 of 3.1.4024
    unsigned int versionMinor = 0;  // 1 of 3.1.4024
    unsigned int versionBuild = 0;  // 4024 of 3.1.4024

    bool hasOsVersion = false;     // the OS fields below were answered
    unsigned long osMajor = 0;     // operating system version: major
    unsigned long osMinor = 0;     // minor
    unsigned long osBuild = 0;     // build
    unsigned long osPlatform = 0;  // 0 TwinCAT/BSD, 1 RTOS, 2 Windows NT, 3 Windows CE
    std::string osServicePack;     // service-pack text, "" when none

    std::string fingerprint;  // 64 hex characters on TwinCAT 3; "" when absent
};

// What Identify found.
struct IdentifyResult {
    long result = 0;        // 0 when `system` holds the answer
    SystemIdentity system;  // the answer (empty unless result is 0)
};

// Sends one identify request to host:port and waits up to `timeout` for its answer.
ORVMOTION_API IdentifyResult Identify(const std::string& host, unsigned short port = kDiscoveryPort,
                                      std::chrono::milliseconds timeout = kDiscoveryDefaultTimeout);

// The most systems one Discover collects; further answers are ignored.
inline constexpr std::size_t kDiscoveryMaxSystems = 256;

// What Discover collected.
struct DiscoverResult {
    long result = 0;                      // 0 when the request went out (also when nobody answered)
    std::vector<SystemIdentity> systems;  // in the order they answered, one per address+Net ID
    bool truncated = false;               // kDiscoveryMaxSystems reached
};

// Sends one identify request to `broadcastAddress` (a broadcast or a unicast IPv4 address)
// and collects every answer until `timeout` has passed.
ORVMOTION_API DiscoverResult Discover(const std::string& broadcastAddress = "255.255.255.255",
                                      std::chrono::milliseconds timeout = kDiscoveryDefaultTimeout,
                                      unsigned short port = kDiscoveryPort);

// The outcome of AddRemoteRoute.
struct RouteResult {
    long result = 0;        // 0: the route was added
    bool answered = false;  // the controller answered: `result` is its code (a wrong user or
                            // password shows as a non-zero code here), else the client's own
};

// The IPv4 address this computer sends from to reach `host` ("" when there is no way). Sends
// nothing.
ORVMOTION_API std::string LocalAddressToward(const std::string& host);

// Asks the controller at host:port to add a route named `routeName` ("" = the host address)
// for `netIdToAdd`, reached at `hostAddressForTheController` (this computer's IP address as
// the controller sees it; "" = LocalAddressToward(host)), authorised by `user` and `password`.
// `temporary` asks for a route that the controller forgets on restart. Texts must be ASCII without
// NUL, at most kDiscoveryMaxText bytes; the password may hold any byte but NUL and is sent as
// given.
ORVMOTION_API RouteResult
AddRemoteRoute(const std::string& host, const std::string& routeName, const AmsNetId& netIdToAdd,
               const std::string& hostAddressForTheController, const std::string& user,
               const std::string& password, bool temporary = false,
               std::chrono::milliseconds timeout = std::chrono::seconds(5),
               unsigned short port = kDiscoveryPort);

}  // namespace Orvane::Motion::Ads
