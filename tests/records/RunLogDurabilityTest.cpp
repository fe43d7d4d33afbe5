// Run logs as stations keep them: a writer killed during a run or during a write leaves the
// database intact (a SQLite file passes its integrity check) with the run marked unfinished,
// and a database of the first schema version is migrated with its runs kept. On a SQLite file,
// and on PostgreSQL under with-postgres.sh.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "records/Schema.h"
#include "records/SqlConnection.h"
#include "support/ChildProcess.h"
#include "tests/records/RunLogTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::RunFilter;
using Orvane::Motion::RunLog;

class RunLogDurabilityTest : public OrvTest::RunLogFixture {
  protected:
    // PostgreSQL keeps its own files whole; a SQLite file is checked here.
    std::string IntegrityOf(const std::string& path) {
        if (!OrvTest::PostgresUri().empty()) return "ok";
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string verdict;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &verdict, nullptr);
        sqlite3_close(db);
        return verdict;
    }

    // The database as a first-version one would be before it met this library.
    std::unique_ptr<OrvRecords::SqlConnection> EmptyDatabase() {
        if (OrvTest::PostgresUri().empty()) return OrvRecords::OpenSqlite(Location());
        auto db = OrvRecords::OpenPostgres(Location());
        db->Execute(
            "DROP TABLE IF EXISTS run_profiles, run_tags, run_positions, run_parameters, runs, "
            "schema_version");
        return db;
    }
};

TEST_F(RunLogDurabilityTest, AWriterKilledDuringARunLeavesItUnfinished) {
    OrvTest::ChildProcess writer(ORVMOTION_RUNLOG_WRITER, {"begin", Location()});
    const std::string id = writer.ReadLine(20s);
    ASSERT_FALSE(id.empty()) << writer.Errors(1s);
    writer.Kill();
    ASSERT_TRUE(writer.Wait(10s));

    auto log = RunLog::Open(Location());
    const auto run = log->Get(std::stoll(id));
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->finished);
    EXPECT_EQ(run->tags.at("serial"), "killed");
    EXPECT_EQ(IntegrityOf(Location()), "ok");
}

TEST_F(RunLogDurabilityTest, AWriterKilledMidWriteLeavesAnIntactFile) {
    OrvTest::ChildProcess writer(ORVMOTION_RUNLOG_WRITER, {"flood", Location()});
    ASSERT_EQ(writer.ReadLine(20s), "writing") << writer.Errors(1s);
    std::this_thread::sleep_for(300ms);  // well inside some write
    writer.Kill();
    ASSERT_TRUE(writer.Wait(10s));

    EXPECT_EQ(IntegrityOf(Location()), "ok");
    auto log = RunLog::Open(Location());
    const auto runs = log->List({});
    ASSERT_FALSE(runs.empty());
    for (const auto& run : runs) {
        if (run.finished) {
            EXPECT_EQ(log->Get(run.id)->profiles.at(0).points.size(), 20'000u);
        }
    }
}

TEST_F(RunLogDurabilityTest, AFileOfTheFirstVersionIsMigratedWithItsRuns) {
    {
        auto db = EmptyDatabase();
        EXPECT_EQ(OrvRecords::Migrate(*db, 1), 0);
        db->Execute(
            "INSERT INTO runs (station, net_id, controller_version, kind, unit, started_us, "
            "finished, status_name) VALUES ('old', '1.2.3.4.1.1', '1.3.0', 'flat', 1, 5, 1, "
            "'Completed')");
        EXPECT_EQ(OrvRecords::CurrentVersion(*db), 1);
    }
    auto log = RunLog::Open(Location());
    EXPECT_EQ(log->SchemaVersion(), RunLog::kSchemaVersion);
    const auto runs = log->List({});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].station, "old");
    EXPECT_TRUE(log->Unpublished(10).empty());  // runs from before telemetry are not re-sent
}

TEST_F(RunLogDurabilityTest, ANewerFileIsRefusedNotDowngraded) {
    {
        auto db = EmptyDatabase();
        OrvRecords::Migrate(*db, RunLog::kSchemaVersion);
        db->Execute("UPDATE schema_version SET version = 99");
    }
    EXPECT_THROW(RunLog::Open(Location()), Orvane::Motion::RunLogError);
}

}  // namespace
