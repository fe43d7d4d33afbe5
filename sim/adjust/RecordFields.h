#pragma once

// Reads a little-endian field of a received command record; a field the client did not
// send reads as zero.

#include <cstdint>
#include <cstring>
#include <span>

namespace Orvane::Sim {

template <class T>
T FieldAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace Orvane::Sim
