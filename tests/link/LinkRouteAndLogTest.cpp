// Routes as people type them ("HOST:PORT" as the tool takes it, malformed ones refused with a
// code the link reports) and an error log placed where the program asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/ErrorLogPath.h"
#include "orvmotion/System.h"
#include "support/ControllerFixture.h"

namespace OrvTest {
namespace {

namespace fs = std::filesystem;
namespace Diag = Orvane::Motion::Diagnostics;
using Orvane::Motion::System;

class RouteFormTest : public ControllerFixture {
  protected:
    // The tests add their own route before they set the address, so the fixture must not connect
    // first.
    bool ConnectOnSetUp() const override { return false; }
};

TEST_F(RouteFormTest, HostWithPortReachesThatPort) {
    // The port is given only inside the text, so a connection proves that it was taken from there.
    Orvane::Motion::Ads::AddRoute(NetId(), "127.0.0.1:" + std::to_string(Controller().Port()));
    System::GetInstance().SetAddress(NetId());
    EXPECT_TRUE(WaitUntil([] { return System::GetInstance().IsConnected(); }));
}

class MalformedRouteTest : public RouteFormTest,
                           public ::testing::WithParamInterface<const char*> {};

// AddRoute raises nothing for a bad host. The refusal shows in the link state once an address is
// set and the link tries the route, hence the wait.
TEST_P(MalformedRouteTest, IsRefusedWithClientInvalidParameter) {
    const std::string host = GetParam();
    // A second port that differs from the one in the text is refused too.
    const unsigned short port = host == "127.0.0.1:851" ? 852 : 48898;
    Orvane::Motion::Ads::AddRoute(NetId(), host, port);
    System::GetInstance().SetAddress(NetId());
    ASSERT_TRUE(WaitUntil([] { return Diag::GetLinkState().lastAdsError != 0; }));
    const Diag::LinkState state = Diag::GetLinkState();
    EXPECT_FALSE(state.connected);
    EXPECT_EQ(state.lastAdsError, 0x741);
    EXPECT_EQ(Diag::AdsErrorName(state.lastAdsError), "ClientInvalidParameter");
}

// In order: port not a number, zero, above 65535, no host, empty text, no port after the colon,
// several colons, and a well-formed text that contradicts the port argument 852.
INSTANTIATE_TEST_SUITE_P(Forms, MalformedRouteTest,
                         ::testing::Values("127.0.0.1:abc", "127.0.0.1:0", "127.0.0.1:70000",
                                           ":851", "", "127.0.0.1:", "::1:851", "127.0.0.1:851"));

// A file that cannot be opened gives an empty string, so a missing log fails the searches in the
// test instead of raising.
std::string Contents(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs each test in a fresh folder that is also the working directory, so a log written to the
// default relative path would land there and be noticed.
class ErrorLogPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("orvmotion-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same seed and test name may have left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        // The working directory belongs to the whole process, so it is restored for later tests,
        // and before the removal, since some systems refuse to delete the current directory.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // Points the link at a closed loopback port and waits for the loss.
    void LoseTheController() {
        static unsigned char netId[6] = {127, 0, 0, 1, 9, 9};
        Orvane::Motion::Ads::AddRoute(netId, "127.0.0.1", 1);
        System::GetInstance().SetAddress(netId);
        // A failed wait leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(WaitUntil([] { return System::GetInstance().IsError(); }));
    }

    fs::path folder_;
    fs::path previous_;
};

TEST_F(ErrorLogPathTest, LinesGoWhereTheProgramAsksAndNotToTheWorkingDirectory) {
    EXPECT_EQ(Orvane::Motion::GetErrorLogPath(), "error.log");
    const fs::path log = folder_ / "state" / "link.log";
    // The folder is created before the loss, so the test asks nothing about the link creating
    // missing folders.
    fs::create_directories(log.parent_path());
    Orvane::Motion::SetErrorLogPath(log.string());
    EXPECT_EQ(Orvane::Motion::GetErrorLogPath(), log.string());
    LoseTheController();
    const std::string text = Contents(log);
    EXPECT_NE(text.find(": Connection lost.\n"), std::string::npos) << text;
    // Searches again from one character past the first hit; finding nothing more means exactly one
    // line for the loss.
    EXPECT_EQ(text.find("Connection lost.", text.find("Connection lost.") + 1), std::string::npos)
        << "one loss, one line: " << text;
    EXPECT_FALSE(fs::exists(folder_ / "error.log"));
}

TEST_F(ErrorLogPathTest, EmptyPathWritesNoLog) {
    Orvane::Motion::SetErrorLogPath("");
    LoseTheController();
    // The default error.log would appear in this folder as well, so an empty folder rules out
    // every log file placed here.
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace OrvTest
