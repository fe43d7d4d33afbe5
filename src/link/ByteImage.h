#pragma once

// Little-endian reads from a received byte image. Every read is bounded by the image: bytes
// beyond its end count as zero, so a short answer can never be read past.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace LinkBytes {

template <class T>
struct WireBits {
    using type = std::make_unsigned_t<T>;
};
template <>
struct WireBits<double> {
    using type = std::uint64_t;
};

template <class T>
T ReadLittleEndian(std::span<const std::uint8_t> image, std::size_t offset) {
    static_assert(std::is_integral_v<T> || std::is_same_v<T, double>);
    using Bits = typename WireBits<T>::type;
    Bits bits = 0;
    for (std::size_t i = 0; i < sizeof(Bits); ++i) {
        const std::size_t at = offset + i;
        if (at >= image.size() || at < offset) break;
        bits |= static_cast<Bits>(static_cast<Bits>(image[at]) << (8 * i));
    }
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else {
        return static_cast<T>(bits);
    }
}

template <class T>
void WriteLittleEndian(std::span<std::uint8_t> image, std::size_t offset, T value) {
    static_assert(std::is_integral_v<T>);
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T) && offset + i < image.size(); ++i) {
        image[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Copies up to `count` bytes from `offset`, as many as the image holds; returns the count.
inline std::size_t CopyBounded(std::span<const std::uint8_t> image, std::size_t offset,
                               void* destination, std::size_t count) {
    if (offset >= image.size()) return 0;
    const std::size_t available = image.size() - offset;
    const std::size_t copied = count < available ? count : available;
    std::memcpy(destination, image.data() + offset, copied);
    return copied;
}

}  // namespace LinkBytes
