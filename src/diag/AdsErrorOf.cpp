#include "link/AdsException.h"
#include "orvmotion/Diagnostics.h"

namespace Orvane::Motion::Diagnostics {

// AdsException is not public; the cast works here because it is thrown and its type known
// inside the library.
long AdsErrorOf(const std::exception& error) {
    const auto* adsError = dynamic_cast<const AdsException*>(&error);
    return adsError ? adsError->GetAdsErrorCode() : 0;
}

}  // namespace Orvane::Motion::Diagnostics
