// The ADS calls: through the TwinCAT router when the application chose it (AdsRouter.cpp),
// else the native backend's argument checks, then one request each through the transport.
// Order of checks: address (0x749), port (0x748), buffers and lengths (0x741).

#include "ads/AdsApi.h"

#include <cstring>
#include <limits>
#include <new>

#include "ads/AdsTransport.h"
#include "ads/ByteOrder.h"
#include "ads/PortTable.h"
#include "ads/RouterCalls.h"

namespace {

using namespace Orvane::Motion::Ads;

constexpr unsigned long kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// Guards the narrowing casts to 32 bits. Where unsigned long has 64 bits, 0x100000001 would
// otherwise silently become 1; where it has 32, the test holds for any value.
bool FitsU32(unsigned long value) {
    return value <= kMaxU32;
}

// A buffer of `length` bytes that may be null only when empty.
bool IsBuffer(const void* data, unsigned long length) {
    return data != nullptr || length == 0;
}

std::span<std::uint8_t> Bytes(void* data, unsigned long length) {
    return {static_cast<std::uint8_t*>(data), static_cast<std::size_t>(length)};
}

// Runs the body of a native call and turns exceptions into ADS error codes, because none may
// escape through the C interface. Running out of memory keeps its own code and anything else
// becomes an internal error.
template <class Call>
long Guarded(Call call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return kAdsErrNoMemory;
    } catch (...) {
        return kAdsErrInternal;
    }
}

}  // namespace

extern "C" {

long ORVADS_CALL AdsPortOpenEx() {
    // The active router is asked first, and its result is returned as it is. Router calls stay
    // outside Guarded, which wraps just the native path.
    if (const RouterCalls* router = ActiveRouter()) return router->portOpen();
    return Guarded([] { return PortTable::Instance().Open(); });
}

long ORVADS_CALL AdsPortCloseEx(long port) {
    if (const RouterCalls* router = ActiveRouter()) return router->portClose(port);
    return Guarded([port] {
        const long closed = PortTable::Instance().Close(port);
        // Done only after a successful close, so a port number the table rejects does not disturb
        // the transport.
        if (closed == kAdsErrNoError) AdsTransport::Instance().AbandonPort(port);
        return closed;
    });
}

long ORVADS_CALL AdsSyncReadReqEx2(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                   unsigned long nIndexOffset, unsigned long nLength, void* pData,
                                   unsigned long* pnRead) {
    if (const RouterCalls* router = ActiveRouter()) {
        return router->read(port, pAddr, nIndexGroup, nIndexOffset, nLength, pData, pnRead);
    }
    return Guarded([&]() -> long {
        // Cleared before any check, so a refused or failed call reports 0 bytes rather than a
        // stale count.
        if (pnRead != nullptr) *pnRead = 0;
        // A nonzero code is returned at once. This has to precede the use of *pAddr further down.
        if (const long refused = AdsTransport::CheckTarget(port, pAddr)) return refused;
        // The group and offset must fit 32 bits, while the length is held to kMaxReadLength. A
        // null buffer is accepted if the length is 0.
        if (!FitsU32(nIndexGroup) || !FitsU32(nIndexOffset) || nLength > kMaxReadLength ||
            !IsBuffer(pData, nLength)) {
            return kAdsErrClientInvalidParameter;
        }
        const auto fields = EncodeReadFields(static_cast<std::uint32_t>(nIndexGroup),
                                             static_cast<std::uint32_t>(nIndexOffset),
                                             static_cast<std::uint32_t>(nLength));
        AdsRequest request;
        request.commandId = kCommandRead;
        request.fields = fields;
        // The answer refers to the caller's own buffer, so it has to stay valid until Execute
        // returns.
        request.answer = Bytes(pData, nLength);
        const long result = AdsTransport::Instance().Execute(port, *pAddr, request);
        // The count comes from what was delivered, not from the length asked for, and is set on
        // success alone.
        if (result == kAdsErrNoError && pnRead != nullptr) *pnRead = request.delivered;
        return result;
    });
}

// Follows the same steps as the read, with the caller's bytes as outgoing data. There is no count
// to return, so success or failure is all the caller learns.
long ORVADS_CALL AdsSyncWriteReqEx(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                   unsigned long nIndexOffset, unsigned long nLength, void* pData) {
    if (const RouterCalls* router = ActiveRouter()) {
        return router->write(port, pAddr, nIndexGroup, nIndexOffset, nLength, pData);
    }
    return Guarded([&]() -> long {
        if (const long refused = AdsTransport::CheckTarget(port, pAddr)) return refused;
        if (!FitsU32(nIndexGroup) || !FitsU32(nIndexOffset) || nLength > kMaxWriteLength ||
            !IsBuffer(pData, nLength)) {
            return kAdsErrClientInvalidParameter;
        }
        const auto fields = EncodeWriteFields(static_cast<std::uint32_t>(nIndexGroup),
                                              static_cast<std::uint32_t>(nIndexOffset),
                                              static_cast<std::uint32_t>(nLength));
        AdsRequest request;
        // The request is not marked repeatable here: a write sent twice could take effect twice.
        request.commandId = kCommandWrite;
        request.fields = fields;
        request.writeData = Bytes(pData, nLength);
        return AdsTransport::Instance().Execute(port, *pAddr, request);
    });
}

// Sends data and receives an answer in one request. The two directions have separate buffers and
// limits, and either buffer may be null when its length is 0.
long ORVADS_CALL AdsSyncReadWriteReqEx2(long port, AmsAddr* pAddr, unsigned long nIndexGroup,
                                        unsigned long nIndexOffset, unsigned long nReadLength,
                                        void* pReadData, unsigned long nWriteLength,
                                        void* pWriteData, unsigned long* pnRead) {
    if (const RouterCalls* router = ActiveRouter()) {
        return router->readWrite(port, pAddr, nIndexGroup, nIndexOffset, nReadLength, pReadData,
                                 nWriteLength, pWriteData, pnRead);
    }
    return Guarded([&]() -> long {
        // As in the plain read, the count is 0 unless the request succeeds.
        if (pnRead != nullptr) *pnRead = 0;
        if (const long refused = AdsTransport::CheckTarget(port, pAddr)) return refused;
        // Both lengths are bounded before they are cast to 32 bits for the request fields.
        if (!FitsU32(nIndexGroup) || !FitsU32(nIndexOffset) || nReadLength > kMaxReadLength ||
            nWriteLength > kMaxWriteLength || !IsBuffer(pReadData, nReadLength) ||
            !IsBuffer(pWriteData, nWriteLength)) {
            return kAdsErrClientInvalidParameter;
        }
        const auto fields = EncodeReadWriteFields(
            static_cast<std::uint32_t>(nIndexGroup), static_cast<std::uint32_t>(nIndexOffset),
            static_cast<std::uint32_t>(nReadLength), static_cast<std::uint32_t>(nWriteLength));
        AdsRequest request;
        request.commandId = kCommandReadWrite;
        // Neither changes anything on the controller: safe to send again on a fresh connection.
        request.repeatable =
            nIndexGroup == ADSIGRP_SYM_HNDBYNAME || nIndexGroup == ADSIGRP_SYM_VALBYNAME;
        request.fields = fields;
        request.writeData = Bytes(pWriteData, nWriteLength);
        request.answer = Bytes(pReadData, nReadLength);
        const long result = AdsTransport::Instance().Execute(port, *pAddr, request);
        if (result == kAdsErrNoError && pnRead != nullptr) *pnRead = request.delivered;
        return result;
    });
}

long ORVADS_CALL AdsSyncReadStateReqEx(long port, AmsAddr* pAddr, unsigned short* pAdsState,
                                       unsigned short* pDeviceState) {
    if (const RouterCalls* router = ActiveRouter()) {
        // A router may lack this entry, so the pointer is tested before the call; without the test
        // a missing entry would be called through null.
        return router->readState ? router->readState(port, pAddr, pAdsState, pDeviceState)
                                 : kAdsErrServiceNotSupported;
    }
    return Guarded([&]() -> long {
        if (const long refused = AdsTransport::CheckTarget(port, pAddr)) return refused;
        // Both outputs are required, since both are written on success.
        if (pAdsState == nullptr || pDeviceState == nullptr) return kAdsErrClientInvalidParameter;
        std::array<std::uint8_t, kStateDataSize> state{};
        AdsRequest request;
        request.commandId = kCommandReadState;
        // Reading the state changes nothing on the controller, so the request may be sent again.
        request.repeatable = true;
        // The answer lands in a local array, so the caller's two values stay untouched when the
        // request fails.
        request.answer = state;
        const long result = AdsTransport::Instance().Execute(port, *pAddr, request);
        if (result != kAdsErrNoError) return result;
        *pAdsState = ReadU16(state.data());
        *pDeviceState = ReadU16(state.data() + 2);
        return result;
    });
}

long ORVADS_CALL AdsSyncReadDeviceInfoReqEx(long port, AmsAddr* pAddr, char* pDevName,
                                            AdsVersion* pVersion) {
    if (const RouterCalls* router = ActiveRouter()) {
        // Optional in the router table, like readState.
        return router->readDeviceInfo ? router->readDeviceInfo(port, pAddr, pDevName, pVersion)
                                      : kAdsErrServiceNotSupported;
    }
    return Guarded([&]() -> long {
        if (const long refused = AdsTransport::CheckTarget(port, pAddr)) return refused;
        if (pDevName == nullptr || pVersion == nullptr) return kAdsErrClientInvalidParameter;
        // Receives the raw reply: version in byte 0, revision in byte 1, build in bytes 2 and 3,
        // and the device name in the 16 bytes from offset 4.
        std::array<std::uint8_t, kDeviceInfoDataSize> info{};
        AdsRequest request;
        request.commandId = kCommandReadDeviceInfo;
        request.repeatable = true;
        request.answer = info;
        const long result = AdsTransport::Instance().Execute(port, *pAddr, request);
        // Leaves before the outputs are filled, so a failed request changes neither the name nor
        // the version.
        if (result != kAdsErrNoError) return result;
        pVersion->version = info[0];
        pVersion->revision = info[1];
        // The build is a two-byte number and goes through ReadU16, unlike the single bytes above.
        pVersion->build = ReadU16(info.data() + 2);
        std::memcpy(pDevName, info.data() + 4, 16);
        // A name of 16 characters fills its field without a terminator, so one is added here. The
        // caller's buffer therefore needs room for 17 bytes.
        pDevName[16] = '\0';
        return result;
    });
}

}  // extern "C"
