// Start-up of the link: defaults before an address, the counts taken over at connection (and
// refused beyond their bound), an unreachable controller, a second address, and teardown at
// process exit.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <stdexcept>

#include "link/LinkTestSupport.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/System.h"
#include "support/LinkProbe.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::System;
using OrvTest::WaitUntil;

void ExpectCounts(const UnitCounts& counts, const std::vector<unsigned>& expected) {
    const std::vector<unsigned> actual{
        counts.axisCount,          counts.analogInputCount,     counts.profileCount,
        counts.alignmentCount,     counts.angleAdjustmentCount, counts.digitalInputCount,
        counts.digitalOutputCount, counts.profilePacketSize,    counts.analogOutputCount,
        counts.powerMeterCount};
    EXPECT_EQ(actual, expected);
}

// Polled without pause, so the first true is seen right when it appears.
bool SpinUntilConnected() {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!System::GetInstance().IsConnected() && std::chrono::steady_clock::now() < deadline) {
    }
    return System::GetInstance().IsConnected();
}

class LinkStart : public OrvTest::LinkFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.axes = 6;
        config.alignmentUnits = 1;
        config.powerMeters = 3;
        config.profileUnits = 2;
        config.angleAdjustmentUnits = 2;
        config.digitalInputs = 5;
        config.digitalOutputs = 7;
        config.analogInputs = 3;
        config.analogOutputs = 9;
    }
};

TEST_F(LinkStart, AnswersDefaultsWithoutTrafficBeforeAnAddress) {
    auto& system = System::GetInstance();
    EXPECT_FALSE(system.IsConnected());
    EXPECT_FALSE(system.IsError());
    EXPECT_EQ(system.GetCurrentErrorCode(), System::NoError);
    EXPECT_FALSE(system.IsEmergencyAsserted());
    ExpectCounts(Link().GetUnitCounts(), {12, 4, 1, 2, 1, 2, 2, 1000, 4, 4});
    EXPECT_FALSE(Link().IsVersionAtLeast({1, 0, 14}));
    EXPECT_TRUE(Link().IsVersionAtLeast({0, 0, 0}));

    // Zero elements for the default counts; the Find forms wait for a decoded read.
    for (std::uint64_t axis = 1; axis <= 12; ++axis) {
        const AxisState state = OrvTest::AxisStateOf(axis);
        EXPECT_EQ(state.servoOn, 0) << "axis " << axis;
        EXPECT_EQ(state.moving, 0);
        EXPECT_EQ(state.actualPosition, 0.0);
        EXPECT_EQ(OrvTest::AxisCodeOf(axis), 0);
        EXPECT_FALSE(Link().FindAxisState(axis).has_value());
        EXPECT_FALSE(Link().FindAxisComponentsCode(axis).has_value());
        EXPECT_FALSE(Link().FindAxis2DCode(axis).has_value());
        EXPECT_FALSE(Link().FindAxis3DCode(axis).has_value());
    }
    EXPECT_EQ(Link().GetAlignmentStatus(2), 0);
    EXPECT_EQ(Link().GetAnalogInfo(4), 0.0);
    EXPECT_EQ(Link().GetProfileStatus(1), 0);
    EXPECT_EQ(Link().GetAngleAdjustmentStatus(1), 0);
    EXPECT_EQ(Link().GetSnapshotStamp().connection, 0u);
    EXPECT_EQ(Link().GetConnectionNumber(), 0u);
    // The channel checks are against the controller's counts, all 0 before it answered.
    const auto expectOutOfRange = [](auto&& query) {
        try {
            query();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Exception : argument out of range");
        }
    };
    expectOutOfRange([&] { OrvTest::AxisStateOf(13); });
    expectOutOfRange([&] { Link().GetOpticalPower(1); });
    expectOutOfRange([&] { Link().GetPowerMeterInfo(1); });

    EXPECT_TRUE(Controller().Journal().empty());
    EXPECT_EQ(Controller().ConnectionCount(), 0u);
}

TEST_F(LinkStart, TakesOverTheControllersCountsAtConnection) {
    System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }));
    // profileCount, alignmentCount and profilePacketSize keep their defaults.
    ExpectCounts(Link().GetUnitCounts(), {6, 3, 1, 2, 2, 5, 7, 1000, 9, 3});
    const SystemInfo info = Link().GetSystemInfo();
    EXPECT_EQ(info.axisCount, 6);
    EXPECT_EQ(info.alignmentCount, 1);
    EXPECT_EQ(info.profileCount, 2);
    EXPECT_EQ(Link().GetVersionText(), "1.3.11");
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::NoError);
    // The accessors check against the lists, not the default counts.
    EXPECT_NO_THROW(OrvTest::AxisStateOf(6));
    EXPECT_THROW(OrvTest::AxisStateOf(7), std::runtime_error);
    EXPECT_THROW(Link().GetAlignmentStatus(2), std::runtime_error);
    EXPECT_THROW(Link().GetPowerMeterInfo(2), std::runtime_error);
    EXPECT_THROW(Link().GetOpticalPower(4), std::runtime_error);
    EXPECT_THROW(OrvTest::AxisStateOf(std::uint64_t{1} << 32 | 1), std::runtime_error);
    EXPECT_TRUE(Link().FindAxisState(6).has_value());
    EXPECT_TRUE(Link().FindAxis3DCode(6).has_value());
    EXPECT_FALSE(Link().FindAxisState(7).has_value());
    EXPECT_FALSE(Link().FindAxis2DCode(7).has_value());
    EXPECT_EQ(Link().GetConnectionNumber(), 1u);
    EXPECT_EQ(Link().GetSnapshotStamp().connection, 1u);
}

TEST_F(LinkStart, UnreachableControllerSetsErrorOneAndLogsOnce) {
    // Nothing listens on port 1; GoOffline would free the controller's port for others.
    Orvane::Motion::Ads::AddRoute(NetId(), "127.0.0.1", 1);
    System::GetInstance().SetAddress(NetId());
    auto& system = System::GetInstance();
    ASSERT_TRUE(WaitUntil([&] { return system.IsError(); }));
    EXPECT_FALSE(system.IsConnected());
    EXPECT_EQ(system.GetCurrentErrorCode(), System::ConnectionLostError);
    // Two more attempts fail while the controller stays away; still one line.
    std::this_thread::sleep_for(2100ms);
    EXPECT_EQ(system.GetCurrentErrorCode(), System::ConnectionLostError);
    Orvane::Motion::Ads::AddRoute(NetId(), "127.0.0.1", Controller().Port());
    // Error 1 is cleared once the whole attempt has succeeded.
    ASSERT_TRUE(WaitUntil([&] { return system.GetCurrentErrorCode() == System::NoError; }));
    EXPECT_TRUE(system.IsConnected());
    const auto lines = OrvTest::ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}: Connection lost\.)")))
        << lines[0];
}

TEST_F(LinkStart, IsConnectedTurnsTrueOnlyWithTheFirstSnapshot) {
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.axes[1].position = 6.5; });
    auto& system = System::GetInstance();
    system.SetAddress(NetId());
    ASSERT_TRUE(SpinUntilConnected());
    EXPECT_GE(Controller().ReadCount(OrvTest::kAggregateStatus), 1u)
        << "connected before the status was read";
    EXPECT_EQ(OrvTest::AxisStateOf(2).actualPosition, 6.5);
}

// Each attempt reads the status after its pause instead of asking the refresh clock, whose
// coarse reading can fall more than a step behind on a loaded machine.
TEST_F(LinkStart, EveryAttemptReadsTheStatusBeforeItCountsAsConnected) {
    auto& system = System::GetInstance();
    constexpr int kAttempts = 300;
    int unread = 0;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // A new address, even the same one, closes the port and makes a new attempt at once.
        system.SetAddress(NetId());
        // Seen at once: the supervisor's next refresh would mend the snapshot.
        ASSERT_TRUE(SpinUntilConnected()) << "attempt " << attempt;
        if (Link().GetSnapshotStamp().connection != Link().GetConnectionNumber()) ++unread;
    }
    EXPECT_EQ(unread, 0) << "attempts connected without a status read of their own";
    EXPECT_EQ(Link().GetConnectionNumber(), static_cast<std::uint64_t>(kAttempts));
}

TEST_F(LinkStart, AttemptFailingAfterTheInformationReadIsAFailedAttempt) {
    Controller().FailSymbol(OrvTest::kAggregateStatus, 0x710);
    auto& system = System::GetInstance();
    system.SetAddress(NetId());
    // Three attempts, each reading the information and failing on the status.
    bool everConnected = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            everConnected = everConnected || system.IsConnected();
            return Controller().ReadCount("Main.machine.systemInfo") >= 3;
        },
        6000ms));
    EXPECT_FALSE(everConnected);
    EXPECT_FALSE(system.IsConnected());
    EXPECT_EQ(system.GetCurrentErrorCode(), System::ConnectionLostError);
    EXPECT_EQ(OrvTest::ReadLines(LogFile()).size(), 1u);

    Controller().ClearSymbolFailures();
    ASSERT_TRUE(WaitUntil([&] { return system.IsConnected(); }));
    EXPECT_EQ(system.GetCurrentErrorCode(), System::NoError);
    EXPECT_EQ(OrvTest::ReadLines(LogFile()).size(), 1u);
}

// A controller whose information announces 65535 units of every kind, the status record
// of 4.5 MB that they describe.
TEST_F(LinkStart, AbsurdUnitCountsFailTheAttemptBeforeAnythingIsSizedByThem) {
    const auto genuine = Controller().ReadSymbol("Main.machine.systemInfo");
    auto absurd = genuine;
    for (const std::size_t offset : {2, 4, 6, 8, 92, 94, 96, 98, 100}) {
        absurd[offset] = 0xFF;
        absurd[offset + 1] = 0xFF;
    }
    Controller().WriteSymbol("Main.machine.systemInfo", absurd);
    auto& system = System::GetInstance();
    system.SetAddress(NetId());
    // Each exchange of an attempt stores its own result first: the refusal is the last ADS
    // error only once the read's answer has been checked.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Controller().ReadCount("Main.machine.systemInfo") >= 2 &&
                   Link().GetLastAdsError() == 0x754;
        },
        6000ms));
    EXPECT_FALSE(system.IsConnected());
    EXPECT_EQ(system.GetCurrentErrorCode(), System::ConnectionLostError);
    EXPECT_EQ(Controller().ReadCount(OrvTest::kAggregateStatus), 0u);
    ExpectCounts(Link().GetUnitCounts(), {12, 4, 1, 2, 1, 2, 2, 1000, 4, 4});
    EXPECT_EQ(Link().GetSystemInfo().axisCount, 0);
    // The reason once, then the loss once, however many attempts fail alike.
    auto lines = OrvTest::ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(": Controller information refused: axisCount 65535 is above 255."),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(": Connection lost."), std::string::npos) << lines[1];

    Controller().WriteSymbol("Main.machine.systemInfo", genuine);
    ASSERT_TRUE(WaitUntil([&] { return system.IsConnected(); }));
    ExpectCounts(Link().GetUnitCounts(), {6, 3, 1, 2, 2, 5, 7, 1000, 9, 3});
    EXPECT_EQ(OrvTest::ReadLines(LogFile()).size(), 2u);
}

// 255 units of every kind: the most the link takes, read as one record of 17608 bytes.
class LinkAtTheCountBound : public OrvTest::LinkFixture {
  protected:
    bool WithModels() const override { return false; }
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.axes = config.alignmentUnits = config.powerMeters = config.profileUnits = 255;
        config.angleAdjustmentUnits = config.digitalInputs = config.digitalOutputs = 255;
        config.analogInputs = config.analogOutputs = 255;
    }
};

TEST_F(LinkAtTheCountBound, ConnectsAndReadsTheWholeRecord) {
    EXPECT_EQ(OrvTest::StatusLayoutOf().totalSize, 17608);
    EXPECT_EQ(Link().GetUnitCounts().axisCount, 255);
    EXPECT_NO_THROW(OrvTest::AxisStateOf(255));
    EXPECT_NO_THROW(Link().GetOpticalPower(255));
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::NoError);
}

// A second controller at another Net ID.
class LinkReaddress : public OrvTest::LinkFixture {
  protected:
    void SetUp() override {
        OrvTest::LinkFixture::SetUp();
        Orvane::Sim::ControllerConfig config;
        config.strictNames = true;
        config.netId = {127, 0, 0, 1, 2, 1};
        config.axes = 3;
        second_ = std::make_unique<Orvane::Sim::VirtualController>(config);
        second_->Start();
        secondNetId_ = config.netId;
        Orvane::Motion::Ads::AddRoute(secondNetId_.data(), "127.0.0.1", second_->Port());
    }
    void TearDown() override {
        second_->Stop();
        OrvTest::LinkFixture::TearDown();
    }

    std::unique_ptr<Orvane::Sim::VirtualController> second_;
    std::array<unsigned char, 6> secondNetId_{};
};

TEST_F(LinkReaddress, OneSupervisorMovesToTheNewAddress) {
    ASSERT_EQ(Link().GetUnitCounts().axisCount, 12);
    System::GetInstance().SetAddress(secondNetId_.data());
    Controller().ClearJournal();

    ASSERT_TRUE(WaitUntil([&] { return System::GetInstance().IsConnected(); }));
    EXPECT_EQ(Link().GetUnitCounts().axisCount, 3);
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::NoError);
    EXPECT_NO_THROW(OrvTest::AxisStateOf(3));

    // Left alone, the link reads once a second: one supervisor, so the controller's status
    // reads never come closer than the supervisor's period.
    second_->ClearJournal();
    ASSERT_TRUE(
        WaitUntil([&] { return second_->ReadCount(OrvTest::kAggregateStatus) >= 3; }, 6000ms));
    std::vector<std::chrono::steady_clock::time_point> reads;
    for (const auto& entry : second_->Journal()) {
        if (entry.kind == Orvane::Sim::JournalEntry::Kind::Read) reads.push_back(entry.time);
    }
    ASSERT_GE(reads.size(), 3u);
    for (std::size_t i = 1; i < reads.size(); ++i) {
        EXPECT_GE(reads[i] - reads[i - 1], 900ms) << "status reads " << i - 1 << " and " << i;
    }
    EXPECT_TRUE(Controller().Journal().empty()) << "the old controller still hears from us";
    // A second supervisor would have made an attempt of its own.
    EXPECT_EQ(second_->ReadCount("Main.machine.systemInfo"), 0u);
    EXPECT_TRUE(OrvTest::ReadLines(LogFile()).empty());
}

// Teardown. Exit-time handlers registered before the link exist run after its destructor,
// those registered after it run before; together they time the destructor.
std::chrono::steady_clock::time_point gExitStarted;
std::chrono::milliseconds gDestructorLimit{0};

void MarkExitStart() {
    gExitStarted = std::chrono::steady_clock::now();
}
void CheckDestructorTime() {
    const auto took = std::chrono::steady_clock::now() - gExitStarted;
    std::_Exit(took < gDestructorLimit ? 0 : 3);
}

class LinkTeardown : public OrvTest::LinkFixture {
  protected:
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(LinkTeardown, ExitWakesTheSleepingSupervisorAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(CheckDestructorTime);
            System::GetInstance().SetAddress(NetId());
            // The attempt ends with one status read; then the supervisor goes to sleep.
            if (!WaitUntil([&] { return Controller().ReadCount(OrvTest::kAggregateStatus) > 0; })) {
                std::_Exit(2);
            }
            std::this_thread::sleep_for(100ms);
            std::atexit(MarkExitStart);
            // Well below the supervisor's 1000 ms sleep.
            gDestructorLimit = 500ms;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LinkTeardown, ExitDuringAnAttemptOnAStalledControllerEndsPromptly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A request timeout far beyond the limit: the exit must not wait it out.
            Orvane::Motion::Ads::SetTimeouts(20s, 800ms);
            std::atexit(CheckDestructorTime);
            Controller().SetStalled(true);
            System::GetInstance().SetAddress(NetId());
            // The handle request of the first attempt is under way and never answered.
            if (!WaitUntil([&] { return !Controller().Journal().empty(); })) std::_Exit(2);
            std::atexit(MarkExitStart);
            // Closing the port ends the request at once; the limit allows for a loaded machine.
            gDestructorLimit = 3000ms;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Feature tests end forked children with exit(1) while the parent's supervisor runs; the
// child has no supervisor thread and must still end.
TEST_F(LinkTeardown, ForkedChildOfAConnectedProcessExits) {
    System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }));
    // Right after the connection, as feature tests fork.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::exit(1), ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(System::GetInstance().IsConnected());
}

}  // namespace
