#pragma once

// Device notifications: the controller pushes a variable's value when it changes (or every
// cycle) instead of being polled for it. Subscribe registers one on the controller the link
// is set to (System::SetAddress), through a connection of the library's own; the returned
// Subscription keeps it and deletes it when it ends.
//
// Threads: callbacks run on one dispatcher thread of the library, never on the thread that
// reads the socket and never two at a time, so a slow callback delays the other
// subscriptions' callbacks but not the traffic. The events of one subscription arrive in the
// order the controller sent them; no order between subscriptions is promised. Every call
// here may be made from any thread, End also from inside the subscription's own callback.
//
// Queues: each subscription keeps at most `queueLimit` events waiting for its callback. When
// the callback is slower than the controller, the oldest waiting event is dropped for the
// newest one and counted (NotificationCounts::dropped). A sample of another size than the one
// subscribed, or for a handle already deleted, is dropped and counted, never read past.
//
// Gaps: when the connection is lost, each subscription receives one event of kind Gap: the
// values between it and the next sample are unknown. The library registers every
// subscription again once the controller answers (every 250 ms until it does); the first
// sample after a gap is the value at that time.
//
// Only the native transport carries notifications: with the TwinCAT router chosen
// (orvmotion/AdsRouter.h) Subscribe raises AdsException with code 0x701.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

#include "orvmotion/Export.h"

namespace Orvane::Motion {

// When the controller sends the value.
enum class NotificationMode {
    Cyclic,    // the value every cycle
    OnChange,  // the value when it changed, looked at every cycle
};

struct NotificationOptions {
    NotificationMode mode = NotificationMode::OnChange;  // when it is sent
    // How often the controller samples the value; it cannot sample faster than its task
    // cycle, and 0 means every task cycle. Sent in units of 100 ns.
    std::chrono::microseconds cycle{std::chrono::milliseconds(10)};
    // How long the controller may hold samples to send several in one frame; 0 sends each
    // sample at once.
    std::chrono::microseconds maxDelay{0};
    // Events that may wait for the callback; at least 1.
    std::size_t queueLimit = 64;
};

// One event of a subscription, as its callback receives it.
struct Notification {
    // A value the controller sent, or a connection loss.
    enum class Kind { Sample, Gap };
    Kind kind = Kind::Sample;  // which of the two
    // A sample: the controller's stamp of it. A gap: when the loss was found.
    std::chrono::system_clock::time_point time;
    // A sample's value, as many bytes as subscribed; empty for a gap. Valid during the call.
    std::span<const std::uint8_t> bytes;
};

// What happened to a subscription's events so far.
struct NotificationCounts {
    std::uint64_t delivered = 0;        // events handed to the callback
    std::uint64_t dropped = 0;          // events pushed out of the full queue
    std::uint64_t malformed = 0;        // samples of another size than subscribed
    std::uint64_t gaps = 0;             // connection losses seen
    std::uint64_t failedCallbacks = 0;  // callbacks that raised (the exception is dropped)
};

// Receives each event of a subscription, on the dispatcher thread.
using NotificationCallback = std::function<void(const Notification&)>;

// One registered notification; ending it (End, destruction, assignment) stops its callbacks
// and deletes it on the controller, releasing the symbol's handle. Movable, not copyable.
class ORVMOTION_API Subscription {
  public:
    Subscription() noexcept = default;
    ~Subscription();
    // Takes over `other`'s registration, leaving `other` inactive; an assignment ends the
    // registration it held first.
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    // Not copyable: a registration has one owner.
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // No callback of it runs once End returns; from inside its own callback, that callback
    // finishes and no other starts. Sends the delete and the handle's release when the
    // connection it was registered on is still open. Ending twice does nothing.
    void End() noexcept;
    // True from Subscribe until it is ended or moved from; false when default-constructed.
    bool Active() const noexcept { return id_.load() != 0; }
    // True while it is registered on an open connection; false after a loss until it is
    // registered again, and once ended. No traffic.
    bool Registered() const;
    // What happened to its events so far (zeros once ended). No traffic.
    NotificationCounts Counts() const;

  private:
    friend ORVMOTION_API Subscription Subscribe(const std::string&, std::size_t,
                                                const NotificationOptions&, NotificationCallback);
    explicit Subscription(std::uint64_t id) noexcept : id_(id) {}

    std::atomic<std::uint64_t> id_{0};
};

// Registers a notification of `size` bytes of the symbol `symbol` (a handle by name, then the
// add: two requests). Raises std::invalid_argument for a size of 0, a null callback or a
// queue limit of 0, and AdsException("AdsError : ", code) when the controller refuses or
// cannot be reached (0x749 before SetAddress).
ORVMOTION_API Subscription Subscribe(const std::string& symbol, std::size_t size,
                                     const NotificationOptions& options,
                                     NotificationCallback callback);

// A scalar's sample, decoded from the controller's little-endian bytes; `value` is T{} for a
// gap.
template <class T>
struct ValueNotification {
    Notification::Kind kind = Notification::Kind::Sample;  // as Notification::kind
    std::chrono::system_clock::time_point time;            // as Notification::time
    T value{};                                             // the decoded value
};

// Subscribe for a scalar (bool, an integer or a floating-point type) of sizeof(T) bytes.
template <class T>
requires std::is_arithmetic_v<T> Subscription
SubscribeValue(const std::string& symbol, const NotificationOptions& options,
               std::function<void(const ValueNotification<T>&)> callback) {
    if (!callback) return Subscribe(symbol, sizeof(T), options, nullptr);
    return Subscribe(
        symbol, sizeof(T), options,
        [callback = std::move(callback)](const Notification& notification) {
            ValueNotification<T> decoded{notification.kind, notification.time, T{}};
            if (notification.kind == Notification::Kind::Sample) {
                using Bits = std::conditional_t<
                    sizeof(T) == 1, std::uint8_t,
                    std::conditional_t<
                        sizeof(T) == 2, std::uint16_t,
                        std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
                Bits bits = 0;
                for (std::size_t i = 0; i < sizeof(T); ++i) {
                    bits |= static_cast<Bits>(static_cast<Bits>(notification.bytes[i]) << (8 * i));
                }
                if constexpr (std::is_same_v<T, bool>) {
                    decoded.value = bits != 0;
                } else {
                    std::memcpy(&decoded.value, &bits, sizeof(T));
                }
            }
            callback(decoded);
        });
}

}  // namespace Orvane::Motion
