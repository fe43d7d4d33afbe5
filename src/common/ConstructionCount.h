#pragma once

// The class-wide count of constructed objects that each take the next number. Never
// decreased, so numbers are not reused; atomic, so constructions on several threads take
// distinct numbers.

#include <atomic>
#include <cstdint>
#include <optional>

class ConstructionCount {
  public:
    // The next number (1-based), or nothing once `limit` numbers have been taken.
    std::optional<std::uint16_t> Take(std::uint64_t limit) {
        std::uint16_t count = count_.load();
        do {
            if (count >= limit) return std::nullopt;
        } while (!count_.compare_exchange_weak(count, static_cast<std::uint16_t>(count + 1)));
        return static_cast<std::uint16_t>(count + 1);
    }

    // How many numbers were taken so far.
    std::uint16_t Taken() const { return count_.load(); }

  private:
    std::atomic<std::uint16_t> count_{0};
};
