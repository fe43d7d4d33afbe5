// Direct reads and command writes: the three-step exchange, its failures and the pacing of
// commands from several threads.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <thread>

#include "link/AdsException.h"
#include "link/LinkTestSupport.h"
#include "orvmotion/AdsRoute.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Sim::JournalEntry;
using Kind = Orvane::Sim::JournalEntry::Kind;

class CommandTest : public OrvTest::LinkFixture {};

constexpr char kAxisCommand[] = "Main.machine.axisCompCommand";

// Builds a record that names its sender and place in the order. Bytes 2 to 15 depend on both
// values, so a mix of two records is noticed: Record(1, 2) has 100 + 2 + 14 = 116 at byte 2. Sums
// above 255 wrap; Record(2, 39) ends in 344 - 256 = 88.
std::array<std::uint8_t, 16> Record(std::uint8_t thread, std::uint8_t sequence) {
    std::array<std::uint8_t, 16> record{};
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<std::uint8_t>(thread * 100 + sequence + 7 * i);
    }
    record[0] = thread;
    record[1] = sequence;
    return record;
}

TEST_F(CommandTest, CommandsFromTwoThreadsArriveWholeInOrderAndPaced) {
    constexpr int kPerThread = 40;
    Controller().ClearJournal();
    std::vector<std::thread> threads;
    for (std::uint8_t t = 1; t <= 2; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (std::uint8_t s = 0; s < kPerThread; ++s) {
                const auto record = Record(t, s);
                Link().WriteCommand(kAxisCommand, record.data(), record.size());
            }
        });
    }
    for (auto& thread : threads) thread.join();

    const auto writes = Controller().WritesTo(kAxisCommand);
    ASSERT_EQ(writes.size(), 2u * kPerThread);
    // The two threads may interleave in any way, so the expected sequence number is kept for each
    // thread separately.
    std::map<std::uint8_t, int> nextSequence{{1, 0}, {2, 0}};
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto& bytes = writes[i].bytes;
        ASSERT_EQ(bytes.size(), 16u);
        const std::uint8_t thread = bytes[0];
        // Stops at an unknown sender before the map lookup below, which would otherwise add an
        // entry for it.
        ASSERT_TRUE(thread == 1 || thread == 2);
        const auto record = Record(thread, static_cast<std::uint8_t>(nextSequence[thread]++));
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(record.begin(), record.end())) << "write " << i;
        EXPECT_EQ(writes[i].result, 0u);
        if (i > 0) {
            // The gap applies between neighbouring writes whichever thread sent them. The 80
            // writes have 79 gaps and so spread over at least 158 ms.
            EXPECT_GE(writes[i].time - writes[i - 1].time, 2ms) << "write " << i;
        }
    }
    EXPECT_EQ(Link().GetLastAdsError(), 0);
}

TEST_F(CommandTest, EachCommandIsHandleWriteRelease) {
    Controller().ClearJournal();
    const auto record = Record(3, 4);
    Link().WriteCommand(kAxisCommand, record.data(), record.size());
    const auto journal = Controller().Journal();
    // Exactly three entries, so a retry or an extra request would show up as well as a missing
    // step.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].kind, Kind::HandleRequest);
    EXPECT_EQ(journal[0].symbol, kAxisCommand);
    EXPECT_EQ(journal[1].kind, Kind::Write);
    EXPECT_EQ(journal[1].length, 16u);
    EXPECT_EQ(journal[2].kind, Kind::Release);
    for (const auto& entry : journal) EXPECT_EQ(entry.result, 0u);
}

TEST_F(CommandTest, UnknownCommandVariableReturnsQuietly) {
    Controller().ClearJournal();
    const auto record = Record(1, 1);
    // A command reports failure only through GetLastAdsError, unlike CheckedRead, which raises.
    // Callers that need to know must ask.
    EXPECT_NO_THROW(Link().WriteCommand("Main.machine.noSuchCommand", record.data(), 16));
    EXPECT_NE(Link().GetLastAdsError(), 0);
    // The write and the release go on with handle 0.
    const auto journal = Controller().Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].kind, Kind::HandleRequest);
    EXPECT_EQ(journal[0].result, 0x710u);
    EXPECT_EQ(journal[1].kind, Kind::Write);
    EXPECT_NE(journal[1].result, 0u);
    EXPECT_EQ(journal[2].kind, Kind::Release);
    // For a command the last step's result is the one that stays, here that of the release and not
    // the 0x710 from the handle request.
    EXPECT_EQ(static_cast<std::uint32_t>(Link().GetLastAdsError()), journal[2].result);
}

TEST_F(CommandTest, CommandWhileTheControllerIsGoneSetsLastAdsError) {
    Controller().GoOffline();
    // Waits until the link itself has noticed the loss, so the command starts from a known
    // disconnected state.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return !Link().UpdateStatus(); }));
    const auto record = Record(1, 2);
    EXPECT_NO_THROW(Link().WriteCommand(kAxisCommand, record.data(), record.size()));
    EXPECT_NE(Link().GetLastAdsError(), 0);
}

TEST_F(CommandTest, CheckedReadOfAnUnknownSymbolRaisesWithTheCode) {
    std::array<std::uint8_t, 8> buffer{};
    try {
        Link().CheckedRead("Main.machine.noSuchVariable", buffer.data(), buffer.size());
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no exception";
    } catch (const AdsException& error) {
        EXPECT_STREQ(error.what(), "AdsError : ");
        EXPECT_EQ(error.GetAdsErrorCode(), 0x710);
    }
    EXPECT_EQ(Link().GetLastAdsError(), 0x710);
    // As a std::exception too.
    EXPECT_THROW(Link().CheckedRead("Main.machine.noSuchVariable", buffer.data(), 8),
                 std::exception);
}

TEST_F(CommandTest, FailedReadStillReleasesItsHandleAndKeepsTheReadsCode) {
    std::array<std::uint8_t, 200> buffer{};
    Controller().ClearJournal();
    try {
        // Asks for 200 bytes where the successful read further down takes 102; the handle is
        // granted and the read by handle is what fails.
        Link().CheckedRead("Main.machine.systemInfo", buffer.data(), buffer.size());
        FAIL() << "no exception";
    } catch (const AdsException& error) {
        EXPECT_EQ(error.GetAdsErrorCode(), 0x705);
    }
    // The release comes after the failed read, yet its result must not replace the read's code.
    EXPECT_EQ(Link().GetLastAdsError(), 0x705);
    const auto journal = Controller().Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].kind, Kind::HandleRequest);
    EXPECT_EQ(journal[0].symbol, "Main.machine.systemInfo");
    EXPECT_EQ(journal[1].kind, Kind::Read);
    EXPECT_EQ(journal[1].result, 0x705u);
    EXPECT_EQ(journal[2].kind, Kind::Release);

    // A complete success leaves 0.
    Link().CheckedRead("Main.machine.systemInfo", buffer.data(), 102);
    // The earlier 0x705 has to be gone: a successful exchange resets the stored error.
    EXPECT_EQ(Link().GetLastAdsError(), 0);
    EXPECT_EQ(buffer[2], 12);  // axisCount
}

}  // namespace

// A controller that answers every request 170 ms after it came, against a request timeout of
// 300 ms: the handle arrives, the read or write by handle runs out of time, and the release
// must still reach the controller, or each such timeout leaves a handle in its table.
class SlowControllerTest : public OrvTest::LinkFixture {
  protected:
    // Starts right after the supervisor's status read, which would otherwise time out too
    // and close the port under the exchange; the next one is a second away.
    void AnswerLateAfterTheSupervisorsRead() {
        // Takes the count first and waits for it to grow, which marks a fresh status read and not
        // one made long before.
        const auto reads = Controller().ReadCount(OrvTest::kAggregateStatus);
        ASSERT_TRUE(OrvTest::WaitUntil(
            [&] { return Controller().ReadCount(OrvTest::kAggregateStatus) > reads; }, 3000ms));
        Orvane::Motion::Ads::SetTimeouts(300ms, 300ms);
        // Cleared before the exchange under test, so a release from earlier traffic cannot satisfy
        // ExpectReleaseOf.
        Controller().ClearJournal();
        // One answer after 170 ms fits into 300 ms; two in a row take 340 ms and do not.
        Controller().SetAnswerDelay(170ms);
    }

    // Polls the journal, since the release may arrive there after the call has already returned.
    // The first release that belongs to the symbol decides, and it must have succeeded.
    void ExpectReleaseOf(const std::string& symbol) {
        const auto released = [&] {
            for (const auto& entry : Controller().Journal()) {
                if (entry.kind == Kind::Release && entry.declared == symbol)
                    return entry.result == 0;
            }
            return false;
        };
        EXPECT_TRUE(OrvTest::WaitUntil(released, 2000ms)) << "no release of " << symbol;
    }
};

TEST_F(SlowControllerTest, ReadThatTimesOutStillReleasesItsHandle) {
    constexpr char kTargets[] = "Main.machine.axisComponentsTargetPosition";
    std::array<std::uint8_t, 12 * 8> buffer{};
    AnswerLateAfterTheSupervisorsRead();
    try {
        Link().CheckedRead(kTargets, buffer.data(), buffer.size());
        FAIL() << "no exception";
    } catch (const AdsException& error) {
        // The caller sees the timeout of the read, whatever the release after it brings.
        EXPECT_EQ(error.GetAdsErrorCode(), kAdsErrClientTimeout);
    }
    ExpectReleaseOf(kTargets);
}

TEST_F(SlowControllerTest, CommandWriteThatTimesOutStillReleasesItsHandle) {
    const auto record = Record(2, 5);
    AnswerLateAfterTheSupervisorsRead();
    // No exception tells of the timeout here, so the journal is the only place where this test
    // looks for the outcome.
    Link().WriteCommand(kAxisCommand, record.data(), record.size());
    ExpectReleaseOf(kAxisCommand);
}
