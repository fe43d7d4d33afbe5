#include "sim/core/RouteTable.h"

namespace Orvane::Sim {

namespace {
// Enough for any test; a flood of requests cannot grow the record without bound.
constexpr std::size_t kMaxRecordedRequests = 1024;
}  // namespace

bool RouteTable::Add(const NetId& netId) {
    std::lock_guard lock(mutex_);
    if (routes_.size() >= kMaxRoutes && routes_.count(netId) == 0) return false;
    routes_.insert(netId);
    return true;
}

bool RouteTable::Knows(const NetId& netId) const {
    std::lock_guard lock(mutex_);
    return routes_.count(netId) != 0;
}

void RouteTable::Record(RouteRequestRecord record) {
    std::lock_guard lock(mutex_);
    if (requests_.size() >= kMaxRecordedRequests) requests_.erase(requests_.begin());
    requests_.push_back(std::move(record));
}

std::vector<RouteRequestRecord> RouteTable::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace Orvane::Sim
