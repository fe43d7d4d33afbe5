#pragma once

// Add-route failures per sender address, and when that sender's next attempt may be checked:
// after its n-th failure in a row, no sooner than kFirstDelay × 2^(n-1) later (at most
// kMaxDelay), so that guessing passwords takes ever longer while one typo costs a moment. A
// success forgets the address. At most kMaxAddresses are followed: when full, the one whose
// wait ended longest ago is forgotten. Not thread-safe (the UDP service's one thread uses it).

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

namespace Orvane::Sim {

class RouteAttempts {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kFirstDelay{50};
    static constexpr std::chrono::milliseconds kMaxDelay{30000};
    static constexpr std::size_t kMaxAddresses = 1024;

    // When an attempt from `address` may be checked (at the latest `now` when it may now).
    Clock::time_point NextCheck(const std::string& address, Clock::time_point now) const;
    void Failed(const std::string& address, Clock::time_point now);
    void Succeeded(const std::string& address);

  private:
    struct Failures {
        unsigned count = 0;
        Clock::time_point notBefore;
    };
    std::map<std::string, Failures> addresses_;
};

}  // namespace Orvane::Sim
