#pragma once

// long and unsigned long have 64 bits on Linux and 32 on Windows. A number that would pass a range
// check only by being cut to 32 bits exists on the former; on the latter the widest unsigned long,
// refused by every such check as well, stands in for it.

#include <cstdint>
#include <limits>

namespace OrvTest {

constexpr unsigned long CutsTo(std::uint32_t low) {
    return sizeof(unsigned long) > 4 ? static_cast<unsigned long>((std::uint64_t{1} << 32) | low)
                                     : std::numeric_limits<unsigned long>::max();
}

// The same for long: a number beyond 32 bits whose low half is `low`, or the lowest long.
constexpr long CutsToLong(std::uint32_t low) {
    return sizeof(long) > 4 ? static_cast<long>((std::int64_t{1} << 32) | low)
                            : std::numeric_limits<long>::min();
}

}  // namespace OrvTest
