// A crowd of connections that never ask anything keeps the controller's connection table
// full, while the library's link has only its supervisor's read once a second: the link
// keeps its place and never sees its connection lost.

#include <deque>
#include <memory>

#include "faults/FaultSupport.h"
#include "sim/core/AmsServer.h"
#include "support/TestSocket.h"

namespace OrvFault {
namespace {

class CrowdedTableTest : public FaultFixture {};

TEST_F(CrowdedTableTest, IdleNewcomersNeverTakeTheLinksPlace) {
    constexpr char kPolled[] = "Main.machine.aggregateStatus";
    const std::size_t readsBefore = Controller().ReadCount(kPolled);
    std::size_t opened = 0;
    std::size_t fullest = 0;
    std::deque<std::unique_ptr<OrvTest::TestSocket>> crowd;
    const auto end = Clock::now() + 5s;
    while (Clock::now() < end) {
        try {
            crowd.push_back(std::make_unique<OrvTest::TestSocket>(Controller().Port()));
            ++opened;
        } catch (const std::exception&) {
        }
        // The controller closes its side of the ones it gives up; ours go after a while.
        if (crowd.size() > 2 * Orvane::Sim::kMaxConnections) crowd.pop_front();
        fullest = std::max(fullest, Controller().ConnectionCount());
        std::this_thread::sleep_for(1ms);
    }
    const std::size_t readsDuring = Controller().ReadCount(kPolled) - readsBefore;
    crowd.clear();
    Figure("crowd_connections_opened", static_cast<long long>(opened));
    Figure("supervisor_reads_during_crowd", static_cast<long long>(readsDuring));
    // Connections given up count until their threads end.
    EXPECT_GE(fullest, Orvane::Sim::kMaxConnections);
    // A read a second for five seconds, late ones allowed for.
    EXPECT_GE(readsDuring, 3u);
    EXPECT_TRUE(System().IsConnected());
    EXPECT_EQ(System().GetCurrentErrorCode(), 0);
    EXPECT_EQ(CountLines(ErrorLogLines(), "Connection lost."), 0u)
        << ::testing::PrintToString(ErrorLogLines());
}

}  // namespace
}  // namespace OrvFault
