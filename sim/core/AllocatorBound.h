#pragma once

// The controller serves each connection on a thread of its own, and its clients choose how
// large their requests are. Left alone, the C library's allocator gives busy threads arenas
// of their own and, once a large block was freed, keeps later ones of that size for reuse:
// after a crowd of megabyte requests hundreds of megabytes stay with the process. Bounds
// both, for the whole process; once, from the first server that starts. Posix and Windows
// files.

namespace Orvane::Sim {

void BoundAllocator();

}  // namespace Orvane::Sim
