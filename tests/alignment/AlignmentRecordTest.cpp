// The 389-byte alignment record, the device-control record, the parameter structures'
// mapping into the block, and the parameter store.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "alignment/AlignmentCommandEncoder.h"
#include "alignment/AlignmentParameterBlock.h"
#include "alignment/AlignmentParameterStore.h"

namespace {

using namespace Orvane::Motion;

// Pins the exact bytes of the alignment and device-control records, the filling of the parameter
// block and the slots of the parameter store. For the layout, a block of distinct values is
// encoded and compared with a second record that is built here at literal offsets, so the encoder
// is held against an independent copy of the table. The remaining record tests read single fields
// back, and the block tests look at members after the conversion. The store test works on the
// shared object from Instance() and expects untouched slots at its start, so a block stored
// earlier in the same process would make it fail.
template <class T>
void Put(AlignmentCommandRecord& record, std::size_t offset, T value) {
    // Copying bytes avoids writing through a misaligned pointer into a byte array. Nothing checks
    // the range: offset + sizeof(T) must stay within the 389 bytes, and the highest use is one
    // byte at 388.
    std::memcpy(record.data() + offset, &value, sizeof(T));
}

// Reads a field back from a record of any length: N is deduced, so the same helper serves the
// 389-byte and the 16-byte record, while T has to be named at the call. The caller keeps the
// offset in range.
template <class T, std::size_t N>
T At(const std::array<std::uint8_t, N>& record, std::size_t offset) {
    T value{};
    std::memcpy(&value, record.data() + offset, sizeof(T));
    return value;
}

// Every field of the block set to a value of its own, so that a swapped or shifted field
// shows in the bytes.
AlignmentParameterBlock DistinctBlock() {
    AlignmentParameterBlock b;
    b.mode = 0x10004;  // only the low 16 bits travel
    // Wider than its field as well: 0x20002 must go out as 2.
    b.subMode = 0x20002;
    b.axisID = {11, 12, 13};
    b.auxiliaryAxisID = 14;
    b.angle = {1.5, -2.5, 99.0};  // the Z element is never sent
    b.rotationAxisID = 15;
    b.rotationParamA = 3.5;
    b.rotationDirection = -1;
    b.rotationParamB = 4.5;
    b.mmfAxisID = 16;
    b.mmfParamA = 5.5;
    b.mmfParamB = 6.5;
    b.powerMeterChannel = {17, 18};
    b.analogChannel = {19, 20};
    // The two flags differ, so exchanging bytes 120 and 121 would show.
    b.optionFlagA = true;
    b.optionFlagB = false;
    b.powerMeterRange = {-40, 10};
    b.channelParamA = {7.5, 8.5};
    b.channelParamB = {9.5, 10.5};
    b.searchParamH = 11.5;
    b.axisParamA = {21.0, 22.0, 23.0};
    b.axisParamB = {24.0, 25.0, 26.0};
    b.searchParamI = 27.0;
    b.axisParamC = {28.0, 29.0, 30.0};
    b.axisParamD = {31.0, 32.0, 33.0};
    b.axisParamE = {34, 35, 36};
    b.axisParamF = {37.0, 38.0, 39.0};
    b.axisParamG = {40.0, 41.0, 42.0};
    b.searchParamJ = 43;
    b.searchParamK = 44;
    b.rotationCenterEnabled = true;
    b.stageAxisID = {0x10001, 2, 3};  // low 16 bits travel
    // The oversized value sits in the last element here and in the first one above, so the
    // narrowing is exercised at both ends of the six 16-bit numbers, offsets 376 and 386.
    b.subStageAxisID = {4, 5, 0x30006};
    b.rotationCenter = {45.5, 46.5, 47.5};
    return b;
}

// The record laid out field by field at the offsets of the layout table.
AlignmentCommandRecord ExpectedRecord(std::uint16_t command, std::uint16_t unit,
                                      const AlignmentParameterBlock& b) {
    // Zeroed first, so the gaps between fields (4 to 7, 28 to 31, 52 to 55 and so on) are expected
    // to be zero and the byte comparison covers them too.
    AlignmentCommandRecord r{};
    Put<std::uint16_t>(r, 0, command);
    Put<std::uint16_t>(r, 2, unit);
    // The cast keeps the low 16 bits, so a mode of 0x10004 is expected as 4.
    Put<std::int16_t>(r, 8, static_cast<std::int16_t>(b.mode));
    Put<std::uint16_t>(r, 10, static_cast<std::uint16_t>(b.subMode));
    for (int i = 0; i < 3; ++i) Put<std::uint32_t>(r, 12 + 4 * i, b.axisID[i]);
    Put<std::uint32_t>(r, 24, b.auxiliaryAxisID);
    // Two angles only: the next field starts at 48, straight after the second one. The block's
    // third angle, 99.0, has no place in the record.
    Put<double>(r, 32, b.angle[0]);
    Put<double>(r, 40, b.angle[1]);
    Put<std::uint32_t>(r, 48, b.rotationAxisID);
    Put<double>(r, 56, b.rotationParamA);
    Put<std::int32_t>(r, 64, b.rotationDirection);
    Put<double>(r, 72, b.rotationParamB);
    Put<std::uint32_t>(r, 80, b.mmfAxisID);
    Put<double>(r, 88, b.mmfParamA);
    Put<double>(r, 96, b.mmfParamB);
    // Channel values are grouped by field and not by channel. For the second channel (c = 1) the
    // meter number is at 108, the analog number at 116, the range at 128 and the two doubles at
    // 144 and 160.
    for (int c = 0; c < 2; ++c) {
        Put<std::uint32_t>(r, 104 + 4 * c, b.powerMeterChannel[c]);
        Put<std::uint32_t>(r, 112 + 4 * c, b.analogChannel[c]);
        Put<std::int32_t>(r, 124 + 4 * c, b.powerMeterRange[c]);
        Put<double>(r, 136 + 8 * c, b.channelParamA[c]);
        Put<double>(r, 152 + 8 * c, b.channelParamB[c]);
    }
    Put<std::uint8_t>(r, 120, b.optionFlagA ? 1 : 0);
    Put<std::uint8_t>(r, 121, b.optionFlagB ? 1 : 0);
    Put<double>(r, 168, b.searchParamH);
    // Axis values follow the same pattern in X, Y, Z order, with a stride of 8 for doubles and 4
    // for axisParamE. The Z element of axisParamC is therefore at 232 + 16 = 248, that of
    // axisParamE at 280 + 8 = 288.
    for (int i = 0; i < 3; ++i) {
        Put<double>(r, 176 + 8 * i, b.axisParamA[i]);
        Put<double>(r, 200 + 8 * i, b.axisParamB[i]);
        Put<double>(r, 232 + 8 * i, b.axisParamC[i]);
        Put<double>(r, 256 + 8 * i, b.axisParamD[i]);
        Put<std::uint32_t>(r, 280 + 4 * i, b.axisParamE[i]);
        Put<double>(r, 296 + 8 * i, b.axisParamF[i]);
        Put<double>(r, 320 + 8 * i, b.axisParamG[i]);
        Put<double>(r, 352 + 8 * i, b.rotationCenter[i]);
        // These axis numbers take 16 bits, unlike the 32-bit ones at 12 to 20, hence the stride of
        // 2.
        Put<std::uint16_t>(r, 376 + 2 * i, static_cast<std::uint16_t>(b.stageAxisID[i]));
        Put<std::uint16_t>(r, 382 + 2 * i, static_cast<std::uint16_t>(b.subStageAxisID[i]));
    }
    Put<double>(r, 224, b.searchParamI);
    Put<std::uint32_t>(r, 344, b.searchParamJ);
    Put<std::uint32_t>(r, 348, b.searchParamK);
    // The flag takes the last byte, 388, which gives the record its odd length of 389.
    Put<std::uint8_t>(r, 388, b.rotationCenterEnabled ? 1 : 0);
    return r;
}

// Compares every byte, gaps included. The size is asserted first because the loop indexes both
// records, and EXPECT lets the loop run on, so a shifted field lists all the offsets it disturbs.
TEST(AlignmentRecord, EveryFieldAtItsOffset) {
    const AlignmentParameterBlock block = DistinctBlock();
    const auto record = EncodeAlignmentCommand(9, 2, block);
    ASSERT_EQ(record.size(), 389u);
    const auto expected = ExpectedRecord(9, 2, block);
    for (std::size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i], expected[i]) << "byte " << i;
    }
    // Literal results that don't depend on the casts in ExpectedRecord: 0x10001 leaves 1 and
    // 0x30006 leaves 6.
    EXPECT_EQ(At<std::uint16_t>(record, 376), 1u);
    EXPECT_EQ(At<std::uint16_t>(record, 386), 6u);
    EXPECT_EQ(record[388], 1u);
}

// Only the X and Y axis numbers are set, so the other values expected here are defaults that still
// travel although a flat search has no Z axis.
TEST(AlignmentRecord, FlatBlockCarriesTheDefaultZValues) {
    Alignment::FlatParameter flat;
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    AlignmentParameterBlock block = MakeParameterBlock(flat);
    // The test sets the mode on the finished block itself; it must arrive at offset 8 as a signed
    // 16-bit number.
    block.mode = 1;
    const auto record = EncodeAlignmentCommand(8, 1, block);
    EXPECT_EQ(At<std::uint16_t>(record, 0), 8u);
    EXPECT_EQ(At<std::uint16_t>(record, 2), 1u);
    EXPECT_EQ(At<std::int16_t>(record, 8), 1);
    EXPECT_EQ(At<std::uint16_t>(record, 10), 0u);    // subMode default
    EXPECT_EQ(At<std::uint32_t>(record, 20), 0u);    // Z axis
    EXPECT_EQ(At<double>(record, 168), 25.0);        // searchParamH
    EXPECT_EQ(At<double>(record, 192), 500.0);       // axisParamA Z
    EXPECT_EQ(At<double>(record, 216), 5.0);         // axisParamB Z
    EXPECT_EQ(At<double>(record, 248), 500.0);       // axisParamC Z
    EXPECT_EQ(At<double>(record, 272), 25.0);        // axisParamD Z
    EXPECT_EQ(At<std::uint32_t>(record, 288), 50u);  // axisParamE Z
    EXPECT_EQ(At<double>(record, 312), 0.0);         // axisParamF Z
    EXPECT_EQ(At<double>(record, 336), 0.5);         // axisParamG Z
    EXPECT_EQ(At<std::uint32_t>(record, 48), 4u);    // rotation defaults
    EXPECT_EQ(At<double>(record, 72), 875.0);
    EXPECT_EQ(At<std::uint32_t>(record, 80), 5u);
    EXPECT_EQ(At<double>(record, 96), 1000.0);
    EXPECT_EQ(At<std::int32_t>(record, 124), -20);
    EXPECT_EQ(record[388], 0u);
    // Samples each gap: 4 to 7 and 122 to 123 in full, the others by their first byte.
    for (std::size_t gap : {4u, 5u, 6u, 7u, 28u, 52u, 68u, 84u, 122u, 123u, 132u, 292u}) {
        EXPECT_EQ(record[gap], 0u) << "gap byte " << gap;
    }
}

TEST(AlignmentRecord, DeviceControlRecord) {
    const auto record = EncodeDeviceControlCommand(1, 2, 1310.25);
    ASSERT_EQ(record.size(), 16u);
    EXPECT_EQ(At<std::uint16_t>(record, 0), 1u);
    EXPECT_EQ(At<std::uint16_t>(record, 2), 2u);
    // Four zero bytes put the double that follows at offset 8.
    EXPECT_EQ(At<std::uint32_t>(record, 4), 0u);
    EXPECT_EQ(At<double>(record, 8), 1310.25);
}

// Other tests lean on these defaults: the store test recognises an untouched slot by the 875.0,
// and the rule tables start from this block with nothing but axis numbers added.
TEST(AlignmentParameterBlock, DefaultsOfTheBlock) {
    const AlignmentParameterBlock b = MakeDefaultParameterBlock();
    EXPECT_EQ(b.mode, 0);
    EXPECT_EQ(b.rotationAxisID, 4u);
    EXPECT_EQ(b.rotationParamA, 1.0);
    EXPECT_EQ(b.rotationDirection, 1);
    EXPECT_EQ(b.rotationParamB, 875.0);
    EXPECT_EQ(b.mmfAxisID, 5u);
    EXPECT_EQ(b.mmfParamA, 500.0);
    EXPECT_EQ(b.mmfParamB, 1000.0);
    EXPECT_EQ(b.powerMeterChannel, (std::array<std::uint32_t, 2>{1, 2}));
    EXPECT_EQ(b.analogChannel, (std::array<std::uint32_t, 2>{1, 2}));
    EXPECT_EQ(b.powerMeterRange, (std::array<std::int32_t, 2>{-20, -20}));
    EXPECT_EQ(b.channelParamA, (std::array<double, 2>{0.1, 0.1}));
    EXPECT_EQ(b.channelParamB, (std::array<double, 2>{25.0, 25.0}));
    EXPECT_EQ(b.searchParamH, 25.0);
    EXPECT_EQ(b.axisParamA, (std::array<double, 3>{500.0, 500.0, 500.0}));
    EXPECT_EQ(b.axisParamB, (std::array<double, 3>{5.0, 5.0, 5.0}));
    EXPECT_EQ(b.axisParamE, (std::array<std::uint32_t, 3>{50, 50, 50}));
    EXPECT_EQ(b.axisParamG, (std::array<double, 3>{0.5, 0.5, 0.5}));
    EXPECT_EQ(b.searchParamJ, 2u);
    EXPECT_EQ(b.searchParamK, 10u);
    EXPECT_FALSE(b.rotationCenterEnabled);
}

// Each Z member gets a value of its own, so a member that ends up in the wrong array shows. X and
// Y are sampled by one member each, which checks the element index.
TEST(AlignmentParameterBlock, FocusMembersFillTheirElements) {
    Alignment::FocusParameter p;
    p.subMode = 2;
    p.xAxisID = 1;
    p.yAxisID = 2;
    p.zAxisID = 3;
    p.searchParamH = 12.0;
    p.axisParamAZ = 101.0;
    p.axisParamBZ = 102.0;
    p.axisParamCZ = 103.0;
    p.axisParamDZ = 104.0;
    p.axisParamEZ = 105;
    p.axisParamFZ = 16.0;
    p.axisParamGZ = 107.0;
    p.axisParamCX = 7.0;
    p.axisParamGY = 8.0;
    const AlignmentParameterBlock b = MakeParameterBlock(p);
    EXPECT_EQ(b.subMode, 2u);
    EXPECT_EQ(b.axisID, (std::array<std::uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(b.searchParamH, 12.0);
    EXPECT_EQ(b.axisParamA[2], 101.0);
    EXPECT_EQ(b.axisParamB[2], 102.0);
    EXPECT_EQ(b.axisParamC[2], 103.0);
    EXPECT_EQ(b.axisParamD[2], 104.0);
    EXPECT_EQ(b.axisParamE[2], 105u);
    EXPECT_EQ(b.axisParamF[2], 16.0);
    EXPECT_EQ(b.axisParamG[2], 107.0);
    EXPECT_EQ(b.axisParamC[0], 7.0);
    EXPECT_EQ(b.axisParamG[1], 8.0);
    EXPECT_EQ(b.rotationAxisID, 4u);  // not carried: default
}

// Members ending in 1 and 2 must land in elements 0 and 1. Where only one of a pair is set, the
// other keeps its default, as in the range {-20, -60}.
TEST(AlignmentParameterBlock, TwoChannelMembersFillBothChannels) {
    Alignment::MMFRotationParameter p;
    p.rotationAxisID = 9;
    p.rotationDirection = -1;
    p.mmfAxisID = 10;
    p.mmfParamB = -3.0;
    p.powerMeterChannel1 = 3;
    p.powerMeterChannel2 = 4;
    // The default pair is {1, 2}, so the expected {1, 1} shows that the second element was
    // overwritten.
    p.analogChannel2 = 1;
    p.powerMeterRange2 = -60;
    p.channelParamA2 = 0.5;
    p.channelParamB1 = 50.0;
    const AlignmentParameterBlock b = MakeParameterBlock(p);
    EXPECT_EQ(b.rotationAxisID, 9u);
    EXPECT_EQ(b.rotationDirection, -1);
    EXPECT_EQ(b.mmfAxisID, 10u);
    EXPECT_EQ(b.mmfParamB, -3.0);
    EXPECT_EQ(b.powerMeterChannel, (std::array<std::uint32_t, 2>{3, 4}));
    EXPECT_EQ(b.analogChannel, (std::array<std::uint32_t, 2>{1, 1}));
    EXPECT_EQ(b.powerMeterRange, (std::array<std::int32_t, 2>{-20, -60}));
    EXPECT_EQ(b.channelParamA, (std::array<double, 2>{0.1, 0.5}));
    EXPECT_EQ(b.channelParamB, (std::array<double, 2>{50.0, 25.0}));

    Alignment::SingleParameter single;
    single.axisID = 7;
    single.angle = 3.0;
    single.powerMeterChannel = 2;
    const AlignmentParameterBlock s = MakeParameterBlock(single);
    // The axes a single search doesn't use stay 0.
    EXPECT_EQ(s.axisID, (std::array<std::uint32_t, 3>{7, 0, 0}));
    EXPECT_EQ(s.angle[0], 3.0);
    // The first 2 is the value set above; the second equals the default of channel 2.
    EXPECT_EQ(s.powerMeterChannel, (std::array<std::uint32_t, 2>{2, 2}));
}

TEST(AlignmentParameterBlock, RotationCenterFillsTheCentreFields) {
    AlignmentParameterBlock b = MakeDefaultParameterBlock();
    // The nine values are three stage axes, three sub-stage axes and the three coordinates. The
    // call also sets the enable flag, so no separate step is needed.
    ApplyRotationCenter(b, {1, 2, 3, 4, 5, 6, 7.5, 8.5, 9.5});
    EXPECT_TRUE(b.rotationCenterEnabled);
    EXPECT_EQ(b.stageAxisID, (std::array<std::uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(b.subStageAxisID, (std::array<std::uint32_t, 3>{4, 5, 6}));
    EXPECT_EQ(b.rotationCenter, (std::array<double, 3>{7.5, 8.5, 9.5}));
}

// Each unit has seven slots: 0 to 5 are chosen by the mode in the stored block, and slot 6 holds
// whatever was stored last for that unit.
TEST(AlignmentParameterStore, SlotsPerUnitAndMode) {
    auto& store = AlignmentParameterStore::Instance();
    for (std::uint64_t unit : {1u, 2u}) {
        for (std::uint64_t slot = 0; slot < 7; ++slot) {
            EXPECT_EQ(store.Get(unit, slot).rotationParamB, 875.0);
            EXPECT_EQ(store.Get(unit, slot).axisID[0], 0u);
        }
    }
    AlignmentParameterBlock flat = MakeDefaultParameterBlock();
    flat.mode = 1;
    flat.axisID[0] = 7;
    store.Store(2, flat);
    // One store shows up twice, in the slot of mode 1 and in slot 6, while the unit's other slots
    // and all of unit 1 stay as they were.
    EXPECT_EQ(store.Get(2, 1).axisID[0], 7u);
    EXPECT_EQ(store.Get(2, 6).axisID[0], 7u);
    EXPECT_EQ(store.Get(2, 0).axisID[0], 0u);
    EXPECT_EQ(store.Get(1, 1).axisID[0], 0u);
    EXPECT_EQ(store.Get(1, 6).axisID[0], 0u);

    AlignmentParameterBlock focus = flat;
    focus.mode = 2;
    focus.axisID[0] = 8;
    store.Store(2, focus);
    EXPECT_EQ(store.Get(2, 1).axisID[0], 7u);  // the flat slot keeps its block
    EXPECT_EQ(store.Get(2, 2).axisID[0], 8u);
    EXPECT_EQ(store.Get(2, 6).axisID[0], 8u);

    // A mode outside 0..5 lands in slot 6 only, never in another unit's slots.
    AlignmentParameterBlock odd = flat;
    odd.mode = 7;
    odd.axisID[0] = 9;
    store.Store(1, odd);
    EXPECT_EQ(store.Get(1, 6).axisID[0], 9u);
    // With seven slots per unit in one row, index 7 of unit 1 would be slot 0 of unit 2, so this
    // is where an unchecked mode would show.
    EXPECT_EQ(store.Get(2, 0).axisID[0], 0u);

    // Units count from 1 and slots from 0 to 6. Anything else raises, on reading as on storing.
    EXPECT_THROW(store.Get(0, 0), std::out_of_range);
    EXPECT_THROW(store.Get(3, 0), std::out_of_range);
    EXPECT_THROW(store.Get(1, 7), std::out_of_range);
    EXPECT_THROW(store.Store(3, flat), std::out_of_range);
}

}  // namespace
