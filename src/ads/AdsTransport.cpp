/*
 * Carries a request from a port and an address to a shared AmsConnection. Prepare stamps the
 * request and works out its deadline, ConnectionFor picks the thread's remembered connection, and
 * ReplaceBroken goes to the mutex-guarded map when that one no longer serves. CheckTarget has to
 * pass first, because Prepare narrows the port to 16 bits without a test.
 */
#include "ads/AdsTransport.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "ads/ExchangeDeadline.h"
#include "ads/PerThread.h"
#include "ads/PortTable.h"

namespace Orvane::Motion::Ads {

namespace {

// The connection a thread used last, valid for one configuration generation.
struct RememberedConnection {
    NetId netId{};
    std::uint64_t generation = 0;
    std::shared_ptr<AmsConnection> connection;
};

thread_local RememberedConnection* rememberedSlot = nullptr;

}  // namespace

AdsTransport& AdsTransport::Instance() {
    static AdsTransport* instance = new AdsTransport;  // outlives every static caller
    return *instance;
}

long AdsTransport::CheckTarget(long port, const AmsAddr* address) {
    if (address == nullptr) return kAdsErrClientNoAmsAddr;
    if (!PortTable::Instance().IsOpen(port)) return kAdsErrPortNotOpen;
    return kAdsErrNoError;
}

AdsTransport::Prepared AdsTransport::Prepare(long port, const AmsAddr& address,
                                             AdsRequest& request) {
    std::copy_n(address.netId.b, request.target.netId.size(), request.target.netId.begin());
    request.target.port = address.port;
    request.sourcePort = static_cast<std::uint16_t>(port);  // CheckTarget bounded it
    const Timeouts timeouts = TransportConfig::Instance().GetTimeouts();
    Prepared prepared;
    prepared.now = std::chrono::steady_clock::now();
    prepared.deadline = prepared.now + timeouts.request;
    prepared.connectTimeout = timeouts.connect;
    // An enclosing exchange can only shorten the deadline: with a request timeout of 5 s and 2 s
    // left of the exchange it is now + 2 s, with 8 s left it stays now + 5 s. An exchange that
    // ends exactly now counts as expired, and the request then fails without touching a
    // connection.
    if (const auto exchange = ExchangeDeadline::Current()) {
        prepared.expired = *exchange <= prepared.now;
        prepared.deadline = std::min(prepared.deadline, *exchange);
    }
    return prepared;
}

long AdsTransport::Execute(long port, const AmsAddr& address, AdsRequest& request) {
    const Prepared prepared = Prepare(port, address, request);
    if (prepared.expired) return kAdsErrClientTimeout;
    long result = ConnectionFor(request.target.netId)
                      .Execute(request, prepared.now, prepared.deadline, prepared.connectTimeout);
    // The connection reports this code only for a request it has not sent or one marked
    // repeatable, so a second try is allowed. It keeps the first try's deadline and happens once.
    if (result == AmsConnection::kClosedWhileIdle) {
        result = ReplaceBroken(request.target.netId)
                     .Execute(request, prepared.now, prepared.deadline, prepared.connectTimeout);
    }
    // kClosedWhileIdle is a signal between connection and transport; callers get kAdsErrTcpSend
    // instead.
    return result == AmsConnection::kClosedWhileIdle ? kAdsErrTcpSend : result;
}

long AdsTransport::ExecuteOn(AmsConnection& connection, long port, const AmsAddr& address,
                             AdsRequest& request) {
    const Prepared prepared = Prepare(port, address, request);
    if (prepared.expired) return kAdsErrClientTimeout;
    const long result =
        connection.Execute(request, prepared.now, prepared.deadline, prepared.connectTimeout);
    return result == AmsConnection::kClosedWhileIdle ? kAdsErrTcpSend : result;
}

std::shared_ptr<AmsConnection> AdsTransport::CurrentConnection(const NetId& netId) {
    // Called for its side effect: afterwards the thread's slot holds the right connection, whose
    // shared_ptr is copied out below.
    ConnectionFor(netId);
    return PerThread(rememberedSlot).connection;
}

void AdsTransport::AbandonPort(long port) {
    std::lock_guard lock(mutex_);
    // A port is not bound to one endpoint, so every connection is swept. Each Abandon takes the
    // connection's own mutex while mutex_ is held: taking them the other way round could deadlock.
    for (const auto& [endpoint, connection] : connections_) {
        connection->Abandon(static_cast<std::uint16_t>(port), kAdsErrPortNotOpen);
    }
}

AmsConnection& AdsTransport::ConnectionFor(const NetId& netId) {
    const std::uint64_t generation = TransportConfig::Instance().Generation();
    const RememberedConnection& remembered = PerThread(rememberedSlot);
    // A memcmp of fixed size is inlined; the arrays' == became a library call per request.
    if (remembered.connection &&
        std::memcmp(remembered.netId.data(), netId.data(), netId.size()) == 0 &&
        remembered.generation == generation && !remembered.connection->IsBroken()) {
        return *remembered.connection;
    }
    return ReplaceBroken(netId);
}

AmsConnection& AdsTransport::ReplaceBroken(const NetId& netId) {
    auto& config = TransportConfig::Instance();
    // Read before Resolve on purpose: if the routes change in between, the entry carries the old
    // generation and the next request resolves again. The other order could keep an outdated route
    // under the new generation.
    const std::uint64_t generation = config.Generation();
    const Endpoint endpoint = config.Resolve(netId);
    std::shared_ptr<AmsConnection> found;
    {
        std::lock_guard lock(mutex_);
        auto& connection = connections_[endpoint];
        // Of several threads that saw the same connection break, the first to get here replaces it
        // and the others share the new one.
        if (!connection || connection->IsBroken()) {
            connection = std::make_shared<AmsConnection>(endpoint);
        }
        found = connection;
    }
    RememberedConnection& remembered = PerThread(rememberedSlot);
    // This drops the thread's hold on its previous connection, perhaps the last one, so a
    // reference returned earlier must not be used past this point.
    remembered = {netId, generation, std::move(found)};
    return *remembered.connection;
}

}  // namespace Orvane::Motion::Ads
