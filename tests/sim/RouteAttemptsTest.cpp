// How long a sender of wrong add-route passwords waits before its next attempt is checked.

#include <gtest/gtest.h>

#include "sim/core/RouteAttempts.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Sim::RouteAttempts;

// The clock is passed in by hand, so no real time goes by. Each round fails at `now`, reads the
// wait and then moves `now` to its exact end. The count of failures survives a wait that has run
// out: the tenth failure gives 50 ms * 2^9 = 25600 ms, and the eleventh would give 51200 ms but
// stops at 30000 ms.
TEST(RouteAttemptsTest, EachFailureDoublesTheSendersWaitUpToTheBound) {
    RouteAttempts attempts;
    const auto t0 = RouteAttempts::Clock::now();
    EXPECT_EQ(attempts.NextCheck("10.0.0.1", t0), t0);
    const std::chrono::milliseconds waits[] = {50ms,    100ms,   200ms,  400ms,   800ms,
                                               1600ms,  3200ms,  6400ms, 12800ms, 25600ms,
                                               30000ms, 30000ms, 30000ms};
    auto now = t0;
    for (const auto wait : waits) {
        attempts.Failed("10.0.0.1", now);
        EXPECT_EQ(attempts.NextCheck("10.0.0.1", now) - now, wait);
        now += wait;
    }
    for (int i = 0; i < 100; ++i) attempts.Failed("10.0.0.1", now);
    EXPECT_EQ(attempts.NextCheck("10.0.0.1", now) - now, 30000ms) << "no overflow";

    // Another sender is not slowed; a success forgets the sender.
    EXPECT_EQ(attempts.NextCheck("10.0.0.2", now), now);
    attempts.Succeeded("10.0.0.1");
    EXPECT_EQ(attempts.NextCheck("10.0.0.1", now), now);
    // Had the success merely ended the wait and kept the count, this failure would give 30000 ms
    // again.
    attempts.Failed("10.0.0.1", now);
    EXPECT_EQ(attempts.NextCheck("10.0.0.1", now) - now, 50ms);
}

TEST(RouteAttemptsTest, AFullTableForgetsTheSenderWhoseWaitEndedFirst) {
    RouteAttempts attempts;
    const auto t0 = RouteAttempts::Clock::now();
    // Failure i comes at t0 + i ms and waits 50 ms, so the waits end at t0 + 50 ms, t0 + 51 ms and
    // so on.
    for (std::size_t i = 0; i < RouteAttempts::kMaxAddresses; ++i) {
        attempts.Failed("10.1." + std::to_string(i), t0 + std::chrono::milliseconds(i));
    }
    attempts.Failed("10.2.0.1", t0 + 1s);
    // At 20 ms none of these waits has run out, so 10.1.0 can pass here just because its entry was
    // dropped for 10.2.0.1.
    const auto later = t0 + 20ms;
    EXPECT_EQ(attempts.NextCheck("10.1.0", later), later) << "the first one is forgotten";
    EXPECT_GT(attempts.NextCheck("10.1.1", later), later);
    EXPECT_GT(attempts.NextCheck("10.2.0.1", later), later);
}

}  // namespace
