// The tool's commands against a virtual controller: text and JSON output, what reached the
// controller, refusals and their exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <regex>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;

// Adds nothing to ToolFixture; the separate type only gives these tests a suite name of their own.
// The numbers used below rest on what the fixture's controller is set up with: 12 axes, 2
// alignment units, 1 angle adjustment unit, 4 power meters and 2 digital outputs. Changing that
// setup moves the expected counts and the limits in the refusal table.
class ToolCommandsTest : public ToolFixture {};

TEST_F(ToolCommandsTest, InfoReportsTheControllerInTextAndJson) {
    const ToolResult text = Tool({"info"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The run of spaces is part of the match, so a change to the width of the label column fails
    // here.
    EXPECT_NE(text.out.find("version      1.3.11"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("12 axes, 2 alignment"), std::string::npos) << text.out;

    const ToolResult machine = Tool({"--json", "info"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    // json::parse throws on anything but one complete document, so this also shows that nothing
    // else was printed on standard output.
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["version"], "1.3.11");
    EXPECT_EQ(document["connected"], true);
    EXPECT_EQ(document["systemError"], "NoError");
    EXPECT_EQ(document["counts"]["axes"], 12);
    EXPECT_EQ(document["counts"]["powerMeterChannels"], 4);
    EXPECT_EQ(document["counts"]["digitalOutputs"], 2);
}

TEST_F(ToolCommandsTest, StatusShowsEveryAxisAndUnit) {
    // Values are put straight into the controller's state at one index each, so a reading taken
    // from a neighbouring axis or input would differ. Index 2 here is axis 3 on the command line,
    // which counts from 1.
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.axes[2].position = 7.25;
        state.axes[2].servoOn = true;
        state.digitalInputs[1] = true;
    });
    const ToolResult machine = Tool({"--json", "status"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const json status = json::parse(machine.out);
    // The sizes must hold before the elements are read: indexing a const json array past its end
    // is undefined, hence ASSERT and not EXPECT.
    ASSERT_EQ(status["axes"].size(), 12u);
    EXPECT_DOUBLE_EQ(status["axes"][2]["position"].get<double>(), 7.25);
    EXPECT_EQ(status["axes"][2]["servo"], true);
    EXPECT_EQ(status["axes"][0]["servo"], false);
    EXPECT_EQ(status["alignment"].size(), 2u);
    EXPECT_EQ(status["angleAdjustment"].size(), 1u);
    EXPECT_EQ(status["profile"].size(), 1u);
    // Only index 1 was set, so this fixes both the number of inputs and their order.
    EXPECT_EQ(status["io"]["digitalInputs"], json::array({false, true}));
    EXPECT_EQ(status["powerMeters"].size(), 4u);
    EXPECT_EQ(status["emergency"], false);

    const ToolResult text = Tool({"status"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("position"), std::string::npos);
    EXPECT_NE(text.out.find("7.2500"), std::string::npos) << text.out;
    // These are the highest labels for 2 alignment units and 4 power meters. Labels counted from 0
    // would end at 1 and 3 and fail.
    EXPECT_NE(text.out.find("alignment 2:"), std::string::npos);
    EXPECT_NE(text.out.find("power meter 4:"), std::string::npos);
    EXPECT_FALSE(HasControlCharacters(text.out));
}

// BusyError while a unit aligns only says that it aligns: the text leaves it out, the JSON
// keeps the library's code; a real error still shows.
TEST_F(ToolCommandsTest, StatusLeavesBusyErrorOutForAnAligningUnit) {
    Controller().Modify([](Orvane::Sim::ControllerState& state) {
        state.alignmentStatuses[0].status = 2;
        state.alignmentStatuses[1].status = 9;
    });
    const ToolResult text = Tool({"status"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto line = [&](const std::string& start) {
        const std::size_t at = text.out.find(start);
        return at == std::string::npos ? std::string()
                                       : text.out.substr(at, text.out.find('\n', at) - at);
    };
    EXPECT_EQ(line("alignment 1:").find("error "), line("alignment 1:").find("error axis"))
        << line("alignment 1:");
    EXPECT_NE(line("alignment 2:").find("  error AxisError  "), std::string::npos)
        << line("alignment 2:");

    const ToolResult machine = Tool({"--json", "status"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    EXPECT_EQ(json::parse(machine.out)["alignment"][0]["errorCode"], "BusyError");
}

TEST_F(ToolCommandsTest, WatchWithoutTerminalPrintsFramesWithoutControlCharacters) {
    const ToolResult text = Tool({"watch", "--count", "2", "--interval", "50"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_FALSE(HasControlCharacters(text.out));
    std::size_t frames = 0;
    // Counts frames by their heading. The search resumes one character after each hit, so the word
    // followed by a space must occur exactly once in a frame.
    for (std::size_t at = text.out.find("controller "); at != std::string::npos;
         at = text.out.find("controller ", at + 1)) {
        ++frames;
    }
    EXPECT_EQ(frames, 2u);

    const ToolResult lines = Tool({"--json", "watch", "--count", "3", "--interval", "50"});
    ASSERT_EQ(lines.exitCode, 0) << lines.err;
    std::size_t documents = 0;
    // In JSON mode each frame is one document on one line. The start moves past the newline, so
    // the final newline ends the loop and leaves no empty text to parse.
    for (std::size_t start = 0; start < lines.out.size();) {
        const std::size_t end = lines.out.find('\n', start);
        EXPECT_EQ(json::parse(lines.out.substr(start, end - start))["axes"].size(), 12u);
        ++documents;
        start = end + 1;
    }
    EXPECT_EQ(documents, 3u);
}

// watch --push has the controller push the status: every frame says so, the controller got
// the status notification, and after it only the link's look once a second reads the status.
// status alone polls, and says so.
TEST_F(ToolCommandsTest, WatchWithPushSaysSoAndReadsNoStatusAfterTheRegistration) {
    Controller().ClearJournal();
    const ToolResult lines =
        Tool({"--json", "watch", "--push", "--count", "3", "--interval", "50"});
    ASSERT_EQ(lines.exitCode, 0) << lines.err;
    std::size_t documents = 0;
    for (std::size_t start = 0; start < lines.out.size(); ++documents) {
        const std::size_t end = lines.out.find('\n', start);
        EXPECT_EQ(json::parse(lines.out.substr(start, end - start))["statusMode"], "push");
        start = end + 1;
    }
    EXPECT_EQ(documents, 3u);
    const std::vector<Orvane::Sim::JournalEntry> journal = Controller().Journal();
    const auto isStatus = [](const Orvane::Sim::JournalEntry& entry) {
        return entry.declared == "Main.machine.aggregateStatus";
    };
    const auto add = std::find_if(journal.begin(), journal.end(), [&](const auto& entry) {
        return entry.kind == Orvane::Sim::JournalEntry::Kind::AddNotification && isStatus(entry);
    });
    ASSERT_NE(add, journal.end());
    EXPECT_EQ(add->result, 0u);
    EXPECT_LE(std::count_if(add, journal.end(),
                            [&](const auto& entry) {
                                return entry.kind == Orvane::Sim::JournalEntry::Kind::Read &&
                                       isStatus(entry);
                            }),
              1);

    const ToolResult text = Tool({"status"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("  status by polling  "), std::string::npos) << text.out;
}

// The steps build on each other and can't be reordered: a move with the servo off is refused with
// NotReadyError, and the relative move starts from where the absolute one ended.
TEST_F(ToolCommandsTest, ServoMoveAndHomeReachTheController) {
    ASSERT_EQ(Tool({"servo", "on", "3"}).exitCode, 0);
    EXPECT_TRUE(Controller().Snapshot().axes[2].servoOn);

    // The position is compared as soon as the tool has exited, so the run has to last until the
    // motion is over, which is what --wait is for.
    const ToolResult move = Tool({"--json", "move", "3", "4.5", "--wait"});
    ASSERT_EQ(move.exitCode, 0) << move.err;
    // Both streams are joined, so a progress display on either one would be caught.
    EXPECT_FALSE(HasControlCharacters(move.out + move.err));
    const json document = json::parse(move.out);
    EXPECT_DOUBLE_EQ(document["target"].get<double>(), 4.5);
    EXPECT_DOUBLE_EQ(document["position"].get<double>(), 4.5);
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[2].position, 4.5);

    // 4.5 - 1.5 gives 3.0, printed with four decimals. The leading minus also shows that a
    // negative distance is taken as a value and not as an option.
    const ToolResult relative = Tool({"move", "3", "-1.5", "--relative", "--wait"});
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_NE(relative.out.find("at 3.0000"), std::string::npos) << relative.out;

    const ToolResult home = Tool({"home", "3", "--wait"});
    ASSERT_EQ(home.exitCode, 0) << home.err;
    EXPECT_TRUE(Controller().Snapshot().axes[2].originReturnSucceeded);

    ASSERT_EQ(Tool({"servo", "off", "3"}).exitCode, 0);
    EXPECT_FALSE(Controller().Snapshot().axes[2].servoOn);
}

TEST_F(ToolCommandsTest, StopAllSendsAStopToEveryAxis) {
    // Empties the record of writes, so that the twelve counted below belong to this command alone.
    Controller().ClearJournal();
    const ToolResult stop = Tool({"--json", "stop", "all"});
    ASSERT_EQ(stop.exitCode, 0) << stop.err;
    EXPECT_EQ(json::parse(stop.out)["axes"].size(), 12u);
    // One write for each of the 12 axes, not a single write that covers them all.
    EXPECT_EQ(Controller().WritesTo("Main.machine.axisCompCommand").size(), 12u);
}

// Refusals: the exit status, the enumerator on standard error, and nothing sent.
TEST_F(ToolCommandsTest, RefusalsNameTheirErrorAndSendNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* name;
    };
    const Case cases[] = {
        {{"move", "1", "5"}, 1, "NotReadyError"},  // servo off
        {{"move", "13", "5"}, 2, "OutOfRange"},
        {{"move", "0", "5"}, 2, "OutOfRange"},
        {{"home", "4294967297"}, 2, "OutOfRange"},  // no truncation to axis 1
        {{"servo", "on", "99"}, 2, "OutOfRange"},
        {{"io", "get", "di", "3"}, 2, "OutOfRange"},
        {{"io", "set", "ao", "5", "1.0"}, 2, "OutOfRange"},
        {{"power", "get", "0"}, 2, "OutOfRange"},
        {{"align", "stop", "--unit", "3"}, 2, "OutOfRange"},
        {{"angle-adjust", "stop", "--unit", "2"}, 2, "OutOfRange"},
        {{"power", "set", "1", "--range", "-5"}, 2, "UsageError"},
        {{"io", "set", "ao", "1", "nan"}, 2, "UsageError"},
        {{"io", "set", "ao", "1", "infinity"}, 2, "UsageError"},
        {{"power", "set", "1", "--wavelength", "inf"}, 2, "UsageError"},
    };
    Controller().ClearJournal();
    for (const Case& c : cases) {
        const ToolResult result = Tool(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0] << " " << result.err;
        EXPECT_NE(result.err.find(std::string("orvmotion: ") + c.name + ":"), std::string::npos)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out.find("Exception"), std::string::npos) << result.out;
    }
    for (const char* name :
         {"Main.machine.axisCompCommand", "Main.machine.alignmentCommand",
          "MAIN.machine.mAnalogOutputControlCommand", "MAIN.machine.mPowerMeterControlCommand"}) {
        EXPECT_TRUE(Controller().WritesTo(name).empty()) << name;
    }
}

TEST_F(ToolCommandsTest, RefusalInJsonModeIsAlsoADocument) {
    const ToolResult result = Tool({"--json", "move", "1", "5"});
    EXPECT_EQ(result.exitCode, 1);
    // The refusal is parsed from standard output, so a caller reading JSON gets a document on
    // failure too, and its exitStatus repeats the status of the process.
    const json document = json::parse(result.out);
    EXPECT_EQ(document["error"]["name"], "NotReadyError");
    EXPECT_EQ(document["error"]["exitStatus"], 1);
}

TEST_F(ToolCommandsTest, BadCommandLinesAreUsageErrors) {
    // The first three runs go through RunProgram, not Tool, because the address options are
    // themselves what is being tested.
    EXPECT_EQ(RunProgram(ORVMOTION_TOOL_PATH, {"info"}).exitCode, 2);  // no --net-id
    // A Net ID has six numbers of one byte each. This one has three; the next has six, but its
    // last is 256, one more than a byte holds.
    EXPECT_EQ(RunProgram(ORVMOTION_TOOL_PATH, {"--net-id", "1.2.3", "info"}).exitCode, 2);
    EXPECT_EQ(RunProgram(ORVMOTION_TOOL_PATH, {"--net-id", "1.2.3.4.5.256", "info"}).exitCode, 2);
    EXPECT_EQ(Tool({"servo", "sideways", "1"}).exitCode, 2);
    EXPECT_EQ(Tool({"frobnicate"}).exitCode, 2);
}

TEST_F(ToolCommandsTest, IoSetAndGetGoThroughTheController) {
    Controller().ClearJournal();
    const ToolResult set = Tool({"io", "set", "do", "2", "on"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const auto portWrites = Controller().WritesTo("MAIN.machine.mDOutControlCommand");
    ASSERT_EQ(portWrites.size(), 1u);
    // The code is in the first two bytes, the port starts at byte 2 and a little-endian double at
    // byte 8. 1.0 is 0x3FF0000000000000, so only its last two bytes, F0 and 3F, are not zero.
    const std::vector<std::uint8_t> portOn{1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(portWrites[0].bytes, portOn);  // code 1, port 2, 1.0

    // Sets the output by hand, so the read below doesn't depend on the controller having acted on
    // the command sent above.
    Controller().Modify(
        [](Orvane::Sim::ControllerState& state) { state.digitalOutputs[1] = true; });
    const ToolResult get = Tool({"--json", "io", "get", "do", "2"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(json::parse(get.out)["value"], true);

    ASSERT_EQ(Tool({"io", "set", "ao", "1", "2.5"}).exitCode, 0);
    const auto analogWrites = Controller().WritesTo("MAIN.machine.mAnalogOutputControlCommand");
    ASSERT_EQ(analogWrites.size(), 1u);
    double value = 0.0;
    // The value is a double at byte 8 of a plain byte buffer, so it is copied out and not read
    // through a cast pointer.
    std::memcpy(&value, analogWrites[0].bytes.data() + 8, sizeof value);
    EXPECT_EQ(analogWrites[0].bytes[2], 1);
    EXPECT_DOUBLE_EQ(value, 2.5);

    // The digital output write from the start of this test went to the same symbol; without this
    // the count below would be 2.
    Controller().ClearJournal();
    ASSERT_EQ(Tool({"io", "pulse", "1", "10", "20", "30", "--repeat", "forever"}).exitCode, 0);
    const auto writes = Controller().WritesTo("MAIN.machine.mDOutControlCommand");
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].bytes.size(), 16u);
    EXPECT_EQ(writes[0].bytes[0], 2);      // pulse output
    EXPECT_EQ(writes[0].bytes[2], 1);      // port
    EXPECT_EQ(writes[0].bytes[8], 10);     // first parameter
    // Repeating forever is sent as -1, which in 16 bits is FF FF, in the last two of the 16 bytes.
    EXPECT_EQ(writes[0].bytes[14], 0xFF);  // repetition count -1
    EXPECT_EQ(writes[0].bytes[15], 0xFF);
}

TEST_F(ToolCommandsTest, PowerGetAndSet) {
    const ToolResult get = Tool({"--json", "power", "get", "2"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    const json document = json::parse(get.out);
    // Only the types are checked, so the test doesn't depend on which reading the controller
    // happens to give.
    EXPECT_TRUE(document["powerDbm"].is_number());
    EXPECT_TRUE(document["range"].is_string());

    ASSERT_EQ(Tool({"power", "set", "2", "--range=-30", "--wavelength", "1310"}).exitCode, 0);
    // Polls, as the new settings may show in the controller's state only after the tool has
    // exited. One snapshot per try makes sure both values are from the same moment.
    EXPECT_TRUE(WaitUntil([&] {
        const auto snapshot = Controller().Snapshot();
        // The cast reads the stored range as a signed 16-bit number, so that 65506, for example,
        // counts as -30.
        return static_cast<std::int16_t>(snapshot.powerMeterRanges[1]) == -30 &&
               snapshot.powerMeterWaveLengths[1] == 1310.0;
    }));
}

TEST_F(ToolCommandsTest, SubscribePrintsEachPushedValueWithItsStamp) {
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.analogOutputs[0] = 1.0; });
    const ToolResult cyclic = Tool({"subscribe", "MAIN.machine.mAOutCurrentValue", "--size", "8",
                                    "--cycle", "5", "--count", "3"});
    ASSERT_EQ(cyclic.exitCode, 0) << cyclic.err;
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = cyclic.out.find("Z 000000000000f03f\n", at)) != std::string::npos; ++at) {
        ++lines;
    }
    EXPECT_EQ(lines, 3u) << cyclic.out;
    // Samples 5 ms apart need the stamp's fraction to be told apart.
    EXPECT_TRUE(
        std::regex_search(cyclic.out, std::regex(R"(^20\d\d-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z )")))
        << cyclic.out;

    const ToolResult machine = Tool({"--json", "subscribe", "MAIN.machine.mAOutCurrentValue",
                                     "--size", "8", "--on-change", "--count", "1"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["bytes"], "000000000000f03f");
    EXPECT_EQ(Controller().NotificationCount(), 0u);  // deleted as the tool ended

    const ToolResult unknown =
        Tool({"subscribe", "MAIN.machine.noSuchThing", "--size", "8", "--count", "1"});
    EXPECT_EQ(unknown.exitCode, 3) << unknown.out;
    const ToolResult noSize = Tool({"subscribe", "MAIN.machine.mAOutCurrentValue", "--size", "0"});
    EXPECT_EQ(noSize.exitCode, 2) << noSize.err;
}

}  // namespace
}  // namespace OrvTest
