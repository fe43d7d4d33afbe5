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

}  // namespace

void AddRoute(const unsigned char* netId, const std::string& host, unsigned short tcpPort) {
    if (netId == nullptr) return;
    TransportConfig::Instance().AddRoute(ToNetId(netId), host, tcpPort);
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
