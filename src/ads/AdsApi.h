#pragma once

// The platform seam: the seven ADS client calls of the library, with the platform's
// signatures. Five carry all symbol access: the link makes them, and the diagnostic probes
// make them on ports of their own through ads/SymbolAccess.h. The last two (ReadState,
// ReadDeviceInfo) serve the diagnostic probes alone. Any backend must provide exactly these,
// with these contracts:
//  - AdsPortOpenEx: a new local AMS port (non-zero) per call; sends nothing.
//  - AdsPortCloseEx: forgets the port; kAdsErrPortNotOpen for a port it does not know.
//    Requests of the port still waiting for their answer (on other threads) end at once
//    with kAdsErrPortNotOpen.
//  - The three requests block until the answer, a failure or the request timeout, never
//    throw, and return 0 or an ADS error code. pnRead, where given, receives the data bytes
//    delivered, which never exceed the length asked for.
// The native backend (AMS/TCP, this directory) answers them unless the application chose the
// TwinCAT router (orvmotion/AdsRouter.h), whose DLL the calls then forward to.

#include <cstdint>

#if defined(_WIN32)
#define ORVADS_CALL __stdcall
#else
#define ORVADS_CALL
#endif

struct AmsNetId {
    unsigned char b[6];
};

struct AmsAddr {
    AmsNetId netId;
    unsigned short port;
};

// Version of an ADS device as ReadDeviceInfo answers it.
struct AdsVersion {
    unsigned char version;
    unsigned char revision;
    unsigned short build;
};

constexpr unsigned long ADSIGRP_SYM_HNDBYNAME = 0xF003;
constexpr unsigned long ADSIGRP_SYM_VALBYNAME = 0xF004;
constexpr unsigned long ADSIGRP_SYM_VALBYHND = 0xF005;
constexpr unsigned long ADSIGRP_SYM_RELEASEHND = 0xF006;

// Result codes the link and the tests name.
constexpr long kAdsErrNoError = 0;
constexpr long kAdsErrInternal = 0x1;
constexpr long kAdsErrTargetPortNotFound = 0x6;
constexpr long kAdsErrTargetMachineNotFound = 0x7;
constexpr long kAdsErrNoMemory = 0x19;
constexpr long kAdsErrTcpSend = 0x1A;
constexpr long kAdsErrHostUnreachable = 0x1B;
constexpr long kAdsErrServiceNotSupported = 0x701;
constexpr long kAdsErrInvalidIndexGroup = 0x702;
constexpr long kAdsErrInvalidSize = 0x705;
constexpr long kAdsErrSymbolNotFound = 0x710;
constexpr long kAdsErrClientInvalidParameter = 0x741;
constexpr long kAdsErrClientTimeout = 0x745;
constexpr long kAdsErrPortNotOpen = 0x748;
constexpr long kAdsErrClientNoAmsAddr = 0x749;
constexpr long kAdsErrInvalidResponse = 0x754;

extern "C" {
long ORVADS_CALL AdsPortOpenEx();
long ORVADS_CALL AdsPortCloseEx(long port);
long ORVADS_CALL AdsSyncReadReqEx2(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                   unsigned long nIndexOffset, unsigned long nLength, void* pData,
                                   unsigned long* pnRead);
long ORVADS_CALL AdsSyncWriteReqEx(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                   unsigned long nIndexOffset, unsigned long nLength, void* pData);
long ORVADS_CALL AdsSyncReadWriteReqEx2(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                        unsigned long nIndexOffset, unsigned long nReadLength,
                                        void* pReadData, unsigned long nWriteLength,
                                        void* pWriteData, unsigned long* pnRead);

// Two more calls of the platform, for diagnostics. ReadState: the ADS state (5 run, 6 stop)
// and the device state. ReadDeviceInfo: pDevName receives the 16-byte device name and a
// terminating NUL (17 bytes), pVersion the version. Both send one request.
long ORVADS_CALL AdsSyncReadStateReqEx(long port, AmsAddr* pAddr, unsigned short* pAdsState,
                                       unsigned short* pDeviceState);
long ORVADS_CALL AdsSyncReadDeviceInfoReqEx(long port, AmsAddr* pAddr, char* pDevName,
                                            AdsVersion* pVersion);
}
