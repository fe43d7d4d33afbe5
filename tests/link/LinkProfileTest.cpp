// Profile data transfer in both controller formats: packet counts, packet contents, packets
// that do not exist and variables that fail.

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "link/AdsException.h"
#include "link/LinkTestSupport.h"
#include "orvmotion/Recording.h"

namespace {

using Orvane::Motion::ProfileData;
using Orvane::Sim::Recording;
using Orvane::Sim::RecordingKind;

// Each column is a different function of the point index, so a swapped column or a shifted point
// shows up. Point 1233 gives 1233, 1233.25, -1233, 2466 and 1240. Every value is exact in a
// double, which is why the tests compare with == and no tolerance.
std::array<double, 5> PointValues(std::size_t i) {
    const double x = static_cast<double>(i);
    return {x, x + 0.25, -x, 2.0 * x, 7.0 + x};
}

Recording MakeRecording(std::size_t points) {
    Recording recording;
    recording.headerValues = {11, -2, 3, 4, -5};
    for (std::size_t i = 0; i < points; ++i) recording.points.push_back(PointValues(i));
    return recording;
}

// Checks the header, the count and every entry of one packet. `packet` counts from 1 and `total`
// is the length of the whole recording, not of the packet.
void ExpectPacket(const ProfileData& data, std::uint32_t packet, std::uint32_t total) {
    EXPECT_EQ(data.headerValue1, 11);
    EXPECT_EQ(data.headerValue2, -2);
    EXPECT_EQ(data.headerValue3, 3);
    EXPECT_EQ(data.headerValue4, 4);
    EXPECT_EQ(data.headerValue5, -5);
    EXPECT_EQ(data.packetIndex, packet);
    const std::uint32_t first = (packet - 1) * 1000;
    // dataCount has two meanings: the points in a packet that exists, and the recording's total
    // for one past the end. With 2500 points, packet 3 starts at 2000 and reports 500, while
    // packet 4 would start at 3000 and reports 2500.
    const std::uint32_t expectedCount = first < total ? std::min(total - first, 1000u) : total;
    ASSERT_EQ(data.dataCount, expectedCount);
    // Kept apart from expectedCount because a packet past the end reports the total but carries no
    // points: all its entries must be zero.
    const std::uint32_t filled = first < total ? expectedCount : 0;
    // Runs over the full packet size, so the unused tail is checked for zeros as well.
    for (std::size_t i = 0; i < ProfileData::kPointsPerPacket; ++i) {
        const auto v = i < filled ? PointValues(first + i) : std::array<double, 5>{};
        const std::array<double, 5> got{data.column1[i], data.column2[i], data.column3[i],
                                        data.column4[i], data.column5[i]};
        // Stops at the first wrong entry, as one shifted packet would otherwise report up to a
        // thousand failures.
        if (got != v) {
            ADD_FAILURE() << "packet " << packet << " entry " << i;
            return;
        }
    }
}

using Kind = Orvane::Sim::JournalEntry::Kind;

// Reads by handle and by name, without the supervisor's status reads.
std::vector<Orvane::Sim::JournalEntry> ProfileReads(
    const Orvane::Sim::VirtualController& controller) {
    std::vector<Orvane::Sim::JournalEntry> reads;
    for (const auto& entry : controller.Journal()) {
        // The supervisor reads the status in the background, so its entries would make the exact
        // read counts below depend on timing. Handle requests and releases have kinds of their own
        // and drop out too.
        if ((entry.kind == Kind::Read || entry.kind == Kind::ReadByName) &&
            entry.symbol != OrvTest::kAggregateStatus) {
            reads.push_back(entry);
        }
    }
    return reads;
}

// One recording length in one controller format. `packets` is points / 1000 rounded up: 1000
// points make 1 packet, 1001 make 2.
struct TransferCase {
    const char* version;
    std::uint32_t points;
    std::uint32_t packets;
};

class ProfileTransferTest : public OrvTest::LinkFixture,
                            public ::testing::WithParamInterface<TransferCase> {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        // Set after the base class has filled in the configuration, so the version of the test
        // case has the last word.
        config.versionText = GetParam().version;
    }
};

// Packet counts and contents through the single-packet requests, for a profile unit and an
// alignment unit. Kind 2 in the alignment calls selects the PeakSearchY recording stored for unit
// 2.
TEST_P(ProfileTransferTest, CountsAndDeliversEveryPacket) {
    const TransferCase& c = GetParam();
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(c.points));
    Controller().SetRecording(RecordingKind::PeakSearchY, 2, MakeRecording(c.points));
    EXPECT_EQ(Link().GetProfilePacketSumIndex(1), c.packets);
    EXPECT_EQ(Link().GetAlignmentProfilePacketSumIndex(2, 2), c.packets);

    // One past the last packet gives the header and the total without reading data.
    for (std::uint32_t packet = 1; packet <= c.packets + 1; ++packet) {
        // With an empty recording the loop still runs once: packet 1 is then already past the end
        // and reports a count of 0.
        ExpectPacket(Link().RequestProfileData(1, packet), packet, c.points);
        ExpectPacket(Link().RequestAlignmentProfileData(2, 2, packet), packet, c.points);
    }
}

TEST_P(ProfileTransferTest, WholeRecordingIsOneHeaderReadThenItsPackets) {
    const TransferCase& c = GetParam();
    Controller().SetRecording(RecordingKind::PeakSearchY, 2, MakeRecording(c.points));
    Controller().ClearJournal();
    const Orvane::Motion::RecordedProfile recording =
        Orvane::Motion::FetchAlignmentRecording(2, Orvane::Motion::Alignment::PeakSearchY);
    EXPECT_EQ(recording.headerValues, (std::array<short, 5>{11, -2, 3, 4, -5}));
    EXPECT_EQ(recording.totalPoints, c.points);
    EXPECT_EQ(recording.packets, c.packets);
    // Must stop the test on a mismatch, because the loop below takes its length from the received
    // points.
    ASSERT_EQ(recording.points.size(), c.points);
    for (std::size_t i = 0; i < recording.points.size(); ++i) {
        ASSERT_EQ(recording.points[i], PointValues(i)) << "point " << i;
    }

    // The header once, then each packet once (below 1.3.0 the flat list once), each read
    // by name.
    const bool perUnit = std::string(c.version) >= "1.3";
    // Kind and length of each read, in order. Comparing the whole list catches a repeated header
    // read or an extra packet as well as a wrong size.
    std::vector<std::pair<Kind, std::uint32_t>> reads;
    for (const auto& entry : ProfileReads(Controller()))
        reads.emplace_back(entry.kind, entry.length);
    std::vector<std::pair<Kind, std::uint32_t>> expected{
        {Kind::ReadByName, perUnit ? 2u * 16 : 20u}};
    if (perUnit) {
        // 40000 bytes are 1000 points of five 8-byte doubles. The last packet is read at full size
        // too: 1001 points take two reads of 40000.
        expected.insert(expected.end(), c.packets, {Kind::ReadByName, 40000u});
    } else if (c.points > 0) {
        // The flat list comes in one read cut to the recording, 2500 * 64 = 160000 bytes for 2500
        // points. Without points there is no data read at all.
        expected.emplace_back(Kind::ReadByName, c.points * 64);
    }
    EXPECT_EQ(reads, expected);
}

// The callback gets the packets read so far and their total. For 2500 points that is (1,3), (2,3),
// (3,3) per packet, but a single (3,3) for the flat list; an empty recording makes no call.
TEST_P(ProfileTransferTest, ProgressFollowsEachPacketAndItsExceptionEndsTheFetch) {
    const TransferCase& c = GetParam();
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(c.points));
    std::vector<std::pair<unsigned int, unsigned int>> calls;
    const auto recording = Orvane::Motion::FetchProfileRecording(
        1, [&](unsigned int read, unsigned int packets) { calls.emplace_back(read, packets); });
    EXPECT_EQ(recording.points.size(), c.points);
    // Per packet from 1.3.0; the flat list is one read, reported once as all packets.
    std::vector<std::pair<unsigned int, unsigned int>> expected;
    // A text comparison is enough for the two versions used here: "1.3.11" is longer than its
    // prefix "1.3" and sorts after it, "1.2.9" sorts before it.
    const bool perUnit = std::string(c.version) >= "1.3";
    if (perUnit) {
        for (unsigned int packet = 1; packet <= c.packets; ++packet) {
            expected.emplace_back(packet, c.packets);
        }
    } else if (c.packets > 0) {
        expected.emplace_back(c.packets, c.packets);
    }
    EXPECT_EQ(calls, expected);

    // Cancelling can only be seen where a packet is left to skip. With a single packet or the flat
    // list, all data has been read by the first call.
    if (c.packets < 2 || !perUnit) return;
    Controller().ClearJournal();
    const auto cancel = [](unsigned int, unsigned int) { throw std::out_of_range("cancelled"); };
    EXPECT_THROW(Orvane::Motion::FetchProfileRecording(1, cancel), std::out_of_range);
    EXPECT_EQ(ProfileReads(Controller()).size(), 2u);  // the header and packet 1
    // The cancelled fetch must leave the link usable: the next one starts over and delivers
    // everything.
    EXPECT_EQ(Orvane::Motion::FetchProfileRecording(1).points.size(), c.points);
}

// The lengths sit on the packet boundaries: nothing, exactly one full packet, one point more, and
// a last packet half full. Both formats run the same four.
INSTANTIATE_TEST_SUITE_P(
    Formats, ProfileTransferTest,
    ::testing::Values(TransferCase{"1.3.11", 0, 0}, TransferCase{"1.3.11", 1000, 1},
                      TransferCase{"1.3.11", 1001, 2}, TransferCase{"1.3.11", 2500, 3},
                      TransferCase{"1.2.9", 0, 0}, TransferCase{"1.2.9", 1000, 1},
                      TransferCase{"1.2.9", 1001, 2}, TransferCase{"1.2.9", 2500, 3}));

class ProfileTest : public OrvTest::LinkFixture {};

// A single-packet request goes by handle and reads only the header and the element asked for, not
// the packets before it.
TEST_F(ProfileTest, PerUnitPacketIsOneReadOfItsElement) {
    Controller().SetRecording(RecordingKind::FieldSearch, 1, MakeRecording(2500));
    Controller().ClearJournal();
    const ProfileData data = Link().RequestAlignmentProfileData(1, 0, 3);
    ExpectPacket(data, 3, 2500);
    // Packet 3 holds points 2000 to 2499 in entries 0 to 499, so entry 500 is the first one left
    // at zero.
    EXPECT_EQ(data.column1[499], 2499.0);
    EXPECT_EQ(data.column1[500], 0.0);

    std::vector<Orvane::Sim::JournalEntry> reads;
    for (const auto& entry : ProfileReads(Controller())) reads.push_back(entry);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].length, 2u * 16);
    EXPECT_EQ(reads[1].length, 40000u);
    // The full journal is needed here because ProfileReads leaves out handle requests. The name
    // carries the unit first and then the packet, both counted from 1.
    const auto journal = Controller().Journal();
    const auto handle = std::find_if(journal.begin(), journal.end(), [](const auto& entry) {
        return entry.symbol == "Main.machine.mFieldSearchDataStructList[1][3]";
    });
    ASSERT_NE(handle, journal.end());
    EXPECT_EQ(handle->kind, Orvane::Sim::JournalEntry::Kind::HandleRequest);
}

TEST_F(ProfileTest, AngleAdjustmentUsesItsOwnVariables) {
    Controller().SetRecording(RecordingKind::AngleAdjustmentTx, 1, MakeRecording(1500));
    EXPECT_EQ(Link().GetAngleAdjustmentProfilePacketSumIndex(1, 1), 2u);
    ExpectPacket(Link().RequestAngleAdjustmentProfileData(1, 1, 2), 2, 1500);
    // Kind 0 of the same unit has no recording, so a count other than 0 would mean that the kinds
    // share a variable.
    EXPECT_EQ(Link().GetAngleAdjustmentProfilePacketSumIndex(1, 0), 0u);
}

TEST_F(ProfileTest, PacketZeroGivesTheHeaderWithoutData) {
    Controller().SetRecording(RecordingKind::PeakSearchX, 1, MakeRecording(1500));
    Controller().ClearJournal();
    const ProfileData data = Link().RequestAlignmentProfileData(1, 1, 0);
    EXPECT_EQ(data.headerValue1, 11);
    EXPECT_EQ(data.packetIndex, 0u);
    EXPECT_EQ(data.dataCount, 1500u);
    // Entry 1 is the telling one: point 0 has 0.0 in this column anyway, while point 1 would have
    // put 1.0 here.
    EXPECT_EQ(data.column1[1], 0.0);
    EXPECT_EQ(Controller().ReadCount("Main.machine.mPeakSearchXDataStructList"), 0u);
}

TEST_F(ProfileTest, MissingHeaderVariableRaisesAdsException) {
    Controller().FailSymbol("Main.machine.mProfileHeaderStruct", 0x710);
    try {
        Link().RequestProfileData(1, 1);
        FAIL() << "no exception";
    } catch (const AdsException& error) {
        // The message carries no code; callers get it from GetAdsErrorCode alone.
        EXPECT_STREQ(error.what(), "AdsError : ");
        EXPECT_EQ(error.GetAdsErrorCode(), 0x710);
    }
    // The packet count is worked out from the same header, so it fails with it.
    EXPECT_THROW(Link().GetProfilePacketSumIndex(1), AdsException);
}

TEST_F(ProfileTest, ArgumentsOutsideTheTablesRaiseWithoutTraffic) {
    Controller().SetRecording(RecordingKind::FieldSearch, 1, MakeRecording(10));
    Controller().ClearJournal();
    // Accepts std::runtime_error only. A std::out_of_range is a logic_error, so it would pass this
    // handler and fail the test.
    const auto expectOutOfRange = [](auto&& request) {
        try {
            request();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Exception : argument out of range");
        }
    };
    expectOutOfRange([&] { Link().RequestAlignmentProfileData(1, 6, 1); });
    // 2^32 cut to 32 bits would be 0, a valid kind, so the range check has to see the full 64-bit
    // value.
    expectOutOfRange([&] { Link().GetAlignmentProfilePacketSumIndex(1, std::uint64_t{1} << 32); });
    expectOutOfRange([&] { Link().RequestAngleAdjustmentProfileData(1, 3, 1); });
    expectOutOfRange([&] { Link().RequestAlignmentProfileData(0, 0, 1); });
    expectOutOfRange([&] { Link().RequestAlignmentProfileData(3, 0, 1); });
    expectOutOfRange([&] { Link().GetProfilePacketSumIndex(2); });
    expectOutOfRange([&] { Link().RequestAngleAdjustmentProfileData(2, 0, 1); });
    // The shift binds before the |, giving 2^32 + 1, which would pass for packet 1 once cut to 32
    // bits.
    expectOutOfRange([&] { Link().RequestProfileData(1, std::uint64_t{1} << 32 | 1); });
    // The supervisor may have read the status meanwhile, so the journal need not be empty; it must
    // only be free of profile and search variables.
    for (const auto& entry : Controller().Journal()) {
        EXPECT_EQ(entry.symbol.find("Profile"), std::string::npos) << entry.symbol;
        EXPECT_EQ(entry.symbol.find("Search"), std::string::npos) << entry.symbol;
    }
}

TEST_F(ProfileTest, WholeRecordingLongerThanOneFetchTakesIsRefusedBeforeAnyData) {
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(10));
    auto header = Controller().ReadSymbol("Main.machine.mProfileHeaderStruct");
    ASSERT_GE(header.size(), 16u);
    const std::uint32_t huge = Orvane::Motion::RecordedProfile::kMaxPoints + 1;
    // Writes the point count of unit 1 into bytes 12 to 15 of the header, lowest byte first.
    // kMaxPoints + 1 is the smallest count that is refused.
    for (int i = 0; i < 4; ++i) header[12 + i] = static_cast<std::uint8_t>(huge >> (8 * i));
    Controller().WriteSymbol("Main.machine.mProfileHeaderStruct", header);
    Controller().ClearJournal();
    EXPECT_THROW(Orvane::Motion::FetchProfileRecording(1), std::length_error);
    // The one read is the header, so the length is checked before any data is asked for.
    EXPECT_EQ(ProfileReads(Controller()).size(), 1u);
    EXPECT_THROW(Orvane::Motion::FetchProfileRecording(2), std::runtime_error);
}

// A controller that refuses reads by name still gives whole recordings, by handle.
class RecordingReadTest : public OrvTest::LinkFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.servesReadByName = GetParam();
    }
};

TEST_P(RecordingReadTest, PacketsGoByNameOrByHandleWhereThatIsRefused) {
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(2500));
    Controller().ClearJournal();
    const auto recording = Orvane::Motion::FetchProfileRecording(1);
    ASSERT_EQ(recording.points.size(), 2500u);
    for (std::size_t i = 0; i < recording.points.size(); ++i) {
        ASSERT_EQ(recording.points[i], PointValues(i)) << "point " << i;
    }
    // Where reads by name are refused, the refusal must not remain as the last error once the
    // handle has delivered the data.
    EXPECT_EQ(Link().GetLastAdsError(), 0);

    std::vector<Kind> kinds;
    for (const auto& entry : Controller().Journal()) {
        if (entry.declared.starts_with("Main.machine.mProfileDataStructList")) {
            kinds.push_back(entry.kind);
        }
    }
    // 2500 points are three packets: three entries by name, or nine by handle, where each packet
    // requests, reads and releases its own handle.
    std::vector<Kind> expected;
    for (int packet = 0; packet < 3; ++packet) {
        if (GetParam()) {
            expected.push_back(Kind::ReadByName);
        } else {
            expected.insert(expected.end(), {Kind::HandleRequest, Kind::Read, Kind::Release});
        }
    }
    EXPECT_EQ(kinds, expected);

    // A packet the controller fails ends the fetch with its code, either way.
    Controller().FailSymbol("Main.machine.mProfileDataStructList", 0x707);
    try {
        Orvane::Motion::FetchProfileRecording(1);
        FAIL() << "no exception";
    } catch (const AdsException& error) {
        EXPECT_EQ(error.GetAdsErrorCode(), 0x707);
    }
    EXPECT_EQ(Link().GetLastAdsError(), 0x707);
}

INSTANTIATE_TEST_SUITE_P(ReadByName, RecordingReadTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "served" : "refused"; });

class FlatProfileTest : public OrvTest::LinkFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.versionText = "1.2.9";
    }
};

// Packet 2 starts at point 1000, so its entry 233 is point 1233, and column 5 holds 7 + 1233 =
// 1240.
TEST_F(FlatProfileTest, Point1234IsEntry233OfPacketTwo) {
    Controller().SetRecording(RecordingKind::Profile, 1, MakeRecording(2500));
    Controller().ClearJournal();
    const ProfileData data = Link().RequestProfileData(1, 2);
    EXPECT_EQ(data.dataCount, 1000u);
    EXPECT_EQ(data.column1[233], 1233.0);
    EXPECT_EQ(data.column2[233], 1233.25);
    EXPECT_EQ(data.column5[233], 1240.0);
    // The flat list is read up to the end of the packet: 64 bytes a point, after the 20-byte
    // header.
    std::vector<std::uint32_t> lengths;
    for (const auto& entry : ProfileReads(Controller())) lengths.push_back(entry.length);
    // The read starts at the first point of the list, so packet 2 costs 2000 * 64 = 128000 bytes
    // although it delivers 1000 points.
    EXPECT_EQ(lengths, (std::vector<std::uint32_t>{20, 2000 * 64}));
}

}  // namespace
