#pragma once

// The pause after a command write, ended at its deadline rather than whenever the scheduler
// wakes the thread: the sleep aims a little early and the last microseconds are spent
// yielding, a few percent of one core for back-to-back commands.

#include <chrono>

void SleepUntilPrecisely(std::chrono::steady_clock::time_point deadline);
