// Waiting commands of the tool: one exit status per wait result, failed runs named by their
// status in text and JSON, non-finite targets refused as usage errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class ToolWaitTest : public ToolFixture {
  protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this test
        // the code below would go on to use a controller that may not be running.
        if (HasFatalFailure()) return;
        Controller().Modify([](Orvane::Sim::ControllerState& s) {
            // Turns on axes 1 to 6, which covers every axis the tests below move or name in their
            // parameters.
            for (std::size_t i = 0; i < 6; ++i) s.axes[i].servoOn = true;
        });
    }

    // The port in the name keeps test processes running side by side from sharing a file. Asking
    // for the same name again in one test overwrites the first content.
    std::string File(const std::string& name, const std::string& content) {
        const fs::path path =
            fs::temp_directory_path() /
            ("orvmotion-wait-" + std::to_string(Controller().Port()) + "-" + name);
        // The temporary stream closes at the end of this statement, so the content is written
        // before the tool opens the file.
        std::ofstream(path) << content;
        files_.push_back(path);
        return path.string();
    }

    void TearDown() override {
        // A path listed twice does no harm, as removing a file that is gone is not an error.
        for (const fs::path& path : files_) fs::remove(path);
        ToolFixture::TearDown();
    }

    // Analog channel 1 is the input the tests hold at 0.0 for a failing run and at 1.0 for a
    // completed one. Axis 3, the zAxisID, is the one a failure names.
    std::string AngleAdjustment() {
        return File("adjust.json", R"({"analogChannel": 1, "analogParam": 0.5,
            "digitalOutputPort": 2, "zAxisID": 3, "zParamA": 40, "zParamD": 10, "zParamE": 0,
            "txAxisID": 4, "tyAxisID": 5, "tiltParamATx": 1, "tiltParamATy": 1,
            "tiltParamETx": 1, "tiltParamETy": 1, "tiltParamG": 1, "tiltParamH": 20})");
    }

  private:
    std::vector<fs::path> files_;
};

TEST_F(ToolWaitTest, NonFiniteTargetsAreUsageErrorsAndSendNothing) {
    for (const char* value : {"nan", "inf", "-inf"}) {
        // Cleared for each value, so a record that does appear is blamed on the right one.
        Controller().ClearJournal();
        const ToolResult result = Tool({"move", "1", value});
        EXPECT_EQ(result.exitCode, 2) << value << ": " << result.err;
        EXPECT_TRUE(Controller().WritesTo("Main.machine.axisCompCommand").empty()) << value;
    }
}

TEST_F(ToolWaitTest, HugeTargetsArePrintedShort) {
    const ToolResult result = Tool({"move", "1", "1e308"});
    // Beyond the travel range: sent, the axis starts towards its limit.
    EXPECT_NE(result.out.find("moving to 1e+308"), std::string::npos) << result.out;
    // Written out in full, 1e308 has over 300 digits, so the length shows that the exponent form
    // was used throughout.
    EXPECT_LT(result.out.size(), 80u);
    // The move was not waited for and the axis is still under way, so it is stopped before the
    // test ends.
    Tool({"stop", "1"});
}

TEST_F(ToolWaitTest, MoveIntoTheLimitExitsOneNamingTheError) {
    const ToolResult text = Tool({"move", "1", "80", "--wait"});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.err.find("orvmotion: LimitError: move of axis 1 to 80.0000 µm failed"),
              std::string::npos)
        << text.err;
    EXPECT_NE(text.err.find("status CwLimit (6)"), std::string::npos) << text.err;

    // Starts from the limit the first move ran into and crosses to the opposite one, hence status
    // 7 here and 6 above.
    const ToolResult machine = Tool({"--json", "move", "1", "-80", "--wait"});
    EXPECT_EQ(machine.exitCode, 1);
    const json error = json::parse(machine.out)["error"];
    EXPECT_EQ(error["name"], "LimitError");
    EXPECT_EQ(error["waitResult"], "Failed");
    EXPECT_EQ(error["status"], 7);
    EXPECT_EQ(error["statusName"], "CcwLimit");
    EXPECT_EQ(error["exitStatus"], 1);
}

TEST_F(ToolWaitTest, FailedAngleAdjustmentExitsOneNamingItsStatus) {
    // Holds the input for the whole test, so both the text run and the JSON run fail in the same
    // way.
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.analogInputOverrides[0] = 0.0; });
    const std::string params = AngleAdjustment();
    const ToolResult text = Tool({"angle-adjust", "start", "--params", params, "--wait"});
    EXPECT_EQ(text.exitCode, 1) << text.out << text.err;
    EXPECT_NE(text.err.find("orvmotion: Failed: angle adjustment on unit 1 failed"),
              std::string::npos)
        << text.err;
    EXPECT_NE(text.err.find("status Failed (3), error axis 3"), std::string::npos) << text.err;

    const ToolResult machine =
        Tool({"--json", "angle-adjust", "start", "--params", params, "--wait"});
    EXPECT_EQ(machine.exitCode, 1);
    const json error = json::parse(machine.out)["error"];
    EXPECT_EQ(error["waitResult"], "Failed");
    EXPECT_EQ(error["status"], 3);
    EXPECT_EQ(error["statusName"], "Failed");
    EXPECT_EQ(error["errorAxis"], 3);
}

TEST_F(ToolWaitTest, CompletedRunsExitZeroWithTheirStatus) {
    Controller().Modify([](Orvane::Sim::ControllerState& s) { s.analogInputOverrides[0] = 1.0; });
    const ToolResult adjust =
        Tool({"--json", "angle-adjust", "start", "--params", AngleAdjustment(), "--wait"});
    ASSERT_EQ(adjust.exitCode, 0) << adjust.err;
    const json adjusted = json::parse(adjust.out);
    EXPECT_EQ(adjusted["waitResult"], "Done");
    EXPECT_EQ(adjusted["status"], 1);
    EXPECT_EQ(adjusted["statusName"], "Completed");

    // The scan reads analog channel 1 too, so the value set above serves both runs.
    const std::string scan = File("scan.json", R"({"axisID1": 1, "analogChannel1": 1,
        "profileParamB": 2, "profileParamC": 10, "profileParamD": 0.5, "profileParamE": 100,
        "profileParamF": 100})");
    const ToolResult scanned = Tool({"profile-scan", "start", "--params", scan, "--wait"});
    EXPECT_EQ(scanned.exitCode, 0) << scanned.err;
    EXPECT_NE(scanned.out.find("status Completed (1)"), std::string::npos) << scanned.out;
}

TEST_F(ToolWaitTest, UnreachableControllerExitsThree) {
    Controller().GoOffline();
    // The short --timeout keeps the test from waiting long for a controller that will not answer.
    // Status 3 sets this apart from a failed move, which exits with 1, and a wait that ran out,
    // which exits with 4.
    const ToolResult result = Tool({"--timeout", "200", "move", "2", "0", "--wait"});
    EXPECT_EQ(result.exitCode, 3) << result.err;
}

}  // namespace
}  // namespace OrvTest
