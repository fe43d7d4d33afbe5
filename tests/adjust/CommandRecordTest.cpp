/*
 * Checks the byte layout of the two command records by encoding a filled block and reading each
 * field back at a fixed offset. Neither a controller nor a connection is needed. The numbers
 * written here are the reference for the layout, so moving a field in an encoder has to fail one
 * of these tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "adjust/AngleAdjustmentCommand.h"
#include "adjust/ProfileCommand.h"

namespace {

// Copies the bytes out rather than casting the pointer, because a field in a byte array need not
// be aligned for its type. The caller must keep offset plus the size of T within N.
template <class T, std::size_t N>
T At(const std::array<std::uint8_t, N>& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Every field gets a value of its own, so a field at a wrong offset shows.
TEST(AngleAdjustmentCommandRecord, EveryFieldAtItsOffset) {
    AngleAdjustmentParameterBlock b;
    b.adjustParamA = 1.25, b.analogParam = 2.25, b.adjustParamB = 3.25, b.zParamA = 4.25;
    b.zParamB = 5.25, b.zParamE = 6.25, b.tiltParamATx = 7.25, b.tiltParamATy = 8.25;
    b.tiltParamBTx = 9.25, b.tiltParamBTy = 10.25, b.tiltParamFTx = 0.05, b.tiltParamFTy = 0.07;
    b.zParamC = 101, b.zParamD = 102, b.tiltParamCTx = 103, b.tiltParamCTy = 104;
    b.tiltParamDTx = 105, b.tiltParamDTy = 106;
    b.analogChannel = 201, b.digitalOutputPort = 202, b.zAxisID = 203, b.txAxisID = 204;
    b.tyAxisID = 205, b.tiltParamETx = 206, b.tiltParamETy = 207, b.tiltParamG = 208;
    b.tiltParamH = 209, b.optionFlagA = true, b.optionFlagB = false;
    b.rotationCenterEnabled = true;
    b.rotationCenter = {11.5, 12.5, 13.5};
    // IDs are wider in the block than in the record. 0x10001 keeps its low 16 bits and arrives as
    // 1, as 0x70006 arrives as 6.
    b.stageAxisID = {0x10001, 2, 3};
    b.subStageAxisID = {4, 5, 0x70006};

    const auto r = EncodeAngleAdjustmentCommand(2, 1, b);
    ASSERT_EQ(r.size(), 189u);
    EXPECT_EQ(At<std::uint16_t>(r, 0), 2);
    EXPECT_EQ(At<std::uint16_t>(r, 2), 1);
    // These bytes pad the record so that the doubles after them start at a multiple of 8, at 8 and
    // at 152. They must be zero.
    for (std::size_t gap : {4u, 5u, 6u, 7u, 148u, 149u, 150u, 151u}) EXPECT_EQ(r[gap], 0) << gap;
    const double doubles[] = {1.25, 2.25, 3.25, 4.25, 5.25, 6.25, 7.25, 8.25, 9.25, 10.25};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(At<double>(r, 8 + 8 * i), doubles[i]) << i;
    EXPECT_EQ(At<double>(r, 88), 0.05);
    EXPECT_EQ(At<double>(r, 96), 0.07);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(At<std::uint32_t>(r, 104 + 4 * i), 101 + i);
    // Nine 16-bit fields from 128 to 145 hold 201 to 209 in the order they were set, so the loop
    // index gives both offset and value.
    for (std::uint16_t i = 0; i < 9; ++i) EXPECT_EQ(At<std::uint16_t>(r, 128 + 2 * i), 201 + i);
    EXPECT_EQ(r[146], 1);
    EXPECT_EQ(r[147], 0);
    EXPECT_EQ(At<double>(r, 152), 11.5);
    EXPECT_EQ(At<double>(r, 160), 12.5);
    EXPECT_EQ(At<double>(r, 168), 13.5);
    const std::uint16_t axes[] = {1, 2, 3, 4, 5, 6};  // low 16 bits
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(At<std::uint16_t>(r, 176 + 2 * i), axes[i]);
    EXPECT_EQ(r[188], 1);
}

TEST(ProfileCommandRecord, EveryFieldAtItsOffset) {
    ProfileParameterBlock b;
    b.axisID1 = 1, b.axisID2 = 2, b.axisID3 = 0x10003, b.analogChannel1 = 4, b.analogChannel2 = 5;
    b.profileParamA = 1.5, b.profileParamB = 2.5, b.profileParamC = 3.5, b.profileParamD = 4.5;
    b.profileParamE = 5.5, b.profileParamF = 6.5, b.profileParamG = 0xA1B2C3D4;
    b.rotationCenterEnabled = true;
    b.rotationCenter = {7.5, 8.5, 9.5};
    b.stageAxisID = {6, 7, 8};
    b.subStageAxisID = {9, 10, 11};

    const auto r = EncodeProfileCommand(3, 1, 0.0, b);
    // The enable byte at offset 124 is the last one, so the length is 125 and is not rounded up to
    // a multiple of 8.
    ASSERT_EQ(r.size(), 125u);
    EXPECT_EQ(At<std::uint16_t>(r, 0), 3);
    EXPECT_EQ(At<std::uint16_t>(r, 2), 1);
    EXPECT_EQ(At<double>(r, 8), 0.0);
    const std::uint16_t small[] = {1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(At<std::uint16_t>(r, 16 + 2 * i), small[i]);
    // The five small fields end at 26, and six zero bytes fill up to the doubles at 32.
    for (std::size_t gap = 26; gap < 32; ++gap) EXPECT_EQ(r[gap], 0) << gap;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(At<double>(r, 32 + 8 * i), 1.5 + i) << i;
    EXPECT_EQ(At<std::uint32_t>(r, 80), 0xA1B2C3D4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(At<double>(r, 88 + 8 * i), 7.5 + i);
    // Stage axes 6 to 8 and sub-stage axes 9 to 11 follow each other without a gap, from 112 to
    // 123.
    for (std::uint16_t i = 0; i < 6; ++i) EXPECT_EQ(At<std::uint16_t>(r, 112 + 2 * i), 6 + i);
    EXPECT_EQ(r[124], 1);
}

}  // namespace
