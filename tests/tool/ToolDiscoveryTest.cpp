// discover, identify and route add against the virtual controller's UDP service, and the
// strict-routes story: an unknown Net ID dropped, its route added, its requests answered.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/TestUdpSocket.h"
#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;

// WriteFile ends the file with a newline that the controller's configured password lacks, so the
// successful route add below also shows that the line end is not taken as part of the password.
constexpr const char* kPassword = "s3cret pass";
// Must agree with the six bytes checked at the end of the strict-routes test.
constexpr const char* kPcNetId = "10.9.8.7.1.1";

// The process id in the name keeps test processes running side by side apart. Within one process
// the same name overwrites the earlier file, so each use needs its own name.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name + std::to_string(::getpid());
    std::ofstream(path) << text << "\n";
    // Without a perm_options argument the mode is replaced, not extended: the file ends up 0600
    // whatever the umask was.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return path;
}

class ToolDiscoveryTest : public ToolFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ToolFixture::Configure(config);
        config.udpEnabled = true;
        config.computerName = "LINE-3-PLC";
        config.routePassword = kPassword;
    }
    std::string Udp() { return "127.0.0.1:" + std::to_string(Controller().UdpPort()); }
};

TEST_F(ToolDiscoveryTest, IdentifyPrintsTheNetIdAndVersion) {
    // No Net ID is passed, only the UDP address, so the tool has to find out the one it prints.
    const ToolResult text = RunProgram(ORVMOTION_TOOL_PATH, {"identify", Udp()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("127.0.0.1.1.1"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("3.1.4024"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("LINE-3-PLC"), std::string::npos) << text.out;

    const ToolResult machine = RunProgram(ORVMOTION_TOOL_PATH, {"--json", "identify", Udp()});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["netId"], "127.0.0.1.1.1");
    EXPECT_EQ(document["twinCatVersion"], "3.1.4024");
    EXPECT_EQ(document["fingerprint"].get<std::string>().size(), 64u);
}

TEST_F(ToolDiscoveryTest, DiscoverListsTheControllerAsTableAndJson) {
    // Aiming the broadcast at the loopback address keeps other machines on the network out of the
    // answer, which is what lets the JSON half expect exactly one system.
    const ToolResult text =
        RunProgram(ORVMOTION_TOOL_PATH, {"discover", "--broadcast", Udp(), "--timeout", "300"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("NET ID"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("LINE-3-PLC"), std::string::npos) << text.out;
    EXPECT_FALSE(HasControlCharacters(text.out));

    const ToolResult machine = RunProgram(
        ORVMOTION_TOOL_PATH, {"discover", "--json", "--broadcast", Udp(), "--timeout", "300"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const json document = json::parse(machine.out);
    // Has to be an ASSERT: indexing a const json array past its end is undefined, so an empty list
    // must end the test here.
    ASSERT_EQ(document["systems"].size(), 1u);
    EXPECT_EQ(document["systems"][0]["computerName"], "LINE-3-PLC");
    EXPECT_EQ(document["systems"][0]["address"], "127.0.0.1");
}

TEST_F(ToolDiscoveryTest, IdentifyWithoutAnAnswerIsNoAnswer) {
    // A bound port that never answers.
    OrvTest::TestUdpSocket silent;
    // The socket stays bound until the test ends. On a closed port the system could report an
    // error at once, and the 300 ms wait would go untested.
    const std::string target = "127.0.0.1:" + std::to_string(silent.Port());

    const ToolResult result =
        RunProgram(ORVMOTION_TOOL_PATH, {"identify", target, "--timeout", "300"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("orvmotion: NoAnswer:"), std::string::npos) << result.err;
}

TEST_F(ToolDiscoveryTest, SecretFilesThatAreNotPrivateRegularFilesAreRefusedWithoutReading) {
    const std::string shared = WriteFile("shared-secret", "0123456789abcdef0123");
    // Adding gives 0600 + 0004 = 0604. Replacing would leave 0004, which an ordinary owner cannot
    // open, and the case would fail for another reason than being shared.
    std::filesystem::permissions(shared, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // /dev/zero never ends, so a tool that read before checking the file type would not come back
    // with a message.
    const Case cases[] = {
        {{"route", "add", Udp(), "--password-file", ::testing::TempDir() + "does-not-exist"},
         "cannot open password file"},
        {{"route", "add", Udp(), "--password-file", "/dev/zero"}, "is not a regular file"},
        {{"route", "add", Udp(), "--password-file", shared}, "chmod 600"},
        {{"serve", "--listen", "127.0.0.1:0", "--token-file", "/dev/zero"},
         "token file '/dev/zero' is not a regular file"},
        {{"serve", "--listen", "127.0.0.1:0", "--token-file", shared}, "chmod 600"},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, c.arguments);
        // In both command shapes index 3 is the option name, --password-file or --token-file; a
        // new row needs at least four arguments.
        EXPECT_EQ(result.exitCode, 2) << c.arguments[3];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // The route rows name a live controller, so an empty record shows that the refusal came before
    // any route request reached it.
    EXPECT_TRUE(Controller().RouteRequests().empty());
}

class ToolStrictRoutesTest : public ToolDiscoveryTest {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ToolDiscoveryTest::Configure(config);
        config.strictRoutes = true;
    }
    // Puts the PC's Net ID ahead of the command, so the controller sees a sender it has no route
    // for until RouteAdd registers that same ID.
    ToolResult AsPc(std::vector<std::string> arguments) {
        std::vector<std::string> all{"--local-net-id", kPcNetId, "--timeout", "800"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return Tool(all);
    }
    ToolResult RouteAdd(const std::string& passwordFile) {
        return RunProgram(ORVMOTION_TOOL_PATH,
                          {"route", "add", Udp(), "--net-id", kPcNetId, "--address", "127.0.0.1",
                           "--name", "bench", "--password-file", passwordFile});
    }
};

// The steps build on each other: the controller keeps its routes and its request record between
// tool runs, so they cannot be reordered.
TEST_F(ToolStrictRoutesTest, UnknownPcIsDroppedThenAnsweredOnceItsRouteIsAdded) {
    const ToolResult dropped = AsPc({"info"});
    EXPECT_EQ(dropped.exitCode, 3) << dropped.out;

    const ToolResult doctor = AsPc({"--json", "doctor"});
    EXPECT_EQ(doctor.exitCode, 3);
    // Copied, not bound by reference, because the parsed document is a temporary that is gone
    // after this line.
    const json checks = json::parse(doctor.out)["checks"];
    EXPECT_EQ(checks[1]["state"], "ok");  // TCP works
    EXPECT_EQ(checks[2]["state"], "FAIL");
    EXPECT_NE(checks[2]["advice"].get<std::string>().find("orvmotion route add 127.0.0.1"),
              std::string::npos)
        << checks[2]["advice"];

    const ToolResult wrong = RouteAdd(WriteFile("wrong-password", "guess"));
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("orvmotion: RouteRefused:"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("password"), std::string::npos) << wrong.err;
    EXPECT_EQ(AsPc({"info"}).exitCode, 3) << "a refused route must not let the PC in";

    const ToolResult added = RouteAdd(WriteFile("password", kPassword));
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // Both passwords are sought in both runs' output and error text. The search is for the whole
    // string, so the word "password" in the refusal does not count as a leak.
    for (const std::string& output : {added.out, added.err, wrong.out, wrong.err}) {
        EXPECT_EQ(output.find(kPassword), std::string::npos) << "the password was printed";
        EXPECT_EQ(output.find("guess"), std::string::npos) << "the password was printed";
    }

    const ToolResult answered = AsPc({"info"});
    EXPECT_EQ(answered.exitCode, 0) << answered.err;

    const auto requests = Controller().RouteRequests();
    // One entry per RouteAdd call, the refused one first; the info and doctor runs add none.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].result, 0x704u);
    EXPECT_EQ(requests[1].result, 0u);
    EXPECT_EQ(requests[1].routeName, "bench");
    EXPECT_EQ(requests[1].hostAddress, "127.0.0.1");
    // RouteAdd passes no user, so this is the tool's default.
    EXPECT_EQ(requests[1].user, "Administrator");
    EXPECT_EQ(requests[1].netId, (std::array<std::uint8_t, 6>{10, 9, 8, 7, 1, 1}));
}

}  // namespace
}  // namespace OrvTest
