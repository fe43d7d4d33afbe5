/*
 * Keeps one parameter block per unit in a single process-wide vector. Both public functions check
 * the unit number, read the unit count from the link, then lock the store and let Place find or
 * create the slot.
 */
#include "adjust/AngleAdjustmentParameterStore.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kHighestUnit = 0xFFFF;  // the record carries 16 bits

class Store {
  public:
    static Store& Instance() {
        static Store store;
        return store;
    }

    // Returns the place of `unitNumber`, growing the store to the unit count and the unit.
    AngleAdjustmentParameterBlock& Place(std::uint32_t unitNumber, std::uint16_t unitCount) {
        // Takes the largest of the current size, unit count and unit number: size 1, count 4 and
        // unit 6 give 6. The caller must have ruled out unit 0, which would make the index below
        // wrap.
        const std::size_t room = std::max<std::size_t>({blocks_.size(), unitCount, unitNumber, 1});
        if (room > blocks_.size()) blocks_.resize(room, MakeDefaultAngleAdjustmentBlock());
        return blocks_[unitNumber - 1];
    }

    // Hold this across Place and the copy that follows, since a later resize can move the blocks.
    std::mutex mutex;

  private:
    std::vector<AngleAdjustmentParameterBlock> blocks_ =
        std::vector<AngleAdjustmentParameterBlock>(1, MakeDefaultAngleAdjustmentBlock());
};

void CheckUnit(std::uint32_t unitNumber) {
    if (unitNumber < 1 || unitNumber > kHighestUnit) {
        throw std::runtime_error("Exception : argument out of range");
    }
}

}  // namespace

void StoreAngleAdjustmentParameter(AdsConnection& link, std::uint32_t unitNumber,
                                   const AngleAdjustmentParameterBlock& block) {
    CheckUnit(unitNumber);
    // Read before locking, so the store's mutex is not held during the link call.
    const std::uint16_t unitCount = link.GetUnitCounts().angleAdjustmentCount;
    Store& store = Store::Instance();
    std::lock_guard lock(store.mutex);
    store.Place(unitNumber, unitCount) = block;
}

AngleAdjustmentParameterBlock GetAngleAdjustmentParameter(AdsConnection& link,
                                                          std::uint32_t unitNumber) {
    CheckUnit(unitNumber);
    const std::uint16_t unitCount = link.GetUnitCounts().angleAdjustmentCount;
    Store& store = Store::Instance();
    std::lock_guard lock(store.mutex);
    return store.Place(unitNumber, unitCount);
}
