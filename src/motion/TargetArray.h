#pragma once

// Reads one element of a target-position array: systemInfo.axisCount elements of `Width`
// doubles each, read whole by a checked read into a buffer of its own.

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "link/AdsConnection.h"

template <std::size_t Width>
std::array<double, Width> ReadTargetArrayElement(AdsConnection& link, const char* symbol,
                                                 std::uint64_t number) {
    constexpr std::size_t kElementSize = Width * sizeof(double);
    const std::uint64_t count = link.GetSystemInfo().axisCount;
    // Checked against the array actually read, so no element outside it is ever copied.
    if (number == 0 || number > count) {
        throw std::runtime_error("Exception : argument out of range");
    }
    std::vector<std::uint8_t> buffer(count * kElementSize);
    link.CheckedRead(symbol, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    std::array<double, Width> element{};
    std::memcpy(element.data(), buffer.data() + (number - 1) * kElementSize, kElementSize);
    return element;
}
