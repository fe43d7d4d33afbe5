#pragma once

// Symbol access on any port and address: a value by handle (handle, read or write, release)
// and a read by name in one request. None keeps state or raises. The link makes them under
// its mutex on its own port; the diagnostic probes make them on ports of their own.
//
// A triple ends within one request timeout however slowly the controller answers, and a
// handle it obtained is always released: a handle left behind stays in the controller's table
// until the controller restarts, and a few hundred of them exhaust it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ads/AdsApi.h"

namespace Orvane::Motion::Ads {

// The symbol name with its terminating NUL, as the handle request sends it.
std::span<const char> NameWithNul(const char* symbol);

// A handle as the controller sends it: 4 little-endian bytes, sent back as they came.
using HandleBytes = std::array<std::uint8_t, 4>;

// The two ends of a handle's life, for what keeps one longer than a triple (a device
// notification): one request each. The release is sent even when the exchange has used up
// its time.
long RequestHandle(long port, AmsAddr& address, std::span<const char> name, HandleBytes& handle);
long ReleaseHandle(long port, AmsAddr& address, HandleBytes& handle);

// The result of each request of a triple (0 or its ADS code); a request not made keeps 0.
struct SymbolAccessResult {
    long handle = 0;
    long access = 0;  // the read or write by handle
    long release = 0;
    // The read's data bytes, at most the value's size.
    std::size_t delivered = 0;

    // The first failing request's code, or 0.
    long First() const;
};

// `name` is the buffer the handle request sends (the name, its NUL, any padding). A failed
// handle request ends the read there.
SymbolAccessResult ReadSymbol(long port, AmsAddr& address, std::span<const char> name,
                              std::span<std::uint8_t> value);
// After a failed handle request the write and the release still go out, to handle 0, and fail
// in the controller: a command write reports nothing but its last result.
SymbolAccessResult WriteSymbol(long port, AmsAddr& address, std::span<const char> name,
                               std::span<const std::uint8_t> value);
// `delivered` receives the count of data bytes, at most value.size().
long ReadSymbolByName(long port, AmsAddr& address, std::span<const char> name,
                      std::span<std::uint8_t> value, std::size_t& delivered);

}  // namespace Orvane::Motion::Ads
