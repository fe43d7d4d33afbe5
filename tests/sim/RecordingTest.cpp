/*
 * Checks how a recording given to SetRecording appears in the controller's variables, byte by
 * byte. The version text picks the layout: from 1.3.0 a header per unit and packets of 1000
 * points, below that one flat list for the profile, while the angle adjustment keeps packets on
 * both. Each test calls Start with a version, stores points whose values encode their position,
 * and compares the raw bytes read at computed offsets.
 */
#include <gtest/gtest.h>

#include "sim/SimFixture.h"

namespace {

using Orvane::Sim::ControllerConfig;
using Orvane::Sim::Recording;
using Orvane::Sim::RecordingKind;
using OrvTest::ValueAt;

// Point p of a recording: values that tell the point and the column apart.
double Value(std::size_t point, std::size_t column) {
    // Point 1233 gives 1233.1 in column 0 and 1233.5 in column 4. Adding 1 to the column keeps
    // point 0 from giving 0.0, which the tests take to mean an empty place.
    return static_cast<double>(point) + 0.1 * static_cast<double>(column + 1);
}

Recording MakeRecording(std::size_t points) {
    Recording recording;
    // Five different values, one of them negative, so that swapped fields or a lost sign show up.
    recording.headerValues = {11, -2, 33, 44, 55};
    for (std::size_t p = 0; p < points; ++p) {
        recording.points.push_back(
            {Value(p, 0), Value(p, 1), Value(p, 2), Value(p, 3), Value(p, 4)});
    }
    return recording;
}

class Recordings : public OrvTest::SimFixture {
  protected:
    std::vector<std::uint8_t> Read(const std::string& name, std::uint32_t length,
                                   std::size_t padTo = 0) {
        const auto reply = Client().HandleRequest(name, padTo);
        EXPECT_EQ(reply.Result(), 0u) << name;
        // The answer to a handle request holds the result, then a length, each 4 bytes, so the
        // handle itself starts at offset 8.
        const std::uint32_t handle = reply.U32(8);
        const auto data = Client().Read(0xF005, handle, length);
        EXPECT_EQ(data.Result(), 0u) << name;
        // Handles are released after each read, so the loops below do not pile them up on the
        // connection.
        Client().Release(handle);
        return data.ReadData();
    }
    void Start(const char* version) {
        ControllerConfig config;
        config.versionText = version;
        config.strictNames = true;
        // Two units with three packets each, so a unit holds at most 3 x 1000 = 3000 points. The
        // limits tested in RefusesWhatDoesNotFit follow from this.
        config.alignmentUnits = 2;
        config.profilePacketsPerUnit = 3;
        StartController(config);
    }
};

TEST_F(Recordings, PerUnitFormatHeadersAndPackets) {
    Start("1.3.0");
    // No points, exactly one full packet, one point into the second packet, and an end halfway
    // through the third.
    for (const std::size_t total : {0u, 1000u, 1001u, 2500u}) {
        Controller().SetRecording(RecordingKind::PeakSearchY, 2, MakeRecording(total));
        // 16 bytes per unit: five 16-bit values from offset 0 and the 32-bit point count at 12.
        // Unit 2 therefore starts at byte 16.
        const auto header = Read("Main.machine.mPeakSearchYHeaderStruct", 32);
        EXPECT_EQ(ValueAt<std::uint32_t>(header, 0 + 12), 0u) << "unit 1 untouched";
        EXPECT_EQ(ValueAt<std::int16_t>(header, 16 + 0), 11);
        EXPECT_EQ(ValueAt<std::int16_t>(header, 16 + 2), -2);
        EXPECT_EQ(ValueAt<std::int16_t>(header, 16 + 8), 55);
        EXPECT_EQ(ValueAt<std::uint32_t>(header, 16 + 12), total);

        for (std::size_t packet = 1; packet <= 3; ++packet) {
            const auto data =
                Read("Main.machine.mPeakSearchYDataStructList[2][" + std::to_string(packet) + "]",
                     40000, 100);
            ASSERT_EQ(data.size(), 40000u);
            for (const std::size_t index : {0u, 499u, 500u, 999u}) {
                // Packets count from 1, points from 0. Packet 3 at index 499 is point 2499, the
                // last of 2500; index 500 is point 2500 and must read as zero.
                const std::size_t point = (packet - 1) * 1000 + index;
                for (std::size_t column = 0; column < 5; ++column) {
                    const double expected = point < total ? Value(point, column) : 0.0;
                    // A point takes 40 bytes, five doubles in a row, so a packet is 1000 x 40 =
                    // 40000 bytes.
                    EXPECT_EQ(ValueAt<double>(data, index * 40 + column * 8), expected)
                        << "T " << total << " packet " << packet << " index " << index;
                }
            }
        }
    }
    // Unit 1's list is untouched by unit 2's recording.
    const auto unitOne = Read("Main.machine.mPeakSearchYDataStructList[1][1]", 40000, 100);
    EXPECT_EQ(unitOne, std::vector<std::uint8_t>(40000, 0));
    // Reads are counted per list element: [2][3] was read once for each of the four totals.
    EXPECT_EQ(Controller().ReadCount("Main.machine.mPeakSearchYDataStructList[2][3]"), 4u);
}

TEST_F(Recordings, FlatFormatBelow130) {
    Start("1.2.9");
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(2500));
    const auto header = Read("Main.machine.mProfileHeaderStruct", 20);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(ValueAt<std::int16_t>(header, 0), 11);
    EXPECT_EQ(ValueAt<std::int16_t>(header, 2), -2);
    EXPECT_EQ(ValueAt<std::int16_t>(header, 4), 33);
    // The 8 bytes read at offset 6 run into the value 44 at offset 12. The mask keeps the low 48
    // bits, which are the six unused bytes 6 to 11.
    EXPECT_EQ(ValueAt<std::uint64_t>(header, 6) & 0xFFFFFFFFFFFFull, 0u);
    EXPECT_EQ(ValueAt<std::int16_t>(header, 12), 44);
    EXPECT_EQ(ValueAt<std::int16_t>(header, 14), 55);
    EXPECT_EQ(ValueAt<std::uint32_t>(header, 16), 2500u);

    // The library reads T x 64 bytes; point 1234 is element 1233.
    const auto list = Read("Main.machine.mProfileDataStructList", 2500 * 64, 100);
    ASSERT_EQ(list.size(), 2500u * 64);
    // An element is eight doubles, 64 bytes. Columns 0 to 2 fill the first three, columns 3 and 4
    // the last two at offsets 48 and 56, and the places checked in between hold -1.
    const std::size_t at = 1233 * 64;
    EXPECT_EQ(ValueAt<double>(list, at + 0), Value(1233, 0));
    EXPECT_EQ(ValueAt<double>(list, at + 8), Value(1233, 1));
    EXPECT_EQ(ValueAt<double>(list, at + 16), Value(1233, 2));
    EXPECT_EQ(ValueAt<double>(list, at + 24), -1.0);  // unused values are not zero
    EXPECT_EQ(ValueAt<double>(list, at + 40), -1.0);
    EXPECT_EQ(ValueAt<double>(list, at + 48), Value(1233, 3));
    EXPECT_EQ(ValueAt<double>(list, at + 56), Value(1233, 4));

    // A shorter recording clears the points beyond it.
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(1000));
    // Still reads the length of the 2500 points, to reach the places the longer recording had
    // filled.
    const auto shorter = Read("Main.machine.mProfileDataStructList", 2500 * 64);
    EXPECT_EQ(ValueAt<double>(shorter, 1233 * 64), 0.0);
    EXPECT_EQ(ValueAt<double>(shorter, 999 * 64 + 56), Value(999, 4));
}

TEST_F(Recordings, AngleAdjustmentKeepsThePerUnitFormatOnOldControllers) {
    Start("1.2.9");
    Controller().SetRecording(RecordingKind::AngleAdjustmentTx, 1, MakeRecording(1001));
    const auto header = Read("MAIN.machine.mAngleAdjustmentTxHeaderStruct", 16);
    EXPECT_EQ(ValueAt<std::uint32_t>(header, 12), 1001u);
    // With 1001 points, the second packet holds just point 1000 at offset 0; the next point, at
    // offset 40, is empty.
    const auto second = Read("MAIN.machine.mAngleAdjustmentTxDataStructList[1][2]", 40000, 100);
    EXPECT_EQ(ValueAt<double>(second, 0), Value(1000, 0));
    EXPECT_EQ(ValueAt<double>(second, 40), 0.0);
}

TEST_F(Recordings, RefusesWhatDoesNotFit) {
    Start("1.3.3");
    // One point more than the 3000 a unit can hold.
    EXPECT_THROW(Controller().SetRecording(RecordingKind::FieldSearch, 1, MakeRecording(3001)),
                 std::invalid_argument);
    EXPECT_THROW(Controller().SetRecording(RecordingKind::FieldSearch, 0, MakeRecording(1)),
                 std::invalid_argument);
    // Units run from 1 to the configured 2, so 0 and 3 are both refused.
    EXPECT_THROW(Controller().SetRecording(RecordingKind::FieldSearch, 3, MakeRecording(1)),
                 std::invalid_argument);
    // Unit 2 exists in this configuration, but the profile takes no recording for it.
    EXPECT_THROW(Controller().SetRecording(RecordingKind::Profile, 2, MakeRecording(1)),
                 std::invalid_argument);
    EXPECT_NO_THROW(Controller().SetRecording(RecordingKind::FieldSearch, 2, MakeRecording(3000)));
    Controller().WithContext([](Orvane::Sim::SimContext& context) {
        EXPECT_EQ(context.GetRecording(RecordingKind::FieldSearch, 2).points.size(), 3000u);
        // Unit 1 was offered 3001 points above. That it is still empty shows that a refused
        // recording leaves nothing behind.
        EXPECT_TRUE(context.GetRecording(RecordingKind::FieldSearch, 1).points.empty());
    });
}

}  // namespace
