/*
 * Turns each step of symbol access into one synchronous ADS request. A name is exchanged for a
 * handle, the handle addresses reads and writes, and a release gives it back. The handle travels
 * as raw bytes when requested or released, but as a number in the index offset when a value is
 * read or written.
 */
#include "link/SymbolHandle.h"

#include <cstring>

#include "ads/ByteOrder.h"

namespace {

// The handle's number, for the index offset of a read or write by handle.
std::uint32_t HandleNumber(const HandleBytes& handle) {
    // Decoded as little-endian whatever the host's byte order: bytes 01 02 00 00 give 513.
    return Orvane::Motion::Ads::ReadLittleEndian<std::uint32_t>(handle, 0);
}

}  // namespace

std::span<const char> NameWithNul(const char* symbol) {
    // The view borrows `symbol`, which must be non-null and outlive it. The NUL is counted: "abc"
    // gives 4 chars.
    return {symbol, std::strlen(symbol) + 1};
}

long RequestHandle(long port, AmsAddr& address, std::span<const char> name, HandleBytes& handle) {
    unsigned long bytesRead = 0;
    // The cast only satisfies the API's non-const parameter; the name is outgoing data.
    return AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_HNDBYNAME, 0, handle.size(),
                                  handle.data(), name.size(), const_cast<char*>(name.data()),
                                  &bytesRead);
}

long ReadByHandle(long port, AmsAddr& address, const HandleBytes& handle,
                  std::span<std::uint8_t> value, unsigned long& delivered) {
    return AdsSyncReadReqEx2(port, &address, ADSIGRP_SYM_VALBYHND, HandleNumber(handle),
                             value.size(), value.data(), &delivered);
}

long WriteByHandle(long port, AmsAddr& address, const HandleBytes& handle,
                   std::span<const std::uint8_t> value) {
    return AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_VALBYHND, HandleNumber(handle),
                             value.size(), const_cast<std::uint8_t*>(value.data()));
}

long ReleaseHandle(long port, AmsAddr& address, HandleBytes& handle) {
    // The handle's bytes are the data written here, so the index offset stays 0.
    return AdsSyncWriteReqEx(port, &address, ADSIGRP_SYM_RELEASEHND, 0, handle.size(),
                             handle.data());
}

long ReadByName(long port, AmsAddr& address, std::span<const char> name,
                std::span<std::uint8_t> value, unsigned long& delivered) {
    // Name out and value back share one request, so no handle is left to release.
    return AdsSyncReadWriteReqEx2(port, &address, ADSIGRP_SYM_VALBYNAME, 0, value.size(),
                                  value.data(), name.size(), const_cast<char*>(name.data()),
                                  &delivered);
}
