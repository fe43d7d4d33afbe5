// "error.log" in a directory that others can write to: never written through a link. A refused
// open loses the line and writes nowhere else. (FIFOs and modes: ErrorLogFilePosixTest.cpp.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "link/ErrorLog.h"
#include "link/LinkTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A symbolic link, or a skip where the C++ library cannot make one (mingw-w64's libstdc++
// has no create_symlink).
void PlantSymlink(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(target, link, error);
    if (error == std::errc::function_not_supported) {
        GTEST_SKIP() << "no symbolic links from this C++ library";
    }
    ASSERT_FALSE(error) << error.message();
}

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
    if (IsSkipped()) return;

    ErrorLog errorLog;
    errorLog.Append("Connection lost.");
    errorLog.Flush();
    EXPECT_EQ(Contents(target), "victim's own line\n");
}

INSTANTIATE_TEST_SUITE_P(
    Planted, ErrorLogFileTest,
    ::testing::Values(
        PlantedCase{"SymbolicLink",
                    [](const fs::path& log, const fs::path& target) { PlantSymlink(target, log); }},
        PlantedCase{"HardLink", [](const fs::path& log,
                                   const fs::path& target) { fs::create_hard_link(target, log); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorLogFile, DanglingLinkCreatesNothingAtItsTarget) {
    OrvTest::ScopedWorkDirectory directory;
    const fs::path target = directory.Path() / "created-elsewhere";
    PlantSymlink(target, directory.Path() / "error.log");
    if (::testing::Test::IsSkipped()) return;
    ErrorLog errorLog;
    errorLog.Append("Connection lost.");
    errorLog.Flush();
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
