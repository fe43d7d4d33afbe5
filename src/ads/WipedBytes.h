#pragma once

// A buffer for secrets (passwords, keys, messages that carry them): zeroed when it goes and
// whenever it grows, so that no copy of a secret is left behind in freed memory. Header-only,
// so that the virtual controller can hold secrets the same way without linking the library.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Orvane::Motion::Ads {

// Zeroes `bytes` in a way the compiler keeps.
inline void WipeMemory(void* bytes, std::size_t size) {
    volatile std::uint8_t* data = static_cast<std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) data[i] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Bytes that are zeroed when they go (they may hold a password). Move-only.
class WipedBytes {
  public:
    WipedBytes() = default;
    ~WipedBytes() { Wipe(); }
    WipedBytes(WipedBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {}
    WipedBytes& operator=(WipedBytes&& other) noexcept {
        if (this != &other) {
            Wipe();
            bytes_ = std::move(other.bytes_);
        }
        return *this;
    }
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;

    // Reserves `capacity` up front, so that appends never leave a copy behind.
    void Reserve(std::size_t capacity) { bytes_.reserve(capacity); }
    void Append(std::span<const std::uint8_t> bytes) {
        if (bytes_.size() + bytes.size() > bytes_.capacity()) {
            // Growing would leave the old block unwiped: move by hand and wipe it.
            std::vector<std::uint8_t> grown;
            grown.reserve(std::max(bytes_.capacity() * 2, bytes_.size() + bytes.size()));
            grown.assign(bytes_.begin(), bytes_.end());
            WipeMemory(bytes_.data(), bytes_.size());
            bytes_.swap(grown);
        }
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    std::span<const std::uint8_t> View() const { return bytes_; }
    void Wipe() {
        WipeMemory(bytes_.data(), bytes_.size());
        bytes_.clear();
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Orvane::Motion::Ads
