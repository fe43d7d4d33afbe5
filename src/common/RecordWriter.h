#pragma once

// Lays little-endian fields into a fixed-size command record at a running offset. Each write
// is bounded by the room left, so a layout error truncates instead of overrunning; skipped
// gaps keep the bytes the record started with.

#include <array>
#include <cstddef>
#include <cstdint>

#include "ads/ByteOrder.h"

template <std::size_t N>
class RecordWriter {
  public:
    explicit RecordWriter(std::array<std::uint8_t, N>& record) : record_(record) {}

    template <class T>
    void Put(T value) {
        Orvane::Motion::Ads::WriteLittleEndian(std::span<std::uint8_t>(record_), offset_, value);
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
