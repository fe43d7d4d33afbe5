#pragma once

// The exchanges of symbol access, on any port and address: a handle for a name, a read or
// write by handle, the release, and a read by name in one request. Each call is one request
// and returns 0 or its ADS error code; none keeps state or raises. The link makes them under its
// mutex on its own port; the diagnostic probes make them on ports of their own.

#include <array>
#include <cstdint>
#include <span>

#include "ads/AdsApi.h"

// A handle as the controller sends it: 4 little-endian bytes, sent back as they came.
using HandleBytes = std::array<std::uint8_t, 4>;

// The symbol name with its terminating NUL, as the handle request sends it.
std::span<const char> NameWithNul(const char* symbol);

long RequestHandle(long port, AmsAddr& address, std::span<const char> name, HandleBytes& handle);
// `delivered` receives the count of bytes the controller sent, at most value.size().
long ReadByHandle(long port, AmsAddr& address, const HandleBytes& handle,
                  std::span<std::uint8_t> value, unsigned long& delivered);
long WriteByHandle(long port, AmsAddr& address, const HandleBytes& handle,
                   std::span<const std::uint8_t> value);
long ReleaseHandle(long port, AmsAddr& address, HandleBytes& handle);
// `name` as for RequestHandle; `delivered` as for ReadByHandle.
long ReadByName(long port, AmsAddr& address, std::span<const char> name,
                std::span<std::uint8_t> value, unsigned long& delivered);
