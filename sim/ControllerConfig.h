#pragma once

// What a virtual controller is: its address, version and unit counts, and how it answers.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Sim {

struct ControllerConfig {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 0;  // 0 picks a free port; VirtualController::Port() tells it
    std::array<std::uint8_t, 6> netId{127, 0, 0, 1, 1, 1};
    std::string versionText = "1.3.11";

    std::uint16_t axes = 12;
    std::uint16_t alignmentUnits = 2;
    std::uint16_t powerMeters = 4;
    std::uint16_t profileUnits = 1;
    std::uint16_t angleAdjustmentUnits = 1;
    std::uint16_t digitalInputs = 2;
    std::uint16_t digitalOutputs = 2;
    std::uint16_t analogInputs = 4;
    std::uint16_t analogOutputs = 4;

    // Packets per unit in each recording list (1000 points a packet).
    std::uint16_t profilePacketsPerUnit = 10;

    // Refuse (0x710) any spelling of a name that is not exactly the declared one.
    bool strictNames = false;
    // An overlong read by handle or by name answers with the symbol's bytes instead of 0x705.
    bool shortReadOnOverlong = false;
    // Reads by name (index group 0xF004) are served; false refuses them with 0x701, as a
    // controller without that service does.
    bool servesReadByName = true;
    // Device information and the ADS state are served; false refuses each with 0x701, as a
    // device (or a router's client library) without that call does.
    bool servesDeviceInfo = true;
    bool servesReadState = true;
    // Device notifications are served; false refuses each add with 0x701, as a controller
    // (or a router) without them does.
    bool servesNotifications = true;

    // The UDP service of port 48899 (identify, add route); off unless enabled.
    bool udpEnabled = false;
    std::string udpHost = "127.0.0.1";
    std::uint16_t udpPort = 0;  // 0 picks a free port; VirtualController::UdpPort() tells it
    std::string computerName = "ORV-SIM";
    std::uint8_t twinCatMajor = 3;  // the runtime version identify reports: 3.1.4024
    std::uint8_t twinCatMinor = 1;
    std::uint16_t twinCatBuild = 4024;
    // Add-route requests must carry this user and password; with no password set, every
    // add-route is refused (there is no built-in password).
    std::string routeUser = "Administrator";
    std::string routePassword;
    // AMS requests from a Net ID without a route close the connection, as a controller does.
    bool strictRoutes = false;
    // Secure ADS (AMS/TCP inside TLS 1.2) on its own address; off unless enabled. Either a
    // pre-shared key (an identity and a key of 64 hex digits, or a password the key is derived
    // from: SHA-256 over the upper-cased identity and the password), or our certificate and
    // key (PEM files): with a CA file, client certificates must be signed by that CA and
    // their common name must be the host name they announce (unless they ask to ignore it);
    // without, a client certificate is known when its SHA-256 fingerprint is listed.
    bool secureEnabled = false;
    std::string secureHost = "127.0.0.1";
    std::uint16_t securePort = 0;  // 0 picks a free port; VirtualController::SecurePort()
    std::string pskIdentity;
    std::string pskKeyHex;
    std::string pskPassword;
    std::string certFile;
    std::string keyFile;
    std::string caFile;
    std::vector<std::string> trustedFingerprints;
    // A handshake (with the connect message) not done in this time closes its connection; at
    // maxHandshakes in their handshake, a newcomer closes the one in it longest.
    std::chrono::milliseconds handshakeTimeout{5000};
    std::size_t maxHandshakes = 32;

    // A connection is closed when no complete request arrived for `idleTimeout`, when a
    // request it began is not complete after `frameTimeout`, or when an answer waits longer
    // than `writeTimeout` for the client to take it.
    std::chrono::milliseconds idleTimeout{20000};
    std::chrono::milliseconds frameTimeout{5000};
    std::chrono::milliseconds writeTimeout{10000};

    // Journal as JSON lines; empty for none. Once the next line would pass `recordFileLimit`
    // bytes, a last line {"note": ...} says so and recording stops (clients choose the names
    // and data that a record holds).
    std::string recordFile;
    std::uint64_t recordFileLimit = 256ull * 1024 * 1024;
    // Entries the in-memory journal keeps; the oldest go first.
    std::size_t journalLimit = 200000;

    // Optical model: seed and relative amplitude of the noise (0 = none).
    std::uint64_t noiseSeed = 1;
    double noiseAmplitude = 0.0;
};

}  // namespace Orvane::Sim
