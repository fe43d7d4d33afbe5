/*
 * Answers the connect message of a Secure ADS client. Judge checks the version, then the client's
 * certificate, then the route user, and returns the first error. AnswerGreeting copies it into the
 * answer and goes on to the route table only without an error, so a refused message adds no route.
 */
#include "sim/core/SecureGreeting.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "sim/core/SameSecret.h"

namespace Orvane::Sim {

namespace {

namespace Flag = Motion::Ads::TlsConnectFlag;
using Motion::Ads::TlsConnectError;

// Keeps the hex digits in upper case and drops the rest, so "ab:cd:01" becomes "ABCD01".
std::string Normalized(const std::string& fingerprint) {
    std::string digits;
    for (const char c : fingerprint) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return digits;
}

TlsConnectError Judge(const TlsConnectInfo& request, const ControllerConfig& config,
                      TlsStream& peer, bool sharedCa) {
    if (request.version != Motion::Ads::kTlsConnectInfoVersion) return TlsConnectError::Version;
    if (config.pskIdentity.empty()) {
        if (sharedCa) {
            if ((request.flags & Flag::IgnoreCn) == 0 &&
                peer.PeerCommonName() != request.hostName) {
                return TlsConnectError::CnMismatch;
            }
        } else {
            const std::string seen = peer.PeerFingerprint();
            // With no trusted fingerprints configured this is false, and each client is refused.
            const bool known = std::any_of(
                config.trustedFingerprints.begin(), config.trustedFingerprints.end(),
                [&](const std::string& trusted) { return Normalized(trusted) == seen; });
            if (!known) return TlsConnectError::UnknownCertificate;
        }
    }
    // User and password count only for an add-remote. SameSecret matches nothing against an empty
    // password, so without a configured route password each add-remote is refused.
    if ((request.flags & Flag::AddRemote) != 0) {
        const auto password = request.password.View();
        if (request.user != config.routeUser ||
            !SameSecret(std::string(password.begin(), password.end()), config.routePassword)) {
            return TlsConnectError::UnknownUser;
        }
    }
    return TlsConnectError::None;
}

}  // namespace

TlsConnectInfo AnswerGreeting(const TlsConnectInfo& request, const ControllerConfig& config,
                              TlsStream& peer, bool sharedCa, RouteTable& routes) {
    TlsConnectInfo answer;
    answer.flags = Flag::Response;
    answer.netId = config.netId;
    answer.hostName = config.computerName.substr(0, Motion::Ads::kTlsConnectInfoHostSize);
    const TlsConnectError error = Judge(request, config, peer, sharedCa);
    answer.error = static_cast<std::uint8_t>(error);
    if (error != TlsConnectError::None) return answer;
    // Add fails when the table is full. Under strict routes the answer then carries no error but
    // no AmsAllowed either.
    const bool routed = (request.flags & Flag::AddRemote) != 0 ? routes.Add(request.netId)
                                                               : routes.Knows(request.netId);
    if (routed || !config.strictRoutes) answer.flags |= Flag::AmsAllowed;
    return answer;
}

}  // namespace Orvane::Sim
