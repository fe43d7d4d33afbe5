// Exchanges are granted in arrival order and the snapshot is read without the link mutex:
// a query is never starved by a thread that sends commands back to back.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "link/LinkTestSupport.h"
#include "support/LinkProbe.h"

namespace {

using Kind = Orvane::Sim::JournalEntry::Kind;

constexpr char kAxisCommand[] = "Main.machine.axisCompCommand";

class FairnessTest : public OrvTest::LinkFixture {};

// Command writes in the journal before the first value read of `symbol`, or -1 without one.
int CommandsBefore(const std::vector<Orvane::Sim::JournalEntry>& journal, const char* symbol) {
    int commands = 0;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const auto& entry = journal[i];
        if (entry.kind == Kind::Write && entry.symbol == kAxisCommand) ++commands;
        if (entry.kind == Kind::Read && entry.symbol == symbol) return commands;
    }
    return -1;
}

TEST_F(FairnessTest, ReadQueuesBehindTheCommandInFlightNotBehindTheWholeBurst) {
    constexpr int kCommands = 150;
    auto& link = AdsConnection::GetInstance();
    Controller().ClearJournal();
    std::atomic<int> sent{0};
    std::thread commands([&] {
        std::array<std::uint8_t, 16> record{};
        for (int i = 0; i < kCommands; ++i) {
            link.WriteCommand(kAxisCommand, record.data(), record.size());
            sent.fetch_add(1);
        }
    });
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return sent.load() >= 5; }));
    const int before = sent.load();
    std::array<std::uint8_t, SystemInfo::kWireSize> info{};
    link.CheckedRead("Main.machine.systemInfo", info.data(), info.size());
    const int after = sent.load();
    commands.join();

    const int ahead = CommandsBefore(Controller().Journal(), "Main.machine.systemInfo");
    ASSERT_GE(ahead, 0);
    // In arrival order the read waits for the command in flight (and one more that may have
    // started before it asked); a lock that favours its last holder lets the burst run on.
    EXPECT_GE(ahead, before);
    EXPECT_LE(ahead, before + 3);
    EXPECT_LT(after, kCommands) << "the read finished only after the whole burst";
}

TEST_F(FairnessTest, ReadersOfTheSnapshotSeeListsOfOneReadWhileTheLinkIsBusy) {
    auto& link = AdsConnection::GetInstance();
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        for (std::size_t i = 0; i < state.axes.size(); ++i) state.axes[i].position = 10.0 + i;
    });
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return OrvTest::AxisStateOf(1).actualPosition == 10.0; }));
    std::atomic<bool> stop{false};
    std::thread commands([&] {
        std::array<std::uint8_t, 16> record{};
        while (!stop.load()) link.WriteCommand(kAxisCommand, record.data(), record.size());
    });
    for (int round = 0; round < 200; ++round) {
        const auto snapshot = OrvTest::FreshSnapshot();
        ASSERT_EQ(snapshot->axisStates.size(), link.GetUnitCounts().axisCount);
        ASSERT_EQ(snapshot->axisComponentsCodes.size(), snapshot->axisStates.size());
        for (std::size_t i = 0; i < snapshot->axisStates.size(); ++i) {
            ASSERT_EQ(snapshot->axisStates[i].actualPosition, 10.0 + i);
        }
    }
    stop.store(true);
    commands.join();
}

// The settle pause spaces commands only: a read asked for during a command's pause goes out
// before the pause ends, and the commands stay settleTime apart and in order.
TEST_F(FairnessTest, ReadsGoOnDuringTheSettlePauseOfACommand) {
    constexpr int kCommands = 200;
    auto& link = AdsConnection::GetInstance();
    const auto settle = kCommandSettleTime;
    Controller().ClearJournal();
    std::atomic<bool> done{false};
    std::thread commands([&] {
        std::array<std::uint8_t, 16> record{};
        for (int i = 0; i < kCommands; ++i) {
            record[0] = static_cast<std::uint8_t>(i);
            link.WriteCommand(kAxisCommand, record.data(), record.size());
        }
        done.store(true);
    });
    std::array<std::uint8_t, SystemInfo::kWireSize> info{};
    while (!done.load()) link.CheckedRead("Main.machine.systemInfo", info.data(), info.size());
    commands.join();

    // A read whose handle request came less than the settle time after the release of the
    // command before it was sent during that command's pause.
    int duringPause = 0;
    int commandsSeen = 0;
    std::optional<std::chrono::steady_clock::time_point> commandEnd;
    std::optional<std::chrono::steady_clock::time_point> lastCommand;
    bool releaseEndsCommand = false;
    for (const auto& entry : Controller().Journal()) {
        if (entry.kind == Kind::Write && entry.symbol == kAxisCommand) {
            ASSERT_EQ(entry.bytes.at(0), static_cast<std::uint8_t>(commandsSeen)) << "out of order";
            if (lastCommand) {
                EXPECT_GE(entry.time - *lastCommand, settle) << commandsSeen;
            }
            lastCommand = entry.time;
            ++commandsSeen;
            releaseEndsCommand = true;
        } else if (entry.kind == Kind::Release && releaseEndsCommand) {
            commandEnd = entry.time;
            releaseEndsCommand = false;
        } else if (entry.kind == Kind::HandleRequest && entry.symbol == "Main.machine.systemInfo" &&
                   commandEnd && entry.time - *commandEnd < settle) {
            ++duringPause;
        }
    }
    EXPECT_EQ(commandsSeen, kCommands);
    EXPECT_GT(duringPause, 0) << "every read waited for the settle pause of the command before it";
}

}  // namespace
