// The connect message of secure connections: exact bytes of what we send, and the decoder
// against hand-made messages, well formed and broken.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/TlsConnectInfo.h"
#include "support/ConnectInfoBytes.h"

namespace {

using namespace Orvane::Motion::Ads;
using Bytes = std::vector<std::uint8_t>;

// Checks the binary layout of the connect message from both sides. Message builds bytes through a
// test helper, independently of the encoder, and Info fills the struct that EncodeTlsConnectInfo
// takes, so a mistake made alike in the encoder and the decoder still shows. Both put the same
// kNetId into the message, which the byte comparisons rely on. The smallest and the largest
// length, 64 and 512, are tried together with their refused neighbours 63 and 513.
const std::array<std::uint8_t, 6> kNetId{192, 168, 1, 20, 1, 1};

// A message by hand: the 64-byte head with the given lengths, then `tail`.
Bytes Message(std::uint16_t length, std::uint16_t flags, std::uint8_t error, std::uint8_t user,
              std::uint8_t password, const std::string& host, const std::string& tail = "") {
    return OrvTest::ConnectInfoBytes({length, flags, error, kNetId, user, password, host, tail});
}

TlsConnectInfo Info(std::uint16_t flags, const std::string& host, const std::string& user = "",
                    const std::string& password = "") {
    TlsConnectInfo info;
    info.flags = flags;
    info.netId = kNetId;
    info.hostName = host;
    info.user = user;
    // The explicit size, not a terminator, tells how many bytes are taken, so an empty password
    // appends nothing.
    info.password.Append({reinterpret_cast<const std::uint8_t*>(password.data()), password.size()});
    return info;
}

Bytes Encoded(const TlsConnectInfo& info) {
    const auto encoded = EncodeTlsConnectInfo(info);
    // A refusal becomes an empty vector. Each expected message has at least 64 bytes, so a refused
    // encode fails the comparison instead of passing unnoticed.
    if (!encoded) return {};
    return {encoded->View().begin(), encoded->View().end()};
}

// With AddRemote the length is 64 + 13 + 1 = 78, and user and password follow the head without a
// separator, so only their two length fields tell where one ends. Without the flag the same kind
// of credentials leave the length at 64 and both fields at 0.
TEST(TlsConnectInfoTest, EncodesTheHeadThePaddedHostAndCredentialsOnlyWithAddRemote) {
    const std::string host32(32, 'h');
    struct Case {
        const char* what;
        TlsConnectInfo info;
        Bytes expected;
    } cases[] = {
        {"plain request", Info(0, "station"), Message(64, 0, 0, 0, 0, "station")},
        {"empty host", Info(TlsConnectFlag::SelfSigned, ""),
         Message(64, TlsConnectFlag::SelfSigned, 0, 0, 0, "")},
        {"host of 32 bytes, no NUL", Info(0, host32), Message(64, 0, 0, 0, 0, host32)},
        {"credentials left out without add remote", Info(TlsConnectFlag::IgnoreCn, "s", "u", "p"),
         Message(64, TlsConnectFlag::IgnoreCn, 0, 0, 0, "s")},
        {"add remote carries user then password",
         Info(TlsConnectFlag::AddRemote, "s", "Administrator", "1"),
         Message(78, TlsConnectFlag::AddRemote, 0, 13, 1, "s", "Administrator1")},
    };
    for (const Case& c : cases) EXPECT_EQ(Encoded(c.info), c.expected) << c.what;

    TlsConnectInfo answer = Info(TlsConnectFlag::Response | TlsConnectFlag::AmsAllowed, "plc");
    answer.error = 4;
    // The literal 0x03 pins the values of the two answer flags, which comparing with the constants
    // again would not do.
    EXPECT_EQ(Encoded(answer), Message(64, 0x03, 4, 0, 0, "plc"));
}

// A user of 256 bytes gives a total of only 64 + 256 + 2 = 322, so that row is refused for its own
// length. The last row keeps both parts within 255 and is refused for the sum, 64 + 255 + 194 =
// 513.
TEST(TlsConnectInfoTest, RefusesToEncodeWhatDoesNotFit) {
    const std::string long255(255, 'x');
    const std::string long256(256, 'x');
    struct Case {
        const char* what;
        TlsConnectInfo info;
    } cases[] = {
        {"host over 32 bytes", Info(0, std::string(33, 'h'))},
        {"user without password", Info(TlsConnectFlag::AddRemote, "s", "user", "")},
        {"password without user", Info(TlsConnectFlag::AddRemote, "s", "", "pw")},
        {"user over 255", Info(TlsConnectFlag::AddRemote, "s", long256, "pw")},
        {"password over 255", Info(TlsConnectFlag::AddRemote, "s", "u", long256)},
        {"total over 512", Info(TlsConnectFlag::AddRemote, "s", long255, std::string(194, 'p'))},
    };
    for (const Case& c : cases) EXPECT_FALSE(EncodeTlsConnectInfo(c.info)) << c.what;
    // One password byte less than in the last refused row: 64 + 255 + 193 = 512, so the limit
    // itself is allowed.
    EXPECT_EQ(Encoded(Info(TlsConnectFlag::AddRemote, "s", long255, std::string(193, 'p'))).size(),
              512u);
}

TEST(TlsConnectInfoTest, DecodesAnAnswerAndARequestWithCredentials) {
    const auto answer = DecodeTlsConnectInfo(
        Message(64, TlsConnectFlag::Response | TlsConnectFlag::AmsAllowed, 0, 0, 0, "CX-1234"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->flags, 0x03);
    EXPECT_EQ(answer->version, 1);
    EXPECT_EQ(answer->error, 0);
    EXPECT_EQ(answer->netId, kNetId);
    EXPECT_EQ(answer->hostName, "CX-1234");
    EXPECT_TRUE(answer->user.empty());

    // The length is 64 + 5 + 2 = 71, and the user length of 5 splits "Adminpw" into "Admin" and
    // "pw".
    const auto request =
        DecodeTlsConnectInfo(Message(71, TlsConnectFlag::AddRemote, 0, 5, 2, "st", "Adminpw"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->user, "Admin");
    const auto password = request->password.View();
    EXPECT_EQ(std::string(password.begin(), password.end()), "pw");

    // A host filling all 32 bytes has no NUL.
    const auto full = DecodeTlsConnectInfo(Message(64, 0, 0, 0, 0, std::string(32, 'h')));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->hostName, std::string(32, 'h'));
}

// The announced length, the number of bytes handed over and 64 + user + password must all agree.
// In "lengths not adding up" 70 bytes are announced and present, yet 64 + 2 + 2 is only 68.
TEST(TlsConnectInfoTest, RefusesMalformedMessages) {
    // The lengths agree with each other, 64 + 255 + 194 = 513, so the upper limit is the only
    // reason left to refuse this one.
    Bytes tooLong = Message(513, TlsConnectFlag::AddRemote, 0, 255, 194, "s",
                            std::string(255, 'u') + std::string(194, 'p'));
    struct Case {
        const char* what;
        Bytes message;
    } cases[] = {
        {"length below 64", Message(63, 0, 0, 0, 0, "s")},
        {"length 0", Message(0, 0, 0, 0, 0, "s")},
        {"length above 512", tooLong},
        {"length beyond the bytes", Message(66, 0, 0, 0, 0, "s")},
        {"bytes beyond the length", Message(64, 0, 0, 0, 0, "s", "xx")},
        {"user without password", Message(68, TlsConnectFlag::AddRemote, 0, 4, 0, "s", "user")},
        {"password without user", Message(66, TlsConnectFlag::AddRemote, 0, 0, 2, "s", "pw")},
        {"lengths not adding up", Message(70, TlsConnectFlag::AddRemote, 0, 2, 2, "s", "uupppp")},
        {"credentials without add remote", Message(68, 0, 0, 2, 2, "s", "uupp")},
        {"shorter than its head", Bytes{64, 0, 0, 0}},
        {"one byte", Bytes{64}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeTlsConnectInfo(c.message)) << c.what;

    const Bytes longest = Message(512, TlsConnectFlag::AddRemote, 0, 255, 193, "s",
                                  std::string(255, 'u') + std::string(193, 'p'));
    EXPECT_TRUE(DecodeTlsConnectInfo(longest));
}

// The low byte comes first: {0, 2} is 0 + 2 * 256 = 512, still accepted, while {1, 2} is 513 and
// gives nullopt. Two bytes are enough to learn the length before the rest of the message is there;
// one is not.
TEST(TlsConnectInfoTest, ReadsTheAnnouncedLengthFromTwoBytes) {
    struct Case {
        Bytes head;
        std::optional<std::size_t> expected;
    } cases[] = {
        {{64, 0}, 64},
        {{0, 2}, 512},
        {{63, 0}, std::nullopt},
        {{1, 2}, std::nullopt},
        {{0xFF, 0xFF}, std::nullopt},
        {{64}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TlsConnectInfoLength(c.head), c.expected);
}

// Feeds the encoder's own output to the decoder, with a second flag set beside AddRemote.
TEST(TlsConnectInfoTest, RoundTripsWhatItEncodes) {
    const auto encoded = EncodeTlsConnectInfo(
        Info(TlsConnectFlag::AddRemote | TlsConnectFlag::SelfSigned, "station-7", "op", "secret"));
    ASSERT_TRUE(encoded);
    const auto decoded = DecodeTlsConnectInfo(encoded->View());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->hostName, "station-7");
    EXPECT_EQ(decoded->user, "op");
    EXPECT_EQ(decoded->password.View().size(), 6u);
}

}  // namespace
