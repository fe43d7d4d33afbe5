/*
 * Checks that an answer buffer with room for kInline bytes inside the object keeps its contents
 * through appending, moving, resizing and reserving. The byte values count upwards, so a lost,
 * repeated or misplaced byte shows in the comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "sim/core/AnswerBytes.h"

namespace {

using Orvane::Sim::AnswerBytes;
using Bytes = std::vector<std::uint8_t>;

// Values wrap to 0 after 255, as in the 40000-byte case.
Bytes Counting(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

Bytes Held(const AnswerBytes& answer) {
    return {answer.Bytes().begin(), answer.Bytes().end()};
}

// Appends that end inline, at the inline size and beyond it keep every byte in order.
TEST(AnswerBytesTest, AppendsKeepEveryByteAcrossTheInlineSize) {
    constexpr std::size_t kInline = AnswerBytes::kInline;
    // Eight bytes are already held, so kInline - 8 fills the inline room exactly and kInline - 7
    // is the first size beyond it.
    for (const std::size_t second :
         {std::size_t{0}, std::size_t{1}, kInline - 8, kInline - 7, kInline, std::size_t{40000}}) {
        AnswerBytes answer;
        answer.AppendLe<std::uint32_t>(0x04030201);
        answer.AppendLe<std::uint32_t>(0x08070605);
        const Bytes tail = Counting(second, 9);
        answer.Append(tail);
        Bytes expected = Counting(8, 1);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Held(answer), expected) << second;
        EXPECT_EQ(answer.size(), expected.size()) << second;
        const AnswerBytes moved = std::move(answer);
        EXPECT_EQ(Held(moved), expected) << second;
    }
}

// Bytes dropped by a shrink must not come back when the answer grows again.
TEST(AnswerBytesTest, GrowingAfterAShrinkAddsZeros) {
    // Starting from 12 bytes cut to 4, growth must give 1 to 4 and then zeros, not the old 5 to
    // 12.
    for (const std::size_t grown : {std::size_t{12}, std::size_t{64}}) {
        AnswerBytes answer;
        answer.Append(Counting(12, 1));
        answer.Resize(4);
        answer.Resize(grown);
        Bytes expected(grown, 0);
        std::iota(expected.begin(), expected.begin() + 4, 1);
        EXPECT_EQ(Held(answer), expected) << grown;
    }
}

// Reserving changes the room, not the size, so the next append continues at byte 8.
TEST(AnswerBytesTest, ReservingRoomKeepsWhatIsHeld) {
    AnswerBytes answer;
    answer.Append(Counting(8, 1));
    answer.Reserve(4096);
    answer.Append(Counting(100, 9));
    EXPECT_EQ(Held(answer), Counting(108, 1));
}

}  // namespace
