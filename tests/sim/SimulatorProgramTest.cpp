/*
 * Runs the simulator executable as a child process and checks what its caller sees: the reported
 * ports, the answers on them, the error text and the exit status. The tests pass port 0 and, where
 * they connect, read the port in use from the output, which also tells them that the program is
 * listening. A stop by signal has to give status 0, bad arguments 2 and an occupied address 1.
 */
#include <gtest/gtest.h>

#include <regex>

#include "sim/AmsTestClient.h"
#include "support/ChildProcess.h"
#include "support/TestUdpSocket.h"

#ifndef ORVMOTION_SIM_PROGRAM
#error "ORVMOTION_SIM_PROGRAM names the orvmotion-sim executable"
#endif

namespace {

using namespace std::chrono_literals;

// The program started with `arguments`, its stdout and stderr on pipes.
class Program {
  public:
    explicit Program(const std::vector<std::string>& arguments)
        : child_(ORVMOTION_SIM_PROGRAM, arguments) {}

    // The first line of output with its line end, or "" when none came within `limit`.
    std::string ReadLine(std::chrono::milliseconds limit = 10s) {
        // The child's line comes without its end. Adding it back marks a line as received, while
        // an empty result stays empty.
        const std::string line = child_.ReadLine(limit);
        return line.empty() ? line : line + "\n";
    }
    std::string ReadAllErrors() { return child_.Errors(10s); }

    void Interrupt() { child_.Interrupt(); }
    void Terminate() { child_.Terminate(); }

    // The exit status, or -1 when it did not exit normally within `limit`.
    int Wait(std::chrono::milliseconds limit = 10s) {
        const auto exit = child_.Wait(limit);
        return exit && exit->normal ? exit->code : -1;
    }

  private:
    OrvTest::ChildProcess child_;
};

TEST(SimulatorProgram, ServesOnTheReportedPortAndEndsOnSigterm) {
    Program program({"--listen", "127.0.0.1:0", "--net-id", "10.1.2.3.1.1", "--axes", "3",
                     "--controller-version", "1.3.3", "--strict-names"});
    // match keeps iterators into this string, so the string has to live as long as match is used.
    const std::string line = program.ReadLine();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)\n")))
        << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    ASSERT_NE(port, 0);

    OrvTest::AmsTestClient client(port);
    client.targetNetId = {10, 1, 2, 3, 1, 1};
    const auto info = client.ReadSymbol("Main.machine.systemInfo", 102);
    EXPECT_EQ(info.Result(), 0u);
    EXPECT_EQ(info.ReadData()[2], 3);
    EXPECT_EQ(client.HandleRequest("MAIN.machine.systemInfo").Result(), 0x710u);  // strict

    // The service checks come first so that they run on every platform; only the exit status goes
    // unchecked where the program cannot be interrupted.
    if (!OrvTest::ChildProcess::CanInterrupt()) GTEST_SKIP() << "no console events here";
    program.Terminate();
    EXPECT_EQ(program.Wait(), 0);
}

TEST(SimulatorProgram, EndsOnSigint) {
    Program program({"--listen", "127.0.0.1:0"});
    ASSERT_NE(program.ReadLine().find("listening on 127.0.0.1:"), std::string::npos);
    if (!OrvTest::ChildProcess::CanInterrupt()) GTEST_SKIP() << "no console events here";
    program.Interrupt();
    EXPECT_EQ(program.Wait(), 0);
}

TEST(SimulatorProgram, BadArgumentsExitWithStatus2) {
    // Among these are a Net ID part of 256, Net IDs of five and seven parts instead of six, a host
    // name where a numeric address is required, a value given to a plain switch, and a password
    // file that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--axes"},
        {"--axes", "many"},
        {"--axes", "70000"},
        {"--axes", "-1"},
        {"--listen", "127.0.0.1"},
        {"--listen", "127.0.0.1:99999"},
        {"--listen", "localhost:0"},
        {"--net-id", "1.2.3.4.5"},
        {"--net-id", "1.2.3.4.5.256"},
        {"--net-id", "1.2.3.4.5.6.7"},
        {"--frobnicate"},
        {"--strict-names=yes"},
        {"--strict-routes=yes"},
        {"--udp", "127.0.0.1"},
        {"--udp", "localhost:48899"},
        {"--computer-name", ""},
        {"--route-user", ""},
        {"--route-password-file", "/nonexistent/orvmotion-password"},
    };
    for (const auto& arguments : cases) {
        Program program(arguments);
        // The errors are read before the wait, since a child blocked on a full pipe would not
        // exit.
        const std::string errors = program.ReadAllErrors();
        EXPECT_EQ(program.Wait(), 2) << arguments[0];
        EXPECT_NE(errors.find("orvmotion-sim: "), std::string::npos) << errors;
    }
}

TEST(SimulatorProgram, UdpServiceAnswersIdentifyOnTheReportedPort) {
    Program program({"--listen", "127.0.0.1:0", "--udp", "127.0.0.1:0", "--net-id", "10.1.2.3.1.1",
                     "--computer-name", "LINE-7"});
    ASSERT_NE(program.ReadLine().find("listening on 127.0.0.1:"), std::string::npos);
    const std::string line = program.ReadLine();
    std::smatch match;
    // A search anchored at the start instead of a full match, because more text follows the port
    // on this line.
    ASSERT_TRUE(std::regex_search(line, match, std::regex("^udp on 127\\.0\\.0\\.1:(\\d+)")))
        << line;
    EXPECT_NE(line.find("add-route refused"), std::string::npos) << "no password file given";

    OrvTest::TestUdpSocket client;
    // Identify: cookie, invoke id 7, service 1, zero Net ID, port 10000, no tags.
    const std::uint8_t request[24] = {0x03, 0x66, 0x14, 0x71, 7, 0, 0,    0,    1, 0, 0, 0,
                                      0,    0,    0,    0,    0, 0, 0x10, 0x27, 0, 0, 0, 0};
    ASSERT_TRUE(
        client.SendTo(static_cast<std::uint16_t>(std::stoi(match[1])), request, sizeof request));
    std::uint8_t answer[2048] = {};
    const long size = client.Receive(answer, sizeof answer, 10s);
    ASSERT_GE(size, 24);
    // Byte 4 repeats the invoke id. Bytes 8 to 11 hold the service number, little-endian, and 0x80
    // in the last of them is its top bit, which marks an answer.
    EXPECT_EQ(answer[4], 7);
    EXPECT_EQ(answer[8], 1);
    EXPECT_EQ(answer[11], 0x80);
    EXPECT_EQ(std::vector<std::uint8_t>(answer + 12, answer + 18),
              (std::vector<std::uint8_t>{10, 1, 2, 3, 1, 1}));
    // Built with the received size, because zero bytes inside the answer would end a plain C
    // string early.
    const std::string body(reinterpret_cast<const char*>(answer), static_cast<std::size_t>(size));
    EXPECT_NE(body.find("LINE-7"), std::string::npos);

    if (!OrvTest::ChildProcess::CanInterrupt()) GTEST_SKIP() << "no console events here";
    program.Terminate();
    EXPECT_EQ(program.Wait(), 0);
}

TEST(SimulatorProgram, AnAddressInUseIsReported) {
    Program first({"--listen", "127.0.0.1:0"});
    const std::string line = first.ReadLine();
    // Takes the digits between the last colon and the line end. With port 5000 the line has 28
    // characters and the colon is at 22, so 28 - 22 - 2 = 4 characters are taken.
    const std::string port = line.substr(line.rfind(':') + 1, line.size() - line.rfind(':') - 2);
    Program second({"--listen", "127.0.0.1:" + port});
    EXPECT_NE(second.ReadAllErrors().find("cannot listen"), std::string::npos);
    EXPECT_EQ(second.Wait(), 1);
}

}  // namespace
