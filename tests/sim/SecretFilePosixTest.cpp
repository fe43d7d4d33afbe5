// Secrets files: only a private regular file of bounded size is read; links, FIFOs, devices,
// shared files and oversized ones are refused with a message naming the file, without blocking.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sim/SecretFile.h"

namespace {

using Orvane::Sim::ReadSecretFileLine;
using Orvane::Sim::SecretFileError;

class SecretFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        // A folder left behind by an aborted run with the same id is removed first.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("secret-file-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text, mode_t mode = 0600) {
        const std::string path = (folder_ / name).string();
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement. The chmod has to follow: a file made 0400 beforehand could not be opened for
        // writing, and the umask would otherwise decide the mode.
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    // The message of the refusal, "" when the file was read.
    static std::string Refusal(const std::string& path) {
        // Another type of exception passes through and fails the test. For a file that was read by
        // mistake the empty result holds none of the expected messages, so the case fails too.
        try {
            ReadSecretFileLine(path, "password file");
        } catch (const SecretFileError& error) {
            return error.what();
        }
        return "";
    }

    std::filesystem::path folder_;
};

TEST_F(SecretFileTest, APrivateFileGivesItsFirstLineWithoutTheLineEnd) {
    EXPECT_EQ(ReadSecretFileLine(Write("unix", "secret\nsecond\n"), "password file"), "secret");
    EXPECT_EQ(ReadSecretFileLine(Write("dos", "secret\r\n"), "password file"), "secret");
    EXPECT_EQ(ReadSecretFileLine(Write("bare", "secret"), "password file"), "secret");
    // Owner read permission alone is enough; the file need not be writable.
    EXPECT_EQ(ReadSecretFileLine(Write("read-only", "secret\n", 0400), "password file"), "secret");
}

TEST_F(SecretFileTest, WhatIsNotAPrivateBoundedRegularFileIsRefusedAndNamed) {
    const std::string target = Write("target", "secret\n");
    const std::string link = (folder_ / "link").string();
    std::filesystem::create_symlink(target, link);
    const std::string fifo = (folder_ / "fifo").string();
    // Without the FIFO its case would report a missing file, so the test stops here if it cannot
    // be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* message;
    };
    // The modes cover both ways of sharing: 644 lets others read, 620 lets the group write. The
    // large file has 65537 bytes, one more than the bound. A blank first line is refused even
    // though a secret follows on the second, so later lines are not searched.
    const Case cases[] = {
        {(folder_ / "missing").string(), "cannot open password file"},
        {link, "is a symbolic link"},
        {fifo, "is not a regular file"},  // no writer: must not block
        {"/dev/zero", "is not a regular file"},
        {folder_.string(), "is not a regular file"},
        {Write("shared", "secret\n", 0644),
         "may be read or changed by other users (mode 644): "
         "make it private with chmod 600"},
        {Write("group", "secret\n", 0620), "(mode 620)"},
        {Write("large", std::string(Orvane::Sim::kMaxSecretFileBytes + 1, 'x')),
         "is larger than 65536 bytes"},
        {Write("empty", ""), "the first line is empty"},
        {Write("blank-first", "\nsecret\n"), "the first line is empty"},
    };
    for (const Case& c : cases) {
        // The reason and the path are looked for separately, so the wording between them is free
        // to change.
        const std::string message = Refusal(c.path);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.path << ": " << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
}

}  // namespace
