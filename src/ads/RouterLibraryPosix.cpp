#include "ads/RouterCalls.h"

namespace Orvane::Motion::Ads {

// The TwinCAT router's client DLL exists only on Windows.
std::optional<RouterCalls> LoadRouterLibrary(const std::string&) {
    return std::nullopt;
}

}  // namespace Orvane::Motion::Ads
