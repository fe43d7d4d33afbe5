#pragma once

// The process's device notifications as the transport sees them: which handle on which
// connection feeds which subscription, each subscription's bounded queue, and the one
// dispatcher thread that runs the callbacks. Whichever thread reads a connection hands its
// notification frames to Deliver; callbacks never run on it.
//
// Queues: each subscription holds at most its limit of events. A sample that finds the queue
// full pushes out the oldest one (the newest value is the one that matters) and counts as
// dropped. A gap is queued the same way, never twice in a row. Samples for a handle no
// subscription holds (deleted, in flight), of a size other than the registered length, or
// cut short by their frame are dropped and counted, and nothing past them is read.
//
// Callbacks run one at a time on the dispatcher thread; the events of one subscription in
// the order they came. An exception leaving a callback is caught and counted.
//
// Locks: mutex_ guards everything below it. Deliver and Bind are called by a connection's
// reader with the connection's lock held, so mutex_ is never held while calling into a
// connection or a callback. Process-wide, never destroyed; thread-safe.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ads/AmsFrame.h"

namespace Orvane::Motion::Ads {

struct NotificationEvent {
    enum class Kind { Sample, Gap };
    Kind kind = Kind::Sample;
    std::uint64_t timestamp = 0;  // FILETIME: the sample's stamp, or when the loss was found
    std::vector<std::uint8_t> bytes;
};

struct SubscriptionCounts {
    std::uint64_t delivered = 0;  // events handed to the callback
    std::uint64_t dropped = 0;    // pushed out of a full queue
    std::uint64_t malformed = 0;  // samples whose size is not the registered length
    std::uint64_t gaps = 0;       // losses of the connection it was registered on
    std::uint64_t failedCallbacks = 0;
};

struct NotificationTableCounts {
    std::uint64_t unknownHandle = 0;  // samples no subscription holds the handle of
    std::uint64_t cutShort = 0;       // frames that ended inside what they announced
};

class NotificationTable {
  public:
    using Callback = std::function<void(const NotificationEvent&)>;

    static NotificationTable& Instance();

    // A subscription of local port `port` to `source`'s values of `length` bytes, not bound
    // to any handle yet. Returns its id (never 0).
    std::uint64_t Add(std::uint16_t port, const AmsAddress& source, std::uint32_t length,
                      std::size_t queueLimit, Callback callback);
    // Notifications with `handle` on connection `connection` feed `id` from now on.
    void Bind(std::uint64_t id, std::uint64_t connection, std::uint32_t handle);
    void Unbind(std::uint64_t id);
    // Connection `connection` is gone: each subscription bound to it gets a gap and loses its
    // binding.
    void Lost(std::uint64_t connection);
    // No callback of `id` starts after this returns, and none runs (from another thread than
    // the callback's own, the call waits for a running one). Its queue is dropped.
    void Remove(std::uint64_t id);

    void Deliver(std::uint64_t connection, const AmsHeader& header,
                 std::span<const std::uint8_t> data);

    SubscriptionCounts Counts(std::uint64_t id) const;
    NotificationTableCounts Counts() const;
    // Events waiting in the queue of `id`.
    std::size_t Queued(std::uint64_t id) const;

  private:
    struct Subscription {
        std::uint16_t port = 0;
        AmsAddress source;
        std::uint32_t length = 0;
        std::size_t queueLimit = 1;
        Callback callback;
        std::deque<NotificationEvent> queue;
        bool ready = false;    // listed in ready_
        bool removed = false;  // Remove called while its callback ran
        SubscriptionCounts counts;
        std::pair<std::uint64_t, std::uint32_t> binding{0, 0};
    };

    NotificationTable() = default;
    void EnqueueLocked(std::uint64_t id, Subscription& subscription, NotificationEvent event);
    void Dispatch();

    mutable std::mutex mutex_;
    std::condition_variable work_;      // the dispatcher's: events queued
    std::condition_variable finished_;  // a callback returned
    std::uint64_t lastId_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Subscription>> subscriptions_;
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::uint64_t> bindings_;
    std::deque<std::uint64_t> ready_;  // subscriptions with events, in turn
    std::uint64_t running_ = 0;        // whose callback runs now
    NotificationTableCounts counts_;
    std::thread dispatcher_;
};

}  // namespace Orvane::Motion::Ads
