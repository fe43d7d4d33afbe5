// A stand-in for the TwinCAT router's client DLL, for tests: exports the router's calls under
// their names (StandInRouter.def) and forwards each to this library's native transport, which
// is linked into the DLL on its own. Counts the calls, so a test can tell that requests came
// through GetProcAddress and not through the native transport of the test itself.

#include <atomic>
#include <string>

#include "ads/AdsApi.h"
#include "orvmotion/AdsRoute.h"

namespace {

std::atomic<unsigned long> calls{0};

long Counted(long result) {
    calls.fetch_add(1);
    return result;
}

}  // namespace

extern "C" {

long ORVADS_CALL StandInPortOpenEx() {
    return Counted(AdsPortOpenEx());
}

long ORVADS_CALL StandInPortCloseEx(long port) {
    return Counted(AdsPortCloseEx(port));
}

long ORVADS_CALL StandInSyncReadReqEx2(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                       unsigned long nIndexOffset, unsigned long nLength,
                                       void* pData, unsigned long* pnRead) {
    return Counted(
        AdsSyncReadReqEx2(port, pAddr, nIndexGroup, nIndexOffset, nLength, pData, pnRead));
}

long ORVADS_CALL StandInSyncWriteReqEx(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                       unsigned long nIndexOffset, unsigned long nLength,
                                       void* pData) {
    return Counted(AdsSyncWriteReqEx(port, pAddr, nIndexGroup, nIndexOffset, nLength, pData));
}

long ORVADS_CALL StandInSyncReadWriteReqEx2(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                            unsigned long nIndexOffset, unsigned long nReadLength,
                                            void* pReadData, unsigned long nWriteLength,
                                            void* pWriteData, unsigned long* pnRead) {
    return Counted(AdsSyncReadWriteReqEx2(port, pAddr, nIndexGroup, nIndexOffset, nReadLength,
                                          pReadData, nWriteLength, pWriteData, pnRead));
}

// Test controls, not router calls: where the stand-in finds the controller, and how many
// router calls it has answered.
void StandInAddRoute(const unsigned char* netId, const char* host, unsigned short tcpPort) {
    Orvane::Motion::Ads::AddRoute(netId, host, tcpPort);
}

unsigned long StandInCallCount() {
    return calls.load();
}

}  // extern "C"
