#pragma once

// The local AMS ports handed out by AdsPortOpenEx. Bookkeeping only: opening or closing a
// port sends nothing. Ports run from 32768 to 65535 and wrap, skipping ports still open.
// Process-wide, never destroyed (the link may close its port during static destruction);
// thread-safe.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Orvane::Motion::Ads {

class PortTable {
  public:
    static constexpr long kFirstPort = 32768;
    static constexpr long kLastPort = 65535;

    static PortTable& Instance();

    // A port not open yet; 0 only when every port is open.
    long Open();
    // 0, or kAdsErrPortNotOpen for a port that is not open.
    long Close(long port);
    bool IsOpen(long port) const;

  private:
    PortTable();

    std::mutex mutex_;  // guards Open and Close; IsOpen, on every request, takes no lock
    std::unique_ptr<std::atomic<bool>[]> open_;
    long next_ = kFirstPort;
    long openCount_ = 0;
};

}  // namespace Orvane::Motion::Ads
