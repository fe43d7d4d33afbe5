#pragma once

// Who may use `orvmotion serve`: the address it listens on, the token that control requests
// carry when it listens beyond 127.0.0.1, and the checks every request passes before a
// handler runs. Kept apart from the HTTP library so the rules read (and test) on their own.

#include <optional>
#include <string>
#include <vector>

namespace OrvTool::Serve {

struct ListenAddress {
    std::string host;  // numeric IPv4
    int port = 0;      // 0: any free port
};

// "HOST:PORT" with a numeric IPv4 host ("localhost" means 127.0.0.1); raises a usage error.
ListenAddress ParseListenAddress(const std::string& text);

// The only address served without a token.
bool IsDefaultLoopback(const std::string& host);

// True when serving `host` without TLS sends the token and the controls over a network in
// clear: any address outside 127.0.0.0/8.
bool CrossesNetworkInClear(const std::string& host, bool tls);

// The first line of `path` without surrounding blanks; at least 16 characters, from a private
// regular file (as route passwords are read). Raises a usage error naming the file otherwise.
std::string ReadTokenFile(const std::string& path);

// 32 hexadecimal digits from the system's random source.
std::string RandomToken();

struct AccessPolicy {
    std::string token;  // empty: controls need none (127.0.0.1 without --token-file)
    bool readOnly = false;
    bool https = false;              // pages come from https:// origins
    std::vector<std::string> hosts;  // accepted Host headers, e.g. "127.0.0.1:8080"
};

// The accepted Host headers of a server bound to host:port: that pair, and localhost:port
// for 127.0.0.1. Bound to 0.0.0.0: each of `localNames` (this machine's addresses and name),
// 127.0.0.1 and localhost, with the port. Anything else (a foreign name that resolves here,
// DNS rebinding) is refused.
std::vector<std::string> AcceptedHosts(const std::string& host, int port,
                                       const std::vector<std::string>& localNames = {});

struct RequestFacts {
    std::string method;
    std::string host;         // Host header
    std::string origin;       // Origin header, "" when absent
    std::string fetchSite;    // Sec-Fetch-Site header, "" when absent
    std::string contentType;  // Content-Type header
    std::string token;        // X-Orvmotion-Token header
};

struct Refusal {
    int httpStatus = 403;
    std::string name;
    std::string message;
};

// Every request: the Host must be one of the accepted ones.
std::optional<Refusal> CheckRead(const AccessPolicy& policy, const RequestFacts& request);

// A control request: POST with a JSON body, from a page of this server (Origin, when sent,
// is this server; a browser's cross-site fetch is refused), carrying the token when one is
// set, and only when the server is not read-only.
std::optional<Refusal> CheckControl(const AccessPolicy& policy, const RequestFacts& request);

}  // namespace OrvTool::Serve
