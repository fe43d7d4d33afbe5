// "error.log" in a directory that others can write to: never written through a link. A refused
// open loses the line and writes nowhere else. (FIFOs and modes: ErrorLogFilePosixTest.cpp.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "link/ErrorLog.h"
#include "link/LinkTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PlantedCase {
    const char* name;
    // Puts something at "error.log" that points at or stands for `target`.
    std::function<void(const fs::path& log, const fs::path& target)> plant;
};

class ErrorLogFileTest : public ::testing::TestWithParam<PlantedCase> {
  protected:
    OrvTest::ScopedWorkDirectory directory_;
};

TEST_P(ErrorLogFileTest, RefusesAndLosesTheLine) {
    const fs::path log = directory_.Path() / "error.log";
    const fs::path target = directory_.Path() / "victim";
    { std::ofstream(target) << "victim's own line\n"; }
    GetParam().plant(log, target);

    ErrorLog errorLog;
    errorLog.Append("Connection lost.");
    errorLog.Flush();
    EXPECT_EQ(Contents(target), "victim's own line\n");
}

INSTANTIATE_TEST_SUITE_P(
    Planted, ErrorLogFileTest,
    ::testing::Values(PlantedCase{"SymbolicLink",
                                  [](const fs::path& log, const fs::path& target) {
                                      fs::create_symlink(target, log);
                                  }},
                      PlantedCase{"HardLink",
                                  [](const fs::path& log, const fs::path& target) {
                                      fs::create_hard_link(target, log);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorLogFile, DanglingLinkCreatesNothingAtItsTarget) {
    OrvTest::ScopedWorkDirectory directory;
    const fs::path target = directory.Path() / "created-elsewhere";
    fs::create_symlink(target, directory.Path() / "error.log");
    ErrorLog errorLog;
    errorLog.Append("Connection lost.");
    errorLog.Flush();
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
