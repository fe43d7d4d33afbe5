/*
 * Lays out the fields of the add and delete requests and converts times between the wire's 100 ns
 * units and chrono types. The size assertions tie the constants to the layout that the encoders
 * and the frame decoder rely on.
 */
#include "ads/NotificationFrame.h"

#include <limits>

namespace Orvane::Motion::Ads {

static_assert(kAddNotificationFieldsSize == 6 * 4 + 16);
static_assert(kNotificationHeadSize == 2 * 4 && kStampHeadSize == 8 + 4 &&
              kSampleHeadSize == 2 * 4);

namespace {
// 1601-01-01 to 1970-01-01 in 100 ns units.
constexpr std::uint64_t kFileTimeAtUnixEpoch = 116'444'736'000'000'000ull;
using WireUnits = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
}  // namespace

std::array<std::uint8_t, kAddNotificationFieldsSize> EncodeAddNotification(
    const NotificationRequest& request) {
    std::array<std::uint8_t, kAddNotificationFieldsSize> bytes{};
    ByteWriter writer(bytes);
    writer.U32(request.group);
    writer.U32(request.offset);
    writer.U32(request.length);
    writer.U32(request.mode);
    writer.U32(request.maxDelay);
    writer.U32(request.cycleTime);
    return bytes;  // the reserved bytes stay zero
}

std::array<std::uint8_t, kDeleteNotificationFieldsSize> EncodeDeleteNotification(
    std::uint32_t handle) {
    std::array<std::uint8_t, kDeleteNotificationFieldsSize> bytes{};
    ByteWriter writer(bytes);
    writer.U32(handle);
    return bytes;
}

std::chrono::system_clock::time_point FromFileTime(std::uint64_t fileTime) {
    // For a stamp before 1970 the unsigned difference wraps, and the cast turns it into a negative
    // distance: one unit before the epoch gives -1.
    const auto sinceUnix = static_cast<std::int64_t>(fileTime - kFileTimeAtUnixEpoch);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(WireUnits(sinceUnix)));
}

std::uint64_t ToFileTime(std::chrono::system_clock::time_point time) {
    const auto sinceUnix = std::chrono::duration_cast<WireUnits>(time.time_since_epoch());
    // A time before 1970 has a negative count; cast to unsigned and added, it wraps back to the
    // right smaller value.
    return kFileTimeAtUnixEpoch + static_cast<std::uint64_t>(sinceUnix.count());
}

// Fractions of a unit are dropped: 1 ms gives 10000, 150 ns gives 1 and 99 ns gives 0.
std::uint32_t ToWireUnits(std::chrono::nanoseconds duration) {
    const auto units = std::chrono::duration_cast<WireUnits>(duration).count();
    if (units <= 0) return 0;
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    return units >= kMax ? kMax : static_cast<std::uint32_t>(units);
}

}  // namespace Orvane::Motion::Ads
