/*
 * Keeps its whole state in one atomic tick count: a restart stores the current steady_clock ticks,
 * a stop stores kStopped, and the readers work from a single load.
 */
#include "link/Stopwatch.h"

namespace {

std::int64_t NowTicks() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace

void Stopwatch::Restart() {
    startTicks_.store(NowTicks(), std::memory_order_release);
}

void Stopwatch::Stop() {
    startTicks_.store(kStopped, std::memory_order_release);
}

bool Stopwatch::IsRunning() const {
    return startTicks_.load(std::memory_order_acquire) != kStopped;
}

double Stopwatch::Elapsed() const {
    // Loaded once, so a concurrent Stop() cannot put kStopped into the subtraction.
    const std::int64_t start = startTicks_.load(std::memory_order_acquire);
    if (start == kStopped) return 0.0;
    const std::chrono::steady_clock::duration sinceStart(NowTicks() - start);
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
