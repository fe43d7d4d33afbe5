#include "ads/PortTable.h"

#include "ads/AdsApi.h"

namespace Orvane::Motion::Ads {

namespace {

constexpr long kPortCount = PortTable::kLastPort - PortTable::kFirstPort + 1;

}  // namespace

PortTable& PortTable::Instance() {
    static PortTable* instance = new PortTable;  // outlives every static caller
    return *instance;
}

PortTable::PortTable() : open_(kPortCount, false) {}

long PortTable::Open() {
    std::lock_guard lock(mutex_);
    if (openCount_ == kPortCount) return 0;
    while (open_[next_ - kFirstPort]) {
        next_ = next_ == kLastPort ? kFirstPort : next_ + 1;
    }
    const long port = next_;
    open_[port - kFirstPort] = true;
    ++openCount_;
    next_ = next_ == kLastPort ? kFirstPort : next_ + 1;
    return port;
}

long PortTable::Close(long port) {
    std::lock_guard lock(mutex_);
    if (port < kFirstPort || port > kLastPort || !open_[port - kFirstPort]) {
        return kAdsErrPortNotOpen;
    }
    open_[port - kFirstPort] = false;
    --openCount_;
    return kAdsErrNoError;
}

bool PortTable::IsOpen(long port) const {
    std::lock_guard lock(mutex_);
    return port >= kFirstPort && port <= kLastPort && open_[port - kFirstPort];
}

}  // namespace Orvane::Motion::Ads
