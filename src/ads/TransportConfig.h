#pragma once

// The transport's configuration: the route table (target Net ID -> host and TCP port), the
// source Net ID this process presents and the timeouts. One process-wide object that is
// never destroyed, so that calls made during static destruction still find it. Every call
// is thread-safe: the tables under one small mutex, the timeouts and the generation atomics
// that a request reads without a lock.

#include <atomic>
#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ads/AmsFrame.h"
#include "orvmotion/AdsSecure.h"

namespace Orvane::Motion::Ads {

constexpr std::uint16_t kDefaultTcpPort = 48898;

// Where one TCP connection goes; connections are shared per endpoint.
struct Endpoint {
    std::string host;
    std::uint16_t tcpPort = kDefaultTcpPort;
    bool refused = false;  // a route given in no form the transport can reach
    // Set for a secure route: AMS/TCP inside TLS, as this says. Each secure route is an
    // endpoint of its own.
    std::shared_ptr<const SecureRoute> secure;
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

    void AddRoute(const NetId& netId, const Endpoint& endpoint);
    void RemoveRoute(const NetId& netId);
    Endpoint Resolve(const NetId& netId) const;

    void SetLocalNetId(const NetId& netId);
    // Empty until SetLocalNetId: then each connection presents its local IPv4 address + .1.1.
    std::optional<NetId> LocalNetId() const;

    // Negative values count as 0; values above a day are cut to a day.
    void SetTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds connect);
    Timeouts GetTimeouts() const;

    // Changes with every route or local Net ID change: a connection found for a Net ID stays
    // the right one while the generation is unchanged.
    std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }

  private:
    mutable std::mutex mutex_;
    std::map<NetId, Endpoint> routes_;
    std::optional<NetId> localNetId_;
    std::atomic<std::int64_t> requestTimeoutMs_{Timeouts{}.request.count()};
    std::atomic<std::int64_t> connectTimeoutMs_{Timeouts{}.connect.count()};
    std::atomic<std::uint64_t> generation_{0};
};

}  // namespace Orvane::Motion::Ads
