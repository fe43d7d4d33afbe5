// The example programs against a virtual controller.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

class ExamplesTest : public ToolFixture {
  protected:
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
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[3].position, 6.5);

    EXPECT_EQ(RunProgram(ORVMOTION_EXAMPLE_MOVE, Target({"13", "1"})).exitCode, 2);
}

TEST_F(ExamplesTest, ReadIoPrintsEveryPort) {
    Controller().Modify([](Orvane::Sim::ControllerState& state) { state.digitalInputs[0] = true; });
    const ToolResult result = RunProgram(ORVMOTION_EXAMPLE_IO, Target());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("digital input 1: on"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("analog output 4:"), std::string::npos) << result.out;
}

TEST_F(ExamplesTest, FlatAlignmentSavesTheFieldSearch) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("orvmotion-flat-" + std::to_string(Controller().Port()) + ".csv");
    const ToolResult result =
        RunProgram(ORVMOTION_EXAMPLE_FLAT, Target({file.string()}), std::chrono::seconds(90));
    ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.err;
    std::ifstream csv(file);
    std::string header;
    ASSERT_TRUE(std::getline(csv, header)) << result.out << result.err;
    EXPECT_EQ(header, "packet,point,column1,column2,column3,column4,column5");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace OrvTest
