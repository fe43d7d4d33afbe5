/*
 * Recovers the ADS code from a caught exception by a runtime type check, giving 0 for other
 * exception types.
 */
#include "orvmotion/AdsException.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

long AdsErrorOf(const std::exception& error) {
    const auto* adsError = dynamic_cast<const AdsException*>(&error);
    return adsError ? adsError->GetAdsErrorCode() : 0;
}

}  // namespace Orvane::Motion::Diagnostics
