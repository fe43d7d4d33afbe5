// The HTTP side of `orvmotion serve` in process, against a virtual controller: value checks
// before anything is sent, the token and origin rules, read-only, the shared poller and the
// recording downloads.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ProfileExport.h"
#include "ProfileFetch.h"
#include "ToolError.h"
#include "orvmotion/AxisComponents.h"
#include "web/ServeFixture.h"

namespace OrvTest {
namespace {

using nlohmann::json;

TEST_F(ServeTest, BadValuesAreRefusedBeforeAnythingIsSent) {
    StartServer("127.0.0.1");
    struct Case {
        const char* action;
        const char* body;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"servo", R"({"axis": 0, "on": true})", 400, "there is no axis 0"},
        {"servo", R"({"axis": 99, "on": true})", 400, "there is no axis 99"},
        {"servo", R"({"axis": 1.5, "on": true})", 400, "'axis' must be an integer"},
        {"servo", R"({"axis": 1, "on": 1})", 400, "'on' must be true or false"},
        {"servo", R"({"axis": 1})", 400, "'on' is missing"},
        {"move", R"({"axis": 1, "position": "12"})", 400, "'position' must be a number"},
        {"move", R"({"axis": 1, "position": 1e999})", 400, "not valid JSON"},
        {"move", R"({"axis": 1, "position": 1, "speed": 3})", 400, "unknown key 'speed'"},
        {"move", R"([1, 2])", 400, "one JSON object"},
        {"move", R"({"axis": )", 400, "not valid JSON"},
        {"home", R"({"axis": 18446744073709551615})", 400, "too large"},
        {"align/start", R"({"mode": "sideways", "params": {}})", 400, "unknown search mode"},
        {"align/start", R"({"mode": "flat", "params": {"zAxisID": 3}})", 400,
         "unknown key 'zAxisID'"},
        {"align/start", R"({"mode": "flat", "params": {"xAxisID": -1}})", 400,
         "'xAxisID' must be an integer from 0"},
        {"align/start", R"({"mode": "flat", "unit": 9, "params": {}})", 400,
         "there is no alignment unit 9"},
        {"align/start", R"({"mode": "flat", "params": {"angleX": true}})", 400,
         "'angleX' must be a number"},
        {"profile-scan/start", R"({"params": {"axisID1": "one"}})", 400,
         "'axisID1' must be an integer"},
        {"io", R"({"kind": "di", "port": 1, "value": true})", 400, "'kind' must be do"},
        {"io", R"({"kind": "do", "port": 40, "value": true})", 400,
         "there is no digital output 40"},
        {"io", R"({"kind": "ao", "port": 1, "value": null})", 400, "'value' must be a number"},
        {"io", R"({"kind": "ao", "port": 1, "value": 1e999})", 400, "not valid JSON"},
        {"launch", R"({})", 400, "unknown control 'launch'"},
    };
    Controller().ClearJournal();
    for (const Case& c : cases) {
        const Answer answer = Post(c.action, c.body);
        EXPECT_EQ(answer.status, c.status) << c.action << " " << c.body;
        const std::string message = answer.document["error"].value("message", "");
        EXPECT_NE(message.find(c.message), std::string::npos) << c.body << ": " << message;
    }
    EXPECT_EQ(Writes(), 0u);
}

TEST_F(ServeTest, AcceptedControlsReachTheControllerAndRefusalsAreNamed) {
    StartServer("127.0.0.1");
    Controller().ClearJournal();
    // Servo off: the move is refused by the library and named.
    const Answer refused = Post("move", R"({"axis": 3, "position": 5})");
    // Here the request is well formed and the library turns it down, which gives 409; the server's
    // own value checks give 400.
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.document["error"]["name"], "NotReadyError") << refused.document;
    EXPECT_EQ(Writes(), 0u);

    // A broken parameter rule (the block is sent all the same, the search is not started):
    // named with the member, its value and what is allowed.
    const Answer rules =
        Post("align/start", R"({"mode": "flat", "params": {"xAxisID": 1, "yAxisID": 2,
                                                            "powerMeterRange": -25}})");
    EXPECT_EQ(rules.status, 409) << rules.document;
    EXPECT_EQ(rules.document["error"]["name"], "InvalidParameterError");
    ASSERT_TRUE(rules.document["error"]["brokenRules"].is_array()) << rules.document;
    // -25 is the value that breaks the rule; the axis numbers sent with it are there so that this
    // member is the first one named.
    EXPECT_EQ(rules.document["error"]["brokenRules"][0]["member"], "powerMeterRange");
    EXPECT_NE(rules.document["error"]["message"].get<std::string>().find("must be one of"),
              std::string::npos);

    EXPECT_EQ(Post("servo", R"({"axis": 3, "on": true})").status, 200);
    // The switch-on takes a moment to appear in the status, and a move sent before that would be
    // refused like the first one above.
    ASSERT_TRUE(WaitUntil([] { return Orvane::Motion::AxisComponents(3).IsServoOn(); }));
    const Answer moved = Post("move", R"({"axis": 3, "position": 5, "relative": false})");
    EXPECT_EQ(moved.status, 200) << moved.document;
    EXPECT_EQ(moved.document["result"], "NoError");
    // The 200 only says that the command was taken, so arrival has to be polled for. The tolerance
    // allows for rounding.
    EXPECT_TRUE(WaitUntil([] {
        return std::abs(Orvane::Motion::AxisComponents(3).GetActualPosition() - 5.0) < 1e-9;
    }));
    const Answer all = Post("stop-all", "{}");
    EXPECT_EQ(all.status, 200);
    // Servo, move and stop-all account for at least three writes. The parameter block of the
    // refused search counts too, hence a lower bound and not an exact number.
    EXPECT_GE(Writes(), 3u);
}

TEST_F(ServeTest, ASecondServerOnATakenAddressFailsAtStart) {
    StartServer("127.0.0.1");
    OrvTool::Serve::ServeSettings settings;
    settings.listen = {"127.0.0.1", port_};
    settings.link = {tool_.options.netId, tool_.options.route};
    OrvTool::Serve::WebServer second(settings, tool_);
    try {
        second.Bind();
        FAIL() << "a second server listens on 127.0.0.1:" << port_;
    } catch (const OrvTool::ToolError& error) {
        EXPECT_EQ(error.Name(), "ListenFailed");
        EXPECT_NE(std::string(error.what()).find("the address is taken"), std::string::npos)
            << error.what();
    }
    auto info = Client().Get("/api/info");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 200);
}

TEST_F(ServeTest, BeyondLoopbackControlsNeedTheTokenFromThisServer) {
    const std::string token = "0123456789abcdef0123";
    StartServer("127.0.0.2", token);
    Controller().ClearJournal();
    const std::string body = R"({"axis": 1})";
    EXPECT_EQ(Post("stop", body).status, 401);
    // This token is wrong only in its last digit and the next is a correct but short beginning, so
    // neither a near match nor a prefix may pass.
    EXPECT_EQ(Post("stop", body, {{"X-Orvmotion-Token", "0123456789abcdef0124"}}).status, 401);
    EXPECT_EQ(Post("stop", body, {{"X-Orvmotion-Token", token.substr(0, 10)}}).status, 401);
    // From here on the token is right and the origin is wrong. The answer changes from 401 to 403,
    // which shows that a good token does not make up for a foreign page.
    EXPECT_EQ(
        Post("stop", body, {{"X-Orvmotion-Token", token}, {"Origin", "http://evil.test"}}).status,
        403);
    EXPECT_EQ(
        Post("stop", body, {{"X-Orvmotion-Token", token}, {"Sec-Fetch-Site", "cross-site"}}).status,
        403);
    // A page of another site that reaches this address by a name of its own.
    EXPECT_EQ(Post("stop", body, {{"X-Orvmotion-Token", token}, {"Host", "evil.test"}}).status,
              403);
    // Built by hand because Post always sends application/json, and the content type is what is
    // under test here.
    auto plain =
        Client().Post("/api/control/stop", {{"X-Orvmotion-Token", token}}, body, "text/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 415);
    EXPECT_EQ(Writes(), 0u);

    // The server's own origin includes the port chosen by the system, so it can be put together
    // only after StartServer.
    const std::string origin = "http://127.0.0.2:" + std::to_string(port_);
    const Answer taken = Post("stop", body, {{"X-Orvmotion-Token", token}, {"Origin", origin}});
    EXPECT_EQ(taken.status, 200) << taken.document;
    // Exactly one write: the accepted stop sends once, and none of the refused requests has added
    // anything.
    EXPECT_EQ(Writes(), 1u);

    auto info = Client().Get("/api/info");
    ASSERT_TRUE(info);
    EXPECT_EQ(json::parse(info->body)["tokenRequired"], true);
    // A page may learn that a token is needed, but the token itself must not appear anywhere in
    // the answer.
    EXPECT_EQ(info->body.find(token), std::string::npos);
}

TEST_F(ServeTest, ReadOnlyRefusesEveryControlAndStillShows) {
    StartServer("127.0.0.1", "", true);
    Controller().ClearJournal();
    for (const char* action : {"servo", "home", "move", "reset", "stop", "stop-all", "align/start",
                               "align/stop", "angle-adjust/start", "angle-adjust/stop",
                               "profile-scan/start", "profile-scan/stop", "io"}) {
        // The same body goes to every action although it does not fit most of them. Getting 403
        // and not 400 shows that read-only is decided before the body is looked at.
        const Answer answer = Post(action, R"({"axis": 1, "on": true})");
        EXPECT_EQ(answer.status, 403) << action;
        EXPECT_EQ(answer.document["error"]["name"], "ReadOnly") << action;
    }
    EXPECT_EQ(Writes(), 0u);
    auto page = Client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>orvmotion</title>"), std::string::npos);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"),
              std::string::npos);
    // A path the server does not know gives 404 and is not looked up in the file system of the
    // machine.
    auto missing = Client().Get("/etc/passwd");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// However many pages stream, the link reads the status structure about once per poll.
// The run forms come from the library's field tables: each key with its type, default, unit
// and rule.
TEST_F(ServeTest, RunFormsShowEachFieldsUnitAndRule) {
    StartServer("127.0.0.1");
    auto info = Client().Get("/api/info");
    ASSERT_TRUE(info);
    const json runs = json::parse(info->body)["runs"];
    const auto flat = std::find_if(runs.begin(), runs.end(),
                                   [](const json& run) { return run.value("mode", "") == "flat"; });
    ASSERT_NE(flat, runs.end()) << info->body;
    const json& fields = (*flat)["fields"];
    const auto field = std::find_if(fields.begin(), fields.end(), [](const json& entry) {
        return entry["key"] == "searchParamI";
    });
    ASSERT_NE(field, fields.end());
    EXPECT_EQ(*field, json({{"key", "searchParamI"},
                            {"type", "number"},
                            {"default", 0.0},
                            {"unit", "ms"},
                            {"rule", "0 or more"}}));
}

// However many pages stream, the link reads the status structure about once per poll.
TEST_F(ServeTest, EveryPageIsFedFromOneStatusReadPerPoll) {
    StartServer("127.0.0.1");
    constexpr int kPages = 4;
    constexpr int kFrames = 15;
    std::atomic<int> finished{0};
    std::vector<std::thread> pages;
    // Each page thread writes only its own element and the test reads them after the joins, so
    // plain ints are enough.
    std::vector<int> frames(kPages, 0);
    // Both counters are already running, so their values are noted before the first page connects
    // and subtracted later.
    const std::size_t readsBefore = Controller().ReadCount("Main.machine.aggregateStatus");
    const std::uint64_t pollsBefore = server_->Polls();
    for (int page = 0; page < kPages; ++page) {
        // page is captured by value because the loop changes it while the threads run; everything
        // else is shared by reference.
        pages.emplace_back([&, page] {
            httplib::Client client = Client();
            client.Get("/api/events", [&](const char* data, std::size_t length) {
                const std::string chunk(data, length);
                // One chunk may carry several events, so every "data: " in it is counted, not just
                // the first.
                for (std::size_t at = chunk.find("data: "); at != std::string::npos;
                     at = chunk.find("data: ", at + 1)) {
                    ++frames[page];
                }
                // Returning false makes the client drop the endless stream, which lets Get return
                // once this page has its 15 frames.
                return frames[page] < kFrames;
            });
            ++finished;
        });
    }
    for (std::thread& page : pages) page.join();
    const std::size_t reads = Controller().ReadCount("Main.machine.aggregateStatus") - readsBefore;
    // For 20 polls the limit below is 20 + 2 + 2 = 24 reads. If each of the four pages caused its
    // own reads, there would be about 80.
    const std::uint64_t polls = server_->Polls() - pollsBefore;
    for (int page = 0; page < kPages; ++page) EXPECT_GE(frames[page], kFrames);
    // One read per poll at most, plus the link's own once-a-second refresh.
    EXPECT_LE(reads, polls + 2 + polls / 10) << polls << " polls";
    // The first frame may show a poll made before counting began, so 15 frames prove only 14 new
    // polls.
    EXPECT_GE(polls, static_cast<std::uint64_t>(kFrames - 1));
}

TEST_F(ServeTest, RecordingDownloadsAreTheToolsExport) {
    Orvane::Sim::Recording recording;
    recording.headerValues = {1, 2, 3, 4, 5};
    for (int i = 0; i < 1203; ++i) {
        recording.points.push_back({i * 0.5, -i * 0.25, 0.0, -20.0 - i * 1e-3, 1.0 / 3.0});
    }
    Controller().SetRecording(Orvane::Sim::RecordingKind::PeakSearchX, 1, recording);
    StartServer("127.0.0.1");

    OrvTool::Tool tool = tool_;
    tool.RefreshController();
    std::ostringstream expected;
    OrvTool::WriteCsv(
        OrvTool::FetchNamedRecording(tool, OrvTool::FindRecordingKind("PeakSearchX"), 1), expected);
    auto csv = Client().Get("/api/recording?kind=PeakSearchX&unit=1&format=csv&download=1");
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->status, 200);
    EXPECT_EQ(csv->body, expected.str());
    EXPECT_NE(csv->get_header_value("Content-Disposition").find("PeakSearchX-unit1.csv"),
              std::string::npos);
    auto document = Client().Get("/api/recording?kind=peaksearchx&unit=1&format=json");
    ASSERT_TRUE(document);
    const json parsed = json::parse(document->body);
    EXPECT_EQ(parsed["points"], 1203);
    EXPECT_EQ(parsed["rows"].size(), 1203u);
    EXPECT_EQ(parsed["rows"][1202],
              json({2, 1203, 601.0, -300.5, 0.0, -20.0 - 1202 * 1e-3, 1.0 / 3.0}));
    // Written piece by piece, yet exactly as the JSON library writes the whole document.
    EXPECT_EQ(document->body, parsed.dump(2) + "\n");

    for (const char* bad :
         {"/api/recording?kind=Nope", "/api/recording?kind=PeakSearchX&unit=x",
          "/api/recording?kind=PeakSearchX&unit=7", "/api/recording?kind=PeakSearchX&format=xml"}) {
        auto refused = Client().Get(bad);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << bad;
    }
}

}  // namespace
}  // namespace OrvTest
