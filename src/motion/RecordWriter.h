#pragma once

// Lays fields into a command record at a running offset. Each copy is bounded by the room
// left, so a field can never run past the record's end.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The records are little-endian images of the host values.
static_assert(std::endian::native == std::endian::little);

template <std::size_t N>
class RecordWriter {
  public:
    explicit RecordWriter(std::array<std::uint8_t, N>& record) : record_(record) {}

    template <class T>
    void Put(const T& value) {
        const std::size_t room = offset_ < N ? N - offset_ : 0;
        std::memcpy(record_.data() + (offset_ < N ? offset_ : N), &value,
                    std::min(sizeof(T), room));
        offset_ += sizeof(T);
    }
    // Leaves `count` bytes as they are.
    void Skip(std::size_t count) { offset_ += count; }
    std::size_t Offset() const { return offset_; }

  private:
    std::array<std::uint8_t, N>& record_;
    std::size_t offset_ = 0;
};
