// The controller version: parsing, the comparison, what a connection does with it, and the
// log lines of version errors and connection losses.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "link/LinkTestSupport.h"
#include "orvmotion/System.h"
#include "support/LinkProbe.h"
#include "wire/ControllerVersion.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Motion::System;
using OrvTest::WaitUntil;
using Version = std::vector<std::uint16_t>;

TEST(ControllerVersionParse, TakesTheFirstDottedNumberAndLow16BitsOfEachPiece) {
    const struct {
        std::string text;
        Version expected;
    } cases[] = {
        {"1.3.3", {1, 3, 3}},
        {"1.3.11", {1, 3, 11}},
        {"Ver 1.2.0 build 5", {1, 2, 0}},
        {"2.0", {2, 0}},
        {"build 7 of 1.0.13.4 (2.1)", {1, 0, 13, 4}},
        {"no digits here", {}},
        {"12 only", {}},
        {"1..3", {}},
        {"1.65536.65537", {1, 0, 1}},
        // 90 nines: 10^90 - 1 is 65535 modulo 2^16.
        {"1.3." + std::string(90, '9'), {1, 3, 65535}},
        {std::string(90, '1') + ".4", {0x71c7, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseControllerVersion(c.text), c.expected) << c.text;
    }
}

// Components compare as numbers from the left, not as text, so 1.3.3 is below 1.3.11. Padding with
// zeros works on both sides: 2.0 meets 2.0.0 but not 2.0.1, and an empty version meets 0.0.0 but
// not 1.0.14. An empty requirement is met by 1.3.
TEST(ControllerVersionCompare, MissingComponentsCountAsZero) {
    const struct {
        Version version;
        Version required;
        bool expected;
    } cases[] = {
        {{1, 3, 3}, {1, 3, 0}, true},
        {{1, 3, 3}, {1, 3, 3}, true},
        {{1, 3, 3}, {1, 3, 11}, false},
        {{1, 3, 11}, {1, 3, 3}, true},
        {{1, 2, 0}, {1, 3, 0}, false},
        {{1, 0, 13}, {1, 0, 14}, false},
        {{2, 0}, {1, 3, 0}, true},
        {{2, 0}, {2, 0, 0}, true},
        {{2, 0}, {2, 0, 1}, false},
        {{1, 3, 0, 7}, {1, 3, 0}, true},
        {{}, {1, 0, 14}, false},
        {{}, {0, 0, 0}, true},
        {{1, 3}, {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsVersionAtLeast(c.version, c.required), c.expected)
            << ::testing::PrintToString(c.version)
            << " >= " << ::testing::PrintToString(c.required);
    }
}

// Error 1 is cleared once the whole connection attempt has succeeded.
bool ConnectedWithoutLoss() {
    // For use as a wait condition after an outage. It rules out the loss error alone, so it also
    // turns true on a controller whose version error still stands; asking for NoError here would
    // make VersionErrorAndLossGiveOneLineEach time out.
    auto& system = System::GetInstance();
    return system.IsConnected() && system.GetCurrentErrorCode() != System::ConnectionLostError;
}

// Group 1 is the message without its stamp, so tests can compare texts whatever the time of the
// run.
const std::regex kLogLine(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}: (.*))");

// Lines without a stamp are kept under a prefix instead of being dropped, so a comparison with the
// result also checks their count and place. A missing file gives an empty list, because ReadLines
// then reads nothing.
std::vector<std::string> LoggedMessages(const std::filesystem::path& file) {
    std::vector<std::string> messages;
    for (const auto& line : OrvTest::ReadLines(file)) {
        std::smatch match;
        messages.push_back(std::regex_match(line, match, kLogLine) ? match[1].str()
                                                                   : "unstamped: " + line);
    }
    return messages;
}

// The two flags are separate because they change at different versions: 1.2.0 zeroes the counts
// without an error, while 1.0.13 does both.
struct VersionCase {
    std::string text;
    std::vector<std::pair<Version, bool>> answers;
    bool countsZeroed;
    bool versionError;
};

class ConnectedVersionTest : public OrvTest::LinkFixture,
                             public ::testing::WithParamInterface<VersionCase> {
  protected:
    // The base fills the configuration first; in the other order it could overwrite the text of
    // this case.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::LinkFixture::Configure(config);
        config.versionText = GetParam().text;
    }
};

TEST_P(ConnectedVersionTest, GatesCountsAndErrorTwo) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(Link().GetVersionText(), c.text);
    for (const auto& [required, expected] : c.answers) {
        EXPECT_EQ(Link().IsVersionAtLeast(required), expected)
            << ::testing::PrintToString(required);
    }
    // The analog input count is checked through GetSystemInfo and again through GetUnitCounts, so
    // the zeroing has to reach both.
    const SystemInfo info = Link().GetSystemInfo();
    const std::uint16_t expectedCount = c.countsZeroed ? 0 : 1;
    EXPECT_EQ(info.angleAdjustmentCount, expectedCount);
    EXPECT_EQ(info.digitalInputCount, c.countsZeroed ? 0 : 2);
    EXPECT_EQ(info.digitalOutputCount, c.countsZeroed ? 0 : 2);
    EXPECT_EQ(info.analogInputCount, c.countsZeroed ? 0 : 4);
    EXPECT_EQ(info.analogOutputCount, c.countsZeroed ? 0 : 4);
    EXPECT_EQ(Link().GetUnitCounts().analogInputCount, c.countsZeroed ? 0 : 4);

    // Connected whatever the version; the snapshot stays up to date.
    auto& system = System::GetInstance();
    EXPECT_TRUE(system.IsConnected());
    EXPECT_EQ(system.GetCurrentErrorCode(),
              c.versionError ? System::VersionCheckError : System::NoError);
    // The state's array counts axes from 0 and AxisStateOf from 1, so axes[0] is axis 1. 3.25 has
    // an exact binary form, which makes the == in the wait reliable.
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.axes[0].position = 3.25; });
    EXPECT_TRUE(WaitUntil([&] { return OrvTest::AxisStateOf(1).actualPosition == 3.25; }));

    const auto expectedLog = c.versionError ? std::vector<std::string>{"Version check error."}
                                            : std::vector<std::string>{};
    // Comparing the whole list also catches extra lines: a version without an error must leave the
    // log empty or absent, even where the counts are zeroed.
    EXPECT_EQ(LoggedMessages(LogFile()), expectedLog);
}

// The requirements lie on both sides of the text's version: 1.3.11 passes at 1.3.11 and fails at
// 1.3.12. "no digits here" parses to no components, so it passes 0.0.0, fails 0.0.1 and is handled
// like a version that is too old.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConnectedVersionTest,
    ::testing::Values(
        VersionCase{
            "1.3.3", {{{1, 3, 0}, true}, {{1, 3, 3}, true}, {{1, 3, 11}, false}}, false, false},
        VersionCase{
            "1.3.11", {{{1, 3, 3}, true}, {{1, 3, 11}, true}, {{1, 3, 12}, false}}, false, false},
        VersionCase{"Ver 1.2.0 build 5", {{{1, 2, 0}, true}, {{1, 3, 0}, false}}, true, false},
        VersionCase{"1.0.13", {{{1, 0, 13}, true}, {{1, 0, 14}, false}}, true, true},
        VersionCase{
            "2.0", {{{1, 3, 0}, true}, {{2, 0, 0}, true}, {{2, 0, 1}, false}}, false, false},
        VersionCase{"no digits here", {{{0, 0, 0}, true}, {{0, 0, 1}, false}}, true, true},
        // A piece far beyond 32 bits keeps its low 16 bits (10^77 - 1 is 65535 mod 2^16).
        VersionCase{"1.3." + std::string(77, '9'),
                    {{{1, 3, 65535}, true}, {{1, 4, 0}, false}},
                    false,
                    false}));

class VersionFieldTest : public OrvTest::LinkFixture {
  protected:
    // Leaves the connection to the test, which must change the version bytes before the link reads
    // them.
    bool ConnectOnSetUp() const override { return false; }
};

// The text is 7 + 75 = 82 characters and fills bytes 10 to 91 without a terminator. A reader that
// looked for a NUL instead of stopping at the field's length would run into the counts behind it.
TEST_F(VersionFieldTest, TakesAllEightyTwoBytesWhenTheFieldHasNoNul) {
    // The whole symbol is read, patched and written back so that the fields around the text keep
    // their values. The size check comes before the memcpy because the copy relies on at least 92
    // bytes.
    auto info = Controller().ReadSymbol("Main.machine.systemInfo");
    ASSERT_EQ(info.size(), 102u);
    const std::string text = "V1.3.4-" + std::string(75, 'x');
    ASSERT_EQ(text.size(), 82u);
    std::memcpy(info.data() + 10, text.data(), text.size());
    Controller().WriteSymbol("Main.machine.systemInfo", info);

    // The connection starts here, after the patched bytes are in place.
    System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }));
    EXPECT_EQ(Link().GetVersionText(), text);
    EXPECT_TRUE(Link().IsVersionAtLeast({1, 3, 4}));
    EXPECT_FALSE(Link().IsVersionAtLeast({1, 3, 5}));
    // The field ends right before the count at 92.
    EXPECT_EQ(Link().GetSystemInfo().angleAdjustmentCount, 1);
}

class ErrorLogTest : public OrvTest::LinkFixture {
  protected:
    // An existing file keeps its lines.
    void BeforeConnect() override {
        // The relative name lands in the fresh directory because LinkFixture::SetUp has already
        // made it current. The stream closes when the function returns, so the line is on disk
        // before the controller starts.
        std::ofstream earlier("error.log", std::ios::app);
        earlier << "earlier line\n";
    }

    // The loss must be noticed before the controller comes back; otherwise a short outage could
    // pass unseen and leave no log line. A failed ASSERT here returns from this helper only, and
    // the calling test goes on.
    void LoseAndRegain() {
        Controller().GoOffline();
        ASSERT_TRUE(WaitUntil([&] { return !Link().UpdateStatus(); }));
        Controller().GoOnline();
        ASSERT_TRUE(WaitUntil([] { return ConnectedWithoutLoss(); }));
    }
};

class VersionErrorLogTest : public ErrorLogTest {
  protected:
    // 1.0.13 is one of the texts that raise the version error in ConnectedVersionTest.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ErrorLogTest::Configure(config);
        config.versionText = "1.0.13";
    }
};

TEST_F(ErrorLogTest, ThreeLossesGiveThreeLinesAfterEarlierContent) {
    for (int i = 0; i < 3; ++i) LoseAndRegain();
    const auto lines = OrvTest::ReadLines(LogFile());
    // Three losses plus the earlier line make four; stopping here on another count protects the
    // indexing below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "earlier line");
    EXPECT_EQ(LoggedMessages(LogFile()),
              (std::vector<std::string>{"unstamped: earlier line", "Connection lost.",
                                        "Connection lost.", "Connection lost."}));
    // The message texts are equal and the stamps run from year to second with fixed widths, so
    // comparing the strings compares the times. Two losses within one second give equal lines,
    // hence LE.
    EXPECT_LE(lines[1], lines[2]);
    EXPECT_LE(lines[2], lines[3]);
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::NoError);
}

TEST_F(VersionErrorLogTest, VersionErrorAndLossGiveOneLineEach) {
    auto& system = System::GetInstance();
    EXPECT_EQ(system.GetCurrentErrorCode(), System::VersionCheckError);
    Controller().GoOffline();
    ASSERT_TRUE(WaitUntil([&] { return !Link().UpdateStatus(); }));
    // The loss hides the version error while it lasts: the code goes from 2 to 1 and back to 2
    // after reconnection.
    EXPECT_EQ(system.GetCurrentErrorCode(), System::ConnectionLostError);
    Controller().GoOnline();
    ASSERT_TRUE(WaitUntil(ConnectedWithoutLoss));
    // Error 2 stays for the process, and its line is not repeated at reconnection.
    EXPECT_EQ(system.GetCurrentErrorCode(), System::VersionCheckError);
    EXPECT_TRUE(system.IsError());
    EXPECT_EQ(LoggedMessages(LogFile()),
              (std::vector<std::string>{"unstamped: earlier line", "Version check error.",
                                        "Connection lost."}));
}

class UnwritableDirectoryTest : public OrvTest::LinkFixture {
  protected:
    // The base connects first, while the working directory still exists; only then does the
    // process move into a directory that is about to vanish.
    void SetUp() override {
        OrvTest::LinkFixture::SetUp();
        // Tests run as root, which writes through any mode bits; a directory that no longer
        // exists cannot be written by anyone.
        gone_ = std::filesystem::current_path() / "gone";
        std::filesystem::create_directory(gone_);
        // The directory has to be entered before it is removed, which leaves the process with a
        // current directory that is gone. The removal reports through an error code instead of
        // throwing, so a platform that refuses it leads to the skip.
        std::filesystem::current_path(gone_);
        std::error_code kept;
        std::filesystem::remove(gone_, kept);
        if (kept) GTEST_SKIP() << "this platform keeps a process's current directory";
    }
    std::filesystem::path gone_;
};

TEST_F(UnwritableDirectoryTest, LinkWorksOnWithoutAFile) {
    Controller().GoOffline();
    ASSERT_TRUE(WaitUntil([&] { return !Link().UpdateStatus(); }));
    EXPECT_EQ(System::GetInstance().GetCurrentErrorCode(), System::ConnectionLostError);
    Controller().GoOnline();
    ASSERT_TRUE(WaitUntil(ConnectedWithoutLoss));
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.axes[4].position = 8.0; });
    EXPECT_TRUE(WaitUntil([&] { return OrvTest::AxisStateOf(5).actualPosition == 8.0; }));
    // Both paths were built from the current directory while it existed, so they can still be
    // checked. Neither the removed directory nor a log in its parent may have appeared.
    EXPECT_FALSE(std::filesystem::exists(gone_));
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

}  // namespace
