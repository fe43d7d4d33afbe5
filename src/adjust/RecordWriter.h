#pragma once

// Lays little-endian values into a fixed-size command record at a running offset. Every
// copy is bounded by the room left, so a layout error truncates instead of overrunning.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "records are laid out little-endian");

template <std::size_t N>
class RecordWriter {
  public:
    template <class T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::size_t room = N - std::min(offset_, N);
        std::memcpy(bytes_.data() + std::min(offset_, N), &value, std::min(sizeof(T), room));
        offset_ += sizeof(T);
    }

    // Gap bytes keep their zero; the controller gives them no meaning.
    void Skip(std::size_t count) { offset_ += count; }

    std::size_t Offset() const { return offset_; }
    const std::array<std::uint8_t, N>& Bytes() const { return bytes_; }

  private:
    std::array<std::uint8_t, N> bytes_{};
    std::size_t offset_ = 0;
};
