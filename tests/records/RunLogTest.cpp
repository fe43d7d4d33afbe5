// The run log on a real database: a run's life (unfinished, then complete, profiles with
// their names), filters, paging and the trend, retention, the telemetry queue, and
// messages that keep a connection string's password out.

#include <gtest/gtest.h>

#include <thread>

#include "tests/records/RunLogTestSupport.h"

namespace {

using Orvane::Motion::RunFilter;
using Orvane::Motion::RunLog;
using Orvane::Motion::RunLogError;
using Orvane::Motion::RunRetention;
using OrvTest::AddResults;
using OrvTest::SampleRun;

class RunLogTest : public OrvTest::RunLogFixture {};

TEST_F(RunLogTest, ARunIsUnfinishedUntilFinishedThenWhole) {
    auto log = RunLog::Open(Location());
    auto run = SampleRun();
    run.id = log->Begin(run);
    ASSERT_GT(run.id, 0);

    RunFilter unfinished;
    unfinished.statusName = "unfinished";
    const auto pending = log->List(unfinished);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(pending[0].finished);
    EXPECT_EQ(pending[0].parameters.size(), 3u);
    EXPECT_EQ(pending[0].tags.at("operator"), "ana");

    AddResults(run, 10'000);
    log->Finish(run);
    const auto stored = log->Get(run.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->finished);
    EXPECT_EQ(stored->station, "station-7");
    EXPECT_EQ(stored->controllerVersion, "1.3.11");
    EXPECT_EQ(stored->statusName, "Completed");
    EXPECT_DOUBLE_EQ(*stored->powerBefore, -41.5);
    EXPECT_DOUBLE_EQ(*stored->powerAfter, -20.08);
    EXPECT_EQ(stored->parameters[1].name, "axisParamAX");
    EXPECT_EQ(stored->parameters[1].unit, "µm");
    ASSERT_EQ(stored->positions.size(), 2u);
    EXPECT_DOUBLE_EQ(stored->positions[1].position, -0.75);
    ASSERT_EQ(stored->profiles.size(), 1u);
    const auto& profile = stored->profiles[0];
    EXPECT_EQ(profile.columnNames[3], "power_dBm");
    EXPECT_EQ(profile.headerNames[0], "unit");
    ASSERT_EQ(profile.points.size(), 10'000u);
    for (std::size_t i = 0; i < profile.points.size(); i += 997) {
        for (std::size_t c = 0; c < 5; ++c) {
            EXPECT_NEAR(profile.points[i][c], run.profiles[0].points[i][c],
                        1e-6 * (1 + std::abs(run.profiles[0].points[i][c])));
        }
    }
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(stored->ended - stored->started)
                  .count(),
              3'000'000);
    EXPECT_FALSE(log->Get(run.id + 1000));
}

TEST_F(RunLogTest, FinishingAnUnknownRunIsAnError) {
    auto log = RunLog::Open(Location());
    auto run = SampleRun();
    run.id = 424242;
    EXPECT_THROW(log->Finish(run), RunLogError);
}

TEST_F(RunLogTest, FiltersPagingAndTheTrend) {
    auto log = RunLog::Open(Location());
    const auto start = std::chrono::system_clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 25; ++i) {
        auto run = SampleRun(i % 5 == 0 ? "SN-A" : "SN-B");
        run.unit = i % 2 ? 2 : 1;
        run.started = start + std::chrono::minutes(i);
        run.id = log->Begin(run);
        if (i == 24) break;  // the newest stays unfinished
        AddResults(run, 3);
        run.powerAfter = -20.0 - 0.1 * i;
        run.statusName = i == 7 ? "Failed" : "Completed";
        log->Finish(run);
    }
    EXPECT_EQ(log->Count({}), 25u);
    RunFilter page;
    page.limit = 10;
    page.offset = 20;
    const auto last = log->List(page);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_LT(last.front().started, log->List({}).front().started);  // newest first

    RunFilter bySerial;
    bySerial.serial = "SN-A";
    EXPECT_EQ(log->Count(bySerial), 5u);
    RunFilter failed;
    failed.statusName = "Failed";
    EXPECT_EQ(log->Count(failed), 1u);
    RunFilter unitTwoSince;
    unitTwoSince.unit = 2;
    unitTwoSince.since = start + std::chrono::minutes(10);
    EXPECT_EQ(log->Count(unitTwoSince), 7u);  // i = 11, 13, ..., 23

    const auto trend = log->Trend(1, std::string("flat"), 100);
    ASSERT_EQ(trend.size(), 12u);  // even i below 24
    EXPECT_DOUBLE_EQ(trend.front().power, -20.0);
    EXPECT_LT(trend.front().started, trend.back().started);
    EXPECT_EQ(log->Trend(1, std::string("focus"), 100).size(), 0u);
}

TEST_F(RunLogTest, RetentionByCountAndByAge) {
    auto log = RunLog::Open(Location());
    const auto now = std::chrono::system_clock::now();
    for (int age : {40, 30, 20, 10, 0}) {
        auto run = SampleRun();
        run.started = now - std::chrono::hours(24 * age);
        run.id = log->Begin(run);
        AddResults(run, 5);
        log->Finish(run);
    }
    EXPECT_EQ(log->Prune({std::chrono::hours(24 * 25), std::nullopt}), 2u);
    EXPECT_EQ(log->Prune({std::nullopt, std::size_t{2}}), 1u);
    const auto kept = log->List({});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_GT(kept[1].started, now - std::chrono::hours(24 * 11));
    EXPECT_EQ(kept[0].profiles.size(), 0u);  // List carries no profiles
    EXPECT_EQ(log->Get(kept[0].id)->profiles.size(), 1u);
}

TEST_F(RunLogTest, FinishedRunsWaitForTheBrokerUntilMarked) {
    auto log = RunLog::Open(Location());
    auto first = SampleRun();
    first.id = log->Begin(first);
    auto second = SampleRun();
    second.id = log->Begin(second);
    EXPECT_TRUE(log->Unpublished(10).empty());  // unfinished runs are not sent
    AddResults(first, 1);
    AddResults(second, 1);
    log->Finish(second);
    log->Finish(first);
    EXPECT_EQ(log->Unpublished(10), (std::vector<std::int64_t>{first.id, second.id}));
    log->MarkPublished(first.id);
    EXPECT_EQ(log->Unpublished(10), (std::vector<std::int64_t>{second.id}));
}

TEST_F(RunLogTest, TwoWritersAtOnceLoseNothing) {
    constexpr int kRunsEach = 40;
    const auto write = [&] {
        auto log = RunLog::Open(Location());  // a connection of its own, as another process
        for (int i = 0; i < kRunsEach; ++i) {
            auto run = SampleRun();
            run.id = log->Begin(run);
            AddResults(run, 200);
            log->Finish(run);
        }
    };
    std::thread other(write);
    write();
    other.join();
    auto log = RunLog::Open(Location());
    EXPECT_EQ(log->Count({}), 2u * kRunsEach);
    RunFilter unfinished;
    unfinished.statusName = "unfinished";
    EXPECT_EQ(log->Count(unfinished), 0u);
}

TEST(RunLogOpen, MessagesNeverShowAPassword) {
    try {
        RunLog::Open("postgresql://station:s3cret-word@127.0.0.1:1/runs?connect_timeout=2");
        FAIL() << "a closed port must not connect";
    } catch (const RunLogError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find("s3cret-word"), std::string::npos) << message;
        EXPECT_NE(message.find("postgresql://station@127.0.0.1:1/runs"), std::string::npos)
            << message;
    }
}

TEST(RunLogOpen, ADefaultFileInTheStateFolder) {
    ::setenv("XDG_STATE_HOME", "/var/tmp/state-here", 1);
    EXPECT_EQ(RunLog::DefaultLocation(), "/var/tmp/state-here/orvmotion/runs.sqlite");
}

}  // namespace
