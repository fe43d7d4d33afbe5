// Who makes room when `orvmotion serve` holds all the connections it takes: the head reader
// waiting longest (of the crowded address when one address is full), never a connection
// being served.

#include <gtest/gtest.h>

#include <vector>

#include "ConnectionTable.h"

namespace {

using OrvTool::Serve::ConnectionLimits;
using OrvTool::Serve::ConnectionTable;
using namespace std::chrono_literals;

std::vector<std::intptr_t> closed;

void Record(std::intptr_t socket) {
    closed.push_back(socket);
}

TEST(ConnectionTableTest, AFullTableClosesTheOldestHeadReaderAndNeverOneBeingServed) {
    closed.clear();
    ConnectionTable table(ConnectionLimits{4, 3}, Record);
    const auto t0 = ConnectionTable::Clock::now();
    const auto a = table.Admit(10, "10.0.0.1", t0);
    const auto b = table.Admit(11, "10.0.0.1", t0 + 1ms);
    const auto c = table.Admit(12, "10.0.0.2", t0 + 2ms);
    const auto d = table.Admit(13, "10.0.0.2", t0 + 3ms);
    ASSERT_TRUE(a && b && c && d);
    table.HeadDone(*a);  // being served: stays

    // The table is full: the oldest head reader (socket 11) goes.
    EXPECT_TRUE(table.Admit(14, "10.0.0.3", t0 + 4ms));
    EXPECT_EQ(closed, std::vector<std::intptr_t>{11});
    EXPECT_EQ(table.Size(), 4u);

    // Full again: still the oldest head reader, whichever address it has.
    closed.clear();
    table.Release(*d);
    EXPECT_TRUE(table.Admit(15, "10.0.0.2", t0 + 5ms));
    EXPECT_TRUE(table.Admit(16, "10.0.0.2", t0 + 6ms));
    EXPECT_EQ(closed, std::vector<std::intptr_t>{12});

    // An address at its own limit makes room among its own connections, though another
    // address has an older one.
    closed.clear();
    ConnectionTable crowded(ConnectionLimits{10, 2}, Record);
    ASSERT_TRUE(crowded.Admit(30, "10.0.0.1", t0));
    ASSERT_TRUE(crowded.Admit(31, "10.0.0.2", t0 + 1ms));
    ASSERT_TRUE(crowded.Admit(32, "10.0.0.2", t0 + 2ms));
    EXPECT_TRUE(crowded.Admit(33, "10.0.0.2", t0 + 3ms));
    EXPECT_EQ(closed, std::vector<std::intptr_t>{31});

    // Everything being served: a newcomer is refused and nothing is closed.
    closed.clear();
    ConnectionTable busy(ConnectionLimits{2, 2}, Record);
    busy.HeadDone(*busy.Admit(20, "10.0.0.1", t0));
    busy.HeadDone(*busy.Admit(21, "10.0.0.2", t0));
    EXPECT_FALSE(busy.Admit(22, "10.0.0.3", t0 + 1ms));
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(table.Evicted(), 2u);
}

}  // namespace
