#pragma once

// A system call that marks a point in a system-call trace (strace -f): the benchmarks and
// the library never make it otherwise, so the calls between two marks of one thread are
// the calls of the code run in between.

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace OrvBench {

inline void MarkTrace() {
#if !defined(_WIN32)
    (void)getppid();
#endif
}

}  // namespace OrvBench
