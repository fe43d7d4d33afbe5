// The Windows build has no TLS library: Secure ADS is not part of it (the TwinCAT router,
// Ads::UseRouter, does Secure ADS for applications there).

#include "ads/TlsChannel.h"

namespace Orvane::Motion::Ads {

bool TlsAvailable() {
    return false;
}

std::unique_ptr<TlsChannel> TlsChannel::Open(SocketHandle, const SecureRoute&, const NetId&,
                                             std::chrono::steady_clock::time_point, long& code,
                                             SecureProbe* probe) {
    code = kSecureErrNotBuilt;
    if (probe != nullptr) {
        probe->failedStep = "tls";
        probe->detail = "Secure ADS is not part of this build";
    }
    return nullptr;
}

}  // namespace Orvane::Motion::Ads
