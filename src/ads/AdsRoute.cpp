#include "orvmotion/AdsRoute.h"

#include <algorithm>

#include "ads/TransportConfig.h"

namespace Orvane::Motion::Ads {

namespace {

NetId ToNetId(const unsigned char* bytes) {
    NetId netId{};
    std::copy_n(bytes, netId.size(), netId.begin());
    return netId;
}

// The endpoint of `host` as people type it: "HOST" or "HOST:PORT" (the tool's form). A port
// in the text stands for `tcpPort` when that is the default or the same; anything else (no
// host, a port that is no number from 1 to 65535, two different ports) is refused, and
// connections for the route then fail with ClientInvalidParameter.
Endpoint RouteEndpoint(const std::string& host, std::uint16_t tcpPort) {
    const auto colon = host.rfind(':');
    if (colon == std::string::npos) return {host, tcpPort, host.empty() || tcpPort == 0, nullptr};
    const std::string digits = host.substr(colon + 1);
    unsigned long port = 0;
    bool valid =
        colon != 0 && !digits.empty() && digits.size() <= 5 && host.find(':') == colon &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (valid) port = std::stoul(digits);
    valid = valid && port >= 1 && port <= 65535 && (tcpPort == kDefaultTcpPort || tcpPort == port);
    if (!valid) return {host, tcpPort, true, nullptr};
    return {host.substr(0, colon), static_cast<std::uint16_t>(port), false, nullptr};
}

}  // namespace

void AddRoute(const unsigned char* netId, const std::string& host, unsigned short tcpPort) {
    if (netId == nullptr) return;
    TransportConfig::Instance().AddRoute(ToNetId(netId), RouteEndpoint(host, tcpPort));
}

void RemoveRoute(const unsigned char* netId) {
    if (netId == nullptr) return;
    TransportConfig::Instance().RemoveRoute(ToNetId(netId));
}

void SetLocalNetId(const unsigned char* netId) {
    if (netId == nullptr) return;
    TransportConfig::Instance().SetLocalNetId(ToNetId(netId));
}

void SetTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds connect) {
    TransportConfig::Instance().SetTimeouts(request, connect);
}

}  // namespace Orvane::Motion::Ads
