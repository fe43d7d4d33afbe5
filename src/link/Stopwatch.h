#pragma once

// Time since the last restart, in whole milliseconds. Monotonic, so a clock set backwards
// cannot freeze the status refresh. Not synchronised: the link guards it.

#include <chrono>

class Stopwatch {
public:
    void restart();
    double elapsed() const;  // 0 until the first restart

private:
    bool running_ = false;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::milliseconds accumulated_{0};
};
