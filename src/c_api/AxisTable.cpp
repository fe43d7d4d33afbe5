#include "c_api/AxisTable.h"

#include "c_api/CallGuard.h"

namespace OrvC {

Orvane::Motion::AxisComponents& AxisTable::Make(std::uint32_t axis) {
    count_.store(AcceptedCounts().axes, std::memory_order_relaxed);
    RequireAccepted(Orvane::Motion::Capabilities::CheckAxis(axis), ORV_E_OUT_OF_RANGE);
    std::lock_guard lock(mutex_);
    if (auto* made = slots_[axis].load(std::memory_order_relaxed)) return *made;
    auto& made = objects_.emplace_back(static_cast<unsigned long>(axis));
    slots_[axis].store(&made, std::memory_order_release);
    return made;
}

AxisTable axisTable;

}  // namespace OrvC
