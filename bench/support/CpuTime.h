#pragma once

// CPU time of the calling thread and of the whole process, and the context switches of the
// process, for the benchmarks' per-call costs (POSIX; zero elsewhere).

#include <chrono>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <time.h>
#endif

namespace OrvBench {

inline std::chrono::nanoseconds CpuTime(bool wholeProcess) {
#if defined(_WIN32)
    (void)wholeProcess;
    return {};
#else
    timespec now{};
    clock_gettime(wholeProcess ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}

inline long ContextSwitches() {
#if defined(_WIN32)
    return 0;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
#endif
}

}  // namespace OrvBench
