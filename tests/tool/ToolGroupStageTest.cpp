// The group and stage commands against a virtual controller: the exact records that reached
// it, text and JSON output, waits, refusals and their exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <numbers>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// The symbols by which Records() picks writes out of the controller's journal. Group commands are
// expected on the first and stage commands on the second, so a record written to the wrong symbol
// makes the comparison fail instead of passing unnoticed.
constexpr const char* kGroupCommand = "Main.machine.axis2DCommand";
constexpr const char* kStageCommand = "Main.machine.mAxisCommand";

// Low byte first whatever the host: 0x0102 puts 02 at `at` and 01 after it. The buffer must
// already reach past at + 1, since nothing here grows it.
void PutU16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Copied with memcpy because an offset into a byte buffer need not be aligned for a double. The
// buffer must already hold the eight bytes from `at` on.
void PutDouble(Bytes& bytes, std::size_t at, double value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);  // the test host is little-endian
}

// 24 bytes: code, group, main axis, sub axis, two values.
Bytes GroupRecord(std::uint16_t code, std::uint16_t group, std::uint16_t mainAxis,
                  std::uint16_t subAxis, double first, double second) {
    // The four words take bytes 0 to 7 and the doubles 8 to 15 and 16 to 23, so the six writes
    // below fill the record with no gap.
    Bytes bytes(24, 0);
    PutU16(bytes, 0, code);
    PutU16(bytes, 2, group);
    PutU16(bytes, 4, mainAxis);
    PutU16(bytes, 6, subAxis);
    PutDouble(bytes, 8, first);
    PutDouble(bytes, 16, second);
    return bytes;
}

// 42 bytes (controller 1.3.2 and later): code, fixed word 2, stage, three axes, motion
// parameters 2 and 3, three values, motion parameter 1; the tool sends no motion parameters.
Bytes StageRecord(std::uint16_t code, std::uint16_t stage, std::array<std::uint16_t, 3> axes,
                  std::array<double, 3> values) {
    // Bytes 12 to 15 and 40 to 41 are not written below and keep this zero; they hold the three
    // motion parameters.
    Bytes bytes(42, 0);
    PutU16(bytes, 0, code);
    PutU16(bytes, 2, 2);
    PutU16(bytes, 4, stage);
    // Axes land at 6, 8 and 10, values at 16, 24 and 32. With axes {4, 5, 6} and values {1.5, -2,
    // 3}, the pass k = 1 writes 5 at byte 8 and -2 at byte 24.
    for (std::size_t k = 0; k < 3; ++k) {
        PutU16(bytes, 6 + 2 * k, axes[k]);
        PutDouble(bytes, 16 + 8 * k, values[k]);
    }
    return bytes;
}

class ToolGroupStageTest : public ToolFixture {
  protected:
    // Takes axis numbers as the command line does, counted from 1, so axis 3 is axes[2]; 0 would
    // wrap the index around. The flag is set directly in the simulated state, not through the
    // tool.
    void ServoOn(std::initializer_list<std::size_t> axes) {
        Controller().Modify([&](Orvane::Sim::ControllerState& state) {
            for (std::size_t axis : axes) state.axes[axis - 1].servoOn = true;
        });
    }

    // Returns the whole list in journal order, so one comparison with the expected vector checks
    // the number of records, their order and their bytes. A command that sent its record twice
    // would fail it.
    std::vector<Bytes> Records(const char* symbol) {
        std::vector<Bytes> records;
        for (const auto& entry : Controller().WritesTo(symbol)) records.push_back(entry.bytes);
        return records;
    }
};

TEST_F(ToolGroupStageTest, GroupMoveSendsOneRecordAndWaitsForArrival) {
    ServoOn({1, 2});
    // Drops what was written before the command under test, so the comparison below sees this
    // command's records alone.
    Controller().ClearJournal();
    // Without --wait the tool returns once the move is started, which is why the document has a
    // target but no position.
    const ToolResult started = Tool({"--json", "group", "move", "1", "2", "4.5", "-2"});
    ASSERT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(Records(kGroupCommand), std::vector<Bytes>{GroupRecord(1, 1, 1, 2, 4.5, -2.0)});
    const json document = json::parse(started.out);
    EXPECT_EQ(document["command"], "group move");
    EXPECT_EQ(document["axes"], json::array({1, 2}));
    EXPECT_EQ(document["target"], json::array({4.5, -2.0}));
    EXPECT_EQ(document["result"], "NoError");
    EXPECT_FALSE(document.contains("position"));
    // The next target is reckoned from where this move ends, so the axis has to come to rest
    // first; a relative move begun on the way would not lead to 4.5 + 1.
    ASSERT_TRUE(WaitUntil([&] { return !Controller().Snapshot().axes[0].moving; }));

    Controller().ClearJournal();
    const ToolResult relative =
        Tool({"--json", "group", "move", "1", "2", "1", "0.5", "--relative", "--wait"});
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_FALSE(HasControlCharacters(relative.out + relative.err));
    // A relative move has its own code, 2, and carries the offsets as typed; the tool does not
    // turn it into an absolute move.
    EXPECT_EQ(Records(kGroupCommand), std::vector<Bytes>{GroupRecord(2, 1, 1, 2, 1.0, 0.5)});
    const json waited = json::parse(relative.out);
    // The document gives the sum, not the offsets: 4.5 + 1 = 5.5 and -2 + 0.5 = -1.5.
    EXPECT_EQ(waited["target"], json::array({5.5, -1.5}));
    EXPECT_EQ(waited["position"], json::array({5.5, -1.5}));
    EXPECT_TRUE(waited["seconds"].is_number());
    // Read from the controller itself, so the reported position is shown to be where the axes are
    // and not just the target repeated.
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[0].position, 5.5);
    EXPECT_DOUBLE_EQ(Controller().Snapshot().axes[1].position, -1.5);

    const ToolResult text = Tool({"group", "move", "1", "2", "0", "0", "--wait"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The expected text stops at "after" because the elapsed time that follows differs from run to
    // run.
    EXPECT_NE(text.out.find("group 1,2: at (0.0000 µm, 0.0000 µm) after"), std::string::npos)
        << text.out;
}

TEST_F(ToolGroupStageTest, GroupAngleMovesPassTheAnglesThrough) {
    ServoOn({3, 4});
    Controller().ClearJournal();
    const ToolResult absolute =
        Tool({"--json", "group", "move-angle", "3", "4", "0.5", "-0.25", "--wait"});
    ASSERT_EQ(absolute.exitCode, 0) << absolute.err;
    const json document = json::parse(absolute.out);
    EXPECT_EQ(document["command"], "group move-angle");
    EXPECT_EQ(document["angles"], json::array({0.5, -0.25}));
    EXPECT_EQ(document["relative"], false);
    // The virtual controller tilts a lever of 100 units: the axis goes to 100 tan(angle).
    const double expected = 100.0 * std::tan(0.5 * std::numbers::pi / 180.0);
    // For 0.5 degrees this is about 0.8727, so an angle reported in place of the position would be
    // noticed. The tolerance absorbs rounding in the tangent and in the trip through JSON text.
    EXPECT_NEAR(document["position"][0].get<double>(), expected, 1e-9);
    EXPECT_NEAR(Controller().Snapshot().axes[2].position, expected, 1e-9);

    // The reply to a move that is not waited for says "started" and repeats the angles, with no
    // end position.
    const ToolResult relative = Tool({"group", "move-angle", "3", "4", "1", "2", "--relative"});
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_NE(relative.out.find("group 3,4: angle move by (1.0000 deg, 2.0000 deg) started"),
              std::string::npos)
        << relative.out;
    // The journal was not cleared between the two commands, so both records are expected, in
    // order: code 3 for the absolute move, 4 for the relative one. The angles stay in degrees.
    EXPECT_EQ(Records(kGroupCommand), (std::vector<Bytes>{GroupRecord(3, 1, 3, 4, 0.5, -0.25),
                                                          GroupRecord(4, 1, 3, 4, 1.0, 2.0)}));
}

TEST_F(ToolGroupStageTest, StageMoveSendsOneRecordAndWaitsForArrival) {
    ServoOn({4, 5, 6});
    Controller().ClearJournal();
    const ToolResult absolute =
        Tool({"--json", "stage", "move", "1.5", "-2", "3", "--axes", "4,5,6", "--wait"});
    ASSERT_EQ(absolute.exitCode, 0) << absolute.err;
    EXPECT_FALSE(HasControlCharacters(absolute.out + absolute.err));
    const json document = json::parse(absolute.out);
    EXPECT_EQ(document["command"], "stage move");
    EXPECT_EQ(document["axes"], json::array({4, 5, 6}));
    EXPECT_EQ(document["target"], json::array({1.5, -2.0, 3.0}));
    EXPECT_EQ(document["position"], json::array({1.5, -2.0, 3.0}));
    // One snapshot serves all three checks, so the positions belong to the same moment.
    const auto snapshot = Controller().Snapshot();
    EXPECT_DOUBLE_EQ(snapshot.axes[3].position, 1.5);
    EXPECT_DOUBLE_EQ(snapshot.axes[4].position, -2.0);
    EXPECT_DOUBLE_EQ(snapshot.axes[5].position, 3.0);

    const ToolResult relative =
        Tool({"stage", "move", "0.5", "0", "-1", "--axes", "4,5,6", "--relative", "--wait"});
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    // The offsets add to where the first move ended: 1.5 + 0.5 = 2, -2 + 0 = -2 and 3 - 1 = 2.
    // These three axes are printed in degrees, unlike axes 1 and 2 in the group test.
    EXPECT_NE(relative.out.find("stage 4,5,6: at (2.0000 deg, -2.0000 deg, 2.0000 deg) after"),
              std::string::npos)
        << relative.out;
    // Codes 1 and 2 mean absolute and relative here as they do for a group; only the symbol and
    // the record layout differ.
    EXPECT_EQ(Records(kStageCommand),
              (std::vector<Bytes>{StageRecord(1, 1, {4, 5, 6}, {1.5, -2.0, 3.0}),
                                  StageRecord(2, 1, {4, 5, 6}, {0.5, 0.0, -1.0})}));
}

TEST_F(ToolGroupStageTest, StopsAlwaysSendAndReportTheStateFound) {
    ServoOn({1, 2, 3});
    Controller().ClearJournal();
    const ToolResult group = Tool({"--json", "group", "stop", "1", "2"});
    ASSERT_EQ(group.exitCode, 0) << group.err;
    // Compares the whole document, so an additional field fails as well as a missing one. The
    // order of the keys does not matter.
    EXPECT_EQ(json::parse(group.out),
              (json{{"command", "group stop"}, {"axes", {1, 2}}, {"result", "NoError"}}));
    // A stop is code 5 with both values zero.
    EXPECT_EQ(Records(kGroupCommand), std::vector<Bytes>{GroupRecord(5, 1, 1, 2, 0.0, 0.0)});

    // Axis 7's servo is off: the stop is still sent, and the tool succeeds.
    const ToolResult stage = Tool({"stage", "stop", "--axes", "1,2,7"});
    ASSERT_EQ(stage.exitCode, 0) << stage.err;
    EXPECT_EQ(stage.out, "stage 1,2,7: stop sent (state found: NotReadyError)\n");
    EXPECT_EQ(Records(kStageCommand),
              std::vector<Bytes>{StageRecord(5, 1, {1, 2, 7}, {0.0, 0.0, 0.0})});
}

// Refusals: the exit status, the enumerator on standard error, and nothing sent. Bad axis
// numbers never reach the library (whose constructors would end the process).
TEST_F(ToolGroupStageTest, RefusalsNameTheirErrorAndSendNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* name;
    };
    // Exit status 1 is for a state that forbids the move, 2 for arguments that are wrong in
    // themselves. 4294967297 is 2^32 + 1: cut to 32 bits it would become axis 1 and pass, so these
    // rows show that the number is checked before it is narrowed.
    const Case cases[] = {
        {{"group", "move", "1", "2", "5", "5"}, 1, "NotReadyError"},  // servos off
        {{"group", "move-angle", "1", "2", "1", "1"}, 1, "NotReadyError"},
        {{"stage", "move", "1", "1", "1", "--axes", "1,2,3"}, 1, "NotReadyError"},
        {{"group", "move", "1", "13", "5", "5"}, 2, "OutOfRange"},
        {{"group", "stop", "0", "1"}, 2, "OutOfRange"},
        {{"group", "move-angle", "4294967297", "2", "1", "1"}, 2, "OutOfRange"},
        {{"group", "move", "2", "2", "5", "5"}, 2, "UsageError"},  // equal axes
        {{"group", "move", "1", "2", "nan", "5"}, 2, "UsageError"},
        {{"stage", "move", "1", "1", "1", "--axes", "1,2,13"}, 2, "OutOfRange"},
        {{"stage", "stop", "--axes", "4294967297,2,3"}, 2, "OutOfRange"},
        {{"stage", "stop", "--axes", "1,2,1"}, 2, "UsageError"},
        {{"stage", "move", "1", "1", "1", "--axes", "1,2"}, 2, "UsageError"},
        {{"stage", "stop", "--axes", "1,2,3,4"}, 2, "UsageError"},
        {{"stage", "stop", "--axes", "1,x,3"}, 2, "UsageError"},
    };
    Controller().ClearJournal();
    for (const Case& c : cases) {
        const ToolResult result = Tool(c.arguments);
        const std::string command = c.arguments[0] + " " + c.arguments[1];
        EXPECT_EQ(result.exitCode, c.exitCode) << command << " " << result.err;
        EXPECT_NE(result.err.find(std::string("orvmotion: ") + c.name + ":"), std::string::npos)
            << command << " " << result.err;
        // Exactly one line feed means that the error is a single, finished line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out.find("Exception"), std::string::npos) << result.out;
    }
    // The journal is cleared once, before the loop, so these two checks cover every case together;
    // a failure does not tell which case sent the record.
    EXPECT_TRUE(Controller().WritesTo(kGroupCommand).empty());
    EXPECT_TRUE(Controller().WritesTo(kStageCommand).empty());
}

TEST_F(ToolGroupStageTest, RefusalsInJsonModeAreDocuments) {
    const ToolResult refused = Tool({"--json", "group", "move", "1", "2", "5", "5"});
    EXPECT_EQ(refused.exitCode, 1);
    // With --json the refusal goes to standard output. Parsing fails if other text is mixed in
    // with it.
    const json document = json::parse(refused.out);
    EXPECT_EQ(document["error"]["name"], "NotReadyError");
    EXPECT_EQ(document["error"]["exitStatus"], 1);

    const ToolResult outOfRange = Tool({"--json", "stage", "stop", "--axes", "1,2,99"});
    EXPECT_EQ(outOfRange.exitCode, 2);
    EXPECT_EQ(json::parse(outOfRange.out)["error"]["name"], "OutOfRange");
}

TEST_F(ToolGroupStageTest, WaitRunsOutOfTimeWithExitStatusFour) {
    // With the servos off the move would be refused with status 1 before any waiting began.
    ServoOn({1, 2, 3});
    // The targets must be far enough away that the axes are still travelling when the wait limit
    // runs out; nearer ones could let the move finish and exit with 0.
    const ToolResult result = Tool(
        {"stage", "move", "40", "40", "40", "--axes", "1,2,3", "--wait", "--wait-timeout", "20"});
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_NE(result.err.find("orvmotion: TimedOut: move of stage 1,2,3"), std::string::npos)
        << result.err;
    EXPECT_FALSE(HasControlCharacters(result.err));
}

}  // namespace
}  // namespace OrvTest
