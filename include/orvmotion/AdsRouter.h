#pragma once

// Which ADS transport carries the link. By default the library speaks AMS/TCP itself (the
// native transport; routes and timeouts in orvmotion/AdsRoute.h). On a Windows PC with TwinCAT,
// requests can go through the TwinCAT router instead, by its client DLL (TcAdsDll.dll), which
// is loaded at run time: nothing of it is needed to build or to run without it.
//
// Choose before the first connection (before System::SetAddress). The choice is taken when the
// first ADS port opens and then holds for the life of the process. With the router, its own
// routes and timeouts apply and those of orvmotion/AdsRoute.h do not.

#include <string>

#include "orvmotion/Export.h"

namespace Orvane::Motion::Ads {

// Loads `library` (a DLL name, looked up along the DLL search path, or a full path) and sends
// every request through it. True when the router is in use after the call. False, and the
// native transport stays, when this is not Windows, the DLL or one of its five calls
// (AdsPortOpenEx, AdsPortCloseEx, AdsSyncReadReqEx2, AdsSyncWriteReqEx,
// AdsSyncReadWriteReqEx2) is missing, or the first port was already opened natively.
ORVMOTION_API bool UseRouter(const std::string& library = "TcAdsDll.dll");

// True when requests go through the router.
ORVMOTION_API bool RouterInUse();

// Whether `library` loads and has the five calls, without choosing it (for diagnostics).
ORVMOTION_API bool RouterAvailable(const std::string& library = "TcAdsDll.dll");

}  // namespace Orvane::Motion::Ads
