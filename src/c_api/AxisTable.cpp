/*
 * Fills the axis table when a lookup finds an empty slot. Under the lock it empties slots above
 * the current count, checks the number, makes or restores the object and publishes it to At, which
 * reads without locking.
 */
#include "c_api/AxisTable.h"

#include <algorithm>

#include "c_api/CallGuard.h"

namespace OrvC {

Orvane::Motion::AxisComponents& AxisTable::Make(std::uint32_t axis) {
    std::lock_guard lock(mutex_);
    const unsigned count = AcceptedCounts().axes;
    // With highest_ at 8 and a count of 4, slots 5 to 8 are emptied. This precedes the check so
    // that a refused number still clears them.
    for (std::uint32_t above = count + 1; above <= highest_; ++above) {
        slots_[above].store(nullptr, std::memory_order_relaxed);
    }
    RequireAccepted(Orvane::Motion::Capabilities::CheckAxis(axis), ORV_E_OUT_OF_RANGE);
    if (axis >= kSlots) Refuse(ORV_E_OUT_OF_RANGE);
    if (made_[axis] == nullptr) {
        made_[axis] = &objects_.emplace_back(static_cast<unsigned long>(axis));
        highest_ = std::max(highest_, axis);
    }
    // The release store pairs with the acquire load in At, so a thread that sees the pointer also
    // sees the finished object.
    slots_[axis].store(made_[axis], std::memory_order_release);
    return *made_[axis];
}

AxisTable axisTable;

}  // namespace OrvC
