#include "orvmotion/AdsDiscovery.h"

#include <algorithm>
#include <atomic>
#include <random>

#include "ads/DiscoveryMessage.h"
#include "ads/DiscoverySocket.h"

namespace Orvane::Motion::Ads {

namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::udp;

// Each exchange gets its own id, so that a late answer to an earlier request (or one meant
// for another thread's request) is never taken for ours.
std::uint32_t RandomStart() {
    try {
        return std::random_device{}();
    } catch (const std::exception&) {
        // No entropy source: the clock still makes ids differ between processes.
        return static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    }
}

std::uint32_t NextInvokeId() {
    static std::atomic<std::uint32_t> next{RandomStart()};
    // Zero is never handed out: when the counter wraps from 0xFFFFFFFF to 0, the loop draws again
    // and returns 1.
    std::uint32_t id = 0;
    while (id == 0) id = next.fetch_add(1);
    return id;
}

Clock::time_point DeadlineAfter(std::chrono::milliseconds timeout) {
    // A negative timeout becomes 0, so the deadline is already now. The upper bound keeps a huge
    // value such as milliseconds::max() from overflowing the clock's finer ticks in the addition
    // below.
    const auto bounded = std::clamp(timeout, std::chrono::milliseconds(0),
                                    std::chrono::milliseconds(std::chrono::hours(24)));
    return Clock::now() + bounded;
}

// Sends `request` to host:port and hands every answer to it to `take` until `take` returns
// true or the deadline passes. Answers come from the port the request went to (a controller
// answers from its discovery port); `fromTargetOnly` also drops those from any other address.
// Returns 0 once sent, kDiscoveryUnreachable when the host is unknown or the send failed.
template <class Take>
long Exchange(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> request,
              std::uint32_t invokeId, std::uint32_t service, std::chrono::milliseconds timeout,
              bool fromTargetOnly, Take take) {
    const auto deadline = DeadlineAfter(timeout);
    DiscoverySocket socket;
    if (!socket.IsOpen()) return kDiscoveryUnreachable;
    const auto target = socket.Resolve(host, port);
    if (!target || !socket.SendTo(request, *target)) return kDiscoveryUnreachable;

    std::array<std::uint8_t, kMaxDiscoveryDatagram + 1> buffer{};
    for (;;) {
        const auto reception = socket.Receive(buffer, deadline);
        if (reception.what == DiscoverySocket::Received::Nothing) return 0;
        if (reception.what != DiscoverySocket::Received::Datagram) continue;
        if (reception.from.port() != target->port()) continue;
        if (fromTargetOnly && reception.from.address() != target->address()) continue;
        auto answer =
            DecodeDiscoveryAnswer(std::span(buffer.data(), reception.size), invokeId, service);
        if (!answer) continue;
        answer->identity.address = reception.from.address().to_string();
        if (take(*answer)) return 0;
    }
}

}  // namespace

IdentifyResult Identify(const std::string& host, unsigned short port,
                        std::chrono::milliseconds timeout) {
    IdentifyResult outcome;
    outcome.result = kDiscoveryTimeout;
    const std::uint32_t invokeId = NextInvokeId();
    const auto request = EncodeIdentifyRequest(invokeId);
    const long sent = Exchange(host, port, request, invokeId, DiscoveryService::Identify, timeout,
                               true, [&](DiscoveryAnswer& answer) {
                                   outcome.system = std::move(answer.identity);
                                   outcome.result = 0;
                                   return true;
                               });
    // A failed send replaces the preset timeout, since no answer can have arrived.
    if (sent != 0) outcome.result = sent;
    return outcome;
}

DiscoverResult Discover(const std::string& broadcastAddress, std::chrono::milliseconds timeout,
                        unsigned short port) {
    DiscoverResult outcome;
    const std::uint32_t invokeId = NextInvokeId();
    const auto request = EncodeIdentifyRequest(invokeId);
    // Answers are accepted from any sender, because they come from the systems' own addresses and
    // not from the broadcast address. If nobody answers, the result is 0 with an empty list.
    outcome.result = Exchange(
        broadcastAddress, port, request, invokeId, DiscoveryService::Identify, timeout, false,
        [&](DiscoveryAnswer& answer) {
            // Both address and Net ID must match to count as a repeat: one Net ID answering from
            // two addresses gives two entries.
            const bool known = std::any_of(outcome.systems.begin(), outcome.systems.end(),
                                           [&](const SystemIdentity& seen) {
                                               return seen.address == answer.identity.address &&
                                                      seen.netId == answer.identity.netId;
                                           });
            if (!known) outcome.systems.push_back(std::move(answer.identity));
            // Set as soon as the list is full, which also ends the wait before the deadline; it
            // does not mean that a further system was seen.
            outcome.truncated = outcome.systems.size() >= kDiscoveryMaxSystems;
            return outcome.truncated;
        });
    return outcome;
}

std::string LocalAddressToward(const std::string& host) {
    DiscoverySocket socket;
    if (!socket.IsOpen()) return "";
    const auto target = socket.Resolve(host, kDiscoveryPort);
    return target ? socket.LocalAddressToward(*target) : "";
}

RouteResult AddRemoteRoute(const std::string& host, const std::string& routeName,
                           const AmsNetId& netIdToAdd,
                           const std::string& hostAddressForTheController, const std::string& user,
                           const std::string& password, bool temporary,
                           std::chrono::milliseconds timeout, unsigned short port) {
    // An address given by the caller wins; only an empty one is replaced by this machine's address
    // toward the host.
    const std::string hostAddress = hostAddressForTheController.empty()
                                        ? LocalAddressToward(host)
                                        : hostAddressForTheController;
    AddRouteRequest fields;
    fields.routeName = routeName;
    std::copy(netIdToAdd.begin(), netIdToAdd.end(), fields.netId.begin());
    fields.hostAddress = hostAddress;
    fields.user = user;
    fields.password = password;
    fields.temporary = temporary;
    const std::uint32_t invokeId = NextInvokeId();
    const auto request = EncodeAddRouteRequest(invokeId, fields);
    if (!request) return {kDiscoveryBadArgument, false};

    RouteResult outcome{kDiscoveryTimeout, false};
    const long sent = Exchange(host, port, request->View(), invokeId, DiscoveryService::AddRoute,
                               timeout, true, [&](DiscoveryAnswer& answer) {
                                   // Tells a refusal by the controller (answered, non-zero result)
                                   // from silence (not answered, timeout). An answer without a
                                   // result code counts as answered, with kDiscoveryBadAnswer.
                                   outcome.answered = true;
                                   outcome.result = answer.result
                                                        ? static_cast<long>(*answer.result)
                                                        : kDiscoveryBadAnswer;
                                   return true;
                               });
    if (sent != 0) outcome = {sent, false};
    return outcome;
}

}  // namespace Orvane::Motion::Ads
