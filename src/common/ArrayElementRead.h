#pragma once

// Reads one element of a controller array: the array of `count` elements is read whole by a
// checked read into a buffer of its own, and the element decoded out of it, little-endian as
// the controller sends it, whatever the host's order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "ads/ByteOrder.h"
#include "link/AdsConnection.h"

// A scalar field, or an array of them (a point of two or three coordinates).
template <class Element>
struct ElementDecoder {
    static constexpr std::size_t kSize = sizeof(Element);
    static Element Decode(std::span<const std::uint8_t> image, std::size_t offset) {
        return Orvane::Motion::Ads::ReadLittleEndian<Element>(image, offset);
    }
};
template <class Field, std::size_t N>
struct ElementDecoder<std::array<Field, N>> {
    static constexpr std::size_t kSize = N * sizeof(Field);
    static std::array<Field, N> Decode(std::span<const std::uint8_t> image, std::size_t offset) {
        std::array<Field, N> element{};
        for (std::size_t i = 0; i < N; ++i) {
            element[i] =
                Orvane::Motion::Ads::ReadLittleEndian<Field>(image, offset + i * sizeof(Field));
        }
        return element;
    }
};

// Element `number` (1-based) of the `count` elements of `symbol`. Raises std::runtime_error
// ("Exception : argument out of range") before any traffic for a number outside the array,
// AdsException when the read fails.
template <class Element>
Element ReadArrayElement(AdsConnection& link, const char* symbol, std::uint64_t count,
                         std::uint64_t number) {
    using Decoder = ElementDecoder<Element>;
    // Checked against the array actually read, so no element outside it is ever decoded.
    if (number == 0 || number > count) {
        throw std::runtime_error("Exception : argument out of range");
    }
    std::vector<std::uint8_t> buffer(count * Decoder::kSize);
    link.CheckedRead(symbol, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    return Decoder::Decode(buffer, (number - 1) * Decoder::kSize);
}
