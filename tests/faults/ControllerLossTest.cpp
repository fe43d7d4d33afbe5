// The controller goes away and comes back, and stalls, while the supervisor and four
// application threads are busy.

#include "ads/TransportStats.h"
#include "faults/FaultSupport.h"

namespace OrvFault {
namespace {

using Orvane::Sim::ControllerState;

class ControllerLossTest : public FaultFixture {};

TEST_F(ControllerLossTest, GoesAwayThreeTimesLogsThreeLossesAndReconnectsEachTime) {
    Workload workload;
    Orvane::Motion::AxisComponents axis(2);
    std::chrono::milliseconds slowestReconnect{0};

    for (int round = 0; round < 3; ++round) {
        const double position = 12.5 + round;
        Controller().Modify([&](ControllerState& state) { state.axes[1].position = position; });
        ASSERT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == position; }));

        Controller().GoOffline();
        // Error 1 is raised just before the link reads as disconnected: wait for the latter.
        ASSERT_TRUE(OrvTest::WaitUntil([] { return !System().IsConnected(); }))
            << "round " << round;
        EXPECT_EQ(System().GetCurrentErrorCode(), 1);
        EXPECT_TRUE(System().IsError());
        // While away the snapshot answers from its last values.
        Controller().Modify([](ControllerState& state) { state.axes[1].position = -1.0; });
        EXPECT_EQ(axis.GetActualPosition(), position);
        EXPECT_TRUE(workload.WaitForProgress(8)) << "calls hang while the controller is away";
        EXPECT_EQ(System().GetCurrentErrorCode(), 1);

        const auto back = Clock::now();
        Controller().GoOnline();
        ASSERT_TRUE(Reconnected(3s)) << "no reconnect within 3 s in round " << round;
        slowestReconnect =
            std::max(slowestReconnect,
                     std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - back));
        EXPECT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == -1.0; }))
            << "the snapshot is not refreshed after the return";
    }

    StopUnharmed(workload);
    const auto lines = ErrorLogLines();
    EXPECT_EQ(CountLines(lines, "Connection lost."), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(OnlyLogMessages(lines)) << ::testing::PrintToString(lines);
    Figure("slowest_reconnect_ms", slowestReconnect.count());
}

TEST_F(ControllerLossTest, StalledControllerLetsEveryCallReturnAndTheLinkRecovers) {
    Workload workload;
    Orvane::Motion::AxisComponents axis(3);
    const double before = axis.GetActualPosition();

    Orvane::Motion::Ads::SetTimeouts(kStallTimeout, kConnectTimeout);
    Controller().SetStalled(true);
    ASSERT_TRUE(OrvTest::WaitUntil([] { return !System().IsConnected(); }, 5s));
    EXPECT_EQ(System().GetCurrentErrorCode(), 1);
    // Calls go on returning while nothing is answered.
    ASSERT_TRUE(workload.WaitForProgress(40, 20s)) << "calls hang on a stalled controller";
    EXPECT_EQ(axis.GetActualPosition(), before);
    EXPECT_EQ(axis.SetMaxSpeed(5.0), Orvane::Motion::AxisComponents::NoError);
    try {
        axis.GetTargetPosition();
        ADD_FAILURE() << "a direct read of a stalled controller succeeded";
    } catch (const AdsException& error) {
        EXPECT_NE(error.GetAdsErrorCode(), 0);
    }

    Controller().SetStalled(false);
    ASSERT_TRUE(Reconnected(5s)) << "the link did not recover after the stall";
    EXPECT_NO_THROW(axis.GetTargetPosition());
    StopUnharmed(workload);

    // One ADS request waits at most the request timeout; an exchange is at most three of
    // them, and a caller may queue behind every other thread's exchange.
    const auto bound = 6 * 3 * kStallTimeout + 2s;
    EXPECT_LT(workload.LongestCall(), bound);
    for (const std::int32_t code : workload.AdsCodes()) {
        EXPECT_TRUE(code == kAdsErrClientTimeout || code == kAdsErrPortNotOpen ||
                    code == kAdsErrTcpSend || code == kAdsErrHostUnreachable)
            << "unexpected ADS code " << code;
    }
    const auto stats = Orvane::Motion::Ads::TransportStats::Instance().Get();
    // One loss for the stall; a busy machine may time out one more exchange afterwards.
    EXPECT_GE(CountLines(ErrorLogLines(), "Connection lost."), 1u)
        << ::testing::PrintToString(ErrorLogLines()) << " timeouts " << stats.timeouts
        << ", late answers " << stats.unexpectedFrames << ", connections " << stats.connectsMade;
    Figure("longest_call_ms", workload.LongestCall().count());
}

}  // namespace
}  // namespace OrvFault
