/*
 * Gives a run-log test an empty log to write to and sample runs to put in it. SetUp settles the
 * location once per test, and the test then opens the log itself through Location(). SampleRun
 * builds a run as it stands at its start; AddResults completes the same record, so Begin belongs
 * between the two and Finish after them.
 */
#pragma once

// The run log under test: a fresh SQLite file in a temporary folder, or, when the test runs
// under with-postgres.sh, a fresh schema in the PostgreSQL it started
// (ORVMOTION_TEST_POSTGRES holds its connection URI).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "orvmotion/ProfileColumns.h"
#include "orvmotion/RunLog.h"

namespace OrvTest {

inline std::string PostgresUri() {
    const char* uri = std::getenv("ORVMOTION_TEST_POSTGRES");
    // An unset variable and an empty one read the same here, and both select SQLite.
    return uri ? uri : "";
}

class RunLogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        const std::string name = "orvmotion-runlog-" + std::to_string(random());
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(folder_);
        location_ = PostgresUri().empty() ? (folder_ / "runs.sqlite").string() : PostgresUri();
        // The SQLite file is not created here: its folder is new, so the first Open in the test
        // starts it.
        if (!PostgresUri().empty()) Orvane::Motion::RunLog::Open(location_);  // creates it
        if (!PostgresUri().empty()) Reset();
    }
    void TearDown() override {
        std::error_code ignored;
        // With the error code, a folder that cannot be removed does not throw out of the teardown.
        std::filesystem::remove_all(folder_, ignored);
    }

    // A PostgreSQL database serves every test case of the run: each starts it empty.
    void Reset() {
        auto log = Orvane::Motion::RunLog::Open(location_);
        log->Prune({std::nullopt, std::size_t{0}});
    }

    const std::string& Location() const { return location_; }
    const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::string location_;
};

inline Orvane::Motion::RunRecord SampleRun(const std::string& serial = "SN-1") {
    Orvane::Motion::RunRecord run;
    run.station = "station-7";
    run.netId = "127.0.0.1.1.1";
    run.controllerVersion = "1.3.11";
    run.kind = "flat";
    run.unit = 1;
    run.parameters = {{"xAxisID", 1, ""}, {"axisParamAX", 500, "µm"}, {"channelParamA", 0.1, "µW"}};
    run.started = std::chrono::system_clock::now();
    run.tags = {{"serial", serial}, {"operator", "ana"}};
    return run;
}

// Needs run.started to be set, since the end is taken as three seconds after it.
inline void AddResults(Orvane::Motion::RunRecord& run, std::size_t points) {
    run.ended = run.started + std::chrono::seconds(3);
    run.status = 1;
    run.statusName = "Completed";
    run.phase = 0;
    run.phaseName = "Idle";
    run.powerBefore = -41.5;
    run.powerAfter = -20.08;
    run.positions = {{1, 1.25, "µm"}, {2, -0.75, "µm"}};
    Orvane::Motion::RunProfile profile;
    profile.kind = "PeakSearchX";
    const auto& names = Orvane::Motion::ProfileColumnsOf(profile.kind);
    for (std::size_t i = 0; i < 5; ++i) {
        profile.headerNames[i] = names.header[i];
        profile.columnNames[i] = names.columns[i];
    }
    profile.headerValues = {1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < points; ++i) {
        // The power peaks at -20 where x is 0, at point 5000; the first point has x = -10 and
        // power -20 - 100 = -120.
        const double x = -10.0 + 0.002 * static_cast<double>(i);
        profile.points.push_back({x, 0.0, 0.0, -20.0 - x * x, 0.5});
    }
    run.profiles = {profile};
}

}  // namespace OrvTest
