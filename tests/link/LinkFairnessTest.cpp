// Exchanges are granted in arrival order and the snapshot is read without the link mutex:
// a query is never starved by a thread that sends commands back to back.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "link/LinkTestSupport.h"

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
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return link.GetAxisState(1).actualPosition == 10.0; }));
    std::atomic<bool> stop{false};
    std::thread commands([&] {
        std::array<std::uint8_t, 16> record{};
        while (!stop.load()) link.WriteCommand(kAxisCommand, record.data(), record.size());
    });
    for (int round = 0; round < 200; ++round) {
        const auto snapshot = link.GetSnapshot();
        ASSERT_EQ(snapshot->axisStates.size(), link.GetUnitCounts().axisCount);
        ASSERT_EQ(snapshot->axisComponentsCodes.size(), snapshot->axisStates.size());
        for (std::size_t i = 0; i < snapshot->axisStates.size(); ++i) {
            ASSERT_EQ(snapshot->axisStates[i].actualPosition, 10.0 + i);
        }
    }
    stop.store(true);
    commands.join();
}

}  // namespace
