/*
 * Polls a condition about every 10 ms until it holds or the limit passes.
 */
#pragma once

// Bounded polling for the demo's waits.

#include <chrono>
#include <thread>

namespace Demo {

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Tested before the deadline, so even a zero limit gets one try.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace Demo
