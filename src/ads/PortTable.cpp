/*
 * Hands out port numbers round-robin and remembers which are open in one flag per port. Open and
 * Close change the flags, the cursor and the count under the mutex, while IsOpen reads a single
 * flag without it.
 */
#include "ads/PortTable.h"

#include "ads/AdsApi.h"

namespace Orvane::Motion::Ads {

namespace {

// Both ends count: 65535 - 32768 + 1 = 32768 flags, with port 32768 at index 0.
constexpr long kPortCount = PortTable::kLastPort - PortTable::kFirstPort + 1;

}  // namespace

PortTable& PortTable::Instance() {
    static PortTable* instance = new PortTable;  // outlives every static caller
    return *instance;
}

PortTable::PortTable() : open_(std::make_unique<std::atomic<bool>[]>(kPortCount)) {}

long PortTable::Open() {
    std::lock_guard lock(mutex_);
    // Has to come before the search: with every flag set, the loop below would never end.
    if (openCount_ == kPortCount) return 0;
    while (open_[next_ - kFirstPort].load(std::memory_order_relaxed)) {
        next_ = next_ == kLastPort ? kFirstPort : next_ + 1;
    }
    const long port = next_;
    open_[port - kFirstPort].store(true, std::memory_order_release);
    ++openCount_;
    // Moving past the port just handed out keeps it from being reused at once after a Close.
    next_ = next_ == kLastPort ? kFirstPort : next_ + 1;
    return port;
}

long PortTable::Close(long port) {
    std::lock_guard lock(mutex_);
    if (port < kFirstPort || port > kLastPort ||
        !open_[port - kFirstPort].load(std::memory_order_relaxed)) {
        return kAdsErrPortNotOpen;
    }
    open_[port - kFirstPort].store(false, std::memory_order_release);
    --openCount_;
    return kAdsErrNoError;
}

bool PortTable::IsOpen(long port) const {
    // The range test goes first because it keeps the index inside the array.
    return port >= kFirstPort && port <= kLastPort &&
           open_[port - kFirstPort].load(std::memory_order_acquire);
}

}  // namespace Orvane::Motion::Ads
