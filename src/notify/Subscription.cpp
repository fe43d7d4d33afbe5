// Subscriptions by symbol name on the link's controller: a handle by name for each
// registration (taken again on every new connection), released after the delete.

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "ads/AdsApi.h"
#include "ads/AdsTransport.h"
#include "ads/ByteOrder.h"
#include "ads/NotificationFrame.h"
#include "ads/NotificationService.h"
#include "ads/SymbolAccess.h"
#include "link/AdsConnection.h"
#include "orvmotion/AdsException.h"
#include "orvmotion/AdsNotifications.h"

namespace Orvane::Motion {

namespace {

// One local AMS port for every subscription, open for the life of the process: the link's
// own port is closed and opened again with each loss.
long NotificationPort() {
    static const long port = AdsPortOpenEx();
    return port;
}

Ads::NotificationSource SymbolSource(std::string symbol) {
    Ads::NotificationSource source;
    source.acquire = [symbol = std::move(symbol)](long port, AmsAddr& address,
                                                  Ads::NotificationRequest& request) {
        Ads::HandleBytes handle{};
        const long result =
            Ads::RequestHandle(port, address, Ads::NameWithNul(symbol.c_str()), handle);
        if (result != kAdsErrNoError) return result;
        request.group = ADSIGRP_SYM_VALBYHND;
        request.offset = Ads::ReadLittleEndian<std::uint32_t>(handle, 0);
        return kAdsErrNoError;
    };
    source.release = [](long port, AmsAddr& address, const Ads::NotificationRequest& request) {
        Ads::HandleBytes handle{};
        Ads::WriteLittleEndian<std::uint32_t>(handle, 0, request.offset);
        Ads::ReleaseHandle(port, address, handle);
    };
    return source;
}

Notification ToNotification(const Ads::NotificationEvent& event) {
    Notification notification;
    notification.kind = event.kind == Ads::NotificationEvent::Kind::Gap
                            ? Notification::Kind::Gap
                            : Notification::Kind::Sample;
    notification.time = Ads::FromFileTime(event.timestamp);
    notification.bytes = event.bytes;
    return notification;
}

}  // namespace

Subscription Subscribe(const std::string& symbol, std::size_t size,
                       const NotificationOptions& options, NotificationCallback callback) {
    if (size == 0 || size > Ads::kMaxReadLength) {
        throw std::invalid_argument("a notification needs a size of 1 to the largest read");
    }
    if (!callback) throw std::invalid_argument("a notification needs a callback");
    if (options.queueLimit == 0) throw std::invalid_argument("a queue limit of at least 1");
    AmsAddr address = AdsConnection::GetInstance().GetAddress();
    const bool unset = std::all_of(std::begin(address.netId.b), std::end(address.netId.b),
                                   [](unsigned char byte) { return byte == 0; });
    if (unset) throw AdsException("AdsError : ", kAdsErrClientNoAmsAddr);
    Ads::NotificationRequest request;
    request.length = static_cast<std::uint32_t>(size);
    request.mode = options.mode == NotificationMode::Cyclic ? Ads::kModeCyclic : Ads::kModeOnChange;
    request.cycleTime = Ads::ToWireUnits(options.cycle);
    request.maxDelay = Ads::ToWireUnits(options.maxDelay);
    std::uint64_t id = 0;
    const long result = Ads::NotificationService::Instance().Subscribe(
        NotificationPort(), address, SymbolSource(symbol), request, options.queueLimit,
        [callback = std::move(callback)](const Ads::NotificationEvent& event) {
            callback(ToNotification(event));
        },
        id);
    if (result != kAdsErrNoError)
        throw AdsException("AdsError : ", static_cast<std::int32_t>(result));
    return Subscription(id);
}

Subscription::~Subscription() {
    End();
}

Subscription::Subscription(Subscription&& other) noexcept : id_(other.id_.exchange(0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        End();
        id_ = other.id_.exchange(0);
    }
    return *this;
}

void Subscription::End() noexcept {
    const std::uint64_t id = id_.exchange(0);
    if (id == 0) return;
    try {
        Ads::NotificationService::Instance().Unsubscribe(id);
    } catch (...) {
        // Out of memory while deleting: the controller forgets it with the connection.
    }
}

bool Subscription::Registered() const {
    const std::uint64_t id = id_.load();
    return id != 0 && Ads::NotificationService::Instance().Registered(id);
}

NotificationCounts Subscription::Counts() const {
    const auto counts = Ads::NotificationTable::Instance().Counts(id_.load());
    return {counts.delivered, counts.dropped, counts.malformed, counts.gaps,
            counts.failedCallbacks};
}

}  // namespace Orvane::Motion
