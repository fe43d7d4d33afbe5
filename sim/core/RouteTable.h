#pragma once

// The routes the controller's router holds: which Net IDs it accepts AMS requests from, and
// every add-route request it was sent (for tests; the password is never recorded).
// Thread-safe (one small mutex).

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim/VirtualController.h"
#include "sim/core/AmsFrame.h"

namespace Orvane::Sim {

// Routes one controller holds at most; more are refused.
inline constexpr std::size_t kMaxRoutes = 4096;

class RouteTable {
  public:
    // False when the table is full (a known Net ID is always accepted).
    bool Add(const NetId& netId);
    bool Knows(const NetId& netId) const;

    void Record(RouteRequestRecord record);
    std::vector<RouteRequestRecord> Requests() const;

  private:
    mutable std::mutex mutex_;
    std::set<NetId> routes_;
    std::vector<RouteRequestRecord> requests_;
};

}  // namespace Orvane::Sim
