/*
 * Settles where the server listens, which Host values it answers to and which requests may carry
 * controls. ParseListenAddress yields the host and port, AcceptedHosts turns such a pair into the
 * list that CheckRead compares with, and CheckControl runs CheckRead before its own rules. These
 * checks keep no state and return the first refusal that applies, or nothing; bad start arguments
 * raise UsageError instead.
 */
#include "ServeAccess.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>

#include "ToolError.h"
#include "sim/SecretFile.h"

namespace OrvTool::Serve {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Compares without stopping at the first difference, so the time says nothing of the token.
bool SameSecret(const std::string& given, const std::string& expected) {
    // A difference in length is noted first, and the loop still covers all of the given text. The
    // modulo wraps the index: with 20 characters given and 16 expected, position 16 reads
    // expected[0] again. The expected text must not be empty, which CheckControl makes sure of.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ expected[i % expected.size()]);
    }
    return difference == 0;
}

std::string Lower(std::string text) {
    // The cast is needed because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can become.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsNumericIpv4(const std::string& host) {
    int parts = 0;
    const char* at = host.data();
    const char* end = host.data() + host.size();
    while (at < end) {
        int value = -1;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || value < 0 || value > 255 || next - at > 3) return false;
        ++parts;
        at = next;
        if (at < end) {
            if (*at != '.') return false;
            ++at;
            if (at == end) return false;
        }
    }
    return parts == 4;
}

}  // namespace

ListenAddress ParseListenAddress(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        throw UsageError(fmt::format("--listen needs HOST:PORT, not '{}'", text));
    }
    ListenAddress address;
    address.host = text.substr(0, colon);
    if (address.host == "localhost") address.host = "127.0.0.1";
    if (!IsNumericIpv4(address.host)) {
        throw UsageError(
            fmt::format("--listen needs a numeric IPv4 address, not '{}'", address.host));
    }
    const std::string port = text.substr(colon + 1);
    const auto [rest, error] =
        std::from_chars(port.data(), port.data() + port.size(), address.port);
    // The number must reach the end of the text, or "80x" would pass as 80. Port 0 is accepted and
    // leaves the choice of a free port to the system at bind.
    if (error != std::errc() || rest != port.data() + port.size() || address.port < 0 ||
        address.port > 65535) {
        throw UsageError(fmt::format("--listen needs a port from 0 to 65535, not '{}'", port));
    }
    return address;
}

bool IsDefaultLoopback(const std::string& host) {
    return host == "127.0.0.1";
}

bool CrossesNetworkInClear(const std::string& host, bool tls) {
    return !tls && host.rfind("127.", 0) != 0;
}

std::string ReadTokenFile(const std::string& path) {
    std::string line;
    try {
        line = Orvane::Sim::ReadSecretFileLine(path, "token file");
    } catch (const Orvane::Sim::SecretFileError& error) {
        throw UsageError(error.what());
    }
    const std::string token = Trim(line);
    // Wiping before the length check clears the line on a refusal as well. Trimming came first, so
    // blanks around the token do not count towards the 16.
    Orvane::Sim::WipeSecretText(line);
    if (token.size() < 16) {
        throw UsageError(
            fmt::format("token file '{}': the first line must hold at least 16 characters", path));
    }
    return token;
}

std::string RandomToken() {
    std::random_device source;
    std::string token;
    // Padding to eight digits fixes the length at 32 characters: a draw of 0x1f adds "0000001f".
    for (int i = 0; i < 4; ++i) token += fmt::format("{:08x}", source());
    return token;
}

std::vector<std::string> AcceptedHosts(const std::string& host, int port,
                                       const std::vector<std::string>& localNames) {
    if (host != "0.0.0.0") {
        std::vector<std::string> hosts{fmt::format("{}:{}", host, port)};
        if (IsDefaultLoopback(host)) hosts.push_back(fmt::format("localhost:{}", port));
        return hosts;
    }
    std::vector<std::string> hosts{fmt::format("0.0.0.0:{}", port),
                                   fmt::format("127.0.0.1:{}", port),
                                   fmt::format("localhost:{}", port)};
    for (const std::string& name : localNames) {
        // CheckRead lowers the request's host and then compares exactly, so a name stored here
        // with capitals would never match.
        const std::string accepted = fmt::format("{}:{}", Lower(name), port);
        if (std::find(hosts.begin(), hosts.end(), accepted) == hosts.end()) {
            hosts.push_back(accepted);
        }
    }
    return hosts;
}

std::optional<Refusal> CheckRead(const AccessPolicy& policy, const RequestFacts& request) {
    // Names are compared without case, as DNS does.
    if (std::find(policy.hosts.begin(), policy.hosts.end(), Lower(request.host)) ==
        policy.hosts.end()) {
        return Refusal{403, "ForeignHost",
                       fmt::format("requests must be addressed to {}, not '{}'",
                                   policy.hosts.empty() ? "" : policy.hosts.front(), request.host)};
    }
    return std::nullopt;
}

std::optional<Refusal> CheckControl(const AccessPolicy& policy, const RequestFacts& request) {
    if (auto refusal = CheckRead(policy, request)) return refusal;
    if (request.method != "POST") {
        return Refusal{405, "MethodNotAllowed", "controls take POST"};
    }
    if (policy.readOnly) {
        return Refusal{403, "ReadOnly", "the server runs with --read-only: no controls"};
    }
    // The host has passed CheckRead by now, so the origin is built from an accepted name. An empty
    // Origin is let through, as clients other than browsers often send none.
    const std::string origin = (policy.https ? "https://" : "http://") + request.host;
    const bool sameOrigin = request.origin.empty() || request.origin == origin;
    if (!sameOrigin || request.fetchSite == "cross-site" || request.fetchSite == "same-site") {
        return Refusal{403, "CrossOrigin",
                       fmt::format("controls are taken only from pages of {}", origin)};
    }
    // Comparing only the start lets "application/json; charset=utf-8" through.
    if (request.contentType.rfind("application/json", 0) != 0) {
        return Refusal{415, "NotJson", "controls take a JSON body (Content-Type application/json)"};
    }
    // An empty policy token means that controls need none, and skipping the comparison then also
    // keeps SameSecret from dividing by zero.
    if (!policy.token.empty() && !SameSecret(request.token, policy.token)) {
        return Refusal{
            401, "TokenRequired",
            request.token.empty() ? "this server needs its token for controls" : "wrong token"};
    }
    return std::nullopt;
}

}  // namespace OrvTool::Serve
