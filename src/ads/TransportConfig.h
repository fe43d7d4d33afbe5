#pragma once

// The transport's configuration: the route table (target Net ID -> host and TCP port), the
// source Net ID this process presents and the timeouts. One process-wide object that is
// never destroyed, so that calls made during static destruction still find it. Every call
// is thread-safe (one small mutex).

#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "ads/AmsFrame.h"

namespace Orvane::Motion::Ads {

constexpr std::uint16_t kDefaultTcpPort = 48898;

// Where one TCP connection goes; connections are shared per endpoint.
struct Endpoint {
    std::string host;
    std::uint16_t tcpPort = kDefaultTcpPort;
    auto operator<=>(const Endpoint&) const = default;
};

struct Timeouts {
    std::chrono::milliseconds request{5000};
    std::chrono::milliseconds connect{1000};
};

// Without a route, Net ID a.b.c.d.e.f is reached at IPv4 a.b.c.d, port 48898.
Endpoint DefaultEndpoint(const NetId& netId);

class TransportConfig {
  public:
    static TransportConfig& Instance();

    void AddRoute(const NetId& netId, const std::string& host, std::uint16_t tcpPort);
    void RemoveRoute(const NetId& netId);
    Endpoint Resolve(const NetId& netId) const;

    void SetLocalNetId(const NetId& netId);
    // Empty until SetLocalNetId: then each connection presents its local IPv4 address + .1.1.
    std::optional<NetId> LocalNetId() const;

    // Negative values count as 0; values above a day are cut to a day.
    void SetTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds connect);
    Timeouts GetTimeouts() const;

  private:
    mutable std::mutex mutex_;
    std::map<NetId, Endpoint> routes_;
    std::optional<NetId> localNetId_;
    Timeouts timeouts_;
};

}  // namespace Orvane::Motion::Ads
