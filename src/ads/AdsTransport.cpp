#include "ads/AdsTransport.h"

#include <algorithm>

#include "ads/PortTable.h"

namespace Orvane::Motion::Ads {

AdsTransport& AdsTransport::Instance() {
    static AdsTransport* instance = new AdsTransport;  // outlives every static caller
    return *instance;
}

long AdsTransport::CheckTarget(long port, const AmsAddr* address) {
    if (address == nullptr) return kAdsErrClientNoAmsAddr;
    if (!PortTable::Instance().IsOpen(port)) return kAdsErrPortNotOpen;
    return kAdsErrNoError;
}

long AdsTransport::Execute(long port, const AmsAddr& address, AdsRequest& request) {
    std::copy_n(address.netId.b, request.target.netId.size(), request.target.netId.begin());
    request.target.port = address.port;
    request.sourcePort = static_cast<std::uint16_t>(port);  // CheckTarget bounded it
    const auto& config = TransportConfig::Instance();
    const Endpoint endpoint = config.Resolve(request.target.netId);
    const Timeouts timeouts = config.GetTimeouts();
    long result = ConnectionFor(endpoint)->Execute(request, timeouts);
    if (result == AmsConnection::kClosedWhileIdle) {
        result = ConnectionFor(endpoint)->Execute(request, timeouts);
    }
    return result == AmsConnection::kClosedWhileIdle ? kAdsErrTcpSend : result;
}

std::shared_ptr<AmsConnection> AdsTransport::ConnectionFor(const Endpoint& endpoint) {
    std::lock_guard lock(mutex_);
    auto& connection = connections_[endpoint];
    if (!connection || connection->IsBroken()) {
        connection = std::make_shared<AmsConnection>(endpoint);
    }
    return connection;
}

}  // namespace Orvane::Motion::Ads
