#pragma once

// The link's locked exchange: the ADS port, the controller's address and the lock every
// exchange with it holds, the result of the latest ADS call, and whether the link counts as
// connected.
//
// mutex_ (granted in arrival order) guards the port and the address; CloseAtOnce alone
// takes the port without it, to end a request in flight at process exit.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ads/AdsApi.h"
#include "link/StatusExchange.h"
#include "link/SystemErrors.h"
#include "support/FairMutex.h"

class LinkExchange final : public StatusExchange {
  public:
    explicit LinkExchange(SystemErrors& errors) : errors_(errors) {}

    FairMutex& ExchangeMutex() override { return mutex_; }

    // The exchanges of the checked read and the unchecked write; lock held. `name` is the
    // buffer sent for the handle request (the name, its NUL, any padding). ReadLocked raises
    // AdsException with the read's code and returns the bytes delivered, never more than
    // value.size(); WriteLocked keeps the release's result, the last request made.
    std::size_t ReadLocked(std::span<const char> name, std::span<std::uint8_t> value);
    void ReadWholeLocked(std::span<const char> name, std::span<std::uint8_t> value) override;
    void WriteLocked(std::span<const char> name, std::span<const std::uint8_t> value);
    // One read by name (no handle); lock held. Returns the ADS result, stored as the latest.
    long ReadByNameLocked(std::span<const char> name, std::span<std::uint8_t> value,
                          std::size_t& delivered);
    void MarkLostLocked() override;

    long StoreResult(long result) {
        lastResult_.store(static_cast<std::int32_t>(result));
        return result;
    }
    std::int32_t LastResult() const { return lastResult_.load(); }

    // Lock held. Opening closes a port still open first.
    void OpenPortLocked();
    // Closing keeps the failure that led here readable as the latest result.
    void ClosePortLocked();
    // Without the lock: closes the port under a request in flight, which ends at once.
    void CloseAtOnce();
    void SetAddressLocked(const AmsAddr& address) { address_ = address; }
    AmsAddr AddressLocked() const { return address_; }

    bool IsConnected() const { return connected_.load(); }
    void SetConnected(bool connected) { connected_.store(connected); }

  private:
    SystemErrors& errors_;
    FairMutex mutex_;
    AmsAddr address_{};
    std::atomic<long> port_{0};
    std::atomic<std::int32_t> lastResult_{0};
    std::atomic<bool> connected_{false};
};
