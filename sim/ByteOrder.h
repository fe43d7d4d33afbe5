#pragma once

// Little-endian reads and writes at byte offsets, bounded by the buffer they touch.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace Orvane::Sim {

static_assert(std::endian::native == std::endian::little, "the wire images are copied as is");

// Copies `value` little-endian to `bytes` at `offset`; the part beyond the end is dropped.
template <class T>
void PutLe(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
    static_assert(std::is_arithmetic_v<T>);
    std::uint8_t image[sizeof(T)];
    std::memcpy(image, &value, sizeof(T));
    if (offset >= bytes.size()) return;
    std::memcpy(bytes.data() + offset, image, std::min(sizeof(T), bytes.size() - offset));
}

// Reads a little-endian `T` at `offset`; bytes beyond the end read as 0.
template <class T>
T GetLe(std::span<const std::uint8_t> bytes, std::size_t offset) {
    static_assert(std::is_arithmetic_v<T>);
    std::uint8_t image[sizeof(T)]{};
    if (offset < bytes.size()) {
        std::memcpy(image, bytes.data() + offset, std::min(sizeof(T), bytes.size() - offset));
    }
    T value;
    std::memcpy(&value, image, sizeof(T));
    return value;
}

// Reads a little-endian `T` at `offset` when all of its bytes are there, else 0: a field of
// a received record that the sender cut short reads as zero.
template <class T>
T GetWholeLe(std::span<const std::uint8_t> bytes, std::size_t offset) {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) {
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    }
    return value;
}

template <class T>
void AppendLe(std::vector<std::uint8_t>& bytes, T value) {
    bytes.resize(bytes.size() + sizeof(T));
    PutLe<T>(bytes, bytes.size() - sizeof(T), value);
}

}  // namespace Orvane::Sim
