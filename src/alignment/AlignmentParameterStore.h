#pragma once

// The parameter blocks of both alignment units: per unit, slots 0 to 5 hold the block last
// set for that mode and slot 6 the block of the last set of any mode. One process-wide
// object; every call takes its own small lock, so a block is never seen half written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "alignment/AlignmentParameterBlock.h"

namespace Orvane::Motion {

class AlignmentParameterStore {
  public:
    static constexpr std::size_t kUnitCount = 2;
    static constexpr std::size_t kSlotsPerUnit = 7;
    static constexpr std::size_t kLastSetSlot = 6;

    static AlignmentParameterStore& Instance();

    // Copies the block into the slot of its mode (when the mode is 0 to 5) and slot 6.
    // Raises std::out_of_range for a unit other than 1 or 2.
    void Store(std::uint64_t unit, const AlignmentParameterBlock& block);
    // A copy of the block; raises std::out_of_range for a unit or slot outside the store.
    AlignmentParameterBlock Get(std::uint64_t unit, std::uint64_t slot) const;

  private:
    AlignmentParameterStore();

    mutable std::mutex mutex_;
    std::array<AlignmentParameterBlock, kUnitCount * kSlotsPerUnit> blocks_;
};

}  // namespace Orvane::Motion
