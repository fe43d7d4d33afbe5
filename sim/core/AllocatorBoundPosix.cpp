#include <malloc.h>

#include <mutex>

#include "sim/core/AllocatorBound.h"

namespace Orvane::Sim {
namespace {

// Few arenas still serve the small allocations of many threads: each thread keeps a cache
// of its own in front of them.
constexpr int kArenas = 4;
// Blocks of this size and larger (a large request, its name, a large answer) are mapped
// apart and given back when freed; setting it also stops the allocator from raising it.
constexpr int kMappedFrom = 256 * 1024;

}  // namespace

void BoundAllocator() {
    static std::once_flag once;
    std::call_once(once, [] {
        ::mallopt(M_ARENA_MAX, kArenas);
        ::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    });
}

}  // namespace Orvane::Sim
