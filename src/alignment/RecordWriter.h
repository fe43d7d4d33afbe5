#pragma once

// Lays little-endian fields into a fixed-size command record at a running offset. Each
// copy is bounded by the room left, so a layout error truncates instead of overrunning;
// skipped gaps keep the zero bytes the record starts with.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvane::Motion {

static_assert(std::endian::native == std::endian::little, "records are laid out little-endian");

template <std::size_t Size>
class RecordWriter {
  public:
    template <class Value>
    void Put(const Value& value) {
        const std::size_t room = offset_ < Size ? Size - offset_ : 0;
        std::memcpy(record_.data() + std::min(offset_, Size), &value,
                    std::min(sizeof(Value), room));
        offset_ += sizeof(Value);
    }

    template <class Value, std::size_t Count>
    void PutEach(const std::array<Value, Count>& values) {
        for (const Value& value : values) Put(value);
    }

    void Skip(std::size_t bytes) { offset_ += bytes; }
    std::size_t Offset() const { return offset_; }
    const std::array<std::uint8_t, Size>& Record() const { return record_; }

  private:
    std::array<std::uint8_t, Size> record_{};
    std::size_t offset_ = 0;
};

}  // namespace Orvane::Motion
