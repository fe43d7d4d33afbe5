// The command line guides a newcomer: mistyped commands and options name the nearest valid
// one, every usage error has the tool's one-line form and a JSON document, and --version and
// --help tell what is running and what each flag defaults to.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;

class ToolGuideTest : public ToolFixture {};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ToolGuideTest, MistypedCommandsAndOptionsNameTheNearestOne) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{"statsu"},
         "orvmotion: UnknownCommand: 'statsu' is not a command of 'orvmotion' (did you "
         "mean 'status'?)"},
        {{"io", "gte"},
         "orvmotion: UnknownCommand: 'gte' is not a command of 'orvmotion io' (did "
         "you mean 'get'?)"},
        {{"move", "1", "2", "--wiat"},
         "UnknownOption: '--wiat' is not an option of 'orvmotion "
         "move' (did you mean '--wait'?)"},
        {{"move", "1", "abc"}, "orvmotion: ConversionError: Could not convert: position = abc"},
        {{"move"}, "orvmotion: RequiredError: axis is required (see 'orvmotion move --help')"},
        {{}, "orvmotion: RequiredError: a command is required"},
        {{"--bogus", "status"}, "orvmotion: ExtrasError: "},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.expected;
        EXPECT_TRUE(Has(result.err, c.expected)) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

TEST_F(ToolGuideTest, UsageErrorsAreJsonDocumentsWithJson) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--json", "statsu"},
          std::vector<std::string>{"move", "1", "abc", "--json"}}) {
        const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, arguments);
        EXPECT_EQ(result.exitCode, 2);
        const json error = json::parse(result.out)["error"];
        EXPECT_TRUE(error["name"] == "UnknownCommand" || error["name"] == "ConversionError")
            << result.out;
        EXPECT_EQ(error["exitStatus"], 2);
    }
}

TEST_F(ToolGuideTest, VersionNamesToolLibraryAndController) {
    const ToolResult alone = RunProgram(ORVMOTION_TOOL_PATH, {"--version"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_TRUE(Has(alone.out, "library liborvmotion ")) << alone.out;
    EXPECT_TRUE(Has(alone.out, "controller not asked")) << alone.out;

    const ToolResult connected = Tool({"--json", "--version"});
    EXPECT_EQ(connected.exitCode, 0) << connected.err;
    const json document = json::parse(connected.out);
    EXPECT_EQ(document["controller"]["version"], "1.3.11");
    EXPECT_EQ(document["library"], document["tool"]);
}

TEST_F(ToolGuideTest, HelpShowsDefaultsUnitsAndTheSimulatorsFlags) {
    const ToolResult sim = RunProgram(ORVMOTION_TOOL_PATH, {"sim", "--help"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_TRUE(Has(sim.out, "--axes N")) << sim.out;
    EXPECT_TRUE(Has(sim.out, "(default 12)")) << sim.out;
    EXPECT_TRUE(Has(sim.out, "--listen HOST:PORT")) << sim.out;

    const ToolResult version = RunProgram(ORVMOTION_TOOL_PATH, {"sim", "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_TRUE(Has(version.out, "virtual controller")) << version.out;

    const ToolResult pulse = RunProgram(ORVMOTION_TOOL_PATH, {"io", "pulse", "--help"});
    EXPECT_TRUE(Has(pulse.out, "On time of each pulse, ms")) << pulse.out;
    EXPECT_TRUE(Has(pulse.out, "--repeat TEXT=1")) << pulse.out;
    const ToolResult power = RunProgram(ORVMOTION_TOOL_PATH, {"power", "set", "--help"});
    EXPECT_TRUE(Has(power.out, "wavelength, nm")) << power.out;
}

TEST_F(ToolGuideTest, PowerReadingsCarryTheirUnits) {
    const ToolResult text = Tool({"power", "get", "1"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(Has(text.out, " dBm")) << text.out;
    EXPECT_TRUE(Has(text.out, " nm")) << text.out;
    const ToolResult document = Tool({"--json", "power", "get", "1"});
    ASSERT_EQ(document.exitCode, 0) << document.err;
    const json reading = json::parse(document.out);
    EXPECT_TRUE(reading["powerDbm"].is_number());
    EXPECT_TRUE(reading["underRange"].is_boolean());
    EXPECT_TRUE(reading["saturated"].is_boolean());
}

}  // namespace
}  // namespace OrvTest
