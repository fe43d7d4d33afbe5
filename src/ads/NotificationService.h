#pragma once

// Keeps device notifications registered on the controller: adds them (after whatever the
// source needs on a fresh connection, such as a symbol's handle), deletes them, and, for
// each target, runs a pump thread that reads the connection while nobody else does and
// registers every subscription again after the connection was lost (their callbacks get a
// gap first). Callbacks run on the NotificationTable's dispatcher.
//
// Only the native transport carries notifications: with the router DLL chosen, Subscribe
// answers kAdsErrServiceNotSupported.
//
// Locks: mutex_ guards entries_ and channels_; an entry's `mutex` guards its registration and
// `removed`. Neither is held over an exchange, so that ending a subscription never waits for
// a registration under way: the pump deletes what it registered for an entry removed
// meanwhile. mutex_ is never taken while an entry's is held. Process-wide, never destroyed;
// thread-safe.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "ads/AdsApi.h"
#include "ads/AmsConnection.h"
#include "ads/NotificationFrame.h"
#include "ads/NotificationTable.h"

namespace Orvane::Motion::Ads {

// What a notification watches, found again on each new connection.
struct NotificationSource {
    // Fills in the group and offset of `request` (a symbol's handle); 0 or the ADS code.
    std::function<long(long port, AmsAddr& address, NotificationRequest& request)> acquire;
    // Undoes acquire once the notification is deleted on a connection still open.
    std::function<void(long port, AmsAddr& address, const NotificationRequest& request)> release;
};

class NotificationService {
  public:
    static NotificationService& Instance();

    // Registers on the controller through local port `port` and returns 0 with `id` set, or
    // the ADS code of the step that failed (nothing is kept then). Sends the source's
    // requests and one add.
    long Subscribe(long port, const AmsAddr& address, NotificationSource source,
                   const NotificationRequest& request, std::size_t queueLimit,
                   NotificationTable::Callback callback, std::uint64_t& id);
    // No callback of `id` runs after this returns (unless called from that callback, which
    // then finishes); deletes the notification and releases the source on a connection still
    // open. Safe from any thread and from inside the callback.
    void Unsubscribe(std::uint64_t id);
    // True while `id` is registered on a connection not yet found broken. Takes no lock an
    // exchange holds.
    bool Registered(std::uint64_t id) const;

  private:
    struct Registration {
        std::weak_ptr<AmsConnection> connection;
        std::uint64_t serial = 0;  // 0: not registered
        std::uint32_t handle = 0;
        NotificationRequest request;  // as added, with the source's group and offset
    };
    struct Entry {
        long port = 0;
        AmsAddr address{};
        NotificationSource source;
        NotificationRequest request;
        std::mutex mutex;
        Registration registration;      // guarded by `mutex`
        bool removed = false;           // guarded by `mutex`
        std::atomic<bool> live{false};  // registration.serial != 0, for readers without it
        std::chrono::steady_clock::time_point retryAt{};  // the pump's own
    };
    struct Channel {
        NetId netId{};
        std::set<std::uint64_t> members;
        std::condition_variable wake;
        std::thread pump;
    };

    NotificationService() = default;
    // Takes the source and adds the notification on `connection`; touches only the entry's
    // constant fields.
    long Register(std::uint64_t id, const Entry& entry,
                  const std::shared_ptr<AmsConnection>& connection, Registration& registration);
    void Deregister(const Entry& entry, const Registration& registration);
    void Lose(std::uint64_t serial);
    void Pump(Channel& channel);
    // Registers those of `channel` not registered on `connection`, as their retry time allows.
    void RegisterMissing(Channel& channel, const std::shared_ptr<AmsConnection>& connection);

    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Entry>> entries_;
    std::map<NetId, std::unique_ptr<Channel>> channels_;
};

}  // namespace Orvane::Motion::Ads
