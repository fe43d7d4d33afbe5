#pragma once

// The C++ objects of the axes, made once per number and kept for the process, so that a call
// by number costs what the C++ call costs. An object is made only after its number passed the
// check against the controller's axis count (the constructor ends the process for one outside
// it). A slot holds an object only while its number is within the count of the latest check:
// a check that finds fewer axes empties the slots above the count, and a number without an
// object is checked again, so a controller with more axes than the last one counts at once.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "orvmotion/AxisComponents.h"

namespace OrvC {

class AxisTable {
  public:
    // The object of `axis`; ORV_E_OUT_OF_RANGE for a number outside 1 to the axis count.
    // Inline, and one load for a number seen before: a query's only cost besides the C++
    // call is this lookup.
    Orvane::Motion::AxisComponents& At(std::uint32_t axis) {
        if (axis < kSlots) [[likely]] {
            if (auto* made = slots_[axis].load(std::memory_order_acquire)) [[likely]] {
                return *made;
            }
        }
        return Make(axis);
    }

  private:
    [[gnu::noinline]] Orvane::Motion::AxisComponents& Make(std::uint32_t axis);

    // Axis numbers are 16 bits on the controller.
    static constexpr std::size_t kSlots = 65536;
    std::atomic<Orvane::Motion::AxisComponents*> slots_[kSlots] = {};
    std::mutex mutex_;
    std::deque<Orvane::Motion::AxisComponents> objects_;
    // Every object ever made, by number, so that a number emptied and checked again gets its
    // object back instead of a new one.
    Orvane::Motion::AxisComponents* made_[kSlots] = {};
    std::uint32_t highest_ = 0;
};

// The table of the process, made when the library loads.
extern AxisTable axisTable;

inline AxisTable& Axes() {
    return axisTable;
}

}  // namespace OrvC
