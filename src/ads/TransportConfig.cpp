/*
 * Answers where a target Net ID is reached, under which Net ID this process speaks and how long to
 * wait, all from one shared object. Route and Net ID changes are made under the mutex and raise
 * the generation, so that a caller holding on to a resolved endpoint can tell when to call Resolve
 * again. The timeouts are atomics outside both.
 */
#include "ads/TransportConfig.h"

#include <algorithm>

namespace Orvane::Motion::Ads {

namespace {

std::chrono::milliseconds Bounded(std::chrono::milliseconds value) {
    constexpr std::chrono::milliseconds kLongest = std::chrono::hours(24);
    return std::clamp(value, std::chrono::milliseconds(0), kLongest);
}

}  // namespace

Endpoint DefaultEndpoint(const NetId& netId) {
    return {std::to_string(netId[0]) + "." + std::to_string(netId[1]) + "." +
                std::to_string(netId[2]) + "." + std::to_string(netId[3]),
            kDefaultTcpPort, false, nullptr};
}

TransportConfig& TransportConfig::Instance() {
    static TransportConfig* instance = new TransportConfig;  // outlives every static caller
    return *instance;
}

void TransportConfig::AddRoute(const NetId& netId, const Endpoint& endpoint) {
    std::lock_guard lock(mutex_);
    routes_[netId] = endpoint;
    // Raised only after the table has changed: a reader that sees the new number also finds the
    // new route.
    generation_.fetch_add(1, std::memory_order_release);
}

void TransportConfig::RemoveRoute(const NetId& netId) {
    std::lock_guard lock(mutex_);
    routes_.erase(netId);
    // Raised even when there was no such route; Resolve then falls back to the default endpoint.
    generation_.fetch_add(1, std::memory_order_release);
}

Endpoint TransportConfig::Resolve(const NetId& netId) const {
    std::lock_guard lock(mutex_);
    const auto route = routes_.find(netId);
    return route != routes_.end() ? route->second : DefaultEndpoint(netId);
}

void TransportConfig::SetLocalNetId(const NetId& netId) {
    std::lock_guard lock(mutex_);
    localNetId_ = netId;
    generation_.fetch_add(1, std::memory_order_release);
}

std::optional<NetId> TransportConfig::LocalNetId() const {
    std::lock_guard lock(mutex_);
    return localNetId_;
}

void TransportConfig::SetTimeouts(std::chrono::milliseconds request,
                                  std::chrono::milliseconds connect) {
    requestTimeoutMs_.store(Bounded(request).count());
    connectTimeoutMs_.store(Bounded(connect).count());
}

Timeouts TransportConfig::GetTimeouts() const {
    return {std::chrono::milliseconds(requestTimeoutMs_.load()),
            std::chrono::milliseconds(connectTimeoutMs_.load())};
}

}  // namespace Orvane::Motion::Ads
