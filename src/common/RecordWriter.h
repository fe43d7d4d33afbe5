#pragma once

// Lays little-endian fields into a fixed-size command record at a running offset. Each copy
// is bounded by the room left, so a layout error truncates instead of overrunning; skipped
// gaps keep the bytes the record started with.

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
    explicit RecordWriter(std::array<std::uint8_t, N>& record) : record_(record) {}

    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::size_t room = N - std::min(offset_, N);
        std::memcpy(record_.data() + std::min(offset_, N), &value, std::min(sizeof(T), room));
        offset_ += sizeof(T);
    }

    template <class T, std::size_t Count>
    void PutEach(const std::array<T, Count>& values) {
        for (const T& value : values) Put(value);
    }

    // Leaves `count` bytes as they are.
    void Skip(std::size_t count) { offset_ += count; }
    std::size_t Offset() const { return offset_; }

  private:
    std::array<std::uint8_t, N>& record_;
    std::size_t offset_ = 0;
};
