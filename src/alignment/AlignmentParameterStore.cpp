/*
 * Keeps the alignment blocks in one flat array, addressed by unit and slot. Both Store and Get
 * check the address before they take the lock, and blocks go in and out as copies, so a caller
 * holds no reference into the array.
 */
#include "alignment/AlignmentParameterStore.h"

#include <stdexcept>

namespace Orvane::Motion {
namespace {

std::size_t PlaceOf(std::uint64_t unit, std::uint64_t slot) {
    if (unit < 1 || unit > AlignmentParameterStore::kUnitCount ||
        slot >= AlignmentParameterStore::kSlotsPerUnit) {
        throw std::out_of_range("alignment parameter store: no such unit or slot");
    }
    // Units count from 1 and slots from 0: unit 2, slot 3 gives 1 * 7 + 3 = 10, and the last place
    // is 13.
    return static_cast<std::size_t>((unit - 1) * AlignmentParameterStore::kSlotsPerUnit + slot);
}

}  // namespace

AlignmentParameterStore& AlignmentParameterStore::Instance() {
    static AlignmentParameterStore store;
    return store;
}

AlignmentParameterStore::AlignmentParameterStore() {
    // A Get before the first Store thus returns the default block.
    blocks_.fill(MakeDefaultParameterBlock());
}

void AlignmentParameterStore::Store(std::uint64_t unit, const AlignmentParameterBlock& block) {
    // Worked out first so that a bad unit throws before either slot is changed.
    const std::size_t lastSet = PlaceOf(unit, kLastSetSlot);
    std::lock_guard lock(mutex_);
    // A mode outside 0..5 must not land in slot 6 or in the other unit's slots.
    if (block.mode >= 0 && block.mode < static_cast<std::int32_t>(kLastSetSlot)) {
        blocks_[PlaceOf(unit, static_cast<std::uint64_t>(block.mode))] = block;
    }
    blocks_[lastSet] = block;
}

AlignmentParameterBlock AlignmentParameterStore::Get(std::uint64_t unit, std::uint64_t slot) const {
    const std::size_t place = PlaceOf(unit, slot);
    std::lock_guard lock(mutex_);
    return blocks_[place];
}

}  // namespace Orvane::Motion
