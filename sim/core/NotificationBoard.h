#pragma once

// The device notifications the controller serves: what each client registered, when each is
// sampled next, and the samples gathered for a connection until its frame is due. Pure
// bookkeeping over bytes and times (no sockets, no lock of its own): the core calls it with
// its lock held.
//
// Sampling: at the ticks the controller runs, a notification due is sampled; a cyclic one
// (modes 3, 5) always sends its value, an on-change one (4, 6) when the value differs from
// the last it sent (the first sample always goes). The samples of one tick share a stamp; a
// connection's samples wait until the smallest max delay among them has passed, or until the
// frame would exceed kMaxNotificationFrame, then go in one frame.
//
// Bounds per connection: kMaxNotificationsPerConnection registrations, a cycle no shorter
// than kMinNotificationCycle (a shorter one, 0 included, samples at that cycle, as a PLC's
// task cycle bounds it), a max delay of at most kMaxNotificationDelay, and a reserved rate
// (value and heads at every cycle) of at most kMaxNotificationBytesPerSecond. All of them are
// forgotten with the connection.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "sim/core/AmsFrame.h"

namespace Orvane::Sim {

using ConnectionId = std::uint64_t;

inline constexpr std::size_t kMaxNotificationsPerConnection = 128;
inline constexpr std::size_t kMaxNotifications = 256 * kMaxNotificationsPerConnection;
inline constexpr std::chrono::milliseconds kMinNotificationCycle{1};
inline constexpr std::chrono::seconds kMaxNotificationDelay{1};
inline constexpr std::size_t kMaxNotificationBytesPerSecond = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxNotificationFrame = 64 * 1024;

// The fields of an AddDeviceNotification request (40 bytes, all u32, 16 reserved at the end).
struct NotificationFields {
    bool wellFormed = false;
    std::uint32_t group = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t mode = 0;
    std::uint32_t maxDelay = 0;   // 100 ns units
    std::uint32_t cycleTime = 0;  // 100 ns units
};
NotificationFields DecodeNotificationFields(std::span<const std::uint8_t> data);

// The wall clock as the notifications' stamps carry it: 100 ns since 1601-01-01 UTC.
std::uint64_t FileTimeOf(std::chrono::system_clock::time_point time);

// Where a notification's value lives in the process image.
struct NotifiedValue {
    std::size_t symbol = 0;
    std::size_t offset = 0;
    std::size_t size = 0;  // the variable's (or element's) size
};

// One frame to push: its destination and the notification data (length, stamps, samples).
struct NotificationPush {
    ConnectionId connection = 0;
    NetId netId{};
    std::uint16_t port = 0;
    std::vector<std::uint8_t> data;
};

class NotificationBoard {
  public:
    using Clock = std::chrono::steady_clock;
    using Reader = std::function<std::span<const std::uint8_t>(const NotifiedValue&)>;

    struct Added {
        std::uint32_t result = 0;
        std::uint32_t handle = 0;
    };

    // Registers `fields` (its group and offset already resolved to `value`) for the client
    // at `netId`:`port` of `connection`. The first sample is due at once.
    Added Add(ConnectionId connection, const NetId& netId, std::uint16_t port,
              const NotifiedValue& value, const NotificationFields& fields, Clock::time_point now);
    // 0, or 0x714 for a handle the connection does not hold.
    std::uint32_t Delete(ConnectionId connection, std::uint32_t handle);
    void ConnectionClosed(ConnectionId connection);

    // Samples what is due at `now` and returns the frames due; `stamp` is the wall clock as
    // FILETIME.
    std::vector<NotificationPush> Collect(Clock::time_point now, std::uint64_t stamp,
                                          const Reader& read);
    // When Collect has work next (a sample or a frame due); max() when nothing is registered.
    Clock::time_point NextDue() const;
    std::size_t Count() const { return registrations_.size(); }
    std::size_t CountOf(ConnectionId connection) const;

  private:
    struct Registration {
        ConnectionId connection = 0;
        NetId netId{};
        std::uint16_t port = 0;
        NotifiedValue value;
        std::uint32_t length = 0;
        bool onChange = false;
        Clock::duration cycle{};
        Clock::duration maxDelay{};
        Clock::time_point nextSample{};
        bool sent = false;
        std::vector<std::uint8_t> last;
        std::size_t rate = 0;  // bytes per second reserved
    };
    struct Stamp {
        std::uint64_t time = 0;
        std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> samples;
    };
    struct Gathered {
        NetId netId{};
        std::vector<Stamp> stamps;
        Clock::time_point dueBy = Clock::time_point::max();
        std::size_t bytes = 0;
    };
    using Destination = std::pair<ConnectionId, std::uint16_t>;

    static std::vector<std::uint8_t> FrameData(const Gathered& gathered);

    std::map<std::uint32_t, Registration> registrations_;
    std::map<Destination, Gathered> gathered_;
    std::unordered_map<ConnectionId, std::size_t> ratePerConnection_;
    std::uint32_t lastHandle_ = 0;
};

}  // namespace Orvane::Sim
