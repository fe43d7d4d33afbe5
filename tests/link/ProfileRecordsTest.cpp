// A per-unit packet read straight into the points must give what decoding the same bytes
// from a buffer gives, however short the controller's answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "wire/ProfileRecords.h"

namespace {

TEST(PacketImageTest, ReadingIntoThePointsMatchesDecodingFromABuffer) {
    constexpr std::size_t kPoints = 1000;
    std::vector<std::uint8_t> packet(kPoints * kPacketPointSize);
    for (std::size_t i = 0; i < packet.size(); ++i) packet[i] = std::uint8_t(i * 13 + 1);
    for (const std::size_t delivered :
         {std::size_t{0}, std::size_t{1}, kPacketPointSize - 1, kPacketPointSize,
          kPacketPointSize + 8, packet.size() / 2 + 3, packet.size() - 1, packet.size()}) {
        SCOPED_TRACE(testing::Message() << delivered << " bytes delivered");
        std::vector<ProfilePoint> decoded(kPoints);
        DecodePacketPoints(std::span(packet).first(delivered), decoded);

        std::vector<ProfilePoint> read(kPoints);
        const std::span<std::uint8_t> image = PacketImageOf(read);
        if (image.empty()) GTEST_SKIP() << "points are not a packet's image on this host";
        ASSERT_EQ(image.size(), packet.size());
        std::copy_n(packet.begin(), delivered, image.begin());
        ClearPointHeldInPart(read, delivered);
        // As bytes: an arbitrary image holds NaNs, which never compare equal.
        EXPECT_TRUE(
            std::ranges::equal(std::as_bytes(std::span(read)), std::as_bytes(std::span(decoded))));
    }
}

}  // namespace
