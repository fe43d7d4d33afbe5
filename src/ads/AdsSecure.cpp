/*
 * Checks the settings of a TLS route and registers it in the process-wide TransportConfig under
 * its Net ID, as an Endpoint that carries the settings. A connection built from that endpoint
 * later opens its TLS channel with them. Bad settings throw std::invalid_argument before anything
 * is registered, while the probe throws nothing of its own for a bad Net ID and reports it in the
 * returned SecureProbe.
 */
#include "orvmotion/AdsSecure.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "ads/AdsApi.h"
#include "ads/AmsConnection.h"
#include "ads/TlsChannel.h"
#include "ads/TlsConnectInfo.h"
#include "ads/TransportConfig.h"

namespace Orvane::Motion::Ads {

namespace {

NetId ToNetId(const unsigned char* bytes) {
    NetId netId{};
    std::copy_n(bytes, netId.size(), netId.begin());
    return netId;
}

void Require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(std::string("secure route: ") + what);
}

// Colons are skipped wherever they stand, so 32 pairs written "AB:CD:..." and 64 bare digits both
// count to 64. A space or any other character refuses the text at once.
bool IsFingerprint(const std::string& text) {
    std::size_t digits = 0;
    for (const char c : text) {
        // The cast matters: isxdigit is undefined for a negative char.
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            ++digits;
        } else if (c != ':') {
            return false;
        }
    }
    return digits == 64;
}

void CheckRoute(const SecureRoute& route) {
    Require(!route.host.empty(), "no host");
    Require(route.host.find(':') == std::string::npos, "give the port in tcpPort, not in host");
    Require(route.tcpPort != 0, "port 0");
    Require(route.hostName.size() <= kTlsConnectInfoHostSize,
            "the announced host name is longer than 32 bytes");
    switch (route.auth) {
        case SecureAuth::PresharedKey:
            Require(!route.pskIdentity.empty(), "no PSK identity");
            // Comparing the two empty() results demands exactly one file: both given or both
            // missing throws.
            Require(route.pskKeyFile.empty() != route.pskPasswordFile.empty(),
                    "give either a PSK key file or a PSK password file");
            break;
        case SecureAuth::SelfSigned:
            Require(IsFingerprint(route.fingerprint),
                    "the controller's fingerprint must be 64 hex digits (SHA-256)");
            // A self-signed route needs its own certificate and key as well; only the CA check
            // below is limited to SharedCa.
            [[fallthrough]];
        case SecureAuth::SharedCa:
            Require(!route.certificateFile.empty() && !route.keyFile.empty(),
                    "no certificate or key file");
            Require(route.auth != SecureAuth::SharedCa || !route.caFile.empty(), "no CA file");
            break;
    }
    Require(!route.addRemote || (!route.routeUser.empty() && !route.routePasswordFile.empty()),
            "add remote needs a route user and a password file");
}

}  // namespace

void AddSecureRoute(const unsigned char* netId, const SecureRoute& route) {
    Require(netId != nullptr, "no Net ID");
    CheckRoute(route);
    // The route is copied, so the caller may change or drop its own afterwards. The false marks
    // the endpoint as not refused.
    Endpoint endpoint{route.host, route.tcpPort, false, std::make_shared<const SecureRoute>(route)};
    TransportConfig::Instance().AddRoute(ToNetId(netId), endpoint);
}

bool SecureAdsAvailable() {
    return TlsAvailable();
}

SecureProbe ProbeSecureRoute(const unsigned char* netId, std::chrono::milliseconds timeout) {
    SecureProbe probe;
    if (netId == nullptr) {
        probe.result = kAdsErrClientInvalidParameter;
        probe.detail = "no Net ID";
        return probe;
    }
    const Endpoint endpoint = TransportConfig::Instance().Resolve(ToNetId(netId));
    if (!endpoint.secure) {
        probe.result = kAdsErrClientInvalidParameter;
        probe.failedStep = "tls";
        probe.detail = "the Net ID has no secure route";
        return probe;
    }
    // A connection of the probe's own, not entered in the transport's map: no request shares it,
    // and its socket closes on return.
    AmsConnection connection(endpoint);
    connection.Probe(timeout, probe);
    return probe;
}

}  // namespace Orvane::Motion::Ads
