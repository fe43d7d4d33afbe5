// The example programs against a virtual controller.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

// Each test runs one example program to its end, then checks three things: the exit code, the
// printed text and, where the example changes something, the controller's own state. The last
// check catches a program that prints success without having moved or set anything.
class ExamplesTest : public ToolFixture {
  protected:
    // Builds the arguments the examples share: the AMS net id, then host:port, then whatever the
    // test adds. The port is asked for on each call because it belongs to this test's controller,
    // so the controller must already be running.
    std::vector<std::string> Target(std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{"127.0.0.1.1.1",
                                           "127.0.0.1:" + std::to_string(Controller().Port())};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
};

TEST_F(ExamplesTest, MoveAxisMovesTheAxis) {
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_MOVE, Target({"4", "6.5"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("axis 4 at 6.5000"), std::string::npos) << result.out;
    // Axes count from 1 on the command line and from 0 in the snapshot, so axis 4 is axes[3].
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[3].position, 6.5);

    // An axis the controller lacks must end in exit code 2, not in a move.
    EXPECT_EQ(RunProgram(ORVMOTION_EXAMPLE_MOVE, Target({"13", "1"})).exitCode, 2);
}

TEST_F(ExamplesTest, CMoveAxisMovesTheAxis) {
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_C_MOVE, Target({"4", "6.5"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The C example also prints the target and the result name, so the match covers position,
    // target and outcome in one line.
    EXPECT_NE(result.out.find("axis 4 at 6.5000 (target 6.5000): ORV_OK"), std::string::npos)
        << result.out;
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[3].position, 6.5);

    const ToolResult refused = RunProgram(ORVMOTION_EXAMPLE_C_MOVE, Target({"13", "1"}));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("the controller has no axis 13"), std::string::npos);
}

TEST_F(ExamplesTest, CFlatAlignmentSearchesAndReadsTheFieldSearch) {
    const ToolResult result =
        RunProgram(ORVMOTION_EXAMPLE_C_FLAT, Target(), std::chrono::seconds(90));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    // The outcome of the flat search is pinned, but for the field search only the label, so its
    // values may vary.
    EXPECT_NE(result.out.find("flat search: ORV_OK"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("field search: "), std::string::npos) << result.out;
    // Counted at the controller: a run that sent the command once or three times fails here even
    // if its text is right.
    EXPECT_EQ(Controller().WritesTo("Main.machine.alignmentCommand").size(), 2u);
}

#ifdef ORVMOTION_EXAMPLE_DOTNET
TEST_F(ExamplesTest, DotNetFlatSearchMovesSearchesAndReadsTheFieldSearch) {
    std::vector<std::string> arguments = Target();
    // The runtime is the program started, so the example goes in front as its first argument,
    // before the net id and address.
    arguments.insert(arguments.begin(), ORVMOTION_EXAMPLE_DOTNET);
    const ToolResult result = RunProgram(ORVMOTION_MONO, arguments, std::chrono::seconds(90));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("connected to controller 1.3.11"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("move: Done, axis 1 at 1.0000"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("flat search: Done"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("field search: "), std::string::npos) << result.out;
}
#endif

TEST_F(ExamplesTest, ReadIoPrintsEveryPort) {
    // Set before the program starts, so that "on" can only come from reading the controller; index
    // 0 is printed as input 1.
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.digitalInputs[0] = true; });
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_IO, Target());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("digital input 1: on"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("analog output 4:"), std::string::npos) << result.out;
}

TEST_F(ExamplesTest, FlatAlignmentSavesTheFieldSearch) {
    // The port in the name keeps tests that run at the same time from sharing a file, since their
    // controllers listen on different ports.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("orvmotion-flat-" + std::to_string(Controller().Port()) + ".csv");
    const ToolResult result =
        RunProgram(ORVMOTION_EXAMPLE_FLAT, Target({file.string()}), std::chrono::seconds(90));
    // Either exit code is accepted, but the file has to be written in both cases.
    ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.err;
    std::ifstream csv(file);
    std::string header;
    // Fails for a missing file as well as for an empty one.
    ASSERT_TRUE(std::getline(csv, header)) << result.out << result.err;
    EXPECT_EQ(header, "packet,point,x_um,y_um,z_um,power_dBm,analog_V");
    csv.close();  // Windows removes no open file
    std::filesystem::remove(file);
}

TEST_F(ExamplesTest, MoveGroupMovesBothAxes) {
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_GROUP, Target({"10", "-5"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The text is compared byte by byte, so the µ here and in the example's output need the same
    // encoding.
    EXPECT_NE(result.out.find("group 1,2 at (10.0000, -5.0000) µm"), std::string::npos)
        << result.out;
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[0].position, 10.0);
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[1].position, -5.0);
}

TEST_F(ExamplesTest, MoveStageGoesThereAndBack) {
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_STAGE, Target({"5", "6", "7"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("absolute move: stage at (5.0000, 6.0000, 7.0000) µm, Done"),
              std::string::npos)
        << result.out;
    // The way back is relative: from (5, 6, 7) it has to undo each coordinate to end at zero.
    EXPECT_NE(result.out.find("relative move back: stage at (0.0000, 0.0000, 0.0000) µm, Done"),
              std::string::npos)
        << result.out;
}

TEST_F(ExamplesTest, AdjustAngleCompletesAndReadsItsRecording) {
    const ToolResult result =
        RunProgram(ORVMOTION_EXAMPLE_ADJUST, Target(), std::chrono::seconds(90));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("angle adjustment: Done, status 1"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Tx scan recorded 5 points"), std::string::npos) << result.out;

    // Far from the light there is no contact: the run fails and the example says so.
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.axes[0].position = 60; });
    const ToolResult dark =
        RunProgram(ORVMOTION_EXAMPLE_ADJUST, Target(), std::chrono::seconds(90));
    // Exit code 1 stands for a run that failed, unlike the 2 the move examples return for an axis
    // that does not exist.
    EXPECT_EQ(dark.exitCode, 1) << dark.out << dark.err;
    EXPECT_NE(dark.out.find("angle adjustment: Failed, status 3, error axis 3"), std::string::npos)
        << dark.out;
}

TEST_F(ExamplesTest, ScanProfilePrintsTheSignalAlongTheScan) {
    const ToolResult result =
        RunProgram(ORVMOTION_EXAMPLE_SCAN, Target(), std::chrono::seconds(90));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The line breaks pin the whole count line: "121 points" would not match.
    EXPECT_NE(result.out.find("profile scan: Done, status 1\n21 points\n"), std::string::npos)
        << result.out;
    // Both ends are matched with their padding to 12 characters: four blanks before -20.0000, five
    // before 20.0000. The blanks also keep the second search from matching inside the negative
    // number.
    EXPECT_NE(result.out.find("    -20.0000 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("     20.0000 "), std::string::npos) << result.out;
}

TEST_F(ExamplesTest, ReadPowerMetersReadsAndSetsChannelOne) {
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_POWER, Target());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("power meter 4: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("power meter 1: -23.99 dBm, range automatic, wavelength 1310.0 nm"),
              std::string::npos)
        << result.out;
    // Taken after the program ended, to show that the printed settings reached the controller;
    // channel 1 is index 0 in both lists.
    const auto snapshot = Controller().Snapshot();
    EXPECT_EQ(snapshot.powerMeterRanges[0], 32767);
    EXPECT_EQ(snapshot.powerMeterWaveLengths[0], 1310.0);
}

}  // namespace
}  // namespace OrvTest
