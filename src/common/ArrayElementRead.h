#pragma once

// Reads one element of a controller array: the array of `count` elements is read whole by a
// checked read into a buffer of its own, and the element copied out of it.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "link/AdsConnection.h"

// Element `number` (1-based) of the `count` elements of `symbol`. Raises std::runtime_error
// ("Exception : argument out of range") before any traffic for a number outside the array,
// AdsException when the read fails.
template <class Element>
Element ReadArrayElement(AdsConnection& link, const char* symbol, std::uint64_t count,
                         std::uint64_t number) {
    static_assert(std::is_trivially_copyable_v<Element>);
    // Checked against the array actually read, so no element outside it is ever copied.
    if (number == 0 || number > count) {
        throw std::runtime_error("Exception : argument out of range");
    }
    std::vector<std::uint8_t> buffer(count * sizeof(Element));
    link.CheckedRead(symbol, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    Element element{};
    std::memcpy(&element, buffer.data() + (number - 1) * sizeof(Element), sizeof(Element));
    return element;
}
