#pragma once

// What axes, groups and stages share in the C interface: their results as codes and the
// checks of axis numbers.

#include <cstdint>
#include <initializer_list>

#include "orvmotion/orvmotion_c.h"

namespace OrvC {

// The motion classes' ErrorCode values (1 alarm ... 8 torque limit) as ORV_E_ codes, which
// are the same numbers below -100.
inline std::int32_t MotionCode(int error) {
    return error == 0 ? ORV_OK : -(100 + error);
}

// Refuses axes outside 1 to the accepted axis count.
void RequireAxes(std::initializer_list<std::uint32_t> axes);

}  // namespace OrvC
