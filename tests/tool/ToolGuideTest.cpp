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

// A plain, case-sensitive search that counts spaces and line ends, so the expected fragments below
// have to match the tool's layout exactly.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ToolGuideTest, MistypedCommandsAndOptionsNameTheNearestOne) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    // The expected texts are fragments. The '--wiat' row leaves out the leading "orvmotion: ", and
    // the last row checks only the error's name. The empty list stands for the tool run with no
    // arguments at all.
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
        // RunProgram is called directly because Tool() puts --net-id and --route in front: the
        // empty case would no longer be empty, and the mistyped word would not come first.
        const ToolResult result = RunProgram(ORVMOTION_TOOL_PATH, c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.expected;
        EXPECT_TRUE(Has(result.err, c.expected)) << result.err;
        // In text mode a usage error leaves standard output empty, so a script reading it gets no
        // half result.
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

TEST_F(ToolGuideTest, UsageErrorsAreJsonDocumentsWithJson) {
    // The vectors are spelled out because the loop has to deduce one element type from the braces.
    // One puts --json before the mistake and the other after it, so the flag must take effect even
    // when parsing fails.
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
    // No address is given here, and the version is still printed with status 0 and a note in place
    // of the controller's version.
    const ToolResult alone = RunProgram(ORVMOTION_TOOL_PATH, {"--version"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_TRUE(Has(alone.out, "library liborvmotion ")) << alone.out;
    EXPECT_TRUE(Has(alone.out, "controller not asked")) << alone.out;

    // Tool() adds the address, so this time the controller is asked as well.
    const ToolResult connected = Tool({"--json", "--version"});
    EXPECT_EQ(connected.exitCode, 0) << connected.err;
    const json document = json::parse(connected.out);
    // This class sets no version of its own, so the number is the one the shared setup gives the
    // virtual controller; a change there has to be repeated here.
    EXPECT_EQ(document["controller"]["version"], "1.3.11");
    EXPECT_EQ(document["library"], document["tool"]);
}

TEST_F(ToolGuideTest, HelpShowsDefaultsUnitsAndTheSimulatorsFlags) {
    // Help is asked for without an address, as it must not depend on a controller.
    const ToolResult sim = RunProgram(ORVMOTION_TOOL_PATH, {"sim", "--help"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_TRUE(Has(sim.out, "--axes N")) << sim.out;
    EXPECT_TRUE(Has(sim.out, "(default 12)")) << sim.out;
    EXPECT_TRUE(Has(sim.out, "--listen HOST:PORT")) << sim.out;

    // The sim command answers --version itself, naming the virtual controller.
    const ToolResult version = RunProgram(ORVMOTION_TOOL_PATH, {"sim", "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_TRUE(Has(version.out, "virtual controller")) << version.out;

    const ToolResult pulse = RunProgram(ORVMOTION_TOOL_PATH, {"io", "pulse", "--help"});
    EXPECT_TRUE(Has(pulse.out, "On time of each pulse, ms")) << pulse.out;
    // Here the default follows the value's placeholder as "=1", while the help of sim writes
    // "(default 12)"; the two forms are checked separately.
    EXPECT_TRUE(Has(pulse.out, "--repeat TEXT=1")) << pulse.out;
    const ToolResult power = RunProgram(ORVMOTION_TOOL_PATH, {"power", "set", "--help"});
    EXPECT_TRUE(Has(power.out, "wavelength, nm")) << power.out;
}

TEST_F(ToolGuideTest, PowerReadingsCarryTheirUnits) {
    const ToolResult text = Tool({"power", "get", "1"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The leading space ties the unit to a value printed before it.
    EXPECT_TRUE(Has(text.out, " dBm")) << text.out;
    EXPECT_TRUE(Has(text.out, " nm")) << text.out;
    const ToolResult document = Tool({"--json", "power", "get", "1"});
    ASSERT_EQ(document.exitCode, 0) << document.err;
    const json reading = json::parse(document.out);
    // Only the types are checked, since the reading depends on where the simulated axes stand.
    // PowerReadingsAtTheEndsOfTheRangeAreMarked checks the flags' values.
    EXPECT_TRUE(reading["powerDbm"].is_number());
    EXPECT_TRUE(reading["underRange"].is_boolean());
    EXPECT_TRUE(reading["saturated"].is_boolean());
}

TEST_F(ToolGuideTest, StatusNamesEveryStateAndUnit) {
    // Gives known values to axis 1, axis 4 and analog input 1, whose indices are one lower, so
    // that their printed forms can be compared exactly.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[0].position = 12.5;
        state.axes[3].position = -1.25;
        state.analogInputOverrides[0] = 1.5;
    });
    const ToolResult text = Tool({"status"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The axis rows include their column padding, so changing a column's width in the tool means
    // changing them here. " nm\n" also requires the wavelength to end its line. The power values
    // are left out because they are not preset.
    for (const char* part :
         {"   1      12.5000       0.0000 µm     off", "   4      -1.2500       0.0000 deg    off",
          "alignment 1: status Idle (0)  error NoError  phase None (0)",
          "angle adjustment 1: status Idle (0)  phase None (0)", "profile 1: status Idle (0)",
          "1:1.500 V", "power 1 ", " range ", " nm\n"}) {
        EXPECT_TRUE(Has(text.out, part)) << part << " in\n" << text.out;
    }

    const ToolResult document = Tool({"--json", "status"});
    ASSERT_EQ(document.exitCode, 0) << document.err;
    const json status = json::parse(document.out);
    // Entries 0 and 3 are axes 1 and 4: the unit belongs to the axis, so both kinds are looked at.
    EXPECT_EQ(status["axes"][0]["unit"], "µm");
    EXPECT_EQ(status["axes"][3]["unit"], "deg");
    EXPECT_EQ(status["alignment"][0]["statusName"], "Idle");
    EXPECT_EQ(status["alignment"][0]["aligningStatusName"], "None");
    EXPECT_TRUE(status["alignment"][0]["power1Dbm"].is_number());
    EXPECT_EQ(status["angleAdjustment"][0]["adjustingStatusName"], "None");
    EXPECT_EQ(status["profile"][0]["statusName"], "Idle");
    EXPECT_DOUBLE_EQ(status["io"]["analogInputsV"][0].get<double>(), 1.5);
    EXPECT_TRUE(status["powerMeters"][0]["powerDbm"].is_number());
    EXPECT_TRUE(status["powerMeters"][0]["waveLengthNm"].is_number());
}

TEST_F(ToolGuideTest, IoAndMovesCarryTheirUnits) {
    Controller().Modify(
        [](Orvane::Sim::ControllerState& state) { state.analogInputOverrides[1] = 0.25; });
    // The whole output is compared, so a stray line would fail too. Index 1 in the override above
    // is channel 2 on the command line.
    EXPECT_EQ(Tool({"io", "get", "ai", "2"}).out, "ai 2: 0.250 V\n");
    EXPECT_DOUBLE_EQ(
        json::parse(Tool({"--json", "io", "get", "ai", "2"}).out)["valueV"].get<double>(), 0.25);
    EXPECT_EQ(Tool({"io", "set", "ao", "1", "2.5"}).out, "ao 1: set to 2.500 V\n");
    // The four numbers are the output, the on time, the off time and the delay before the first
    // pulse, in that order.
    EXPECT_EQ(Tool({"io", "pulse", "1", "10", "20", "30", "--repeat", "3"}).out,
              "do 1: pulse train started: on 10 ms, off 20 ms, first after 30 ms, 3 times\n");
    EXPECT_EQ(Tool({"io", "get", "di", "3"}).err,
              "orvmotion: OutOfRange: there is no digital input 3: the controller has digital "
              "inputs 1 to 2\n");

    // Servos start off, as the status test shows, so the axis needs this before it can move.
    ASSERT_EQ(Tool({"servo", "on", "1"}).exitCode, 0);
    const ToolResult move = Tool({"move", "1", "4.5", "--wait"});
    ASSERT_EQ(move.exitCode, 0) << move.err;
    // Checked in two pieces because the elapsed time stands between them.
    EXPECT_TRUE(Has(move.out, "axis 1: at 4.5000 µm after ")) << move.out;
    EXPECT_TRUE(Has(move.out, "(target 4.5000 µm)")) << move.out;
    EXPECT_EQ(json::parse(Tool({"--json", "move", "1", "5"}).out)["unit"], "µm");
}

// The virtual controller's meter shows R - 50 to R + 3 dBm on a fixed range R; at the
// starting positions channel 1 sees about -21 dBm, far off the beam the reading is at the
// meter's floor.
TEST_F(ToolGuideTest, PowerReadingsAtTheEndsOfTheRangeAreMarked) {
    struct Case {
        const char* range;
        double axisPosition;
        const char* mark;
        bool underRange;
        bool saturated;
    };
    // Range 20 spans -30 to 23 dBm, so -21 is an ordinary reading. Range -60 spans -110 to -57,
    // and -21 lies above its top: saturated. With axis 1 at 500 the reading sits at the floor, on
    // the fixed range and with 32767, which selects automatic ranging.
    const Case cases[] = {
        {"20", 0.0, "", false, false},
        {"-60", 0.0, " (saturated)", false, true},
        {"20", 500.0, " (under range)", true, false},
        {"32767", 500.0, " (under range)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("range ") + c.range + ", axis 1 at " +
                     std::to_string(c.axisPosition));
        // The position is set in the state because no move could reach it: ToolWaitTest shows that
        // even a move to 80 ends at the limit.
        Controller().Modify(
            [&](Orvane::Sim::ControllerState& state) { state.axes[0].position = c.axisPosition; });
        // Joined with "=" so that the minus sign of -60 cannot be taken for the start of another
        // option.
        ASSERT_EQ(Tool({"power", "set", "1", "--range=" + std::string(c.range)}).exitCode, 0);
        const ToolResult text = Tool({"power", "get", "1"});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        // The mark is enclosed between the unit and the range. When it is empty the text must read
        // " dBm  range ", so an unexpected mark fails as surely as a missing one.
        EXPECT_TRUE(Has(text.out, std::string(" dBm") + c.mark + "  range ")) << text.out;
        const json reading = json::parse(Tool({"--json", "power", "get", "1"}).out);
        EXPECT_EQ(reading["underRange"], c.underRange) << reading.dump();
        EXPECT_EQ(reading["saturated"], c.saturated) << reading.dump();
        EXPECT_EQ(reading["autoRange"], std::string(c.range) == "32767");
    }
}

}  // namespace
}  // namespace OrvTest
