// "error.log" where POSIX has more to say: a FIFO planted there never blocks the writer, and a
// new file is created 0644 whatever the umask.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "link/ErrorLog.h"
#include "link/LinkTestSupport.h"
#include "support/AppendFile.h"

namespace {

namespace fs = std::filesystem;

TEST(ErrorLogFile, PlantedFifoIsRefusedWithoutBlocking) {
    OrvTest::ScopedWorkDirectory directory;
    const fs::path log = directory.Path() / "error.log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0666), 0);
    // Without a reader opening it for writing would block; with one it would take the line.
    // Neither: the flush returns, and a reader finds nothing.
    ErrorLog errorLog;
    errorLog.Append("Connection lost.");
    errorLog.Flush();
    const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    errorLog.Append("Version check error.");
    errorLog.Flush();
    EXPECT_FALSE(AppendWithoutFollowingLinks(log.string(), "direct\n"));
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO received a line";
    ::close(reader);
}

TEST(ErrorLogFile, CreatedWithMode0644AndAppended) {
    OrvTest::ScopedWorkDirectory directory;
    const mode_t previous = ::umask(0);
    ErrorLog errorLog;
    errorLog.Append("Connection lost.");
    errorLog.Flush();
    errorLog.Append("Version check error.");
    errorLog.Flush();
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat("error.log", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    const auto lines = OrvTest::ReadLines("error.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Connection lost."), std::string::npos);
    EXPECT_NE(lines[1].find("Version check error."), std::string::npos);
}

}  // namespace
