// Older controllers: the tool refuses what their version lacks by name, before the library
// would print its own message into the output, and doctor reports a version too old.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;

// The version is a template argument, so each one yields a fixture class, and with it a test
// suite, of its own.
template <const char* kVersion>
class OlderControllerTest : public ToolFixture {
  protected:
    // The base goes first so that its settings stay and only the version is replaced; in the other
    // order it could overwrite the version.
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ToolFixture::Configure(config);
        config.versionText = kVersion;
    }
};

// Named arrays because a string literal cannot be a template argument.
constexpr char kVersion120[] = "1.2.0";
constexpr char kVersion1013[] = "1.0.13";
using Version120Test = OlderControllerTest<kVersion120>;
using Version1013Test = OlderControllerTest<kVersion1013>;

TEST_F(Version120Test, FeaturesTheVersionLacksAreRefusedByName) {
    const std::vector<std::vector<std::string>> cases = {
        {"io", "get", "ai", "1"},
        {"io", "set", "do", "1", "on"},
        {"angle-adjust", "stop"},
        {"power", "get", "1"},
        {"profile", "fetch", "AngleAdjustmentZ"},
    };
    for (const auto& arguments : cases) {
        const ToolResult result = Tool(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments[0] << ": " << result.err;
        EXPECT_NE(result.err.find("orvmotion: UnsupportedVersion: controller version 1.2.0"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("System Ver."), std::string::npos) << result.out;
    }
    // Status as a whole still succeeds on the old controller: the io part turns into an error
    // entry, and the lists the version cannot fill are empty.
    const ToolResult status = Tool({"--json", "status"});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    const json document = json::parse(status.out);
    EXPECT_TRUE(document["io"].contains("error"));
    EXPECT_TRUE(document["angleAdjustment"].empty());
    EXPECT_TRUE(document["powerMeters"].empty());
}

TEST_F(Version1013Test, DoctorFailsTheVersionCheck) {
    const ToolResult result = Tool({"--json", "doctor"});
    EXPECT_EQ(result.exitCode, 3);
    const json document = json::parse(result.out);
    // The check is found by its place, the sixth, so adding one before it in doctor means changing
    // this index; the name is compared next to catch that.
    const json& version = document["checks"][5];
    EXPECT_EQ(version["check"], "version");
    EXPECT_EQ(version["state"], "FAIL");
    EXPECT_TRUE(version.contains("advice"));

    // The same version is no failure for info, which exits with 0 and reports the error as data.
    const ToolResult info = Tool({"--json", "info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(json::parse(info.out)["systemError"], "VersionCheckError");
}

}  // namespace
}  // namespace OrvTest
