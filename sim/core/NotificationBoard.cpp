/*
 * Registers notifications, samples them when due and packs the samples into frames. Add checks a
 * request against the bounds and reserves its data rate; Collect reads the due values into
 * gathered_, one collection per connection and port, and turns those that are due into pushes
 * through FrameData. NextDue tells the caller when to call Collect again. Registrations, gathered
 * samples and reserved rates belong to a connection, and ConnectionClosed must drop all three.
 */
#include "sim/core/NotificationBoard.h"

#include <algorithm>

#include "sim/ByteOrder.h"

namespace Orvane::Sim {

namespace {

constexpr std::uint32_t kInvalidSize = 0x705;
constexpr std::uint32_t kInvalidData = 0x706;
constexpr std::uint32_t kNoMemory = 0x70A;
constexpr std::uint32_t kInvalidNotificationHandle = 0x714;
// An 8-byte time and a 4-byte sample count. This and the sample head must match what FrameData
// writes, since the frame's length field is computed from them.
constexpr std::size_t kStampHeadSize = 12;
// A 4-byte handle and a 4-byte size.
constexpr std::size_t kSampleHeadSize = 8;
constexpr std::size_t kAddFieldsSize = 40;

using WireUnits = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

bool KnownMode(std::uint32_t mode) {
    return mode >= 3 && mode <= 6;  // cyclic, on change, and their variants
}

}  // namespace

std::uint64_t FileTimeOf(std::chrono::system_clock::time_point time) {
    constexpr std::uint64_t kUnixEpoch = 116'444'736'000'000'000ull;  // in 100 ns since 1601
    // Whole 100 ns units, the rest cut off. One second after the Unix epoch gives
    // 116444736010000000.
    const auto sinceUnix = std::chrono::duration_cast<WireUnits>(time.time_since_epoch());
    return kUnixEpoch + static_cast<std::uint64_t>(sinceUnix.count());
}

NotificationFields DecodeNotificationFields(std::span<const std::uint8_t> data) {
    NotificationFields fields;
    // Short data returns with wellFormed false and all fields zero. Only the first 24 bytes are
    // read; the remaining 16 just have to be there.
    if (data.size() < kAddFieldsSize) return fields;
    fields.wellFormed = true;
    fields.group = GetLe<std::uint32_t>(data, 0);
    fields.offset = GetLe<std::uint32_t>(data, 4);
    fields.length = GetLe<std::uint32_t>(data, 8);
    fields.mode = GetLe<std::uint32_t>(data, 12);
    fields.maxDelay = GetLe<std::uint32_t>(data, 16);
    fields.cycleTime = GetLe<std::uint32_t>(data, 20);
    return fields;
}

NotificationBoard::Added NotificationBoard::Add(ConnectionId connection, const NetId& netId,
                                                std::uint16_t port, const NotifiedValue& value,
                                                const NotificationFields& fields,
                                                Clock::time_point now) {
    // Collect cuts each value to this length, so it must fit the variable. A length of 0 is
    // refused too.
    if (fields.length == 0 || fields.length > value.size) return {kInvalidSize, 0};
    if (!KnownMode(fields.mode)) return {kInvalidData, 0};
    // Two bounds: 128 for this connection and 32,768 for the whole board.
    if (registrations_.size() >= kMaxNotifications ||
        CountOf(connection) >= kMaxNotificationsPerConnection) {
        return {kNoMemory, 0};
    }
    Registration registration;
    // Wire times count 100 ns: a cycleTime of 10,000 is 1 ms, and anything below is raised to
    // that.
    registration.cycle = std::max<Clock::duration>(
        std::chrono::duration_cast<Clock::duration>(WireUnits(fields.cycleTime)),
        kMinNotificationCycle);
    // Anything above 10,000,000 units is cut to one second.
    registration.maxDelay = std::min<Clock::duration>(
        std::chrono::duration_cast<Clock::duration>(WireUnits(fields.maxDelay)),
        kMaxNotificationDelay);
    // Samples per second, rounded down but at least 1: a 3 ms cycle gives 333, and a 2 s cycle
    // gives 1 instead of 0. The minimum cycle keeps the divisor above zero.
    const auto perSecond = std::max<std::size_t>(
        1, static_cast<std::size_t>(
               std::chrono::seconds(1) /
               std::chrono::duration_cast<std::chrono::microseconds>(registration.cycle)));
    // Assumes a stamp head of its own for each sample. A 4-byte value at 1 ms reserves (4 + 8 +
    // 12) * 1000 = 24,000 bytes per second, so 87 of them fit into the 2 MiB bound.
    registration.rate = (fields.length + kSampleHeadSize + kStampHeadSize) * perSecond;
    // The first use creates a total of 0. It is a reference, so the addition below updates the
    // map.
    std::size_t& reserved = ratePerConnection_[connection];
    if (reserved + registration.rate > kMaxNotificationBytesPerSecond) return {kNoMemory, 0};
    reserved += registration.rate;
    registration.connection = connection;
    registration.netId = netId;
    registration.port = port;
    registration.value = value;
    registration.length = fields.length;
    // Modes 4 and 6 send on change; 3 and 5 send at every sample.
    registration.onChange = fields.mode == 4 || fields.mode == 6;
    registration.nextSample = now;
    // Skips 0 and handles still in use once the counter wraps. The bound on registrations
    // guarantees a free one.
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || registrations_.count(lastHandle_) != 0);
    registrations_.emplace(lastHandle_, std::move(registration));
    return {0, lastHandle_};
}

std::uint32_t NotificationBoard::Delete(ConnectionId connection, std::uint32_t handle) {
    const auto found = registrations_.find(handle);
    // A handle of another connection gets the same answer as an unknown one, so clients cannot
    // delete each other's notifications.
    if (found == registrations_.end() || found->second.connection != connection) {
        return kInvalidNotificationHandle;
    }
    // Gives the reserved rate back for later registrations. Samples already gathered for the
    // handle still go out.
    ratePerConnection_[connection] -= found->second.rate;
    registrations_.erase(found);
    return 0;
}

void NotificationBoard::ConnectionClosed(ConnectionId connection) {
    std::erase_if(registrations_,
                  [&](const auto& entry) { return entry.second.connection == connection; });
    // Without this, Collect would later push a frame to a connection that is gone.
    std::erase_if(gathered_, [&](const auto& entry) { return entry.first.first == connection; });
    ratePerConnection_.erase(connection);
}

// Walks all registrations, so its cost grows with the whole board and not just this connection.
std::size_t NotificationBoard::CountOf(ConnectionId connection) const {
    return static_cast<std::size_t>(
        std::count_if(registrations_.begin(), registrations_.end(),
                      [&](const auto& entry) { return entry.second.connection == connection; }));
}

std::vector<NotificationPush> NotificationBoard::Collect(Clock::time_point now, std::uint64_t stamp,
                                                         const Reader& read) {
    for (auto& [handle, registration] : registrations_) {
        if (now < registration.nextSample) continue;
        // Keeps the cadence; a late tick does not bring a burst of catching up.
        registration.nextSample += registration.cycle;
        // With a 10 ms cycle due at 100, a tick at 105 leaves the next sample at 110. A tick at
        // 135 finds 110 already past and moves it to 145.
        if (registration.nextSample <= now) registration.nextSample = now + registration.cycle;
        // The reader must return at least registration.length bytes, and they must stay valid
        // until they are copied below.
        const auto value = read(registration.value).first(registration.length);
        // The sent flag lets the first sample through, when there is no earlier value to compare
        // with.
        if (registration.onChange && registration.sent &&
            std::equal(value.begin(), value.end(), registration.last.begin(),
                       registration.last.end())) {
            continue;
        }
        registration.last.assign(value.begin(), value.end());
        registration.sent = true;
        // Keyed by port as well, so two clients behind one connection get separate frames.
        Gathered& gathered = gathered_[{registration.connection, registration.port}];
        gathered.netId = registration.netId;
        // Samples taken with the same stamp share one head, which costs its 12 bytes once.
        if (gathered.stamps.empty() || gathered.stamps.back().time != stamp) {
            gathered.stamps.push_back({stamp, {}});
            gathered.bytes += kStampHeadSize;
        }
        gathered.stamps.back().samples.emplace_back(handle, registration.last);
        gathered.bytes += kSampleHeadSize + value.size();
        // Only ever moves earlier: delays of 50 ms and 20 ms gathered at the same tick give 20 ms.
        // A delay of 0 sends the frame in this very call.
        gathered.dueBy = std::min(gathered.dueBy, now + registration.maxDelay);
    }
    std::vector<NotificationPush> pushes;
    for (auto entry = gathered_.begin(); entry != gathered_.end();) {
        const Gathered& gathered = entry->second;
        // A collection stays while its delay is running and it holds less than 65,536 bytes;
        // either one alone releases it.
        if (now < gathered.dueBy && gathered.bytes < kMaxNotificationFrame) {
            ++entry;
            continue;
        }
        pushes.push_back(
            {entry->first.first, gathered.netId, entry->first.second, FrameData(gathered)});
        // Erased only after FrameData has copied the samples, as gathered refers into this entry.
        entry = gathered_.erase(entry);
    }
    return pushes;
}

NotificationBoard::Clock::time_point NotificationBoard::NextDue() const {
    auto due = Clock::time_point::max();
    for (const auto& [handle, registration] : registrations_) {
        due = std::min(due, registration.nextSample);
    }
    // Gathered samples count too, as their frame may be due before the next sample.
    for (const auto& [destination, gathered] : gathered_) due = std::min(due, gathered.dueBy);
    return due;
}

std::vector<std::uint8_t> NotificationBoard::FrameData(const Gathered& gathered) {
    std::vector<std::uint8_t> data;
    data.reserve(8 + gathered.bytes);
    // The length covers the stamp count and all that follows, but not itself. One 4-byte sample
    // gives 12 + 8 + 4 = 24 gathered bytes, a length of 28 and 32 bytes in all.
    AppendLe<std::uint32_t>(data, static_cast<std::uint32_t>(4 + gathered.bytes));
    AppendLe<std::uint32_t>(data, static_cast<std::uint32_t>(gathered.stamps.size()));
    for (const Stamp& stamp : gathered.stamps) {
        AppendLe<std::uint64_t>(data, stamp.time);
        AppendLe<std::uint32_t>(data, static_cast<std::uint32_t>(stamp.samples.size()));
        for (const auto& [handle, bytes] : stamp.samples) {
            AppendLe<std::uint32_t>(data, handle);
            AppendLe<std::uint32_t>(data, static_cast<std::uint32_t>(bytes.size()));
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
    }
    return data;
}

}  // namespace Orvane::Sim
