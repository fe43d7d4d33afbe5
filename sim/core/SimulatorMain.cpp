/*
 * Runs the simulator as a program. RunSimulatorMain looks for the help and version flags, then
 * ParseArguments turns the command line into a ControllerConfig, and CheckSecure judges the secure
 * options once all of them are known. A mistake found there is thrown as UsageError and ends with
 * exit code 2; an exception from building, starting or stopping the controller ends with 1.
 * Otherwise the program prints its addresses, waits for a stop signal, stops the controller and
 * returns 0.
 */
#include "sim/SimulatorMain.h"

#include <asio/ip/address.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "sim/SecretFile.h"
#include "sim/VirtualController.h"
#include "sim/core/StopSignals.h"

namespace Orvane::Sim {
namespace {

// The help, with each flag's default as the program starts without it.
std::string Help(const std::string& program) {
    // Supplies most defaults shown below, so they follow ControllerConfig. Those of --listen and
    // --net-id are plain text and have to be kept in step by hand; the port is also set in
    // ParseArguments.
    const ControllerConfig d;
    const auto count = [](std::uint16_t value) {
        return "(default " + std::to_string(value) + ")";
    };
    // Printed in this order. A flag added to ParseArguments needs its own entry here, as nothing
    // ties the two together.
    const std::pair<std::string, std::string> flags[] = {
        {"--listen HOST:PORT",
         "address to serve (default 127.0.0.1:48898; port 0 picks a free "
         "one, printed as 'listening on ...')"},
        {"--net-id A.B.C.D.E.F", "the controller's AMS Net ID (default 127.0.0.1.1.1)"},
        {"--controller-version TEXT",
         "version it reports (default " + d.versionText + "; at most 81 characters)"},
        {"--axes N", "axes " + count(d.axes)},
        {"--alignment-units N", "alignment units " + count(d.alignmentUnits)},
        {"--power-meters N", "power-meter channels " + count(d.powerMeters)},
        {"--profile-units N", "profile-scan units " + count(d.profileUnits)},
        {"--angle-adjustment-units N", "angle-adjustment units " + count(d.angleAdjustmentUnits)},
        {"--digital-inputs N", "digital input ports " + count(d.digitalInputs)},
        {"--digital-outputs N", "digital output ports " + count(d.digitalOutputs)},
        {"--analog-inputs N", "analog input channels " + count(d.analogInputs)},
        {"--analog-outputs N", "analog output channels " + count(d.analogOutputs)},
        {"--strict-names",
         "refuse any spelling of a variable name but the declared one "
         "(default: letter case does not matter)"},
        {"--record FILE",
         "write every request and answer to FILE as JSON lines, up to 256 MiB, then a note "
         "line ends it (default: none)"},
        {"--udp HOST:PORT", "answer identify and add-route on this UDP address (default: off)"},
        {"--computer-name NAME", "the name identify reports (default " + d.computerName + ")"},
        {"--route-user USER", "user an add-route must give (default " + d.routeUser + ")"},
        {"--route-password-file FILE",
         "password an add-route must give (default: none, every add-route refused)"},
        {"--strict-routes", "close connections from Net IDs without a route (default: off)"},
        {"--secure-listen HOST:PORT", "serve Secure ADS (AMS/TCP in TLS 1.2) here (default: off)"},
        {"--psk-identity ID", "secure: the pre-shared key's identity"},
        {"--psk-key-file FILE", "secure: the pre-shared key, 64 hex digits"},
        {"--psk-password-file FILE", "secure: the password the pre-shared key is derived from"},
        {"--cert FILE", "secure: the controller's certificate (PEM) instead of a PSK"},
        {"--key FILE", "secure: the certificate's private key (PEM)"},
        {"--ca FILE",
         "secure: client certificates must be signed by this CA (default: "
         "self-signed, known by --trust-fingerprint)"},
        {"--trust-fingerprint SHA256",
         "secure: a self-signed client certificate it knows "
         "(repeatable)"},
        {"--version", "print the version and exit"},
        {"-h, --help", "print this help and exit"},
    };
    std::string text = "usage: " + program +
                       " [FLAGS]\n"
                       "A virtual alignment controller: it answers ADS over AMS/TCP as the PLC "
                       "would, moves\nsimulated axes and runs the searches on a simulated beam. "
                       "Ctrl-C or SIGTERM stops it.\n\n";
    for (const auto& [flag, meaning] : flags) {
        // Meanings start in one column: "--axes N" has 8 characters and gets 20 spaces. A flag of
        // 28 or more still gets one space.
        text += "  " + flag + std::string(flag.size() < 28 ? 28 - flag.size() : 1, ' ') + meaning +
                "\n";
    }
    return text +
           "\nCounts are 0 to 65535. Positions are micrometres, angles degrees, power dBm, "
           "analog\ninputs volts, times milliseconds (docs/units.md).\n";
}

// A type of its own lets RunSimulatorMain tell a wrong command line from a failure of the
// controller.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes the whole text as a decimal number or nothing. from_chars skips no space and accepts no
// sign here, and the end check refuses what follows the digits, so "", " 7", "+5", "-1" and "12a"
// all give nullopt. A number too large for the type is reported as an error and does not wrap.
std::optional<unsigned long> ParseNumber(std::string_view text, unsigned long max) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

std::uint16_t ParseCount(const std::string& option, const std::string& text) {
    const auto value = ParseNumber(text, 0xFFFF);
    if (!value) throw UsageError(option + " needs a number from 0 to 65535, not '" + text + "'");
    // Loses nothing, since ParseNumber has refused values above 65535.
    return static_cast<std::uint16_t>(*value);
}

// Sets host before the address check, so a throw can leave it changed; ParseArguments gives up its
// whole config in that case.
void ParseHostPort(const std::string& option, const std::string& text, std::string& host,
                   std::uint16_t& port) {
    // The last colon separates the port, so an IPv6 address keeps its own: "::1:8080" gives host
    // "::1" and port 8080.
    const auto colon = text.rfind(':');
    const auto number = colon == std::string::npos
                            ? std::nullopt
                            : ParseNumber(std::string_view(text).substr(colon + 1), 0xFFFF);
    // A colon at 0 means an empty host. Text without a colon has no number and is refused here
    // too, so colon is a valid position from here on.
    if (colon == 0 || !number) throw UsageError(option + " needs HOST:PORT, not '" + text + "'");
    host = text.substr(0, colon);
    asio::error_code notAnAddress;
    // Called for its error code alone: names such as "localhost" are refused, and the text itself
    // is what gets stored.
    asio::ip::make_address(host, notAnAddress);
    if (notAnAddress) {
        throw UsageError(option + " needs a numeric IP address, not '" + host + "'");
    }
    port = static_cast<std::uint16_t>(*number);
}

// The first line of the file, without its line end; the file stays the only copy on disk.
std::string ReadPasswordFile(const std::string& option, const std::string& path) {
    // An unreadable or empty file is reported as a mistake of the option that named it, with the
    // hint to --help and exit code 2.
    try {
        return ReadSecretFileLine(path, option == "--psk-key-file" ? "key file" : "password file");
    } catch (const SecretFileError& error) {
        throw UsageError(option + ": " + error.what());
    }
}

// One way to authenticate secure clients, given whole.
void CheckSecure(const ControllerConfig& config) {
    const bool psk = !config.pskIdentity.empty();
    // One of the two files is enough to count as the certificate way, so that the last check can
    // report the missing half.
    const bool certificate = !config.certFile.empty() || !config.keyFile.empty();
    if (!config.secureEnabled) {
        // Refused instead of ignored, so that nobody believes a plain connection is protected by
        // them.
        if (psk || certificate) throw UsageError("secure options need --secure-listen");
        return;
    }
    // Equal in two cases, neither way given or both given; only one of them passes.
    if (psk == certificate) {
        throw UsageError("--secure-listen needs --psk-identity or --cert and --key (one of them)");
    }
    // The same test for the key: equal means that both sources are empty or both are filled.
    if (psk && config.pskKeyHex.empty() == config.pskPassword.empty()) {
        throw UsageError("--psk-identity needs --psk-key-file or --psk-password-file (one)");
    }
    if (certificate && (config.certFile.empty() || config.keyFile.empty())) {
        throw UsageError("--cert and --key go together");
    }
}

// Parses into a local array and stores it only when all six numbers are good, so a throw leaves
// the config's Net ID as it was.
void ParseNetId(const std::string& text, ControllerConfig& config) {
    std::array<std::uint8_t, 6> netId{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < netId.size(); ++i) {
        const auto dot = text.find('.', start);
        const bool last = i + 1 == netId.size();
        // Each number but the last must be followed by a dot, and the last must not be. "1.2.3"
        // fails at i = 2, where no dot is left; seven numbers fail at i = 5, where one still
        // follows.
        if (last != (dot == std::string::npos)) {
            throw UsageError("--net-id needs six numbers A.B.C.D.E.F, not '" + text + "'");
        }
        const auto piece =
            std::string_view(text).substr(start, last ? std::string::npos : dot - start);
        // An empty piece, as in "1..2", fails here, because ParseNumber refuses empty text.
        const auto value = ParseNumber(piece, 255);
        if (!value) throw UsageError("--net-id needs numbers from 0 to 255, not '" + text + "'");
        netId[i] = static_cast<std::uint8_t>(*value);
        // After the last number dot is npos and this wraps to 0, which no longer matters because
        // the loop ends.
        start = dot + 1;
    }
    config.netId = netId;
}

// Reads the flags from left to right. A value given twice replaces the earlier one, except that
// each --trust-fingerprint adds to a list. Rules between flags wait until the loop is done, so
// their order on the command line is free.
ControllerConfig ParseArguments(int argc, char** argv) {
    ControllerConfig config;
    // Set here so that the program's default port does not depend on the one a ControllerConfig
    // starts with.
    config.listenPort = 48898;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::optional<std::string> inlineValue;
        // Accepts "--axes=4" as well as "--axes 4". Only the first equals sign splits, so
        // "--psk-identity=a=b" has the value "a=b". The option is cut to its bare name, which the
        // comparisons and messages below use.
        if (const auto equals = option.find('=');
            option.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = option.substr(equals + 1);
            option.resize(equals);
        }
        // Call it once per flag at most: without an inline value it moves i past the argument it
        // returns, and a second call would swallow the next flag. That argument is taken as it is,
        // even when it begins with dashes.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= argc) throw UsageError(option + " needs a value");
            return argv[++i];
        };
        if (option == "--strict-names") {
            // Otherwise "--strict-names=false" would turn the option on.
            if (inlineValue) throw UsageError("--strict-names takes no value");
            config.strictNames = true;
        } else if (option == "--strict-routes") {
            if (inlineValue) throw UsageError("--strict-routes takes no value");
            config.strictRoutes = true;
        } else if (option == "--listen") {
            ParseHostPort(option, value(), config.listenHost, config.listenPort);
        } else if (option == "--udp") {
            ParseHostPort(option, value(), config.udpHost, config.udpPort);
            config.udpEnabled = true;
        } else if (option == "--computer-name") {
            config.computerName = value();
            if (config.computerName.empty() || config.computerName.size() > 63) {
                throw UsageError("--computer-name takes 1 to 63 characters");
            }
        } else if (option == "--route-user") {
            config.routeUser = value();
            // "--route-user=" passes value() with empty text, so emptiness needs its own check.
            if (config.routeUser.empty()) throw UsageError("--route-user needs a name");
        } else if (option == "--route-password-file") {
            config.routePassword = ReadPasswordFile(option, value());
        } else if (option == "--secure-listen") {
            ParseHostPort(option, value(), config.secureHost, config.securePort);
            config.secureEnabled = true;
        } else if (option == "--psk-identity") {
            config.pskIdentity = value();
            // CheckSecure takes an empty identity for no pre-shared key at all, so it would report
            // the wrong mistake.
            if (config.pskIdentity.empty()) throw UsageError("--psk-identity needs a name");
        } else if (option == "--psk-key-file") {
            config.pskKeyHex = ReadPasswordFile(option, value());
        } else if (option == "--psk-password-file") {
            config.pskPassword = ReadPasswordFile(option, value());
        } else if (option == "--cert") {
            config.certFile = value();
        } else if (option == "--key") {
            config.keyFile = value();
        } else if (option == "--ca") {
            config.caFile = value();
        } else if (option == "--trust-fingerprint") {
            // Stored as typed. The greeting compares only the hex digits, so colons and lower case
            // are fine.
            config.trustedFingerprints.push_back(value());
        } else if (option == "--net-id") {
            ParseNetId(value(), config);
        } else if (option == "--controller-version") {
            config.versionText = value();
            if (config.versionText.size() > 81) {
                throw UsageError("--controller-version takes at most 81 characters");
            }
        } else if (option == "--record") {
            config.recordFile = value();
            if (config.recordFile.empty()) throw UsageError("--record needs a file name");
        } else if (option == "--axes") {
            config.axes = ParseCount(option, value());
        } else if (option == "--alignment-units") {
            config.alignmentUnits = ParseCount(option, value());
        } else if (option == "--power-meters") {
            config.powerMeters = ParseCount(option, value());
        } else if (option == "--profile-units") {
            config.profileUnits = ParseCount(option, value());
        } else if (option == "--angle-adjustment-units") {
            config.angleAdjustmentUnits = ParseCount(option, value());
        } else if (option == "--digital-inputs") {
            config.digitalInputs = ParseCount(option, value());
        } else if (option == "--digital-outputs") {
            config.digitalOutputs = ParseCount(option, value());
        } else if (option == "--analog-inputs") {
            config.analogInputs = ParseCount(option, value());
        } else if (option == "--analog-outputs") {
            config.analogOutputs = ParseCount(option, value());
        } else {
            // Words without dashes end here as well. For "--name=value" the message shows the name
            // only.
            throw UsageError("unknown argument '" + option + "'");
        }
    }
    // Runs last because it compares options with each other, and --secure-listen may come after
    // the key or certificate it needs.
    CheckSecure(config);
    return config;
}

}  // namespace

int RunSimulatorMain(int argc, char** argv) {
    // The name it was started by, without its directory or Windows' ".exe".
    std::filesystem::path name =
        std::filesystem::path(argc > 0 && argv[0] ? argv[0] : "orvmotion-sim").filename();
    if (name.extension() == ".exe") name.replace_extension();
    const std::string program = name.string();
    // Searched before anything is parsed, so both flags work beside wrong ones, and the first of
    // the two wins. The position is not looked at: "--record --help" prints the help too.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << Help(program);
            return 0;
        }
        if (argument == "--version") {
            std::cout << program << " " << ORVMOTION_SIM_VERSION
                      << " (virtual controller; reports controller version "
                      << ControllerConfig{}.versionText << " unless --controller-version)\n";
            return 0;
        }
    }
    ControllerConfig config;
    try {
        config = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << program << ": " << error.what() << "\nRun '" << program
                  << " --help' for the flags and their defaults.\n";
        return 2;
    }

    // Declared ahead of the try block, so it exists before the controller is built and until after
    // it is destroyed.
    StopSignals stopSignals;

    try {
        VirtualController controller(config);
        // The models go in before Start, so the controller has them when it begins to serve. Each
        // is moved out of the temporary list.
        for (auto& model : MakeStandardModels()) controller.AddModel(std::move(model));
        controller.Start();
        // The port is asked of the controller, not taken from the config, because port 0 leaves
        // the choice to the system. std::endl flushes, so a program reading this through a pipe
        // sees the line at once.
        std::cout << "listening on " << config.listenHost << ":" << controller.Port() << std::endl;
        if (config.secureEnabled) {
            std::cout << "secure on " << config.secureHost << ":" << controller.SecurePort()
                      << std::endl;
        }
        if (config.udpEnabled) {
            // Says at the start that add-route cannot succeed, since an empty route password
            // matches nothing.
            std::cout << "udp on " << config.udpHost << ":" << controller.UdpPort()
                      << (config.routePassword.empty() ? " (add-route refused: no "
                                                         "--route-password-file)"
                                                       : "")
                      << std::endl;
        }
        stopSignals.Wait();
        // Stops the controller while the try block still holds, so an exception from it is
        // reported like one from Start.
        controller.Stop();
    } catch (const std::exception& error) {
        // By now the controller has been destroyed, as it was local to the try block.
        std::cerr << "orvmotion-sim: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace Orvane::Sim
