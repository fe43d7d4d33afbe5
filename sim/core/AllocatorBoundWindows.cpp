#include "sim/core/AllocatorBound.h"

namespace Orvane::Sim {

// The process heap of Windows returns large blocks to the system itself and has no per-thread
// arenas to bound.
void BoundAllocator() {}

}  // namespace Orvane::Sim
