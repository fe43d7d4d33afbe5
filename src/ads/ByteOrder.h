#pragma once

// Little-endian fields of the wire: the AMS/ADS headers and the controller's records alike,
// independent of the host's byte order. Every read and write is bounded by its buffer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace Orvane::Motion::Ads {

// The unsigned integer a field travels as: its own bits for integers and enumerations, the
// IEEE bit pattern for floating point, one byte for bool.
template <class T>
struct WireBits {
    using type = std::make_unsigned_t<T>;
};
template <class T>
requires std::is_enum_v<T>
struct WireBits<T> {
    using type = std::make_unsigned_t<std::underlying_type_t<T>>;
};
template <>
struct WireBits<bool> {
    using type = std::uint8_t;
};
template <>
struct WireBits<float> {
    using type = std::uint32_t;
};
template <>
struct WireBits<double> {
    using type = std::uint64_t;
};

// The field of type T at `offset`. Bytes beyond the image's end count as zero, so a short
// answer can never be read past.
template <class T>
T ReadLittleEndian(std::span<const std::uint8_t> image, std::size_t offset) {
    using Bits = typename WireBits<T>::type;
    Bits bits = 0;
    if (std::endian::native == std::endian::little && offset <= image.size() &&
        image.size() - offset >= sizeof(Bits)) {
        // The whole field is there and the host shares the wire's order: one load (a
        // profile packet decodes 5000 of them).
        std::memcpy(&bits, image.data() + offset, sizeof(Bits));
    } else {
        for (std::size_t i = 0; i < sizeof(Bits); ++i) {
            const std::size_t at = offset + i;
            if (at >= image.size() || at < offset) break;
            bits |= static_cast<Bits>(static_cast<Bits>(image[at]) << (8 * i));
        }
    }
    if constexpr (std::is_floating_point_v<T>) {
        return std::bit_cast<T>(bits);
    } else {
        return static_cast<T>(bits);
    }
}

// Writes `value` at `offset`; the bytes that would lie beyond the image are left out.
template <class T>
void WriteLittleEndian(std::span<std::uint8_t> image, std::size_t offset, T value) {
    using Bits = typename WireBits<T>::type;
    Bits bits = 0;
    if constexpr (std::is_floating_point_v<T>) {
        bits = std::bit_cast<Bits>(value);
    } else {
        bits = static_cast<Bits>(value);
    }
    if (std::endian::native == std::endian::little && offset <= image.size() &&
        image.size() - offset >= sizeof(Bits)) {
        std::memcpy(image.data() + offset, &bits, sizeof(Bits));  // one store, as in the read
        return;
    }
    for (std::size_t i = 0; i < sizeof(Bits) && offset + i < image.size(); ++i) {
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

// Writes fields at a running offset into a fixed buffer; a field that would not fit is not
// written (encoders size their buffers with static_asserts, so that never happens).
class ByteWriter {
  public:
    explicit ByteWriter(std::span<std::uint8_t> out) : out_(out) {}

    void U16(std::uint16_t value) { Field(value); }
    void U32(std::uint32_t value) { Field(value); }
    void Bytes(std::span<const std::uint8_t> bytes) {
        if (bytes.empty() || bytes.size() > out_.size() - offset_) return;
        std::memcpy(out_.data() + offset_, bytes.data(), bytes.size());
        offset_ += bytes.size();
    }
    std::size_t Offset() const { return offset_; }

  private:
    template <class T>
    void Field(T value) {
        if (sizeof(T) > out_.size() - offset_) return;
        WriteLittleEndian(out_, offset_, value);
        offset_ += sizeof(T);
    }

    std::span<std::uint8_t> out_;
    std::size_t offset_ = 0;
};

// Callers check that `at` has the field's bytes.
inline std::uint16_t ReadU16(const std::uint8_t* at) {
    return ReadLittleEndian<std::uint16_t>({at, 2}, 0);
}
inline std::uint32_t ReadU32(const std::uint8_t* at) {
    return ReadLittleEndian<std::uint32_t>({at, 4}, 0);
}

}  // namespace Orvane::Motion::Ads
