#include "c_api/AxisTable.h"

#include "c_api/CallGuard.h"

namespace OrvC {

Orvane::Motion::AxisComponents& AxisTable::At(std::uint32_t axis) {
    if (axis != 0 && axis <= count_.load(std::memory_order_relaxed)) {
        if (auto* made = slots_[axis].load(std::memory_order_acquire)) return *made;
    }
    return Make(axis);
}

Orvane::Motion::AxisComponents& AxisTable::Make(std::uint32_t axis) {
    count_.store(AcceptedCounts().axes, std::memory_order_relaxed);
    RequireAccepted(Orvane::Motion::Capabilities::CheckAxis(axis), ORV_E_OUT_OF_RANGE);
    std::lock_guard lock(mutex_);
    if (auto* made = slots_[axis].load(std::memory_order_relaxed)) return *made;
    auto& made = objects_.emplace_back(static_cast<unsigned long>(axis));
    slots_[axis].store(&made, std::memory_order_release);
    return made;
}

namespace {

// Made when the library loads, so that a call finds it without a guard of its own.
AxisTable table;

}  // namespace

AxisTable& Axes() {
    return table;
}

}  // namespace OrvC
