// The status snapshot: layout per version, decoding of every section, a lost controller,
// reconnection and the one read per poll period.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "link/LinkTestSupport.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/System.h"
#include "support/LinkProbe.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::System;
using Orvane::Sim::ControllerState;
using OrvTest::WaitUntil;

// Runs a link against a simulated controller and checks the status snapshot it keeps, from the
// layout computed per version to what queries answer after a loss. The tests change the
// controller's state, then poll with queries, because a query makes the link read again once its
// snapshot is old, while the supervisor alone reads about once a second. What went over the wire
// is judged from the controller's journal, so tests clear it just before the activity they count.
// The link is one instance per process, so values from an earlier case can still be in its lists.
struct LayoutCase {
    const char* version;
    std::uint16_t axes;
    std::int32_t total;
    std::int32_t padding1;
    // Brings the bytes before section 13 to a multiple of 8 in the cases below: with 13 axes, 435
    // bytes become 440, while the 408 of 12 axes need nothing.
    std::int32_t padding2;
    std::int32_t codeSectionSize;     // each of the three
    std::int32_t opticalPowerSize;    // section 13
    std::int32_t opticalPowerOffset;  // where section 13 starts
};

class StatusLayoutTest : public OrvTest::LinkFixture,
                         public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // Runs before the fixture connects, so the layout under test is the one the link worked out
    // from this version and axis count.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.versionText = GetParam().version;
        config.axes = GetParam().axes;
    }
};

// Checks the layout twice: first the numbers the link computed, then the length it really
// requests.
TEST_P(StatusLayoutTest, MatchesTheControllersStructure) {
    const LayoutCase& expected = GetParam();
    const StatusLayout layout = OrvTest::StatusLayoutOf();
    EXPECT_EQ(layout.totalSize, expected.total);
    EXPECT_EQ(layout.padding1, expected.padding1);
    EXPECT_EQ(layout.padding2, expected.padding2);
    EXPECT_EQ(layout.sectionSizes[5], 1);
    for (int section = 9; section <= 11; ++section) {
        EXPECT_EQ(layout.sectionSizes[section], expected.codeSectionSize);
    }
    // Section numbers count from 1 and the array from 0, so section 13 is index 12 and the three
    // code sections are indexes 9 to 11.
    EXPECT_EQ(layout.sectionSizes[12], expected.opticalPowerSize);
    // Both paddings lie before section 13, so its start is their sum plus the first 12 sections.
    // For 1.3.11 with 13 axes that gives 440, and the 32 bytes of optical power bring the total to
    // 472.
    std::int32_t offset = layout.padding1 + layout.padding2;
    for (int section = 0; section < 12; ++section) offset += layout.sectionSizes[section];
    EXPECT_EQ(offset, expected.opticalPowerOffset);

    // What the link asked of the controller, which knows the structure's real size.
    Controller().ClearJournal();
    // The query inside the condition is what provokes the read; the journal was just cleared, so
    // the loop ends with the first status read after it.
    ASSERT_TRUE(WaitUntil([&] {
        OrvTest::AxisStateOf(1);
        return Controller().ReadCount(OrvTest::kAggregateStatus) > 0;
    }));
    for (const auto& entry : Controller().Journal()) {
        // An exchange also leaves handle request and release entries; only the read carries the
        // length to compare.
        if (entry.kind != Orvane::Sim::JournalEntry::Kind::Read) continue;
        EXPECT_EQ(entry.length, static_cast<std::uint32_t>(expected.total));
        EXPECT_EQ(entry.result, 0u);
    }
}

// 12 axes, 2 alignment units, 1 profile, 4 analog inputs, 1 angle adjustment, 4 power
// meters unless the axes say otherwise; below 1.3.0 analog inputs and angle adjustment are 0.
INSTANTIATE_TEST_SUITE_P(
    Versions, StatusLayoutTest,
    ::testing::Values(LayoutCase{"1.3.3", 12, 440, 5, 0, 12, 32, 408},
                      LayoutCase{"1.2.9", 12, 336, 5, 0, 0, 0, 336},
                      LayoutCase{"1.3.0", 12, 408, 5, 0, 12, 0, 408},
                      // 13 axes: padding 2 is 5 and counted without section 13.
                      LayoutCase{"1.3.2", 13, 440, 5, 5, 13, 0, 440},
                      LayoutCase{"1.3.11", 13, 472, 5, 5, 13, 32, 440}));

class StatusDecodeTest : public OrvTest::LinkFixture,
                         public ::testing::WithParamInterface<const char*> {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.versionText = GetParam();
    }

    // Compares text, not version order, so it holds only for the versions this suite is
    // instantiated with. A further version below 1.3.0 in the list needs a change here.
    bool AtLeast130() const { return std::strcmp(GetParam(), "1.2.9") != 0; }
    // Of the suite's versions only 1.3.11 has section 13. It also shows that version parts compare
    // as numbers, since as text "1.3.11" would sort before "1.3.3".
    bool AtLeast133() const { return std::strcmp(GetParam(), "1.3.11") == 0; }
};

TEST_P(StatusDecodeTest, DecodesEverySection) {
    // What a controller's status does not hold keeps the elements it had before this
    // controller: zeros in a fresh process, an earlier case's values when the cases share one.
    std::vector<std::array<std::uint16_t, 3>> codesBefore;
    for (std::uint64_t n = 1; n <= 12; ++n) {
        codesBefore.push_back(
            {OrvTest::AxisCodeOf(n), OrvTest::GroupCodeOf(n), OrvTest::StageCodeOf(n)});
    }
    std::vector<double> powersBefore;
    for (std::uint16_t channel = 1; channel <= 4; ++channel) {
        powersBefore.push_back(Link().GetOpticalPower(channel));
    }
    Controller().Modify([](ControllerState& state) {
        // Each flag after servoOn is set on one axis only, so a flag decoded from a neighbour's
        // place or from the wrong axis shows up. The positions, -4.0, -2.5, -1.0 and so on, are
        // exact in binary and can be compared with EXPECT_EQ.
        for (std::size_t i = 0; i < state.axes.size(); ++i) {
            auto& axis = state.axes[i];
            axis.position = 1.5 * static_cast<double>(i) - 4.0;
            axis.servoOn = i % 2 == 0;
            axis.servoAlarm = i == 1;
            axis.moving = i == 2;
            axis.originSignal = i == 3;
            axis.cwLimitSignal = i == 4;
            axis.ccwLimitSignal = i == 5;
            axis.stopMark = i == 6;
            axis.cwTorqueLimit = i == 7;
            axis.ccwTorqueLimit = i == 8;
            axis.originReturnSucceeded = i == 9;
            axis.axisCode = axis.axis2DCode = axis.axis3DCode = 0;
            // The three code lists get ranges that do not overlap, 10 to 21, 40 to 51 and 200 to
            // 211, so swapped sections are noticed. The last range is above 127 and would turn
            // negative if read as signed bytes.
            axis.axisCodeOverride = static_cast<std::uint8_t>(10 + i);
            axis.axis2DCodeOverride = static_cast<std::uint8_t>(40 + i);
            axis.axis3DCodeOverride = static_cast<std::uint8_t>(200 + i);
        }
        for (std::size_t u = 0; u < state.powerMeterInfos.size(); ++u) {
            for (std::size_t b = 0; b < 16; ++b) {
                // Unit 1 gets the bytes 1 to 16 and unit 2 gets 17 to 32: no value repeats and
                // none is 0, so a byte left unfilled is seen.
                state.powerMeterInfos[u][b] = static_cast<std::uint8_t>(16 * u + b + 1);
            }
        }
        // Negative values test the sign extension: status -1 is widened to 16 bits and answers
        // 65535, and error axis -2 is widened to 32 bits and answers 0xFFFFFFFE.
        state.alignmentStatuses[0] = {-1, 3};
        state.alignmentStatuses[1] = {7, -2};
        state.aligningStatuses = {0x1234, 0xFFFF};
        state.profileStatuses = {0x0102};
        // Doubles as the signal for the wait below: it is set in the same Modify as the other
        // values and is decoded at every version, so a snapshot that shows it holds the rest too.
        state.emergency = true;
        state.analogInputs = {0.5, -1.25, 3.0, 9.75};
        state.angleAdjustmentStatuses[0] = {-128, 127};
        state.adjustingStatuses = {0xABCD};
        state.opticalPowers = {1e-3, 2e-3, -3.5, 4.0};
    });
    // The link reads again once its snapshot is 10 ms old.
    ASSERT_TRUE(WaitUntil([&] { return Link().IsEmergencyAsserted(); }));

    for (std::uint64_t n = 1; n <= 12; ++n) {
        const std::size_t i = n - 1;
        const AxisState axis = OrvTest::AxisStateOf(n);
        EXPECT_EQ(axis.actualPosition, 1.5 * static_cast<double>(i) - 4.0);
        EXPECT_EQ(axis.servoOn, i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(axis.servoAlarm, i == 1);
        EXPECT_EQ(axis.moving, i == 2);
        EXPECT_EQ(axis.originSignal, i == 3);
        EXPECT_EQ(axis.cwLimitSignal, i == 4);
        EXPECT_EQ(axis.ccwLimitSignal, i == 5);
        EXPECT_EQ(axis.stopMark, i == 6);
        EXPECT_EQ(axis.cwTorqueLimit, i == 7);
        EXPECT_EQ(axis.ccwTorqueLimit, i == 8);
        EXPECT_EQ(axis.originReturnSucceeded, i == 9);
        // Below 1.3.0 the code lists exist and nothing fills them.
        EXPECT_EQ(OrvTest::AxisCodeOf(n), AtLeast130() ? 10 + i : codesBefore[i][0]);
        EXPECT_EQ(OrvTest::GroupCodeOf(n), AtLeast130() ? 40 + i : codesBefore[i][1]);
        EXPECT_EQ(OrvTest::StageCodeOf(n), AtLeast130() ? 200 + i : codesBefore[i][2]);
    }
    for (std::uint64_t unit = 1; unit <= 2; ++unit) {
        const PowerMeterInfo info = Link().GetPowerMeterInfo(unit);
        for (std::size_t b = 0; b < 16; ++b) EXPECT_EQ(info.bytes[b], 16 * (unit - 1) + b + 1);
    }
    EXPECT_EQ(Link().GetAlignmentStatus(1), 65535);  // status byte 0xFF
    EXPECT_EQ(Link().GetAlignmentErrorAxis(1), 3u);
    EXPECT_EQ(Link().GetAlignmentStatus(2), 7);
    EXPECT_EQ(Link().GetAlignmentErrorAxis(2), 0xFFFFFFFEu);
    EXPECT_EQ(Link().GetAlignmentAligningStatus(1), 0x1234);
    EXPECT_EQ(Link().GetAlignmentAligningStatus(2), 0xFFFF);
    EXPECT_EQ(Link().GetProfileStatus(1), 0x0102);
    EXPECT_TRUE(System::GetInstance().IsEmergencyAsserted());

    if (AtLeast130()) {
        EXPECT_EQ(Link().GetAnalogInfo(1), 0.5);
        EXPECT_EQ(Link().GetAnalogInfo(4), 9.75);
        // The status byte for -128 is 0x80, which sign extension to 16 bits turns into 0xFF80.
        EXPECT_EQ(Link().GetAngleAdjustmentStatus(1), 0xFF80);
        EXPECT_EQ(Link().GetAngleAdjustmentErrorAxis(1), 127u);
        EXPECT_EQ(Link().GetAngleAdjustmentAdjustingStatus(1), 0xABCD);
    } else {
        // Below 1.3.0 these lists have no elements, so even channel 1 is out of range. The code
        // lists differ: they keep their elements and answer the old values.
        EXPECT_THROW(Link().GetAnalogInfo(1), std::runtime_error);
        EXPECT_THROW(Link().GetAngleAdjustmentStatus(1), std::runtime_error);
        EXPECT_THROW(Link().GetAngleAdjustmentAdjustingStatus(1), std::runtime_error);
    }
    // The list has its count at every version; below 1.3.3 nothing fills it.
    EXPECT_EQ(Link().GetOpticalPower(1), AtLeast133() ? 1e-3 : powersBefore[0]);
    EXPECT_EQ(Link().GetOpticalPower(3), AtLeast133() ? -3.5 : powersBefore[2]);
    EXPECT_EQ(Link().GetOpticalPower(4), AtLeast133() ? 4.0 : powersBefore[3]);
    // Channels and axes count from 1, so 0 is refused just like one past the end.
    EXPECT_THROW(Link().GetOpticalPower(0), std::runtime_error);
    EXPECT_THROW(Link().GetOpticalPower(5), std::runtime_error);
    EXPECT_THROW(OrvTest::AxisStateOf(0), std::runtime_error);
    EXPECT_THROW(OrvTest::AxisStateOf(13), std::runtime_error);
}

// One version for each stage of the structure: 1.3.11 with all sections, 1.3.2 without optical
// power, 1.2.9 also without the codes, analog inputs and angle adjustment.
INSTANTIATE_TEST_SUITE_P(Versions, StatusDecodeTest, ::testing::Values("1.3.11", "1.3.2", "1.2.9"));

class StatusTest : public OrvTest::LinkFixture {};

// The range check has to come before the refresh, so a refused query costs the controller no
// status read.
TEST_F(StatusTest, OutOfRangeQueriesReadNothing) {
    Controller().ClearJournal();
    EXPECT_THROW(Link().GetOpticalPower(0), std::runtime_error);
    EXPECT_THROW(Link().GetPowerMeterInfo(3), std::runtime_error);
    // Cut to 32 bits this number would be 1, a valid unit; the check must use the full 64 bits.
    EXPECT_THROW(Link().GetPowerMeterInfo(std::uint64_t{1} << 32 | 1), std::runtime_error);
    EXPECT_EQ(Controller().ReadCount(OrvTest::kAggregateStatus), 0u);
}

TEST_F(StatusTest, AnswersTheLastSnapshotWhileTheControllerIsGone) {
    Controller().Modify([](ControllerState& state) {
        state.axes[2].position = 12.5;
        state.axes[2].servoOn = true;
        state.aligningStatuses[1] = 42;
    });
    // The new values must be in the snapshot before the controller goes away, or the link would
    // have nothing but older ones to repeat.
    ASSERT_TRUE(WaitUntil([&] { return OrvTest::AxisStateOf(3).actualPosition == 12.5; }));

    Controller().GoOffline();
    // Queries go on while waiting because the loss is noticed when a status read fails; the query
    // itself must still answer and not throw.
    ASSERT_TRUE(WaitUntil([&] {
        OrvTest::AxisStateOf(1);
        return !System::GetInstance().IsConnected();
    }));
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::ConnectionLostError);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(OrvTest::AxisStateOf(3).actualPosition, 12.5);
        EXPECT_EQ(OrvTest::AxisStateOf(3).servoOn, 1);
        EXPECT_EQ(Link().GetAlignmentAligningStatus(2), 42);
        EXPECT_FALSE(System::GetInstance().IsEmergencyAsserted());
    }
    // Counts and version also stay those of the last connection, so the channel checks keep
    // matching the lists that are still being answered.
    EXPECT_EQ(Link().GetUnitCounts().axisCount, 12);
    EXPECT_EQ(Link().GetVersionText(), "1.3.11");
}

TEST_F(StatusTest, TheFailureThatLostTheLinkStaysTheLastAdsResult) {
    // Only the status symbol fails, so the controller stays reachable and the loss comes from this
    // one result.
    Controller().FailSymbol(OrvTest::kAggregateStatus, 0x710);
    ASSERT_TRUE(WaitUntil([&] {
        OrvTest::AxisStateOf(1);
        return !System::GetInstance().IsConnected();
    }));
    // The port was closed after the failure; the close's own success is not stored.
    EXPECT_EQ(Orvane::Motion::Diagnostics::GetLinkState().lastAdsError, 0x710);
}

TEST_F(StatusTest, LostLinkReadsTheStatusOnlyInTheNextAttempts) {
    Controller().Modify([](ControllerState& state) { state.axes[0].position = 2.75; });
    ASSERT_TRUE(WaitUntil([&] { return OrvTest::AxisStateOf(1).actualPosition == 2.75; }));
    // A loss logged while the fixture connected (a slow first attempt on a loaded machine)
    // is not this test's.
    const std::size_t linesBefore = OrvTest::ReadLines(LogFile()).size();
    Controller().ClearJournal();
    Controller().FailSymbol(OrvTest::kAggregateStatus, 0x710);

    // Application threads keep asking while the supervisor makes two attempts.
    std::atomic<bool> stop{false};
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                if (OrvTest::AxisStateOf(1).actualPosition != 2.75) ++wrongAnswers;
                System::GetInstance().IsEmergencyAsserted();
            }
        });
    }
    // Kept in a variable and asserted after the joins: a failing ASSERT returns from the test at
    // once, and destroying threads that are still joinable would end the process.
    const bool twoAttempts =
        WaitUntil([&] { return Controller().ReadCount("Main.machine.systemInfo") >= 2; }, 6000ms);
    stop.store(true);
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(twoAttempts);
    EXPECT_EQ(wrongAnswers.load(), 0);

    // Nothing reads the status between an attempt's information read and its first snapshot,
    // which comes one poll period after the layout is configured.
    const auto journal = Controller().Journal();
    // The last information read not yet followed by a status read, if any.
    const Orvane::Sim::JournalEntry* infoRead = nullptr;
    for (const auto& entry : journal) {
        if (entry.kind == Orvane::Sim::JournalEntry::Kind::Read &&
            entry.symbol == "Main.machine.systemInfo") {
            // Points into the local journal copy, which is not changed during the loop, so the
            // pointer stays valid.
            infoRead = &entry;
        } else if (entry.kind == Orvane::Sim::JournalEntry::Kind::HandleRequest &&
                   entry.symbol == OrvTest::kAggregateStatus && infoRead != nullptr) {
            // The handle request opens the status exchange, so its time marks when the link began
            // to read. Resetting the pointer then limits the check to the first request after each
            // information read; requests before the first one belong to the connection being lost.
            EXPECT_GE(entry.time - infoRead->time, 10ms);
            infoRead = nullptr;
        }
    }
    const auto lines = OrvTest::ReadLines(LogFile());
    // However many attempts fail, the loss adds one line to the log.
    EXPECT_EQ(lines.size(), linesBefore + 1) << ::testing::PrintToString(lines);

    Controller().ClearSymbolFailures();
    EXPECT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }));
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::NoError);
}

TEST_F(StatusTest, ReconnectsWithinAboutASecond) {
    Controller().GoOffline();
    // Calling UpdateStatus directly makes the loss certain before the controller returns;
    // otherwise the next wait could pass on the old connection.
    ASSERT_TRUE(WaitUntil([&] { return !Link().UpdateStatus(); }));
    Controller().GoOnline();
    // The supervisor sleeps 1000 ms between attempts, which leaves about 500 ms for the attempt
    // itself.
    EXPECT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }, 1500ms));
    // Waited for separately, because the error is cleared only once the whole attempt has
    // succeeded.
    EXPECT_TRUE(
        WaitUntil([] { return System::GetInstance().GetCurrentErrorCode() == System::NoError; }));
    // A position set after the return proves that the snapshot is being refreshed again and not
    // merely repeated.
    Controller().Modify([](ControllerState& state) { state.axes[0].position = -7.0; });
    EXPECT_TRUE(WaitUntil([&] { return OrvTest::AxisStateOf(1).actualPosition == -7.0; }));
}

TEST_F(StatusTest, ManyQueriesInOnePollPeriodReadOnce) {
    // Each exchange answers after 50 ms, so the first reader holds the refresh for 150 ms
    // while the others arrive.
    Controller().SetAnswerDelay(50ms);
    Controller().ClearJournal();
    // Let the snapshot of the connection age past the poll period.
    std::this_thread::sleep_for(20ms);
    constexpr int kThreads = 8;
    // Releases the eight threads together, so they find the same aged snapshot and compete for one
    // refresh.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (std::uint64_t axis = 1; axis <= 12; ++axis) {
                OrvTest::AxisStateOf(axis);
                // Alternates between units 1 and 2, with odd and even threads asking for different
                // ones at the same step. In all 8 x 12 x 2 = 192 queries share the read.
                Link().GetAlignmentStatus(1 + (axis + t) % 2);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // One read for all of them; the supervisor's once-a-second read may add one.
    EXPECT_GE(Controller().ReadCount(OrvTest::kAggregateStatus), 1u);
    EXPECT_LE(Controller().ReadCount(OrvTest::kAggregateStatus), 2u);
}

TEST_F(StatusTest, ReadsAtMostOncePerPollPeriod) {
    Controller().ClearJournal();
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 3000; ++i) OrvTest::AxisStateOf(1 + i % 12);
        });
    }
    for (auto& thread : threads) thread.join();
    // The division drops the unfinished period: 95 ms count as 9. The 2 added below make room for
    // the read at the very start and for one more, such as the supervisor's.
    const auto periods = (std::chrono::steady_clock::now() - begin) / 10ms;
    EXPECT_LE(Controller().ReadCount(OrvTest::kAggregateStatus),
              static_cast<std::size_t>(periods) + 2);
}

// A controller that answers the status read with fewer bytes than its own counts describe.
class ShortStatusTest : public OrvTest::LinkFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.shortReadOnOverlong = true;
    }

    // Changes the axis count that systemInfo announces by `extra`; read at the next connection.
    void AnnounceAxes(int extra) {
        auto info = Controller().ReadSymbol("Main.machine.systemInfo");
        // The count is stored low byte first, so 12 axes are the bytes 0x0C and 0x00, and an extra
        // of 1 makes the first 0x0D.
        const std::uint16_t axes = static_cast<std::uint16_t>(info[2] | info[3] << 8) + extra;
        info[2] = static_cast<std::uint8_t>(axes & 0xFF);
        info[3] = static_cast<std::uint8_t>(axes >> 8);
        Controller().WriteSymbol("Main.machine.systemInfo", info);
    }
};

TEST_F(ShortStatusTest, IsALostLinkNotAZeroSnapshot) {
    Controller().Modify([](ControllerState& state) {
        state.axes[2].position = 12.5;
        state.axes[2].servoOn = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return OrvTest::AxisStateOf(3).actualPosition == 12.5; }));
    // With 13 axes announced the link asks for 472 bytes, but the structure still has 12 axes and
    // 440 bytes. It has to be written before the reconnection, when the counts are read.
    AnnounceAxes(1);
    Controller().GoOffline();
    ASSERT_TRUE(WaitUntil([&] { return !Link().UpdateStatus(); }));
    // Leaves only the reads of the new attempts to be counted below.
    Controller().ClearJournal();
    Controller().GoOnline();

    // Two attempts, each reading the short status once.
    ASSERT_TRUE(
        WaitUntil([&] { return Controller().ReadCount(OrvTest::kAggregateStatus) >= 2; }, 6000ms));
    EXPECT_FALSE(System::GetInstance().IsConnected());
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::ConnectionLostError);
    // The short answer must be dropped whole: decoding it would put zeros or shifted bytes in
    // place of the last good values.
    EXPECT_EQ(OrvTest::AxisStateOf(3).actualPosition, 12.5);
    EXPECT_EQ(OrvTest::AxisStateOf(3).servoOn, 1);
    EXPECT_EQ(OrvTest::ReadLines(LogFile()).size(), 1u);

    // Once the controller's counts match its structure again, the link comes back.
    AnnounceAxes(-1);
    // No restart or new address is needed, as the supervisor's next attempt reads the corrected
    // count.
    EXPECT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }));
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::NoError);
}

}  // namespace
