// Parameter files, searches and profile fetches through the tool.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "orvmotion/Alignment.h"
#include "orvmotion/Diagnostics.h"
#include "support/Fifo.h"
#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Gives each test a temporary folder for the files it hands to the tool and for those the tool
// writes.
class ToolAlignmentTest : public ToolFixture {
  protected:
    // The base class goes first, because the folder's name contains the port of the controller it
    // provides.
    void SetUp() override {
        ToolFixture::SetUp();
        // Seed and port together keep test processes that run side by side out of each other's
        // folder.
        folder_ =
            fs::temp_directory_path() /
            ("orvmotion-tool-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(Controller().Port()));
        fs::create_directories(folder_);
    }
    // Undoes SetUp in reverse order; the folder goes with whatever is in it.
    void TearDown() override {
        fs::remove_all(folder_);
        ToolFixture::TearDown();
    }

    // Writes the file and returns its path for the command line. An existing file of that name is
    // replaced, so a test can use "flat.json" again and again.
    std::string File(const std::string& name, const std::string& content) {
        const fs::path path = folder_ / name;
        // The temporary stream closes at the end of this statement, so the content is complete
        // before the tool opens it.
        std::ofstream(path) << content;
        return path.string();
    }

    fs::path folder_;
};

TEST_F(ToolAlignmentTest, BadParameterFilesAreRefusedNamingTheKey) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Each content breaks one thing: an unknown key, a wrong type, a sign, a fraction, a number
    // out of range, a wrong top-level type, or the JSON syntax itself.
    const Case cases[] = {
        {R"({"xAxisID": 1, "zAxisID": 3})", "unknown key 'zAxisID'"},  // flat has no Z
        {R"({"xAxisID": "one"})", "'xAxisID' must be an integer"},
        {R"({"xAxisID": -1})", "'xAxisID' must be an integer from 0 to 4294967295"},
        {R"({"xAxisID": 1.5})", "'xAxisID' must be an integer"},
        {R"({"angleX": true})", "'angleX' must be a number"},
        {R"({"optionFlagA": 1})", "'optionFlagA' must be true or false"},
        {R"({"powerMeterRange": 3000000000})", "'powerMeterRange' must be an integer from"},
        {R"([1, 2])", "must hold one JSON object"},
        {R"({"xAxisID": )", "not valid JSON"},
    };
    // Empties the record of earlier writes, so that the last check of this test sees only what its
    // own runs send.
    Controller().ClearJournal();
    for (const Case& c : cases) {
        const std::string file = File("flat.json", c.content);
        const ToolResult result = Tool({"align", "flat", "--unit", "1", "--params", file});
        EXPECT_EQ(result.exitCode, 2) << c.content;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("UsageError"), std::string::npos) << result.err;
    }
    // Replaces the last broken file by a good one, so that only the rotation center's file is left
    // to be refused.
    const std::string good = File("flat.json", R"({"xAxisID": 1, "yAxisID": 2})");
    const ToolResult center = Tool({"align", "flat", "--params", good, "--rotation-center",
                                    File("center.json", R"({"centerW": 1})")});
    EXPECT_EQ(center.exitCode, 2);
    EXPECT_NE(center.err.find("unknown key 'centerW'"), std::string::npos) << center.err;
    // A refused file must stop the tool before it sends anything, for the nine cases and the
    // rotation center alike.
    EXPECT_TRUE(Controller().WritesTo("Main.machine.alignmentCommand").empty());
}

TEST_F(ToolAlignmentTest, ParameterKeysReachTheRecordAndMissingKeysKeepDefaults) {
    Controller().ClearJournal();
    const std::string file = File("flat.json", R"({"xAxisID": 7, "yAxisID": 8, "angleX": 1.5})");
    // Axes 7 and 8 have their servos off: the parameters are sent, the start is refused.
    const ToolResult result = Tool({"align", "flat", "--unit", "2", "--params", file});
    const auto writes = Controller().WritesTo("Main.machine.alignmentCommand");
    // The reads below index into the first write, so its presence and then its size must hold
    // before they run.
    ASSERT_FALSE(writes.empty()) << result.err;
    const std::vector<std::uint8_t>& record = writes.front().bytes;
    ASSERT_EQ(record.size(), 389u);
    EXPECT_EQ(record[0], 8);   // set flat
    EXPECT_EQ(record[2], 2);   // unit
    // Looks only at the low byte of a little-endian number, which is enough for axis numbers this
    // small.
    EXPECT_EQ(record[12], 7);  // xAxisID
    EXPECT_EQ(record[16], 8);  // yAxisID
    double angleX = 0.0;
    // Copied out, because reading a byte array through a pointer to double is undefined in C++.
    std::memcpy(&angleX, record.data() + 32, sizeof angleX);
    EXPECT_DOUBLE_EQ(angleX, 1.5);
    double axisParamAX = 0.0;
    // The file does not mention this key, so the value shows what an omitted key sends: the
    // default, not zero.
    std::memcpy(&axisParamAX, record.data() + 176, sizeof axisParamAX);
    EXPECT_DOUBLE_EQ(axisParamAX, 500.0);  // the library's default
}

TEST_F(ToolAlignmentTest, PrintDefaultsListsTheStructureMembers) {
    // The command line is complete as it stands and names no controller: the defaults must print
    // without one.
    const ToolResult result =
        RunProgram(ORVMOTION_TOOL_PATH, {"align", "focus", "--print-defaults"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The ordered type keeps the keys as printed. The plain json type sorts them by name, and the
    // check of the first key would then say nothing about the order.
    const nlohmann::ordered_json defaults = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(defaults.size(), 39u);
    EXPECT_EQ(defaults["zAxisID"], 0);
    EXPECT_EQ(defaults["powerMeterRange"], -20);
    EXPECT_EQ(defaults.begin().key(), "subMode");  // declaration order
}

TEST_F(ToolAlignmentTest, FlatSearchRunsToItsEndWithWait) {
    // Both servos must be on before the search, as a start with a servo off is refused.
    for (const char* axis : {"1", "2"}) ASSERT_EQ(Tool({"servo", "on", axis}).exitCode, 0);
    // The small axis parameters replace the much larger defaults, for instance 20 instead of 500
    // for axisParamAX.
    const std::string file =
        File("flat.json", R"({"xAxisID": 1, "yAxisID": 2, "axisParamAX": 20, "axisParamAY": 20,
                              "axisParamBX": 2, "axisParamBY": 2, "axisParamDX": 10,
                              "axisParamDY": 10})");
    const ToolResult result =
        Tool({"--json", "align", "flat", "--unit", "1", "--params", file, "--wait"});
    // Checked before the output is parsed, since a run that was cut off may have left none.
    ASSERT_NE(result.exitCode, -1) << "the wait was not bounded";
    EXPECT_FALSE(HasControlCharacters(result.err));
    ASSERT_FALSE(result.out.empty()) << result.err;
    const json document = json::parse(result.out);
    // Both ends of the search are accepted, but each has its own form: a result with the seconds
    // taken, or an error with its name and exit code 1.
    if (result.exitCode == 0) {
        EXPECT_EQ(document["result"], "NoError");
        EXPECT_TRUE(document["seconds"].is_number());
        EXPECT_NE(document["status"], 2);
    } else {
        // A search that ends in an error code is reported by its enumerator.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(document["error"]["name"].is_string());
    }
}

// The CSV holds every packet: its rows are the points the library fetches packet by packet,
// while the tool read the recording's header once and each packet once.
TEST_F(ToolAlignmentTest, ProfileFetchWritesEveryPacketAsTheLibraryReadsIt) {
    // 2500 points are expected to make three packets. 2500 is not divisible by 3, so the packets
    // cannot be equally full, and a partly filled one is covered as well.
    Orvane::Sim::Recording recording;
    recording.headerValues = {1, 2, 3, 4, 5};
    for (int i = 0; i < 2500; ++i) {
        // Each column follows its own formula, so swapped columns show up. Point i = 4 is 2.0,
        // -1.0, 0.2, 4e-7 and 46. Fractions such as 1/3 have no exact decimal form and reveal a
        // CSV that rounds.
        recording.points.push_back({i * 0.5, -i * 0.25, 1.0 / (i + 1), i * 1e-7, 42.0 + i});
    }
    Controller().SetRecording(Orvane::Sim::RecordingKind::PeakSearchY, 2, recording);

    const std::string out = (folder_ / "peak.csv").string();
    const ToolResult result =
        Tool({"profile", "fetch", "PeakSearchY", "--unit", "2", "--out", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Counted before the library below fetches the same recording, which would add reads of its
    // own.
    EXPECT_EQ(Controller().ReadCount("Main.machine.mPeakSearchYHeaderStruct"), 1u);
    EXPECT_EQ(Controller().ReadCount("Main.machine.mPeakSearchYDataStructList"), 3u);

    ConnectHere();
    // From here on the test process itself reads the recording through the library, as the
    // reference for the tool's file.
    ASSERT_TRUE(Orvane::Motion::Diagnostics::WaitUntilReady(std::chrono::seconds(5)));
    Orvane::Motion::Alignment unit(2);
    const unsigned long packets =
        unit.GetProfilePacketSumIndex(Orvane::Motion::Alignment::PeakSearchY);
    ASSERT_EQ(packets, 3u);

    std::ifstream csv(out);
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    // rfind with position 0 matches only at the start of the line; what follows the first header
    // value is left open.
    EXPECT_EQ(line.rfind("# kind=PeakSearchY unit=2 packets=3 points=2500 headerValue1=1", 0), 0u)
        << line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "packet,point,x_um,y_um,z_um,power_dBm,analog_V");
    // Counts on across the packets, as the CSV's point column does, while i starts again in each
    // packet.
    unsigned long point = 0;
    // Packets are numbered from 1, both in the request and in the first CSV column.
    for (unsigned long packet = 1; packet <= packets; ++packet) {
        const auto data = unit.RequestProfileData(Orvane::Motion::Alignment::PeakSearchY, packet);
        // The second bound keeps a count larger than the arrays from reading past their end.
        for (unsigned int i = 0; i < data.dataCount && i < data.kPointsPerPacket; ++i) {
            ASSERT_TRUE(std::getline(csv, line)) << "missing row " << point + 1;
            std::istringstream row(line);
            std::string cell;
            std::vector<double> cells;
            while (std::getline(row, cell, ',')) cells.push_back(std::stod(cell));
            // Packet, point and five values; the indexing below relies on this number.
            ASSERT_EQ(cells.size(), 7u);
            EXPECT_EQ(cells[0], packet);
            EXPECT_EQ(cells[1], ++point);
            const double* columns[] = {data.column1, data.column2, data.column3, data.column4,
                                       data.column5};
            // Compared without tolerance: the CSV must carry enough digits for stod to give back
            // the very same double.
            for (int c = 0; c < 5; ++c) EXPECT_EQ(cells[2 + c], columns[c][i]) << line;
        }
    }
    EXPECT_EQ(point, 2500u);
    // A successful read here would mean more rows than the library has points.
    EXPECT_FALSE(std::getline(csv, line)) << "extra row " << line;

    // The kind is written in lower case this time and must still be found. Without --out the
    // document comes on standard output.
    const ToolResult machine =
        Tool({"profile", "fetch", "peaksearchy", "--unit", "2", "--format", "json"});
    ASSERT_EQ(machine.exitCode, 0) << machine.err;
    const json document = json::parse(machine.out);
    EXPECT_EQ(document["points"], 2500);
    EXPECT_EQ(document["headerValues"], json::array({1, 2, 3, 4, 5}));
    // Row 1000 is the point i = 1000, and its third cell is x: 1000 * 0.5 = 500.
    EXPECT_EQ(document["rows"][1000][2], 500.0);
}

// A rule broken by the parameters: they are stored and sent (the library always sends a
// set), the start is refused by name and not sent.
TEST_F(ToolAlignmentTest, AngleAdjustAndProfileScanRefuseBrokenParametersByName) {
    struct Case {
        std::vector<std::string> arguments;
        const char* symbol;
    };
    // The files are well formed, with known keys and right types, so the tool accepts them and the
    // refusal comes from the rules on the values. Channel 9, for one, is outside the 1 to 4 that
    // the next test expects to be named.
    const std::string adjust = File("adjust.json", R"({"zAxisID": 3, "analogChannel": 0})");
    const std::string scan = File("scan.json", R"({"axisID1": 1, "analogChannel1": 9})");
    const Case cases[] = {
        {{"angle-adjust", "start", "--unit", "1", "--params", adjust},
         "MAIN.machine.mAngleAdjustmentCommandStruct"},
        {{"profile-scan", "start", "--params", scan}, "Main.machine.mProfileCommandStruct"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one write below belongs to this run alone.
        Controller().ClearJournal();
        const ToolResult result = Tool(c.arguments);
        // Exit code 1, not the 2 of a broken file: the command line and the file are in order, the
        // library refuses the values.
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("orvmotion: InvalidParameterError:"), std::string::npos)
            << result.err;
        const auto writes = Controller().WritesTo(c.symbol);
        ASSERT_EQ(writes.size(), 1u) << c.symbol;
        EXPECT_EQ(writes[0].bytes[0], 1);  // the set; no start followed
    }
}

// The refusal names each broken rule: member, value and what is allowed, in text and JSON.
TEST_F(ToolAlignmentTest, RefusedParametersNameTheBrokenRules) {
    // -25 lies between the allowed -30 and -20, so a mere check of lowest and highest value would
    // let it through.
    const std::string flat =
        File("flat.json", R"({"xAxisID": 1, "yAxisID": 2, "powerMeterRange": -25})");
    const ToolResult text = Tool({"align", "flat", "--unit", "1", "--params", flat});
    EXPECT_EQ(text.exitCode, 1) << text.err;
    EXPECT_NE(text.err.find("powerMeterRange = -25: must be one of -60, -50, -40, -30, -20, -10, "
                            "0, 10, 20"),
              std::string::npos)
        << text.err;

    const std::string scan = File("scan.json", R"({"axisID1": 1, "analogChannel1": 9})");
    const ToolResult result = Tool({"--json", "profile-scan", "start", "--params", scan});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const json error = json::parse(result.out)["error"];
    EXPECT_EQ(error["name"], "InvalidParameterError");
    // The element must exist before it is read: on a const json object, operator[] does not add
    // what is missing, and reading it would be undefined.
    ASSERT_GE(error["brokenRules"].size(), 1u) << result.out;
    EXPECT_EQ(error["brokenRules"][0]["member"], "analogChannel1");
    // The value is given as text, so the number 9 would not match here.
    EXPECT_EQ(error["brokenRules"][0]["value"], "9");
    EXPECT_EQ(error["brokenRules"][0]["allowed"], "from 1 to 4 (the analog input count)");
}

// The explanation keeps its own line ends, in the terminal's text and in the JSON message;
// only what the input brings is escaped.
TEST_F(ToolAlignmentTest, RefusalListsEachBrokenRuleOnItsOwnLine) {
    const std::string flat = File(
        "flat.json", R"({"xAxisID": 1, "yAxisID": 2, "axisParamAX": -1, "powerMeterRange": -25})");
    const std::string refused =
        "flat search on alignment unit 1 parameters refused: InvalidParameterError (3), because:\n"
        "  - axisParamAX = -1: must be above 0\n"
        "  - powerMeterRange = -25: must be one of -60, -50, -40, -30, -20, -10, 0, 10, 20";
    const ToolResult text = Tool({"align", "flat", "--unit", "1", "--params", flat});
    EXPECT_EQ(text.exitCode, 1) << text.err;
    EXPECT_EQ(text.err, "orvmotion: InvalidParameterError: " + refused + "\n");

    const ToolResult result = Tool({"--json", "align", "flat", "--unit", "1", "--params", flat});
    EXPECT_EQ(json::parse(result.out)["error"]["message"], refused);
}

// A number no double holds is refused as any other bad value: exit 2, the file and the key
// named, in the words every command uses for a number that is not finite.
TEST_F(ToolAlignmentTest, NumberBeyondDoubleRangeNamesFileAndKey) {
    const std::string flat = File("huge.json", R"({"xAxisID": 1, "axisParamAX": 1e400})");
    const ToolResult result = Tool({"align", "flat", "--unit", "1", "--params", flat});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.err,
              "orvmotion: UsageError: " + flat + ": 'axisParamAX' is not a finite number\n");
    const ToolResult io = Tool({"io", "set", "ao", "1", "1e400"});
    EXPECT_EQ(io.exitCode, 2) << io.err;
    EXPECT_EQ(io.err, "orvmotion: UsageError: 1e400 is not a finite number\n");
}

// Only regular files of at most 1 MiB are parameter files: a FIFO would block the tool for
// ever, a huge file would cost seconds and hundreds of megabytes.
TEST_F(ToolAlignmentTest, ParameterFilesAreSmallRegularFilesOnly) {
    // The blanks between value and brace keep the JSON valid, so only its size can get the file
    // refused: 1048576 blanks and 14 other characters make 1048590 bytes.
    const std::string big =
        File("big.json", "{\"xAxisID\": 1" + std::string(1024 * 1024, ' ') + "}");
    struct Case {
        std::string path;
        const char* expected;
    };
    // The folder serves as a path that exists but is not a regular file.
    std::vector<Case> cases{{folder_.string(), "is not a regular file"},
                            {big, "is larger than 1048576 bytes"}};
    // Where MakeFifo returns false, the case is left out and the other two still run.
    if (const std::string fifo = (folder_ / "fifo.json").string(); OrvTest::MakeFifo(fifo)) {
        cases.push_back({fifo, "is not a regular file"});
    }
    for (const Case& c : cases) {
        const ToolResult result = Tool({"align", "flat", "--params", c.path});
        EXPECT_EQ(result.exitCode, 2) << c.path << ": " << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
    }
}

// Whatever of the input a message quotes reaches the terminal without its control
// characters: an unknown key made of escape sequences retitles and clears no screen.
TEST_F(ToolAlignmentTest, MessagesThatQuoteInputEscapeControlCharacters) {
    // The literal is split because a hex escape takes in all hex digits that follow: "\x9b31m"
    // would be read as one oversized character.
    const std::string hostile =
        "\x1b]0;owned\x07\x1b[2J\x9b"
        "31m";
    const std::string file = File("flat.json", R"({"\u001b]0;owned\u0007\u001b[2J": 1})");
    // Five ways for input to get into a message: a key, the same key with JSON output, a file
    // name, an option's value and an option's name.
    const std::vector<std::vector<std::string>> commandLines = {
        {"align", "flat", "--params", file},
        {"--json", "align", "flat", "--params", file},
        {"align", "flat", "--params", File(hostile + ".json", "{}x")},
        {"align", "flat", "--unit", hostile},
        {"--bogus" + hostile},
    };
    for (const auto& arguments : commandLines) {
        const ToolResult result = Tool(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_FALSE(HasControlCharacters(result.err)) << result.err;
        EXPECT_FALSE(HasControlCharacters(result.out)) << result.out;
        // This byte lies outside ASCII, so it is looked for separately.
        EXPECT_EQ(result.err.find('\x9b'), std::string::npos) << result.err;
        // The escape character must show up as visible text; a message that merely dropped it
        // would fail.
        EXPECT_NE(result.err.find("\\x1B"), std::string::npos) << result.err;
    }
}

// The suggestion depends on likeness: xAxisId differs from a valid key in one letter's case and
// gets one, while speed resembles none and must get none.
TEST_F(ToolAlignmentTest, UnknownKeysGetTheNearestValidKey) {
    const ToolResult result =
        Tool({"align", "flat", "--params", File("flat.json", R"({"xAxisId": 1})")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("unknown key 'xAxisId' for a flat search (did you mean 'xAxisID'?)"),
              std::string::npos)
        << result.err;
    const ToolResult far =
        Tool({"align", "flat", "--params", File("flat.json", R"({"speed": 1})")});
    EXPECT_EQ(far.err.find("did you mean"), std::string::npos) << far.err;
}

TEST_F(ToolAlignmentTest, StopsAlwaysSendAndReportTheStateFound) {
    // Cleared once for the three commands, so the counts at the end cover the whole loop.
    Controller().ClearJournal();
    // The element type is spelled out because a range-for cannot deduce it from nested braces.
    // This test starts nothing first, so the stops meet a controller without a run of its own and
    // must still exit with 0.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--json", "angle-adjust", "stop"},
          std::vector<std::string>{"--json", "profile-scan", "stop"},
          std::vector<std::string>{"--json", "align", "stop", "--unit", "2"}}) {
        const ToolResult result = Tool(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(json::parse(result.out)["result"].is_string());
    }
    // One write per symbol: each stop reached its own command and none was skipped or sent twice.
    EXPECT_EQ(Controller().WritesTo("MAIN.machine.mAngleAdjustmentCommandStruct").size(), 1u);
    EXPECT_EQ(Controller().WritesTo("Main.machine.mProfileCommandStruct").size(), 1u);
    EXPECT_EQ(Controller().WritesTo("Main.machine.alignmentCommand").size(), 1u);
}

// A new process has set no search parameters, so the library's state check has no search
// axes to judge: the stop is sent and reported without a complaint about parameters.
TEST_F(ToolAlignmentTest, StopOfAFreshProcessDoesNotBlameParametersItNeverSet) {
    Controller().ClearJournal();
    const ToolResult text = Tool({"align", "stop", "--unit", "1"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "alignment 1: stop sent\n");
    const ToolResult result = Tool({"--json", "align", "stop", "--unit", "1"});
    const json document = json::parse(result.out);
    EXPECT_EQ(document["axesChecked"], false) << result.out;
    EXPECT_EQ(document["result"], "InvalidParameterError");
    const auto writes = Controller().WritesTo("Main.machine.alignmentCommand");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].bytes[0], 6);  // the stop command, unit 1
    EXPECT_EQ(writes[0].bytes[2], 1);
}

// An empty recording still has its header: the values the controller holds, not zeros.
TEST_F(ToolAlignmentTest, ProfileFetchOfAnEmptyRecordingGivesItsHeaderValues) {
    Orvane::Sim::Recording recording;
    // Distinct values, among them a negative one and 32767, the largest signed 16-bit number, show
    // that order, sign and width survive.
    recording.headerValues = {7, -2, 3, 0, 32767};
    Controller().SetRecording(Orvane::Sim::RecordingKind::AngleAdjustmentTx, 1, recording);

    const ToolResult result =
        Tool({"profile", "fetch", "AngleAdjustmentTx", "--unit", "1", "--format", "json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json document = json::parse(result.out);
    EXPECT_EQ(document["packets"], 0);
    EXPECT_EQ(document["points"], 0);
    EXPECT_EQ(document["headerValues"], json::array({7, -2, 3, 0, 32767}));
    EXPECT_EQ(Controller().ReadCount("MAIN.machine.mAngleAdjustmentTxHeaderStruct"), 1u);
    // With no packets there is nothing to fetch, so the tool must stop after the single header
    // read.
    EXPECT_EQ(Controller().ReadCount("MAIN.machine.mAngleAdjustmentTxDataStructList"), 0u);
}

TEST_F(ToolAlignmentTest, ProfileFetchOfAnUnknownKindIsAUsageError) {
    const ToolResult result = Tool({"profile", "fetch", "Sideways", "--unit", "1"});
    // A wrong kind counts as a mistake on the command line, hence 2, and the message must repeat
    // the word that was given.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("unknown profile kind 'Sideways'"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace OrvTest
