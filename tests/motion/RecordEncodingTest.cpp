// Byte images of the three motion command records, built without a controller.

#include <gtest/gtest.h>

#include <vector>

#include "motion/Axis2DCommand.h"
#include "motion/Axis3DCommand.h"
#include "motion/AxisComponentsCommand.h"
#include "motion/RecordBytes.h"

namespace {

using OrvTest::Le;

// Compares the output of the three command encoders byte for byte with images put together field
// by field through Le. The fields mostly carry different values, so a swapped or shifted field
// shows as a difference.
TEST(RecordEncoding, AxisRecordPutsCodeAxisAndValueAndLeavesThePaddingZero) {
    const auto record = EncodeAxisComponentsCommand(2, 0x10003, -1.5);
    // The padding brings the double to offset 8 and the record to 16 bytes.
    const std::vector<std::uint8_t> expected =
        Le().U16(2).U16(3).Zeros(4).F64(-1.5).Bytes();  // axis as its low 16 bits
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end()), expected);
}

TEST(RecordEncoding, GroupRecordPutsNumbersAsLow16BitsAndBothValues) {
    // 0x10001 does not fit into 16 bits and must appear as 1.
    const auto record = EncodeAxis2DCommand(1, 3, 0x10001, 2, 10.0, -5.0);
    const std::vector<std::uint8_t> expected =
        Le().U16(1).U16(3).U16(1).U16(2).F64(10.0).F64(-5.0).Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end()), expected);
}

TEST(RecordEncoding, StageRecordsOfBothLayoutsPlaceTheMotionParameters) {
    Axis3DCommand command;
    command.code = 1;
    command.fixedWord = 2;
    command.stageIndex = 1;
    command.axes = {4, 5, 6};
    command.values = {1.0, 2.0, 3.0};
    command.motionParam1 = 7;
    // A negative value shows that the parameter is stored as a signed word, FE FF in the record.
    command.motionParam2 = -2;
    command.motionParam3 = 3;

    const auto current = EncodeAxis3DCommand(command);
    // The second and third parameters precede the values, but the first comes last, after the
    // doubles: 16 + 24 + 2 = 42 bytes.
    const std::vector<std::uint8_t> expected = Le().U16(1)
                                                   .U16(2)
                                                   .U16(1)
                                                   .U16(4)
                                                   .U16(5)
                                                   .U16(6)
                                                   .I16(-2)
                                                   .I16(3)
                                                   .F64(1.0)
                                                   .F64(2.0)
                                                   .F64(3.0)
                                                   .U16(7)
                                                   .Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(current.begin(), current.end()), expected);

    // The same command in the older layout loses its motion parameters: four zero bytes stand in
    // place of two of them and the trailing word is absent, giving 12 + 4 + 24 = 40 bytes.
    const auto legacy = EncodeAxis3DLegacyCommand(command);
    const std::vector<std::uint8_t> expectedLegacy =
        Le().U16(1).U16(2).U16(1).U16(4).U16(5).U16(6).Zeros(4).F64(1.0).F64(2.0).F64(3.0).Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(legacy.begin(), legacy.end()), expectedLegacy);
}

}  // namespace
