// Status by push against the virtual controller: the snapshot follows the controller without
// a status read while push is healthy, a controller that refuses the notification is polled,
// and a lost connection is polled until the notification is registered again.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "link/AdsConnection.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/StatusPush.h"
#include "orvmotion/Wait.h"
#include "sim/ControllerState.h"
#include "support/ControllerFixture.h"
#include "support/LinkProbe.h"
#include "support/StatusModes.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::AxisComponents;
using Orvane::Motion::GetStatusPushState;
using Orvane::Motion::StatusMode;
using Orvane::Sim::JournalEntry;

constexpr const char* kStatusSymbol = "Main.machine.aggregateStatus";

std::size_t StatusAdds(const std::vector<JournalEntry>& journal) {
    return static_cast<std::size_t>(
        std::count_if(journal.begin(), journal.end(), [](const JournalEntry& entry) {
            return entry.kind == JournalEntry::Kind::AddNotification &&
                   entry.declared == kStatusSymbol;
        }));
}

class StatusPush : public OrvTest::ControllerFixture {};

TEST_F(StatusPush, SnapshotFollowsTheControllerWithoutAStatusRead) {
    ASSERT_TRUE(OrvTest::UseStatusMode(StatusMode::Push));
    const std::vector<JournalEntry> journal = Controller().Journal();
    EXPECT_EQ(StatusAdds(journal), 1u);
    const auto add = std::find_if(journal.begin(), journal.end(), [](const JournalEntry& entry) {
        return entry.kind == JournalEntry::Kind::AddNotification;
    });
    ASSERT_NE(add, journal.end());
    EXPECT_EQ(add->length, static_cast<std::uint32_t>(OrvTest::StatusLayoutOf().totalSize));
    EXPECT_EQ(add->result, 0u);

    Controller().ClearJournal();
    const auto start = std::chrono::steady_clock::now();
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.axes[0].position = 12.5; });
    AxisComponents axis(1);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == 12.5; }));
    ASSERT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
    EXPECT_EQ(Orvane::Motion::WaitUntilStopped(axis, 5s), Orvane::Motion::WaitResult::Done);
    EXPECT_TRUE(axis.IsServoOn());
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    // Only the supervisor's look once a second reads.
    EXPECT_LE(Controller().ReadCount(kStatusSymbol), static_cast<std::size_t>(seconds.count()) + 1);
    EXPECT_EQ(GetStatusPushState().mode, StatusMode::Push);
}

TEST_F(StatusPush, AfterALossTheLinkPollsUntilTheNotificationIsRegisteredAgain) {
    ASSERT_TRUE(OrvTest::UseStatusMode(StatusMode::Push));
    Controller().GoOffline();
    ASSERT_TRUE(
        OrvTest::WaitUntil([] { return GetStatusPushState().mode == StatusMode::Polling; }));
    Controller().GoOnline();
    ASSERT_TRUE(
        OrvTest::WaitUntil([] { return GetStatusPushState().mode == StatusMode::Push; }, 10s));
    Controller().ClearJournal();
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.axes[1].position = -3.0; });
    AxisComponents axis(2);
    EXPECT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == -3.0; }));
    EXPECT_LE(Controller().ReadCount(kStatusSymbol), 1u);
}

TEST(StatusPushOptions, ANegativeCycleIsRefused) {
    EXPECT_THROW(Orvane::Motion::EnableStatusPush(-1ms), std::invalid_argument);
    EXPECT_FALSE(GetStatusPushState().enabled);
}

class StatusPushRefused : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::ControllerFixture::Configure(config);
        config.servesNotifications = false;
    }
};

TEST_F(StatusPushRefused, TheLinkPollsAsWithoutPush) {
    Orvane::Motion::EnableStatusPush();
    const Orvane::Motion::StatusPushState state = GetStatusPushState();
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.mode, StatusMode::Polling);
    EXPECT_EQ(state.refusal, 0x701);
    EXPECT_EQ(StatusAdds(Controller().Journal()), 1u);

    Controller().ClearJournal();
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.axes[0].position = 7.0; });
    AxisComponents axis(1);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == 7.0; }));
    EXPECT_GE(Controller().ReadCount(kStatusSymbol), 1u);
    ASSERT_EQ(axis.TurnOnServo(), AxisComponents::NoError);
    EXPECT_EQ(Orvane::Motion::WaitUntilStopped(axis, 5s), Orvane::Motion::WaitResult::Done);
}

}  // namespace
