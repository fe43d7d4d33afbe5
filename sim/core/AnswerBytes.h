#pragma once

// The bytes of one answer behind its frame head. Nearly every answer is a result code with a
// length, a handle or a small fixed head, a few dozen bytes: those are kept inline, so that
// serving a request allocates nothing for its answer. Larger ones (a read's data when the
// journal keeps no copy, a spoilt frame) go to the heap. Not thread-safe.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sim/ByteOrder.h"

namespace Orvane::Sim {

class AnswerBytes {
  public:
    static constexpr std::size_t kInline = 32;

    AnswerBytes() = default;
    explicit AnswerBytes(std::vector<std::uint8_t> bytes)
        : heap_(std::move(bytes)), onHeap_(true) {}

    std::size_t size() const { return onHeap_ ? heap_.size() : size_; }
    std::span<std::uint8_t> Bytes() {
        return onHeap_ ? std::span<std::uint8_t>(heap_) : std::span(inline_.data(), size_);
    }
    std::span<const std::uint8_t> Bytes() const {
        return onHeap_ ? std::span<const std::uint8_t>(heap_) : std::span(inline_.data(), size_);
    }

    // Room for `size` bytes in all without another allocation.
    void Reserve(std::size_t size) {
        if (size <= kInline && !onHeap_) return;
        MoveToHeap();
        heap_.reserve(size);
    }
    // Added bytes are zero.
    void Resize(std::size_t size) {
        if (!onHeap_ && size <= kInline) {
            if (size > size_) std::fill(inline_.begin() + size_, inline_.begin() + size, 0);
            size_ = size;
            return;
        }
        MoveToHeap();
        heap_.resize(size);
    }
    void Append(std::span<const std::uint8_t> bytes) {
        if (!onHeap_ && size_ + bytes.size() <= kInline) {
            std::copy(bytes.begin(), bytes.end(), inline_.begin() + size_);
            size_ += bytes.size();
            return;
        }
        MoveToHeap();
        heap_.insert(heap_.end(), bytes.begin(), bytes.end());
    }
    template <class T>
    void AppendLe(T value) {
        const std::size_t at = size();
        Resize(at + sizeof(T));
        PutLe<T>(Bytes(), at, value);
    }

  private:
    void MoveToHeap() {
        if (onHeap_) return;
        heap_.assign(inline_.begin(), inline_.begin() + size_);
        onHeap_ = true;
    }

    std::array<std::uint8_t, kInline> inline_{};  // the first size_ bytes are the answer's
    std::size_t size_ = 0;
    std::vector<std::uint8_t> heap_;
    bool onHeap_ = false;
};

}  // namespace Orvane::Sim
