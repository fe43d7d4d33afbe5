#pragma once

// The mean time of one of `calls` calls in a row, in nanoseconds.

#include <chrono>
#include <cstdint>

namespace OrvBench {

template <class Call>
double NanosPerCall(Call call, std::int64_t calls) {
    const auto began = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < calls; ++i) call();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began)
               .count() /
           static_cast<double>(calls);
}

}  // namespace OrvBench
