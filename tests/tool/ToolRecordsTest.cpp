// Runs recorded through the tool on the virtual controller and read back with `runs`: what
// the record keeps (parameters with units, end, power, positions, named profiles), the
// refusals that send nothing, and the exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class ToolRecordsTest : public ToolFixture {
  protected:
    void SetUp() override {
        ToolFixture::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("orvmotion-records-" + std::to_string(Controller().Port()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "flat.json")
            << R"({"xAxisID": 1, "yAxisID": 2, "axisParamEX": 30, "axisParamEY": 30})";
        for (const char* axis : {"1", "2"}) ASSERT_EQ(Tool({"servo", "on", axis}).exitCode, 0);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        ToolFixture::TearDown();
    }

    std::vector<std::string> Records() { return {"--records", (folder_ / "runs.sqlite").string()}; }

    ToolResult Runs(std::vector<std::string> arguments) {
        std::vector<std::string> all = Records();
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunProgram(ORVMOTION_TOOL_PATH, all);
    }

    ToolResult RecordedFlat(std::vector<std::string> extra) {
        std::vector<std::string> arguments = Records();
        for (const char* word :
             {"--station", "line-3", "--json", "align", "flat", "--unit", "1", "--params"}) {
            arguments.emplace_back(word);
        }
        arguments.push_back((folder_ / "flat.json").string());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Tool(arguments);
    }

    fs::path folder_;
};

TEST_F(ToolRecordsTest, ARecordedSearchKeepsItsParametersEndAndProfiles) {
    const ToolResult run =
        RecordedFlat({"--wait", "--record", "--serial", "SN-42", "--tag", "operator=ana"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json done = json::parse(run.out);
    const auto id = done["record"]["id"].get<std::int64_t>();

    const ToolResult shown = Runs({"--json", "runs", "export", std::to_string(id), "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const json record = json::parse(shown.out);
    EXPECT_EQ(record["station"], "line-3");
    EXPECT_EQ(record["kind"], "flat");
    EXPECT_EQ(record["statusName"], "Completed");
    EXPECT_EQ(record["serial"], "SN-42");
    EXPECT_EQ(record["tags"]["operator"], "ana");
    EXPECT_EQ(record["controllerVersion"], "1.3.11");
    EXPECT_NEAR(record["powerAfterDbm"].get<double>(), done["powerAfterDbm"].get<double>(), 1e-9);
    json axisParamAX;
    for (const auto& parameter : record["parameters"]) {
        if (parameter["name"] == "axisParamAX") axisParamAX = parameter;
        if (parameter["name"] == "axisParamEX") {
            EXPECT_EQ(parameter["value"], 30);
        }
    }
    EXPECT_EQ(axisParamAX["unit"], "axis unit");
    ASSERT_EQ(record["positions"].size(), 2u);
    EXPECT_EQ(record["positions"][0]["axis"], 1);
    bool peakX = false;
    for (const auto& profile : record["profiles"]) {
        if (profile["kind"] != "PeakSearchX") continue;
        peakX = true;
        EXPECT_EQ(profile["points"], 30);
        EXPECT_EQ(profile["columns"]["power_dBm"].size(), 30u);
    }
    EXPECT_TRUE(peakX);

    // The text line says where the run went.
    std::vector<std::string> text = Records();
    for (const char* word : {"align", "flat", "--unit", "1", "--wait", "--record", "--params"}) {
        text.emplace_back(word);
    }
    text.push_back((folder_ / "flat.json").string());
    const ToolResult plain = Tool(text);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.out.find("; recorded as run " + std::to_string(id + 1) + " in sqlite:"),
              std::string::npos)
        << plain.out;

    const ToolResult listed = Runs({"runs", "list", "--serial", "SN-42"});
    EXPECT_NE(listed.out.find("1 of 1 runs"), std::string::npos) << listed.out;
    const ToolResult csv =
        Runs({"runs", "export", std::to_string(id), "--csv", "--profile", "PeakSearchX"});
    EXPECT_NE(csv.out.find("packet,point,x_um,y_um,z_um,power_dBm,analog_V"), std::string::npos);
    const fs::path png = folder_ / "run.png";
    ASSERT_EQ(Runs({"runs", "plot", std::to_string(id), "--png", png.string()}).exitCode, 0);
    std::ifstream image(png, std::ios::binary);
    char signature[8] = {};
    image.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(ToolRecordsTest, RecordOptionsAreRefusedBeforeAnythingIsSent) {
    Controller().ClearJournal();
    const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
        {{"--record"}, "--record needs --wait"},
        {{"--wait", "--serial", "SN-1"}, "--serial and --tag go with --record"},
        {{"--wait", "--record", "--tag", "noequals"}, "KEY=VALUE"},
        {{"--wait", "--record", "--tag", "bad key=1"}, "not a tag name"},
    };
    for (const auto& [extra, message] : refusals) {
        const ToolResult run = RecordedFlat(extra);
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(Controller().WritesTo("Main.machine.alignmentCommand").empty());
}

TEST_F(ToolRecordsTest, RunsCommandsSayWhatIsMissing) {
    EXPECT_EQ(Runs({"runs", "show", "99"}).exitCode, 2);
    EXPECT_NE(Runs({"runs", "show", "99"}).err.find("there is no run 99"), std::string::npos);
    EXPECT_EQ(Runs({"runs", "list", "--since", "yesterday"}).exitCode, 2);
    const ToolResult unreachable = RunProgram(
        ORVMOTION_TOOL_PATH,
        {"--records", "postgresql://u:hidden-pw@127.0.0.1:1/db?connect_timeout=2", "runs", "list"});
    EXPECT_EQ(unreachable.exitCode, 3);
    EXPECT_EQ(unreachable.err.find("hidden-pw"), std::string::npos) << unreachable.err;
}

}  // namespace
}  // namespace OrvTest
