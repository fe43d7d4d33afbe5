// discover, identify and route add: the controllers' UDP service on port 48899.

#include <fmt/format.h>

#include <optional>

#include "Commands.h"
#include "SecretInput.h"
#include "ToolError.h"
#include "orvmotion/AdsDiscovery.h"
#include "orvmotion/Diagnostics.h"

namespace OrvTool {

namespace Ads = Orvane::Motion::Ads;
namespace Diag = Orvane::Motion::Diagnostics;
using nlohmann::json;

namespace {

// One instance is shared by all three commands, each of which binds the fields it needs.
struct DiscoveryOptions {
    std::string broadcast = "255.255.255.255";
    std::string target;  // HOST[:PORT]
    // Each command has its own default.
    int discoverTimeoutMs = 2000;
    // Separate fields are needed because each is bound to its own --timeout option, whose shown
    // default is read from the field.
    int identifyTimeoutMs = 2000;
    int routeTimeoutMs = 5000;
    std::string routeName;
    std::string netIdToAdd;
    std::string address;
    std::string user = "Administrator";
    std::string passwordFile;
    bool temporary = false;
};

// HOST[:PORT] with the UDP service's port as the default.
Route ParseUdpTarget(const std::string& text) {
    Route route = ParseRoute(text);
    // A text without a colon carries no port, so whatever ParseRoute filled in is replaced: "plc"
    // gets the discovery port, while "plc:5000" keeps 5000.
    if (text.rfind(':') == std::string::npos) route.port = Ads::kDiscoveryPort;
    return route;
}

// Refuses zero and negative values before anything is sent.
std::chrono::milliseconds CheckedTimeout(int timeoutMs) {
    if (timeoutMs <= 0) throw UsageError("--timeout must be above 0 ms");
    return std::chrono::milliseconds(timeoutMs);
}

// Gives an empty string when the answer carried no version, which leaves the table column blank.
std::string VersionText(const Ads::SystemIdentity& system) {
    if (!system.hasVersion) return "";
    return fmt::format("{}.{}.{}", system.versionMajor, system.versionMinor, system.versionBuild);
}

std::string OsText(const Ads::SystemIdentity& system) {
    if (!system.hasOsVersion) return "";
    static const char* const kPlatforms[] = {"TwinCAT/BSD", "RTOS", "Windows NT", "Windows CE"};
    // Only values below 4 index the table; platform 2 reads "Windows NT", while 7 falls outside it
    // and reads "platform 7".
    const std::string platform = system.osPlatform < 4
                                     ? kPlatforms[system.osPlatform]
                                     : fmt::format("platform {}", system.osPlatform);
    std::string text =
        fmt::format("{} {}.{}.{}", platform, system.osMajor, system.osMinor, system.osBuild);
    if (!system.osServicePack.empty()) text += " " + system.osServicePack;
    return text;
}

// Builds the JSON form used by both discover and identify. Values the system did not report become
// null instead of being dropped, so the set of keys is the same for each system.
json SystemDocument(const Ads::SystemIdentity& system) {
    json document{{"address", system.address},
                  {"netId", FormatNetId(system.netId)},
                  {"computerName", system.computerName}};
    document["twinCatVersion"] = system.hasVersion ? json(VersionText(system)) : json(nullptr);
    if (system.hasOsVersion) {
        document["os"] = {{"major", system.osMajor},
                          {"minor", system.osMinor},
                          {"build", system.osBuild},
                          {"platform", system.osPlatform},
                          {"servicePack", system.osServicePack},
                          {"text", OsText(system)}};
    } else {
        document["os"] = nullptr;
    }
    document["fingerprint"] = system.fingerprint.empty() ? json(nullptr) : json(system.fingerprint);
    return document;
}

// Maps a nonzero discovery result to a connection error and returns it for the caller to throw. A
// timeout and an unreachable host get their own names and advice; other codes go through the
// general ADS description.
ToolError Failure(long result, const std::string& what, const Route& target,
                  std::chrono::milliseconds timeout) {
    switch (result) {
        case Ads::kDiscoveryTimeout:
            return ToolError(
                kExitConnection, "NoAnswer",
                fmt::format("{}: no answer from {}:{} within {} ms; check the address "
                            "and that no firewall on either side blocks UDP {}",
                            what, target.host, target.port, timeout.count(), target.port));
        case Ads::kDiscoveryUnreachable:
            return ToolError(kExitConnection, "Unreachable",
                             fmt::format("{}: {} cannot be reached (unknown host, or the request "
                                         "could not be sent)",
                                         what, target.host));
        default:
            return ToolError(kExitConnection, "DiscoveryFailed",
                             fmt::format("{}: {}", what, Diag::DescribeAdsError(result)));
    }
}

void RunDiscover(Tool& tool, const DiscoveryOptions& options) {
    const auto timeout = CheckedTimeout(options.discoverTimeoutMs);
    const Route target = ParseUdpTarget(options.broadcast);
    const Ads::DiscoverResult found = Ads::Discover(target.host, timeout, target.port);
    // Only a failed request is an error. A request that nobody answered has result 0 and an empty
    // list, so the command still succeeds, with a hint as text and an empty array in the JSON.
    if (found.result != 0) throw Failure(found.result, "discover", target, timeout);

    json systems = json::array();
    std::string text;
    if (found.systems.empty()) {
        text = fmt::format(
            "no system answered at {}:{} within {} ms (firewalls often block UDP {} and "
            "broadcasts; try 'orvmotion identify HOST')",
            target.host, target.port, timeout.count(), target.port);
    } else {
        text = fmt::format("{:<16} {:<22} {:<20} {:<12} {}\n", "ADDRESS", "NET ID", "NAME",
                           "TWINCAT", "OS");
    }
    for (const auto& system : found.systems) {
        systems.push_back(SystemDocument(system));
        // The widths must match those of the heading above. They are minimums, so a longer name
        // pushes the later columns to the right instead of being cut.
        text += fmt::format("{:<16} {:<22} {:<20} {:<12} {}\n", system.address,
                            FormatNetId(system.netId), system.computerName, VersionText(system),
                            OsText(system));
    }
    if (found.truncated) {
        text += fmt::format("(stopped after {} systems)\n", Ads::kDiscoveryMaxSystems);
    }
    tool.Emit(json{{"command", "discover"},
                   {"broadcast", target.host},
                   {"port", target.port},
                   {"systems", systems},
                   {"truncated", found.truncated}},
              text);
}

void RunIdentify(Tool& tool, const DiscoveryOptions& options) {
    const auto timeout = CheckedTimeout(options.identifyTimeoutMs);
    const Route target = ParseUdpTarget(options.target);
    const Ads::IdentifyResult found = Ads::Identify(target.host, target.port, timeout);
    if (found.result != 0) throw Failure(found.result, "identify", target, timeout);
    const auto& system = found.system;
    std::string text = fmt::format("address      {}\nnet id       {}\ncomputer     {}\n",
                                   system.address, FormatNetId(system.netId), system.computerName);
    // The text form leaves out lines for values that were not reported, whereas the JSON document
    // holds null for them.
    if (system.hasVersion) text += fmt::format("twincat      {}\n", VersionText(system));
    if (system.hasOsVersion) text += fmt::format("os           {}\n", OsText(system));
    if (!system.fingerprint.empty()) text += fmt::format("fingerprint  {}\n", system.fingerprint);
    json document = SystemDocument(system);
    document["command"] = "identify";
    tool.Emit(document, text);
}

// A password file takes precedence, and the terminal is then never asked. Without one, having no
// terminal to read from and typing an empty password are separate usage errors.
std::string ReadPassword(const DiscoveryOptions& options, const Route& target) {
    if (!options.passwordFile.empty()) return ReadSecretFromFile(options.passwordFile);
    auto typed =
        ReadSecretFromTerminal(fmt::format("password for {} on {}: ", options.user, target.host));
    if (!typed) {
        throw UsageError("no terminal to read the password from: give --password-file FILE");
    }
    if (typed->empty()) throw UsageError("no password given");
    // The characters are moved out of the optional to avoid a second copy of the password; the
    // caller has to wipe the returned string.
    return std::move(*typed);
}

// Settles the timeout, target, address and Net ID before it asks for the password, so a mistake in
// one of them is reported without a prompt. The route is then sent, and the outcome is sorted into
// a refusal, a bad argument, a connection failure or success.
void RunRouteAdd(Tool& tool, const DiscoveryOptions& options) {
    const auto timeout = CheckedTimeout(options.routeTimeoutMs);
    const Route target = ParseUdpTarget(options.target);

    // The route has to name this computer as the controller sees it, so the default is the local
    // address used toward that host, not just any local address.
    const std::string address =
        options.address.empty() ? Ads::LocalAddressToward(target.host) : options.address;
    if (address.empty()) {
        throw ToolError(kExitConnection, "Unreachable",
                        fmt::format("no local address reaches {}: give --address", target.host));
    }
    // The first value that is set wins: --net-id, then the tool's local Net ID, then the address
    // with ".1.1" appended. The text is kept beside the parsed form because the closing message
    // compares it.
    std::string netIdText = options.netIdToAdd;
    if (netIdText.empty()) netIdText = tool.options.localNetId;
    if (netIdText.empty()) netIdText = address + ".1.1";  // what the transport presents
    const NetId netId = ParseNetId(netIdText);

    std::string password = ReadPassword(options, target);
    const Ads::RouteResult added =
        Ads::AddRemoteRoute(target.host, options.routeName, netId, address, options.user, password,
                            options.temporary, timeout, target.port);
    // Done before the result is examined, because the branches below leave by throwing.
    WipeSecret(password);

    // Used only in the report. The request above was given the route name as typed, even when it
    // is empty.
    const std::string name = options.routeName.empty() ? address : options.routeName;
    // The answered flag is needed because result is nonzero for local and network failures too;
    // only an answer with an error code means that the controller itself refused.
    if (added.answered && added.result != 0) {
        const std::string code = Diag::DescribeAdsError(added.result);
        throw ToolError(kExitRefused, "RouteRefused",
                        fmt::format("{} refused the route for {}: {}; a wrong user name or "
                                    "password is the usual cause",
                                    target.host, FormatNetId(netId), code));
    }
    if (added.result == Ads::kDiscoveryBadArgument) {
        throw UsageError(
            fmt::format("the route cannot be sent: names and address must be ASCII without control "
                        "characters, the password without NUL, each at most {} bytes",
                        Ads::kDiscoveryMaxText));
    }
    // Comes after the two special cases, so timeouts, unreachable hosts and other codes without an
    // answer end up here.
    if (added.result != 0) throw Failure(added.result, "route add", target, timeout);
    // The reminder about --local-net-id is added only when the Net ID text differs from the
    // address with ".1.1", the ID presented by default; with any other ID the new route would not
    // match this computer unless the option is given.
    tool.Emit(json{{"command", "route add"},
                   {"host", target.host},
                   {"netId", FormatNetId(netId)},
                   {"address", address},
                   {"name", name},
                   {"temporary", options.temporary},
                   {"added", true}},
              fmt::format("route '{}' added on {}: {} at {}{}{}", name, target.host,
                          FormatNetId(netId), address, options.temporary ? " (temporary)" : "",
                          netIdText == address + ".1.1"
                              ? ""
                              : "\nuse --local-net-id " + FormatNetId(netId) +
                                    " so that this computer presents that Net ID"));
}

}  // namespace

void AddDiscoveryCommands(CLI::App& app, Tool& tool, Action& action) {
    // The closures below each hold a copy of this pointer, so the options outlive this function
    // and are still there when the chosen action runs after parsing.
    auto options = std::make_shared<DiscoveryOptions>();
    Command root(app);

    Command discover =
        root.Subcommand("discover", "List the controllers that answer a broadcast on UDP 48899");
    discover
        .Option("--broadcast", options->broadcast,
                "ADDR[:PORT] to ask: a broadcast or one host's address")
        .ShowDefault();
    discover.Option("--timeout", options->discoverTimeoutMs, "How long to collect answers, in ms")
        .ShowDefault();
    // Two closures are nested: the outer one runs during parsing and only stores the inner one,
    // which does the network work later.
    discover.OnChosen(
        [&tool, &action, options] { action = [&tool, options] { RunDiscover(tool, *options); }; });

    Command identify =
        root.Subcommand("identify", "Ask one host on UDP 48899 for its Net ID and version");
    identify.Option("host", options->target, "HOST[:PORT] (port 48899 by default)").Required();
    identify.Option("--timeout", options->identifyTimeoutMs, "How long to wait, in ms")
        .ShowDefault();
    identify.OnChosen(
        [&tool, &action, options] { action = [&tool, options] { RunIdentify(tool, *options); }; });

    Command route = root.Subcommand("route", "Routes on the controller");
    // Without this, a bare "route" would parse and leave no action stored.
    route.RequireSubcommand();
    Command add = route.Subcommand(
        "add", "Add a route for this computer on the controller (asks for its password)");
    // Binds the same field as the host of identify, which works because each command only reads
    // the target after its own host was parsed.
    add.Option("host", options->target, "HOST[:PORT] of the controller (port 48899)").Required();
    add.Option("--name", options->routeName, "Route name (default: this computer's address)");
    add.Option("--net-id", options->netIdToAdd,
               "Net ID to add (default: --local-net-id, else ADDRESS.1.1)");
    add.Option("--address", options->address,
               "This computer's IP address as the controller reaches it (default: the "
               "local address toward HOST)");
    add.Option("--user", options->user, "User on the controller").ShowDefault();
    add.Option("--password-file", options->passwordFile,
               "Read the password from the first line of FILE instead of the terminal");
    add.Flag("--temporary", options->temporary, "A route the controller forgets on restart");
    add.Option("--timeout", options->routeTimeoutMs, "How long to wait for the answer, in ms")
        .ShowDefault();
    add.OnChosen(
        [&tool, &action, options] { action = [&tool, options] { RunRouteAdd(tool, *options); }; });
}

}  // namespace OrvTool
