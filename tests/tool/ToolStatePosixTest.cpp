// Where the tool logs while the tests run: the tests' own state folder, never the user's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

class ToolStateTest : public ToolFixture {};

TEST_F(ToolStateTest, ALossIsLoggedInTheTestsOwnStateFolder) {
    const std::string route = "127.0.0.1:" + std::to_string(Controller().Port());
    Controller().Stop();
    const ToolResult result =
        RunProgram(ORVMOTION_TOOL_PATH,
                   {"--net-id", "127.0.0.1.1.1", "--route", route, "--timeout", "300", "info"});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const char* state = std::getenv("XDG_STATE_HOME");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(std::string(state).rfind(ORVMOTION_TEST_STATE, 0), 0u) << state;
    std::ifstream log(std::string(state) + "/orvmotion/error.log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("Connection lost."), std::string::npos) << text;
}

}  // namespace
}  // namespace OrvTest
