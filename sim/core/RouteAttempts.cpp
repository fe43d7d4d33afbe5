/*
 * Holds, for each address, its failures in a row and the earliest time of its next check.
 * NextCheck only reads, Failed lengthens the wait and Succeeded drops the entry, so the waits
 * depend on the caller reporting each outcome.
 */
#include "sim/core/RouteAttempts.h"

#include <algorithm>

namespace Orvane::Sim {

RouteAttempts::Clock::time_point RouteAttempts::NextCheck(const std::string& address,
                                                          Clock::time_point now) const {
    const auto found = addresses_.find(address);
    return found == addresses_.end() ? now : std::max(now, found->second.notBefore);
}

void RouteAttempts::Failed(const std::string& address, Clock::time_point now) {
    if (addresses_.size() >= kMaxAddresses && !addresses_.contains(address)) {
        addresses_.erase(std::min_element(
            addresses_.begin(), addresses_.end(),
            [](const auto& a, const auto& b) { return a.second.notBefore < b.second.notBefore; }));
    }
    Failures& failures = addresses_[address];
    failures.count = std::min(failures.count + 1, 30u);
    // The 1st failure waits 50 ms, the 4th 400 ms, the 10th 25600 ms; from the 11th on kMaxDelay
    // applies.
    const auto delay = std::min<std::chrono::milliseconds>(
        kFirstDelay * (std::int64_t{1} << std::min(failures.count - 1, 20u)), kMaxDelay);
    failures.notBefore = now + delay;
}

void RouteAttempts::Succeeded(const std::string& address) {
    addresses_.erase(address);
}

}  // namespace Orvane::Sim
