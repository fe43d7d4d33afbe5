// The notification wire format: the add and delete fields byte for byte, and the frame
// decoder on hand-made frames, whole, with several stamps and handles, and cut short.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "ads/NotificationFrame.h"
#include "support/NotificationFrames.h"

namespace {

namespace Ads = Orvane::Motion::Ads;
using OrvTest::Bytes;
using OrvTest::NotificationData;
using OrvTest::StampSpec;

struct Seen {
    std::uint64_t time;
    std::uint32_t handle;
    Bytes value;
    bool operator==(const Seen&) const = default;
};

std::pair<Ads::NotificationFrameStatus, std::vector<Seen>> Decode(const Bytes& data) {
    std::vector<Seen> seen;
    const auto status = Ads::DecodeNotificationFrame(data, [&](const Ads::NotificationSample& s) {
        seen.push_back({s.timestamp, s.handle, Bytes(s.value.begin(), s.value.end())});
    });
    return {status, seen};
}

TEST(NotificationFrame, AddAndDeleteFieldsAreTheWireLayout) {
    Ads::NotificationRequest request;
    request.group = 0xF005;
    request.offset = 0x01020304;
    request.length = 0x1C8;
    request.mode = Ads::kModeOnChange;
    request.maxDelay = 0;
    request.cycleTime = 100'000;  // 10 ms
    const auto add = Ads::EncodeAddNotification(request);
    const Bytes expected{0x05, 0xF0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0xC8, 0x01, 0, 0, 4, 0,
                         0,    0,    0, 0, 0,    0,    0xA0, 0x86, 0x01, 0,    0, 0, 0, 0,
                         0,    0,    0, 0, 0,    0,    0,    0,    0,    0,    0, 0};
    EXPECT_EQ(Bytes(add.begin(), add.end()), expected);
    const auto remove = Ads::EncodeDeleteNotification(0xA1B2C3D4);
    EXPECT_EQ(Bytes(remove.begin(), remove.end()), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
}

TEST(NotificationFrame, SeveralStampsAndHandlesComeInWireOrder) {
    const Bytes data = NotificationData({{0x0102030405060708ull, {{7, {1, 2}}, {9, {3}}}},
                                         {0x1112131415161718ull, {{7, {4, 5}}}},
                                         {0x20, {}}});
    const auto [status, seen] = Decode(data);
    EXPECT_EQ(status, Ads::NotificationFrameStatus::Complete);
    const std::vector<Seen> expected{{0x0102030405060708ull, 7, {1, 2}},
                                     {0x0102030405060708ull, 9, {3}},
                                     {0x1112131415161718ull, 7, {4, 5}}};
    EXPECT_EQ(seen, expected);
}

TEST(NotificationFrame, AFrameCutShortGivesTheWholeSamplesBeforeTheCutOnly) {
    const Bytes whole = NotificationData({{1, {{7, {1, 2, 3, 4}}, {8, {5, 6, 7, 8}}}}});
    // Cut inside the second sample's value, its head, the first stamp's head, the frame head.
    struct Case {
        std::size_t keep;
        std::size_t samples;
    };
    for (const Case c :
         {Case{whole.size() - 1, 1}, Case{whole.size() - 6, 1}, Case{8 + 12 + 8 + 2, 0},
          Case{8 + 12 + 7, 0}, Case{8 + 5, 0}, Case{7, 0}, Case{0, 0}}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
        const auto [status, seen] = Decode(cut);
        EXPECT_EQ(status, Ads::NotificationFrameStatus::CutShort) << c.keep;
        EXPECT_EQ(seen.size(), c.samples) << c.keep;
    }
}

TEST(NotificationFrame, LengthFieldBoundsWhatIsRead) {
    Bytes data = NotificationData({{1, {{7, {1, 2}}}}});
    // Announcing more than the frame holds is a cut; bytes beyond the announced length are
    // not the frame's.
    Bytes longer = data;
    OrvTest::PutU32(longer, 0, static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(Decode(longer).first, Ads::NotificationFrameStatus::CutShort);
    EXPECT_EQ(Decode(longer).second.size(), 1u);
    Bytes trailing = data;
    trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Decode(trailing).first, Ads::NotificationFrameStatus::Complete);
    Bytes shorter = data;
    OrvTest::PutU32(shorter, 0, static_cast<std::uint32_t>(data.size() - 5));
    EXPECT_EQ(Decode(shorter).first, Ads::NotificationFrameStatus::CutShort);
    EXPECT_TRUE(Decode(shorter).second.empty());
}

TEST(NotificationFrame, HugeCountsEndAtTheDataNotInALongLoop) {
    Bytes data = NotificationData({{1, {{7, {1}}}}});
    OrvTest::PutU32(data, 4, 0xFFFFFFFF);      // stamps
    OrvTest::PutU32(data, 8 + 8, 0xFFFFFFFF);  // samples of the first stamp
    const auto [status, seen] = Decode(data);
    EXPECT_EQ(status, Ads::NotificationFrameStatus::CutShort);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(NotificationFrame, FileTimeAndUnitsConvert) {
    using namespace std::chrono;
    const auto epoch = Ads::FromFileTime(116'444'736'000'000'000ull);
    EXPECT_EQ(epoch, system_clock::time_point{});
    const auto later = system_clock::time_point{} + microseconds(1'500'000);
    EXPECT_EQ(Ads::ToFileTime(later), 116'444'736'015'000'000ull);
    EXPECT_EQ(Ads::FromFileTime(Ads::ToFileTime(later)), later);
    EXPECT_EQ(Ads::ToWireUnits(milliseconds(10)), 100'000u);
    EXPECT_EQ(Ads::ToWireUnits(nanoseconds(99)), 0u);
    EXPECT_EQ(Ads::ToWireUnits(-milliseconds(1)), 0u);
    EXPECT_EQ(Ads::ToWireUnits(hours(200)), 0xFFFFFFFFu);
}

}  // namespace
