#pragma once

// The C++ objects of the axes, made once per number and kept for the process, so that a call
// by number costs what the C++ call costs. An object is made only after its number passed the
// check against the controller's axis count (the constructor ends the process for one outside
// it). Calls check the number against the count of the latest check, and check again when it
// is above: a controller with more axes than the last one counts at once.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "orvmotion/AxisComponents.h"

namespace OrvC {

class AxisTable {
  public:
    // The object of `axis`; ORV_E_OUT_OF_RANGE for a number outside 1 to the axis count.
    // Inline: a query's only cost besides the C++ call is this lookup.
    Orvane::Motion::AxisComponents& At(std::uint32_t axis) {
        if (axis != 0 && axis <= count_.load(std::memory_order_relaxed)) {
            if (auto* made = slots_[axis].load(std::memory_order_acquire)) return *made;
        }
        return Make(axis);
    }

  private:
    Orvane::Motion::AxisComponents& Make(std::uint32_t axis);

    // Axis numbers are 16 bits on the controller.
    static constexpr std::size_t kSlots = 65536;
    std::atomic<unsigned> count_{0};
    std::atomic<Orvane::Motion::AxisComponents*> slots_[kSlots] = {};
    std::mutex mutex_;
    std::deque<Orvane::Motion::AxisComponents> objects_;
};

// The table of the process, made when the library loads.
extern AxisTable axisTable;

inline AxisTable& Axes() {
    return axisTable;
}

}  // namespace OrvC
