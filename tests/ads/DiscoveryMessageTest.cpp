// The datagrams of the UDP discovery service: exact request bytes, and the answer decoder
// against hand-made datagrams, well formed and broken.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/DiscoveryMessage.h"

namespace {

using namespace Orvane::Motion::Ads;
using Bytes = std::vector<std::uint8_t>;

// The cast keeps the low byte and the shift brings down the high one: 10000 is 0x2710 and becomes
// 10 27.
void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}
void PutU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
}
// Writes the text and its closing NUL but no length; TextTag puts the length in front.
void PutText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
// A tag is a 16-bit id, a 16-bit length and the value. For a text the length includes the NUL, so
// "PLC" announces 4.
Bytes TextTag(std::uint16_t id, const std::string& text) {
    Bytes tag;
    PutU16(tag, id);
    PutU16(tag, std::uint16_t(text.size() + 1));
    PutText(tag, text);
    return tag;
}
// The length follows the value as given, with no check against the id. That lets tests build known
// tags of the wrong size.
Bytes Tag(std::uint16_t id, const Bytes& value) {
    Bytes tag;
    PutU16(tag, id);
    PutU16(tag, std::uint16_t(value.size()));
    tag.insert(tag.end(), value.begin(), value.end());
    return tag;
}

// Four different bytes, so an id written in the wrong order cannot pass for the right one.
constexpr std::uint32_t kInvokeId = 0x0A0B0C0D;
const NetId kController{5, 80, 201, 232, 1, 1};

// An answer datagram: header with `count` tags (the number of tag blobs unless given).
Bytes Answer(std::uint32_t service, const std::vector<Bytes>& tags,
             std::uint32_t invokeId = kInvokeId, std::int64_t count = -1,
             std::uint32_t cookie = kDiscoveryCookie) {
    Bytes out;
    PutU32(out, cookie);
    PutU32(out, invokeId);
    PutU32(out, service | DiscoveryService::AnswerBit);
    out.insert(out.end(), kController.begin(), kController.end());
    PutU16(out, 10000);
    // A negative count asks for the true number of tags. The parameter is 64 bits wide so that
    // 0xFFFFFFFF can still be passed as a false count and is not mistaken for -1.
    PutU32(out, count < 0 ? std::uint32_t(tags.size()) : std::uint32_t(count));
    for (const Bytes& tag : tags) out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

// Five 32-bit fields and then text in 16-bit units. The decoder test reads the second field back
// as osMajor, the fourth as osBuild and the fifth as osPlatform.
Bytes OsVersionValue() {
    Bytes value;
    for (std::uint32_t field : {276u, 10u, 0u, 19045u, 2u}) PutU32(value, field);
    for (char c : std::string("SP1")) PutU16(value, std::uint16_t(c));
    PutU16(value, 0x263A);  // not ASCII
    PutU16(value, 0);
    PutU16(value, 'x');  // after the NUL: not read
    return value;
}

// The shape of a captured identify answer: computer name, OS version, TwinCAT version,
// fingerprint, plus a tag the decoder does not know.
Bytes IdentifyAnswer() {
    // The unknown tag stands before the fingerprint on purpose: the decoder reaches the
    // fingerprint only if it steps over 0x7777 by its length.
    return Answer(DiscoveryService::Identify,
                  {TextTag(DiscoveryTag::ComputerName, "CX-12AB34"),
                   Tag(DiscoveryTag::OsVersion, OsVersionValue()),
                   Tag(DiscoveryTag::Version, {0x03, 0x01, 0xB8, 0x0F}), Tag(0x7777, {1, 2, 3}),
                   TextTag(DiscoveryTag::Fingerprint, std::string(64, 'a'))});
}

TEST(DiscoveryMessageTest, IdentifyRequestIsTheBareHeader) {
    // 4 + 4 + 4 + 6 + 2 + 4 = 24 bytes, the whole header. The sender's Net ID stays zero here,
    // while an add-route request fills it in.
    const Bytes expected{0x03, 0x66, 0x14, 0x71,        // cookie
                         0x0D, 0x0C, 0x0B, 0x0A,        // invoke id
                         0x01, 0x00, 0x00, 0x00,        // service identify
                         0,    0,    0,    0,    0, 0,  // sender Net ID
                         0x10, 0x27,                    // sender port 10000
                         0,    0,    0,    0};          // no tags
    EXPECT_EQ(EncodeIdentifyRequest(kInvokeId), expected);
}

// One add-route request and the tags it must produce. The header is left out because RouteHeader
// derives it from the Net ID and the number of tags.
struct RouteCase {
    const char* what;
    AddRouteRequest request;
    std::vector<Bytes> tags;  // expected after the header, in order
};

// Cookie, invoke id and service 6 are written as plain bytes, not taken from the library's
// constants, so a wrong constant there cannot cancel itself out in the comparison.
Bytes RouteHeader(const NetId& netId, std::uint32_t count) {
    Bytes out{0x03, 0x66, 0x14, 0x71, 0x0D, 0x0C, 0x0B, 0x0A, 0x06, 0, 0, 0};
    out.insert(out.end(), netId.begin(), netId.end());
    PutU16(out, 10000);
    PutU32(out, count);
    return out;
}

TEST(DiscoveryMessageTest, AddRouteRequestsHaveTheDocumentedBytes) {
    const NetId pc{192, 168, 0, 5, 1, 1};
    const Bytes netIdTag = Tag(DiscoveryTag::NetId, Bytes(pc.begin(), pc.end()));
    // The longest text accepted. The next test adds one character and expects a refusal, so the
    // two together fix the limit.
    const std::string longest(kDiscoveryMaxText, 'n');
    // The order of the tags is part of the comparison: route name 12, Net ID, user 13, password 2,
    // host address 5, and options 9 only for a temporary route. An empty route name is not an
    // error; the host address takes its place.
    const std::vector<RouteCase> cases{
        {"default route name is the host address",
         {"", pc, "192.168.0.5", "Administrator", "secret", false},
         {TextTag(12, "192.168.0.5"), netIdTag, TextTag(13, "Administrator"), TextTag(2, "secret"),
          TextTag(5, "192.168.0.5")}},
        {"explicit route name",
         {"bench-pc", pc, "192.168.0.5", "Administrator", "secret", false},
         {TextTag(12, "bench-pc"), netIdTag, TextTag(13, "Administrator"), TextTag(2, "secret"),
          TextTag(5, "192.168.0.5")}},
        {"temporary adds options 1",
         {"bench-pc", pc, "192.168.0.5", "Administrator", "secret", true},
         {TextTag(12, "bench-pc"), netIdTag, TextTag(13, "Administrator"), TextTag(2, "secret"),
          TextTag(5, "192.168.0.5"), Tag(9, {1, 0, 0, 0})}},
        {"names at the limit",
         {longest, pc, "192.168.0.5", longest, longest, false},
         {TextTag(12, longest), netIdTag, TextTag(13, longest), TextTag(2, longest),
          TextTag(5, "192.168.0.5")}},
        {"a password is sent byte for byte",
         {"pc", pc, "10.0.0.2", "Administrator", "p\xC3\xA4ss word", false},
         {TextTag(12, "pc"), netIdTag, TextTag(13, "Administrator"), TextTag(2, "p\xC3\xA4ss word"),
          TextTag(5, "10.0.0.2")}},
    };
    for (const RouteCase& c : cases) {
        // The count comes from the expected tags, so it is 5 for a permanent route and 6 for a
        // temporary one.
        Bytes expected = RouteHeader(pc, std::uint32_t(c.tags.size()));
        for (const Bytes& tag : c.tags) expected.insert(expected.end(), tag.begin(), tag.end());
        const auto encoded = EncodeAddRouteRequest(kInvokeId, c.request);
        // Must hold before encoded is dereferenced, since a refused request yields no message.
        ASSERT_TRUE(encoded) << c.what;
        EXPECT_EQ(Bytes(encoded->View().begin(), encoded->View().end()), expected) << c.what;
    }
}

TEST(DiscoveryMessageTest, AddRouteRefusesTextsItCannotSend) {
    const NetId pc{10, 0, 0, 2, 1, 1};
    const std::string tooLong(kDiscoveryMaxText + 1, 'n');
    // The length 5 is needed: without it the string would end at the embedded NUL and hold just
    // "ab".
    const std::string withNul("ab\0cd", 5);
    // Every request has one fault and is otherwise sendable, so each refusal points to one rule.
    // Route name and user must be printable ASCII. The password may hold other bytes, as the test
    // above shows, but no NUL, which would end the text early for whoever reads it.
    const std::vector<std::pair<const char*, AddRouteRequest>> cases{
        {"no host address", {"pc", pc, "", "Administrator", "pw", false}},
        {"no user", {"pc", pc, "10.0.0.2", "", "pw", false}},
        {"no password", {"pc", pc, "10.0.0.2", "Administrator", "", false}},
        {"route name too long", {tooLong, pc, "10.0.0.2", "Administrator", "pw", false}},
        {"user too long", {"pc", pc, "10.0.0.2", tooLong, "pw", false}},
        {"password too long", {"pc", pc, "10.0.0.2", "Administrator", tooLong, false}},
        {"non-ASCII user", {"pc", pc, "10.0.0.2", "Adm\xC3\xAFn", "pw", false}},
        {"non-ASCII route name", {"p\xC3\xA7", pc, "10.0.0.2", "Administrator", "pw", false}},
        {"control character in the route name",
         {"pc\n", pc, "10.0.0.2", "Administrator", "pw", false}},
        {"NUL in the user", {"pc", pc, "10.0.0.2", withNul, "pw", false}},
        {"NUL in the password", {"pc", pc, "10.0.0.2", "Administrator", withNul, false}},
    };
    for (const auto& [what, request] : cases) {
        EXPECT_FALSE(EncodeAddRouteRequest(kInvokeId, request)) << what;
    }
}

TEST(DiscoveryMessageTest, WipedBytesZeroTheirBufferOnWipe) {
    WipedBytes bytes;
    const Bytes secret{'s', 'e', 'c', 'r', 'e', 't'};
    bytes.Append(secret);  // grows from nothing: the first block is wiped by the growth path
    bytes.Append(secret);
    // Pointer and size are taken before the wipe, because View is empty afterwards and no longer
    // tells how much there was. They are also taken after the last Append, since growing may move
    // the data to another block.
    const std::uint8_t* data = bytes.View().data();
    const std::size_t size = bytes.View().size();
    ASSERT_EQ(size, 12u);
    bytes.Wipe();
    // The block is still owned by the (now empty) vector, so reading it is defined.
    EXPECT_TRUE(bytes.View().empty());
    for (std::size_t i = 0; i < size; ++i) EXPECT_EQ(data[i], 0) << i;
}

TEST(DiscoveryMessageTest, IdentifyAnswerOfTheCapturedShapeIsDecoded) {
    const Bytes datagram = IdentifyAnswer();
    const auto answer = DecodeDiscoveryAnswer(datagram, kInvokeId, DiscoveryService::Identify);
    // Stops the test here on a refused datagram; the reference below needs a decoded answer.
    ASSERT_TRUE(answer);
    const SystemIdentity& system = answer->identity;
    EXPECT_EQ(system.netId, (AmsNetId{5, 80, 201, 232, 1, 1}));
    EXPECT_EQ(system.computerName, "CX-12AB34");
    EXPECT_TRUE(system.hasVersion);
    EXPECT_EQ(system.versionMajor, 3u);
    EXPECT_EQ(system.versionMinor, 1u);
    // The version tag holds 03 01 B8 0F: major 3, minor 1, then the build as a 16-bit value,
    // 0x0FB8 = 4024.
    EXPECT_EQ(system.versionBuild, 4024u);
    EXPECT_TRUE(system.hasOsVersion);
    EXPECT_EQ(system.osMajor, 10u);
    EXPECT_EQ(system.osBuild, 19045u);
    EXPECT_EQ(system.osPlatform, 2u);
    // The character outside ASCII becomes a question mark, the NUL ends the text, and the x behind
    // it is left out.
    EXPECT_EQ(system.osServicePack, "SP1?");
    EXPECT_EQ(system.fingerprint, std::string(64, 'a'));
    // The datagram has no result tag, so result stays unset, which is not the same as a result of
    // 0.
    EXPECT_FALSE(answer->result);
}

TEST(DiscoveryMessageTest, AddRouteAnswerCarriesItsResult) {
    Bytes code;
    PutU32(code, 0x704);
    // The datagram is a temporary that is gone before the checks run, so the answer cannot refer
    // back into it.
    const auto answer =
        DecodeDiscoveryAnswer(Answer(DiscoveryService::AddRoute, {Tag(DiscoveryTag::Result, code)}),
                              kInvokeId, DiscoveryService::AddRoute);
    // An error code from the controller is still a well-formed answer: decoding succeeds and the
    // caller must look at the result.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, 0x704u);
}

TEST(DiscoveryMessageTest, TextsAreCutAtTheirNulAndControlCharactersReplaced) {
    Bytes name;
    PutU16(name, DiscoveryTag::ComputerName);
    // The length covers the whole value, including the NUL and the two letters after it. A decoder
    // that trusted it alone would return them too.
    PutU16(name, 8);
    for (int byte : {int('C'), int('X'), 0x1B, int('['), 0xFF, 0, int('z'), int('z')}) {
        name.push_back(std::uint8_t(byte));
    }
    const auto answer = DecodeDiscoveryAnswer(Answer(DiscoveryService::Identify, {name}), kInvokeId,
                                              DiscoveryService::Identify);
    ASSERT_TRUE(answer);
    // C and X pass, 0x1B becomes a question mark, the bracket passes, 0xFF becomes a question
    // mark, and the NUL ends the text.
    EXPECT_EQ(answer->identity.computerName, "CX?[?");
}

TEST(DiscoveryMessageTest, KnownTagsOfTheWrongSizeAreIgnored) {
    // Version comes with 2 bytes instead of 4, the OS version with 3 and the result with 1. Each
    // is stepped over by its own length, so the computer name after them is still found.
    const auto answer = DecodeDiscoveryAnswer(
        Answer(DiscoveryService::Identify,
               {Tag(DiscoveryTag::Version, {3, 1}), Tag(DiscoveryTag::OsVersion, {1, 2, 3}),
                Tag(DiscoveryTag::Result, {0}), TextTag(DiscoveryTag::ComputerName, "PLC")}),
        kInvokeId, DiscoveryService::Identify);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->identity.hasVersion);
    EXPECT_FALSE(answer->identity.hasOsVersion);
    EXPECT_FALSE(answer->result);
    EXPECT_EQ(answer->identity.computerName, "PLC");
}

TEST(DiscoveryMessageTest, DatagramsThatAreNotOurAnswerAreDropped) {
    const Bytes good = IdentifyAnswer();
    // Two tags are counted but one is present. The 2 bytes added next are less than the 4 of an id
    // and a length, so the second tag cannot even be started.
    Bytes truncatedTagHead = Answer(DiscoveryService::Identify, {TextTag(5, "PLC")}, kInvokeId, 2);
    truncatedTagHead.insert(truncatedTagHead.end(), {0x03, 0x00});  // half a tag header
    Bytes pastEnd = Answer(DiscoveryService::Identify, {TextTag(5, "PLC")});
    // The text tag announces 4 bytes, "PLC" and its NUL, and now only 3 are there.
    pastEnd.resize(pastEnd.size() - 1);  // the tag announces one byte more than is there
    Bytes oversized = Answer(DiscoveryService::Identify, {TextTag(5, "PLC")});
    // The tag is intact and bytes after the counted tags are normally ignored, so only the total
    // size can be the reason to refuse this one.
    oversized.resize(kMaxDiscoveryDatagram + 1, 0);
    const Bytes request = EncodeIdentifyRequest(kInvokeId);  // no answer bit

    // 23 bytes is one short of the header. A count of four billion with no tags must fail at the
    // first missing tag, not be taken as an amount to prepare for.
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"empty", {}},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 23)},
        {"wrong cookie", Answer(DiscoveryService::Identify, {}, kInvokeId, -1, 0x71146604)},
        {"another invoke id", Answer(DiscoveryService::Identify, {}, kInvokeId + 1)},
        {"another service", Answer(DiscoveryService::AddRoute, {})},
        {"the request itself", request},
        {"truncated tag header", truncatedTagHead},
        {"tag length past the end", pastEnd},
        {"count larger than the tags",
         Answer(DiscoveryService::Identify, {TextTag(5, "PLC")}, kInvokeId, 2)},
        {"count of four billion", Answer(DiscoveryService::Identify, {}, kInvokeId, 0xFFFFFFFF)},
        {"oversized", oversized},
    };
    for (const auto& [what, datagram] : cases) {
        EXPECT_FALSE(DecodeDiscoveryAnswer(datagram, kInvokeId, DiscoveryService::Identify))
            << what;
    }
    // The control: the unchanged datagram is accepted with the same id and service.
    EXPECT_TRUE(DecodeDiscoveryAnswer(good, kInvokeId, DiscoveryService::Identify));
}

TEST(DiscoveryMessageTest, BytesAfterTheCountedTagsAreIgnored) {
    Bytes datagram = Answer(DiscoveryService::Identify, {TextTag(5, "PLC")});
    // The count is 1, so decoding ends after that tag and these bytes are never read as a tag
    // header.
    datagram.insert(datagram.end(), {0xEE, 0xEE, 0xEE});
    const auto answer = DecodeDiscoveryAnswer(datagram, kInvokeId, DiscoveryService::Identify);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->identity.computerName, "PLC");
}

}  // namespace
