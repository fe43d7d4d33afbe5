// `doctor` against a working controller, one without the optional calls, a wrong Net ID, a
// server on another port and a stopped controller; a command that cannot connect, whose
// controller never answers or claims absurd unit counts; `sim` in the foreground.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>

#include "support/ChildProcess.h"
#include "support/Platform.h"
#include "support/SilentServer.h"
#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;

class ToolDoctorTest : public ToolFixture {
  protected:
    // Tests that stop the controller call this first and keep the text, so that they still have
    // the port it was listening on.
    std::string Route() { return "127.0.0.1:" + std::to_string(Controller().Port()); }
};

// Reduces the doctor document to its states in order, so one comparison covers the number of
// checks, their order and each result. A state that isn't a string makes the conversion throw and
// fails the test.
std::vector<std::string> States(const json& document) {
    std::vector<std::string> states;
    for (const json& check : document["checks"]) states.push_back(check["state"]);
    return states;
}

TEST_F(ToolDoctorTest, WorkingControllerPassesEveryCheck) {
    const ToolResult text = Tool({"doctor"});
    ASSERT_EQ(text.exitCode, 0) << text.out << text.err;
    for (const char* check : {"address", "tcp", "ams", "plc", "symbols", "version"}) {
        EXPECT_NE(text.out.find(check), std::string::npos) << check;
    }
    EXPECT_EQ(text.out.find("FAIL"), std::string::npos) << text.out;

    const ToolResult machine = Tool({"--json", "doctor"});
    ASSERT_EQ(machine.exitCode, 0);
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["ok"], true);
    // Six copies of "ok", one for each check named in the loop above.
    EXPECT_EQ(States(document), std::vector<std::string>(6, "ok"));
}

TEST_F(ToolDoctorTest, ReportsTheTransportAndWhetherTheRouterIsThere) {
    const ToolResult machine = Tool({"--json", "doctor"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["transport"], "native");
    EXPECT_EQ(document["routerFound"], false);  // no TwinCAT here, on Linux or under wine
    // The router's DLL is named only where the router can exist.
    const ToolResult text = Tool({"doctor"});
    EXPECT_EQ(
        text.out.rfind(OnWindows() ? "      via      native AMS/TCP (TcAdsDll.dll not found)\n"
                                   : "      via      native AMS/TCP\n",
                       0),
        0u)
        << text.out;

    const ToolResult router = Tool({"--router", "status"});
    EXPECT_EQ(router.exitCode, 3);
    EXPECT_EQ(router.err,
              OnWindows() ? "orvmotion: RouterNotFound: --router: TcAdsDll.dll (the TwinCAT "
                            "router's ADS DLL) was not found; install TwinCAT's ADS components, "
                            "or leave out --router\n"
                          : "orvmotion: RouterNotFound: --router: the TwinCAT router runs on "
                            "Windows only; here the built-in AMS/TCP transport connects: leave "
                            "out --router\n");
    EXPECT_EQ(OnWindows(), text.out.find("TcAdsDll") != std::string::npos);
}

// Device information and the ADS state are optional services (a router's client library may
// lack their calls): without them no check blames the Net ID or the route.
class ToolDoctorWithoutOptionalCallsTest : public ToolDoctorTest {
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ToolDoctorTest::Configure(config);
        config.servesDeviceInfo = false;
        config.servesReadState = false;
    }
};

TEST_F(ToolDoctorWithoutOptionalCallsTest, SkipsWhatItCannotAskAndPassesTheRest) {
    const ToolResult machine = Tool({"--json", "doctor"});
    ASSERT_EQ(machine.exitCode, 0) << machine.out << machine.err;
    const json document = json::parse(machine.out);
    EXPECT_EQ(States(document), (std::vector<std::string>{"ok", "ok", "ok", "skip", "ok", "ok"}));
    EXPECT_EQ(document["checks"][2]["detail"],
              "127.0.0.1.1.1:851 answers, without device information (it does not offer that "
              "service)");
    EXPECT_EQ(document["checks"][3]["detail"],
              "the controller does not report its ADS state (service not supported): the "
              "symbol check below shows whether the PLC program runs");
    for (const json& check : document["checks"]) EXPECT_FALSE(check.contains("advice")) << check;
}

// Once every check passed, doctor says how the link keeps its status and whether the
// controller would push it; a controller that refuses fails nothing.
TEST_F(ToolDoctorTest, SaysTheStatusModeAndThatThePushIsAvailable) {
    const ToolResult text = Tool({"doctor"});
    ASSERT_EQ(text.exitCode, 0) << text.out << text.err;
    EXPECT_NE(text.out.find("      status   by polling every 10 ms; the controller pushes it with "
                            "--push (watch, serve)\n"),
              std::string::npos)
        << text.out;
    const ToolResult machine = Tool({"--json", "doctor"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    EXPECT_EQ(json::parse(machine.out)["status"],
              json({{"mode", "polling"}, {"push", "available"}}));
}

class ToolDoctorWithoutNotificationsTest : public ToolDoctorTest {
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ToolDoctorTest::Configure(config);
        config.servesNotifications = false;
    }
};

TEST_F(ToolDoctorWithoutNotificationsTest, SaysThatPushPollsToo) {
    const ToolResult machine = Tool({"--json", "doctor"});
    ASSERT_EQ(machine.exitCode, 0) << machine.out << machine.err;
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["ok"], true);
    EXPECT_EQ(document["status"],
              json({{"mode", "polling"}, {"push", "unavailable"}, {"pushRefusal", 0x701}}));
    const ToolResult text = Tool({"doctor"});
    EXPECT_NE(text.out.find("the controller refuses to push it ("), std::string::npos) << text.out;
}

// A port that takes connections but is not AMS/TCP's: the advice names the port first.
TEST_F(ToolDoctorTest, ServerOnAnotherPortIsSuspectedBeforeTheRoute) {
    SilentServer other;
    const std::string route = "127.0.0.1:" + std::to_string(other.Port());
    const ToolResult result = RunProgram(
        ORVMOTION_TOOL_PATH,
        {"--json", "--net-id", "127.0.0.1.1.1", "--route", route, "--timeout", "500", "doctor"});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const json document = json::parse(result.out);
    EXPECT_EQ(States(document),
              (std::vector<std::string>{"ok", "ok", "FAIL", "skip", "skip", "skip"}));
    const std::string advice = document["checks"][2].value("advice", "");
    EXPECT_EQ(advice.rfind(route + " took the connection but gave no AMS answer: check that " +
                               std::to_string(other.Port()) +
                               " is the controller's AMS/TCP port (48898 unless it was changed "
                               "there); if it is, ",
                           0),
              0u)
        << advice;
}

TEST_F(ToolDoctorTest, WrongNetIdFailsAtTheAmsCheckNamingTheAdsError) {
    // The route leads to the right port, but the Net ID isn't that of the controller there. So the
    // address and tcp checks pass, ams is the first to fail, and the three after it are skipped,
    // not tried.
    const ToolResult result = RunProgram(
        ORVMOTION_TOOL_PATH,
        {"--json", "--net-id", "127.0.0.9.1.1", "--route", Route(), "--timeout", "800", "doctor"});
    EXPECT_EQ(result.exitCode, 3);
    const json document = json::parse(result.out);
    EXPECT_EQ(States(document),
              (std::vector<std::string>{"ok", "ok", "FAIL", "skip", "skip", "skip"}));
    const json& ams = document["checks"][2];
    EXPECT_TRUE(ams.contains("advice"));
    EXPECT_TRUE(ams["adsErrorName"].is_string());
    // The expected name is taken from the document, so the test ties the two outputs together
    // without settling which ADS error it has to be.
    EXPECT_NE(result.err.find("orvmotion: " + ams["adsErrorName"].get<std::string>() + ":"),
              std::string::npos)
        << result.err;
}

TEST_F(ToolDoctorTest, StoppedControllerFailsAtTheTcpCheck) {
    // Taken before Stop, while the controller still has its port.
    const std::string route = Route();
    Controller().Stop();
    const ToolResult result =
        RunProgram(ORVMOTION_TOOL_PATH, {"--net-id", "127.0.0.1.1.1", "--route", route, "doctor"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.out.find("FAIL  tcp"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("skip  ams"), std::string::npos) << result.out;
    // With no connection there is no ADS reply to name, so the error is the general CheckFailed
    // plus the name of the check.
    EXPECT_NE(result.err.find("orvmotion: CheckFailed: tcp check failed"), std::string::npos)
        << result.err;
}

TEST_F(ToolDoctorTest, MissingNetIdFailsTheAddressCheck) {
    const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, {"--json", "doctor"});
    // Other commands end with 2 when the Net ID is missing. doctor treats it as a finding instead:
    // its first check fails, the other five are skipped and the status is 3.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(States(json::parse(result.out)),
              (std::vector<std::string>{"FAIL", "skip", "skip", "skip", "skip", "skip"}));
}

// The address check also fails on the options given with a sound Net ID; its advice then
// names what is wrong instead of sending the user after the Net ID.
TEST_F(ToolDoctorTest, AddressCheckAdviceNamesTheOptionThatFailed) {
    const struct {
        std::vector<std::string> options;
        std::string advice;
    } cases[] = {
        {{"--net-id", "127.0.0.1"}, "give --net-id"},
        {{"--net-id", "127.0.0.1.1.1", "--route", "127.0.0.1:x"}, "give --net-id"},
        {{"--net-id", "127.0.0.1.1.1", "--secure", "--cert", "a.pem", "--key", "a.key"},
         "correct the Secure ADS option named above"},
        {{"--net-id", "127.0.0.1.1.1", "--timeout", "0"}, "correct the option named above"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.begin(), "--json");
        arguments.push_back("doctor");
        const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, arguments);
        EXPECT_EQ(result.exitCode, 3) << result.err;
        const json check = json::parse(result.out)["checks"][0];
        EXPECT_EQ(check["state"], "FAIL") << check;
        EXPECT_EQ(check.value("advice", "").rfind(c.advice, 0), 0u) << check;
    }
}

TEST_F(ToolDoctorTest, CommandWithoutControllerEndsBoundedNamingTheAdsError) {
    const std::string route = Route();
    Controller().Stop();
    const auto started = std::chrono::steady_clock::now();
    const ToolResult result =
        RunProgram(ORVMOTION_TOOL_PATH,
                   {"--net-id", "127.0.0.1.1.1", "--route", route, "--timeout", "300", "info"});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("not connected to 127.0.0.1.1.1 at " + route + " after "),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("orvmotion: HostUnreachable:"), std::string::npos) << result.err;
    // The wait it names is the one it made: never more than the process took.
    std::smatch waited;
    ASSERT_TRUE(std::regex_search(result.err, waited, std::regex(" after ([0-9]+) ms ")))
        << result.err;
    EXPECT_LE(std::stol(waited[1]), took.count()) << result.err;
}

TEST_F(ToolDoctorTest, StatusAgainstASilentControllerEndsWithinTheDocumentedBound) {
    using namespace std::chrono_literals;
    Controller().SetStalled(true);  // accepts and reads requests, never answers
    // The steady clock isn't moved by changes to the system time, so the measured duration holds.
    const auto started = std::chrono::steady_clock::now();
    const ToolResult result = RunProgram(
        ORVMOTION_TOOL_PATH,
        {"--net-id", "127.0.0.1.1.1", "--route", Route(), "--timeout", "6000", "status"}, 60s);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("not connected to 127.0.0.1.1.1"), std::string::npos) << result.err;
    // The documented wait is the timeout plus 1.5 s; the margin allows for a loaded machine.
    // An exit that waits for the link's request in flight takes one more timeout (about 13 s):
    // a long timeout keeps that fault far above the margin.
    EXPECT_LT(took, 6000ms + 1500ms + 3000ms)
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

TEST_F(ToolDoctorTest, ControllerClaiming65535OfEveryUnitIsRefusedWithinTheBound) {
    using namespace std::chrono_literals;
    // Changes a copy of the controller's real block and writes it back, so everything but the
    // counts stays valid and only they can cause the refusal.
    auto info = Controller().ReadSymbol("Main.machine.systemInfo");
    // Each offset is the first byte of a 16-bit count. Setting it and the byte after it to FF
    // gives 65535 in either byte order.
    for (const std::size_t offset : {2, 4, 6, 8, 92, 94, 96, 98, 100}) {
        info[offset] = info[offset + 1] = 0xFF;
    }
    Controller().WriteSymbol("Main.machine.systemInfo", info);
    // One command that reads every unit and one that writes to every axis: both loop over the
    // counts, so both need the refusal.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--json", "status"}, {"stop", "all"}}) {
        // The command line is put together here from the fixture's address options, as this run
        // needs its own timeout and time limit.
        std::vector<std::string> arguments = Address();
        arguments.insert(arguments.end(), {"--timeout", "1000"});
        arguments.insert(arguments.end(), command.begin(), command.end());
        const auto started = std::chrono::steady_clock::now();
        const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, arguments, 30s);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(result.exitCode, 3) << command.back() << ": " << result.err;
        EXPECT_NE(result.err.find("orvmotion: InvalidResponse:"), std::string::npos) << result.err;
        // Reading what such counts describe took minutes; the refusal takes about 2 s. The
        // limit leaves a loaded machine room and still catches the old way.
        EXPECT_LT(took, 20s) << command.back();
    }
    // Neither command may have read this symbol, which shows that the counts are judged before any
    // status is fetched by them.
    EXPECT_EQ(Controller().ReadCount("Main.machine.aggregateStatus"), 0u);
}

TEST_F(ToolDoctorTest, SimRunsAControllerInTheForegroundUntilInterrupted) {
    // Port 0 lets the system choose a free port, so the test can't clash with another listener.
    // The chosen port is known only from the line the program prints.
    BackgroundProgram sim(ORVMOTION_TOOL_PATH,
                          {"sim", "--listen", "127.0.0.1:0", "--net-id", "127.0.0.2.1.1"});
    // Waiting for this line also means the connection below isn't tried before the program is
    // listening.
    const std::string line = sim.FirstLine(std::chrono::seconds(10));
    const std::string prefix = "listening on 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // What follows the prefix is the port, which completes the route.
    const std::string route = "127.0.0.1:" + line.substr(prefix.size());
    // The Net ID differs from that of the fixture's own controller, so the answer has to come from
    // the background program.
    const ToolResult info = RunProgram(
        ORVMOTION_TOOL_PATH, {"--json", "--net-id", "127.0.0.2.1.1", "--route", route, "info"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // The skip stands after the info check, so that part is still tested on platforms where the
    // program can't be interrupted.
    if (!OrvTest::ChildProcess::CanInterrupt()) GTEST_SKIP() << "no console events here";
    // An interrupt is the normal way to end it, so the exit status has to be 0.
    EXPECT_EQ(sim.Stop(std::chrono::seconds(10)), 0);
}

}  // namespace
}  // namespace OrvTest
