// Identify, discover and add-route against the virtual controller's UDP service and against
// scripted peers over loopback; the strict-routes story through the transport.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/AdsApi.h"
#include "ads/DiscoveryMessage.h"
#include "orvmotion/AdsDiscovery.h"
#include "orvmotion/AdsRoute.h"
#include "sim/VirtualController.h"

namespace {

using namespace std::chrono_literals;
namespace Ads = Orvane::Motion::Ads;
using Orvane::Sim::VirtualController;
using Bytes = std::vector<std::uint8_t>;
using asio::ip::udp;

// Given to the controller by the fixture and repeated by the tests that should be let in, so the
// two cannot drift apart.
constexpr const char* kPassword = "correct horse";
// The Net ID that routes are added for. The strict-routes test also takes it as its own local Net
// ID, and the two must match for its second read to succeed.
const Ads::AmsNetId kPc{10, 1, 2, 3, 1, 1};

// Gives each test a running controller of its own, so recorded route requests and added routes do
// not carry over from one controller to the next.
class DiscoveryTest : public ::testing::Test {
  protected:
    // Lets a derived fixture change the settings. SetUp calls it after the common values are in
    // place, so an override has the last word, and before the controller is built from them.
    virtual void Configure(Orvane::Sim::ControllerConfig&) {}

    void SetUp() override {
        config_.udpEnabled = true;
        config_.computerName = "BENCH-PLC";
        config_.routePassword = kPassword;
        Configure(config_);
        controller_ = std::make_unique<VirtualController>(config_);
        controller_->Start();
        // The tests send to whatever port the controller reports, so there is no point in going on
        // without one.
        ASSERT_NE(controller_->UdpPort(), 0);
    }
    void TearDown() override { controller_->Stop(); }

    // Sends an empty route name, which the encoder replaces with the host address, and always asks
    // for kPc. Only the credentials and the lifetime of the route vary.
    Ads::RouteResult AddRoute(const std::string& user, const std::string& password,
                              bool temporary = false) {
        return Ads::AddRemoteRoute("127.0.0.1", "", kPc, "127.0.0.1", user, password, temporary, 3s,
                                   controller_->UdpPort());
    }

    // Declared before the controller so that it is destroyed after it.
    Orvane::Sim::ControllerConfig config_;
    std::unique_ptr<VirtualController> controller_;
};

TEST_F(DiscoveryTest, IdentifyReportsTheControllersNetIdNameVersionAndFingerprint) {
    const Ads::IdentifyResult found = Ads::Identify("127.0.0.1", controller_->UdpPort(), 3s);
    // The fields of system are worth checking only after a successful call.
    ASSERT_EQ(found.result, 0);
    EXPECT_EQ(found.system.address, "127.0.0.1");
    EXPECT_EQ(found.system.netId, (Ads::AmsNetId{127, 0, 0, 1, 1, 1}));
    EXPECT_EQ(found.system.computerName, "BENCH-PLC");
    ASSERT_TRUE(found.system.hasVersion);
    EXPECT_EQ(found.system.versionMajor, 3u);
    EXPECT_EQ(found.system.versionMinor, 1u);
    EXPECT_EQ(found.system.versionBuild, 4024u);
    EXPECT_TRUE(found.system.hasOsVersion);
    EXPECT_EQ(found.system.fingerprint.size(), 64u);
}

// The same call that collects answers to a broadcast also works on a single address. The size is
// asserted before the first system is read.
TEST_F(DiscoveryTest, DiscoverOnUnicastLoopbackCollectsTheOneAnswer) {
    const Ads::DiscoverResult found = Ads::Discover("127.0.0.1", 500ms, controller_->UdpPort());
    ASSERT_EQ(found.result, 0);
    ASSERT_EQ(found.systems.size(), 1u);
    EXPECT_EQ(found.systems[0].computerName, "BENCH-PLC");
    EXPECT_FALSE(found.truncated);
}

TEST_F(DiscoveryTest, ConcurrentIdentifiesEachGetTheirOwnAnswer) {
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            for (int round = 0; round < 10; ++round) {
                // The threads only count successes in an atomic; the comparison waits until they
                // have all been joined. Eight threads of ten calls must give 80, so one lost or
                // misdirected answer fails the test.
                if (Ads::Identify("127.0.0.1", controller_->UdpPort(), 5s).result == 0) ++answered;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, 80);
}

TEST(DiscoveryBroadcastTest, ABroadcastOnLoopbackIsSentAndEndsAtItsTimeout) {
    // Sending to a broadcast address needs SO_BROADCAST; nobody listens on this port.
    const auto start = std::chrono::steady_clock::now();
    const Ads::DiscoverResult found = Ads::Discover("127.255.255.255", 200ms, 9);
    // Silence is not an error for Discover: it returns 0 with an empty list once the time is up.
    // AddRemoteRoute reports a timeout in the same situation.
    EXPECT_EQ(found.result, 0);
    EXPECT_TRUE(found.systems.empty());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST_F(DiscoveryTest, WrongPasswordOrUserIsTheControllersRefusalNotATimeout) {
    // One pair has the right user with a wrong password, the other a wrong user with the right
    // password. Both get the same code, so the answer does not tell which part was wrong.
    for (const auto& [user, password] :
         {std::pair{"Administrator", "wrong"}, std::pair{"Guest", kPassword}}) {
        const Ads::RouteResult refused = AddRoute(user, password);
        // answered separates a refusal from silence: the controller replied, and result is the
        // code it sent.
        EXPECT_TRUE(refused.answered) << user;
        EXPECT_EQ(refused.result, 0x704) << user;
    }
    const auto requests = controller_->RouteRequests();
    // The controller records refused requests too, in order of arrival. The size is asserted
    // before they are indexed.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].user, "Administrator");
    EXPECT_EQ(requests[1].user, "Guest");
}

TEST_F(DiscoveryTest, AFloodOfWrongPasswordsIsCheckedOnlyAsTheSendersWaitAllows) {
    // Made first and sent in one burst from one socket: threads of their own spread the sends
    // past the first waits on a loaded machine, and later checks came into the count.
    std::vector<std::string> guesses;
    std::vector<Ads::WipedBytes> flood;
    for (std::uint32_t i = 0; i < 20; ++i) guesses.push_back("guess" + std::to_string(i));
    for (std::uint32_t i = 0; i < guesses.size(); ++i) {
        Ads::AddRouteRequest fields;
        std::copy(kPc.begin(), kPc.end(), fields.netId.begin());
        fields.hostAddress = "127.0.0.1";
        fields.user = "Administrator";
        fields.password = guesses[i];
        auto request = Ads::EncodeAddRouteRequest(100 + i, fields);
        ASSERT_TRUE(request);
        flood.push_back(std::move(*request));
    }
    asio::io_context io;
    udp::socket guesser(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const udp::endpoint controller(asio::ip::make_address("127.0.0.1"), controller_->UdpPort());
    for (const auto& request : flood) {
        guesser.send_to(asio::buffer(request.View().data(), request.View().size()), controller);
    }
    // The first is checked at once, one more after 50 ms, the rest are dropped (a check after
    // 150 ms could slip in on a slow machine). Waited for as long as a guesser would.
    std::this_thread::sleep_for(400ms);
    const auto checked = controller_->RouteRequests().size();
    EXPECT_GE(checked, 1u);
    EXPECT_LE(checked, 3u);

    // Slowed, not locked out: the right password is taken once the wait is over.
    const Ads::RouteResult added = AddRoute("Administrator", kPassword);
    EXPECT_TRUE(added.answered);
    EXPECT_EQ(added.result, 0);
}

TEST_F(DiscoveryTest, RightPasswordAddsTheRouteTheControllerReceived) {
    const Ads::RouteResult added = AddRoute("Administrator", kPassword, true);
    EXPECT_TRUE(added.answered);
    EXPECT_EQ(added.result, 0);
    const auto requests = controller_->RouteRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].netId, kPc);
    EXPECT_EQ(requests[0].routeName, "127.0.0.1");  // defaults to the host address
    EXPECT_EQ(requests[0].hostAddress, "127.0.0.1");
    // Carried by the options tag, which is sent only for a temporary route, so this shows the tag
    // arriving as well as being encoded.
    EXPECT_TRUE(requests[0].temporary);
    EXPECT_EQ(requests[0].result, 0u);
}

TEST_F(DiscoveryTest, AnArgumentThatCannotBeSentIsRefusedBeforeSending) {
    // The user name contains a character outside ASCII, which the encoder refuses.
    const Ads::RouteResult refused = AddRoute("Admin\xC3\xAFstrator", kPassword);
    EXPECT_FALSE(refused.answered);
    EXPECT_EQ(refused.result, Ads::kDiscoveryBadArgument);
    // The refusal came from this side: the controller has no request on record, and answered is
    // false above.
    EXPECT_TRUE(controller_->RouteRequests().empty());
}

TEST_F(DiscoveryTest, UnknownHostIsUnreachable) {
    // The top-level domain .invalid is reserved and never resolves, so the call fails at the name
    // lookup and the port does not matter.
    EXPECT_EQ(Ads::Identify("no-such-host.invalid", 48899, 200ms).result,
              Ads::kDiscoveryUnreachable);
}

// An add-route request as `EncodeAddRouteRequest` makes it, less the tags of `dropped`, and
// with an empty password (only the NUL) when `emptyPassword`: what another client may send.
Bytes EditedAddRoute(std::initializer_list<std::uint16_t> dropped, bool emptyPassword = false) {
    Ads::AddRouteRequest request;
    request.netId = kPc;
    request.hostAddress = "127.0.0.1";
    request.user = "Administrator";
    request.password = kPassword;
    const auto encoded = Ads::EncodeAddRouteRequest(7, request);
    const auto whole = encoded->View();
    Bytes kept(whole.begin(), whole.begin() + Ads::kDiscoveryHeaderSize);
    std::uint32_t count = 0;
    for (std::size_t at = Ads::kDiscoveryHeaderSize; at < whole.size();) {
        const std::uint16_t id = whole[at] | whole[at + 1] << 8;
        const std::size_t end =
            at + Ads::kDiscoveryTagHeaderSize + (whole[at + 2] | whole[at + 3] << 8);
        if (std::find(dropped.begin(), dropped.end(), id) == dropped.end()) {
            if (id == Ads::DiscoveryTag::Password && emptyPassword) {
                kept.insert(kept.end(), {whole[at], whole[at + 1], 1, 0, 0});
            } else {
                kept.insert(kept.end(), whole.begin() + at, whole.begin() + end);
            }
            ++count;
        }
        at = end;
    }
    for (int i = 0; i < 4; ++i) kept[20 + i] = std::uint8_t(count >> (8 * i));
    return kept;
}

// The result tag of the controller's answer to `datagram`; nullopt when none came in 3 s.
std::optional<std::uint32_t> ResultOf(std::uint16_t port, const Bytes& datagram) {
    asio::io_context io;
    udp::socket socket(io, udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    socket.send_to(asio::buffer(datagram),
                   udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
    socket.non_blocking(true);
    std::array<std::uint8_t, 2048> buffer{};
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
        asio::error_code error;
        const std::size_t size = socket.receive(asio::buffer(buffer), 0, error);
        if (!error) {
            const auto answer = Ads::DecodeDiscoveryAnswer(std::span(buffer.data(), size), 7,
                                                           Ads::DiscoveryService::AddRoute);
            return answer ? answer->result : std::nullopt;
        }
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

// A request without one of the tags it needs is invalid data; an empty password is a wrong
// one, refused as any other.
TEST_F(DiscoveryTest, MissingTagsAreInvalidDataAndAnEmptyPasswordIsAWrongOne) {
    namespace Tag = Ads::DiscoveryTag;
    const struct {
        const char* what;
        Bytes datagram;
        std::uint32_t result;
    } rows[] = {
        {"empty password", EditedAddRoute({}, true), 0x704},
        {"no password tag", EditedAddRoute({Tag::Password}), 0x706},
        {"no user tag", EditedAddRoute({Tag::UserName}), 0x706},
        {"no Net ID tag", EditedAddRoute({Tag::NetId}), 0x706},
        {"no host address tag", EditedAddRoute({Tag::ComputerName}), 0x706},
        {"every tag", EditedAddRoute({}), 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ResultOf(controller_->UdpPort(), row.datagram), row.result) << row.what;
    }
    // The library itself sends no empty password.
    const Ads::RouteResult empty = AddRoute("Administrator", "");
    EXPECT_FALSE(empty.answered);
    EXPECT_EQ(empty.result, Ads::kDiscoveryBadArgument);
}

// Clears the password that SetUp has just set, which works because Configure runs after the common
// settings.
class UnconfiguredPasswordTest : public DiscoveryTest {
    void Configure(Orvane::Sim::ControllerConfig& config) override { config.routePassword.clear(); }
};

TEST_F(UnconfiguredPasswordTest, WithoutAConfiguredPasswordEveryAddRouteIsRefused) {
    const Ads::RouteResult refused = AddRoute("Administrator", "anything");
    EXPECT_TRUE(refused.answered);
    EXPECT_EQ(refused.result, 0x704);
}

// A UDP peer on a free loopback port that answers each request with a script of datagrams.
class ScriptedPeer {
  public:
    using Script = std::function<std::vector<Bytes>(const Bytes& request)>;
    // `fromOtherPort`'s datagrams go out first, from another port of the same address.
    explicit ScriptedPeer(Script script, Script fromOtherPort = {})
        : socket_(io_, udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)),
          other_(io_, udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)),
          script_(std::move(script)),
          fromOtherPort_(std::move(fromOtherPort)) {
        socket_.non_blocking(true);
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread ends before the socket closes: closing under a thread still using it races.
    ~ScriptedPeer() {
        stop_ = true;
        thread_.join();
    }
    std::uint16_t Port() const { return socket_.local_endpoint().port(); }

  private:
    void Serve() {
        std::array<std::uint8_t, 2048> buffer{};
        udp::endpoint from;
        asio::error_code error;
        // Bounded: the peer serves one request, which is all any test sends, until stopped.
        std::size_t size = 0;
        do {
            size = socket_.receive_from(asio::buffer(buffer), from, 0, error);
            if (error == asio::error::would_block) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } else if (error) {
                return;
            }
        } while (error && !stop_);
        if (error) return;
        const Bytes request(buffer.begin(), buffer.begin() + size);
        if (fromOtherPort_) {
            for (const Bytes& datagram : fromOtherPort_(request)) {
                other_.send_to(asio::buffer(datagram), from, 0, error);
            }
        }
        for (const Bytes& datagram : script_(request)) {
            socket_.send_to(asio::buffer(datagram), from, 0, error);
        }
    }

    asio::io_context io_;
    udp::socket socket_;
    udp::socket other_;
    Script script_;
    Script fromOtherPort_;
    // Atomic because the destructor writes it while the serving thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The header of `request` turned into an answer from Net ID 9.9.9.9.1.1 with one computer
// name tag.
Bytes AnswerTo(const Bytes& request, const std::string& name) {
    Bytes answer(Ads::kDiscoveryHeaderSize, 0);
    // Keeps the request's cookie, invoke id and service, so the answer matches whichever request
    // came in.
    for (std::size_t i = 0; i < answer.size() && i < request.size(); ++i) answer[i] = request[i];
    // The service fills bytes 8 to 11, lowest first, so 0x80 in byte 11 sets bit 31.
    answer[11] |= 0x80;  // the answer bit of the service
    for (std::size_t i = 12; i < 18; ++i) answer[i] = i < 16 ? 9 : 1;
    // Overwrites the low byte of the tag count copied from the request, which is 5 for a permanent
    // route.
    answer[20] = 1;  // one tag
    // Tag id 5 and the length with its NUL, each as 16 bits: "REAL" gives 5 0 5 0. The high byte
    // of the length is fixed at 0, so names must stay below 255 characters.
    for (std::uint8_t byte : {5, 0, int(name.size() + 1), 0}) answer.push_back(byte);
    for (char c : name) answer.push_back(std::uint8_t(c));
    answer.push_back(0);
    return answer;
}

TEST(DiscoveryPeerTest, AnswersThatAreNotOursAreSkippedAndTheRealOneTaken) {
    ScriptedPeer peer([](const Bytes& request) {
        Bytes otherInvoke = AnswerTo(request, "OTHER");
        // Byte 4 is the lowest byte of the invoke id, so only the id stops matching.
        otherInvoke[4] ^= 0xFF;
        Bytes wrongCookie = AnswerTo(request, "COOKIE");
        wrongCookie[0] ^= 0xFF;
        Bytes truncated = AnswerTo(request, "CUT");
        // Removes the NUL and the last letter: the tag announces 4 bytes and 2 are left.
        truncated.resize(truncated.size() - 2);
        Bytes oversized = AnswerTo(request, "BIG");
        oversized.resize(Ads::kMaxDiscoveryDatagram + 100, 0);
        // The real answer comes last, so Identify has to pass over all five others and keep
        // waiting. The echoed request is among them: it matches in cookie and id but lacks the
        // answer bit.
        return std::vector<Bytes>{otherInvoke, wrongCookie, truncated,
                                  oversized,   request,     AnswerTo(request, "REAL")};
    });
    const Ads::IdentifyResult found = Ads::Identify("127.0.0.1", peer.Port(), 5s);
    ASSERT_EQ(found.result, 0);
    EXPECT_EQ(found.system.computerName, "REAL");
    EXPECT_EQ(found.system.netId, (Ads::AmsNetId{9, 9, 9, 9, 1, 1}));
}

TEST(DiscoveryPeerTest, AnswersFromAnotherPortOfTheTargetAreSkipped) {
    const auto forged = [](const Bytes& request) {
        Bytes granted = AnswerTo(request, "FORGED");
        for (std::uint8_t byte : {1, 0, 4, 0, 0, 0, 0, 0}) granted.push_back(byte);  // result 0
        granted[20] = 2;
        return std::vector<Bytes>{granted};
    };
    ScriptedPeer identified(
        [](const Bytes& request) { return std::vector<Bytes>{AnswerTo(request, "REAL")}; }, forged);
    const Ads::IdentifyResult found = Ads::Identify("127.0.0.1", identified.Port(), 5s);
    ASSERT_EQ(found.result, 0);
    EXPECT_EQ(found.system.computerName, "REAL");

    ScriptedPeer silent([](const Bytes&) { return std::vector<Bytes>{}; }, forged);
    const Ads::RouteResult route = Ads::AddRemoteRoute(
        "127.0.0.1", "pc", kPc, "127.0.0.1", "Administrator", "pw", false, 300ms, silent.Port());
    EXPECT_FALSE(route.answered);
    EXPECT_EQ(route.result, Ads::kDiscoveryTimeout);
}

TEST(DiscoveryPeerTest, NoAnswerIsATimeoutAfterTheTimeout) {
    ScriptedPeer silent([](const Bytes&) { return std::vector<Bytes>{}; });
    const auto start = std::chrono::steady_clock::now();
    const Ads::RouteResult route = Ads::AddRemoteRoute(
        "127.0.0.1", "pc", kPc, "127.0.0.1", "Administrator", "pw", false, 300ms, silent.Port());
    // The call must wait out its full time, since an answer could still arrive up to the end.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_FALSE(route.answered);
    EXPECT_EQ(route.result, Ads::kDiscoveryTimeout);
}

TEST(DiscoveryPeerTest, AddRouteAnswerWithoutAResultIsABadAnswer) {
    // The answer is well formed and matches the request but carries only a computer name. It ends
    // the wait at once as a bad answer, with answered true, instead of being skipped until the
    // timeout.
    ScriptedPeer peer(
        [](const Bytes& request) { return std::vector<Bytes>{AnswerTo(request, "NO-RESULT")}; });
    const Ads::RouteResult route = Ads::AddRemoteRoute(
        "127.0.0.1", "pc", kPc, "127.0.0.1", "Administrator", "pw", false, 5s, peer.Port());
    EXPECT_TRUE(route.answered);
    EXPECT_EQ(route.result, Ads::kDiscoveryBadAnswer);
}

class StrictRoutesTest : public DiscoveryTest {
    void Configure(Orvane::Sim::ControllerConfig& config) override { config.strictRoutes = true; }
};

// Makes one complete ADS request on a port of its own and returns its result code. The port is
// closed whatever the result, so a failed read leaves nothing behind for the next.
long ReadDeviceInfo(const std::array<std::uint8_t, 6>& netId) {
    AmsAddr address{};
    std::memcpy(address.netId.b, netId.data(), 6);
    address.port = 851;
    const long port = AdsPortOpenEx();
    // The zeroed 17th byte leaves room for a terminator after a name of 16 characters.
    char name[17] = {};
    AdsVersion version{};
    const long result = AdsSyncReadDeviceInfoReqEx(port, &address, name, &version);
    AdsPortCloseEx(port);
    return result;
}

TEST_F(StrictRoutesTest, AnUnknownNetIdIsDroppedUntilItsRouteIsAdded) {
    // This route is the client's side only: it says where the controller's Net ID is reached. The
    // controller still does not know kPc, the Net ID set next as the sender of the requests.
    Ads::AddRoute(config_.netId.data(), "127.0.0.1", controller_->Port());
    Ads::SetLocalNetId(kPc.data());
    Ads::SetTimeouts(2s, 1s);
    const long dropped = ReadDeviceInfo(config_.netId);
    // Any error will do, since the controller sends no ADS answer that would carry a code of its
    // own.
    EXPECT_NE(dropped, 0);
    EXPECT_NE(dropped, Ads::kDiscoveryTimeout) << "the controller closes, it does not stall";

    // Registers kPc at the controller over UDP. The local settings stay as they are, so the new
    // route is what makes the same read succeed below.
    ASSERT_EQ(AddRoute("Administrator", kPassword).result, 0);
    EXPECT_EQ(ReadDeviceInfo(config_.netId), 0);
}

}  // namespace
