/*
 * Turns symbol names into values and back with synchronous ADS requests. ReadSymbol and
 * WriteSymbol each obtain a handle by name, use it for one access and give it back, collecting the
 * three codes in a SymbolAccessResult. ReadSymbolByName needs no handle and does it in one
 * request. Nothing is kept between calls: port, address and buffers all belong to the caller.
 */
#include "ads/SymbolAccess.h"

#include <array>
#include <cstring>

#include "ads/ByteOrder.h"
#include "ads/ExchangeDeadline.h"

namespace Orvane::Motion::Ads {

namespace {

std::uint32_t HandleNumber(const HandleBytes& handle) {
    return ReadLittleEndian<std::uint32_t>(handle, 0);
}

}  // namespace

long RequestHandle(long port, AmsAddr& address, std::span<const char> name, HandleBytes& handle) {
    unsigned long bytesRead = 0;
    return AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0, handle.size(),
                                  handle.data(), name.size(), const_cast<char*>(name.data()),
                                  &bytesRead);
}

long ReleaseHandle(long port, AmsAddr& address, HandleBytes& handle) {
    // Sent even when the exchange has used up its time.
    const ReleaseDeadline release;
    return AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, handle.size(),
                             handle.data());
}

// The span points into `symbol`, which must not be null and must outlive it; "abc" gives 4 bytes.
std::span<const char> NameWithNul(const char* symbol) {
    return {symbol, std::strlen(symbol) + 1};
}

long SymbolAccessResult::First() const {
    if (handle != 0) return handle;
    if (access != 0) return access;
    return release;
}

SymbolAccessResult ReadSymbol(long port, AmsAddr& address, std::span<const char> name,
                              std::span<std::uint8_t> value) {
    const ExchangeDeadline deadline;
    SymbolAccessResult result;
    HandleBytes handle{};
    result.handle = RequestHandle(port, address, name, handle);
    // No handle exists, so there is nothing to release; First() then returns this code.
    if (result.handle != 0) return result;

    unsigned long delivered = 0;
    result.access = AdsSyncReadReqEx2(port, &address, ADSIGRP_SYM_VALBYHND, HandleNumber(handle),
                                      value.size(), value.data(), &delivered);
    // Clamped so that `delivered` can index `value`: a reported 8 for a 4-byte buffer becomes 4.
    result.delivered = delivered < value.size() ? delivered : value.size();
    // Runs whatever the read returned; a return between the two would leave the handle behind.
    result.release = ReleaseHandle(port, address, handle);
    return result;
}

SymbolAccessResult WriteSymbol(long port, AmsAddr& address, std::span<const char> name,
                               std::span<const std::uint8_t> value) {
    const ExchangeDeadline deadline;
    SymbolAccessResult result;
    HandleBytes handle{};
    result.handle = RequestHandle(port, address, name, handle);
    // Clears whatever the failed request left in the buffer, so that no stray number is written to
    // or released.
    if (result.handle != 0) handle.fill(0);

    result.access = AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_VALBYHND, HandleNumber(handle),
                                      value.size(), const_cast<std::uint8_t*>(value.data()));
    result.release = ReleaseHandle(port, address, handle);
    return result;
}

long ReadSymbolByName(long port, AmsAddr& address, std::span<const char> name,
                      std::span<std::uint8_t> value, std::size_t& delivered) {
    unsigned long bytesRead = 0;
    const long result =
        AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_VALBYNAME, 0, value.size(), value.data(),
                               name.size(), const_cast<char*>(name.data()), &bytesRead);
    delivered = bytesRead < value.size() ? bytesRead : value.size();
    return result;
}

}  // namespace Orvane::Motion::Ads
