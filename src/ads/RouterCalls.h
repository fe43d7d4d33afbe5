#pragma once

// The router DLL's calls, as GetProcAddress finds them, and the choice between it and the
// native transport, which the first AdsPortOpenEx takes for good.

#include <optional>
#include <string>

#include "ads/AdsApi.h"

namespace Orvane::Motion::Ads {

struct RouterCalls {
    decltype(&::AdsPortOpenEx) portOpen = nullptr;
    decltype(&::AdsPortCloseEx) portClose = nullptr;
    decltype(&::AdsSyncReadReqEx2) read = nullptr;
    decltype(&::AdsSyncWriteReqEx) write = nullptr;
    decltype(&::AdsSyncReadWriteReqEx2) readWrite = nullptr;
    // Diagnostics only; a router without them answers kAdsErrServiceNotSupported.
    decltype(&::AdsSyncReadStateReqEx) readState = nullptr;
    decltype(&::AdsSyncReadDeviceInfoReqEx) readDeviceInfo = nullptr;
};

// Loads the library and finds its calls: nullopt when it or one of the five is missing, and
// always outside Windows (RouterLibraryPosix.cpp, RouterLibraryWindows.cpp). A loaded library
// stays loaded for the life of the process.
std::optional<RouterCalls> LoadRouterLibrary(const std::string& library);

// The router's calls when it carries the requests, else null. The first call takes the choice.
const RouterCalls* ActiveRouter();

}  // namespace Orvane::Motion::Ads
