#pragma once

// Little-endian fields of the AMS/ADS wire format, independent of the host's byte order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace Orvane::Motion::Ads {

// Writes fields at a running offset into a fixed buffer; a field that would not fit is not
// written (encoders size their buffers with static_asserts, so that never happens).
class ByteWriter {
  public:
    explicit ByteWriter(std::span<std::uint8_t> out) : out_(out) {}

    void U16(std::uint16_t value) {
        const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(value),
                                                static_cast<std::uint8_t>(value >> 8)};
        Bytes(bytes);
    }
    void U32(std::uint32_t value) {
        const std::array<std::uint8_t, 4> bytes{
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Bytes(bytes);
    }
    void Bytes(std::span<const std::uint8_t> bytes) {
        if (bytes.empty() || bytes.size() > out_.size() - offset_) return;
        std::memcpy(out_.data() + offset_, bytes.data(), bytes.size());
        offset_ += bytes.size();
    }
    std::size_t Offset() const { return offset_; }

  private:
    std::span<std::uint8_t> out_;
    std::size_t offset_ = 0;
};

// Callers check that `at` has the field's bytes.
inline std::uint16_t ReadU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t ReadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace Orvane::Motion::Ads
