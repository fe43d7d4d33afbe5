/*
 * Checks the AMS frame format in both directions: encoders are compared with bytes and lengths
 * worked out by hand, and decoders are fed frames and payloads built here. AnswerFrame puts an
 * encoded header before a payload, most of them made with U32s and Concat. The reader tests push
 * such frames in through Feed, or through Space followed by Commit, and then call Next until it
 * stops returning Frame. A reader that has met a malformed frame stays failed, even for good bytes
 * that follow. The last test hands bare payloads to DecodeAnswer, which sees no frame header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ads/AmsFrame.h"
#include "ads/ByteOrder.h"

namespace {

using namespace Orvane::Motion::Ads;
using Bytes = std::vector<std::uint8_t>;

// Both ports show their byte order on the wire: 851 is 0x0353 and goes out as 53 03, 32768 is
// 0x8000 and goes out as 00 80.
const AmsAddress kPlc{{172, 16, 17, 10, 1, 1}, 851};
const AmsAddress kClient{{192, 168, 0, 5, 1, 1}, 32768};

// The result owns its bytes, so temporaries may be passed for either part. With b left out it is a
// plain copy of a.
Bytes Concat(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b = {}) {
    Bytes out(a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// An answer frame from the PLC to the client.
Bytes AnswerFrame(std::uint16_t command, std::uint32_t invokeId, const Bytes& data,
                  std::uint32_t errorCode = 0) {
    AmsHeader header;
    header.target = kClient;
    header.source = kPlc;
    header.commandId = command;
    header.stateFlags = 0x0005;
    // Taken from the payload, so the two length fields of the frame agree. A test that needs them
    // to disagree patches the finished bytes.
    header.dataLength = static_cast<std::uint32_t>(data.size());
    header.errorCode = errorCode;
    header.invokeId = invokeId;
    return Concat(EncodeFrameHeader(header), data);
}

// Lays the values out lowest byte first, whatever the host's own order: 0x710 becomes 10 07 00 00.
Bytes U32s(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (const std::uint32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
    }
    return out;
}

// Whole fields take one load; a field cut by the image's end reads its missing bytes as zero.
TEST(AmsFrameTest, LittleEndianReadsAreBoundedByTheImage) {
    const Bytes image{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    struct Case {
        std::size_t offset;
        std::uint32_t expected;
    };
    // Nine bytes hold a whole 32-bit field up to offset 5. At 6 only 07 08 09 are left, giving
    // 0x00090807. At SIZE_MAX - 1, adding the field's 4 bytes wraps round to 2, so a bounds check
    // that forms offset + 4 would wrongly let the read through.
    const Case cases[] = {{0, 0x04030201u}, {5, 0x09080706u}, {6, 0x00090807u},  {8, 0x00000009u},
                          {9, 0u},          {100, 0u},        {SIZE_MAX - 1, 0u}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLittleEndian<std::uint32_t>(image, c.offset), c.expected) << c.offset;
    }
    Bytes pattern(8);
    WriteLittleEndian<double>(pattern, 0, -1.25);
    // -1.25 is 0xBFF4000000000000 as an IEEE double, so the sign and exponent bytes come last in
    // the little-endian image.
    EXPECT_EQ(pattern, (Bytes{0, 0, 0, 0, 0, 0, 0xF4, 0xBF}));
    EXPECT_EQ(ReadLittleEndian<double>(pattern, 0), -1.25);
}

TEST(AmsFrameTest, ReadRequestHeadHasTheDocumentedBytes) {
    const auto fields = EncodeReadFields(0xF005, 0x12345678, 440);
    // The last argument is the size of write data that follows the head; a Read has none, so the
    // data length is just the 12 bytes of fields. The invoke id has four different bytes, so a
    // swapped order would show.
    const RequestHead head = EncodeRequestHead(kPlc, kClient, kCommandRead, 0x01020304, fields, 0);
    const Bytes expected{
        0x00, 0x00, 44, 0,  0,    0,                 // AMS/TCP: reserved, 32 + 12
        172,  16,   17, 10, 1,    1,    0x53, 0x03,  // target 172.16.17.10.1.1:851
        192,  168,  0,  5,  1,    1,    0x00, 0x80,  // source 192.168.0.5.1.1:32768
        2,    0,    4,  0,                           // command Read, flags request
        12,   0,    0,  0,                           // data length
        0,    0,    0,  0,                           // error code
        4,    3,    2,  1,                           // invoke id
        0x05, 0xF0, 0,  0,  0x78, 0x56, 0x34, 0x12, 0xB8, 0x01, 0, 0};  // group, offset, 440
    EXPECT_EQ(Bytes(head.View().begin(), head.View().end()), expected);
}

TEST(AmsFrameTest, ReadWriteRequestCountsItsWriteDataInBothLengths) {
    const auto fields = EncodeReadWriteFields(0xF003, 0, 4, 24);
    const RequestHead head = EncodeRequestHead(kPlc, kClient, kCommandReadWrite, 7, fields, 24);
    // The head holds the headers and the fields but not the 24 bytes of write data, which are only
    // counted. Its size is asserted first because the reads below go through bare pointers at
    // fixed offsets.
    ASSERT_EQ(head.size, kFrameHeaderSize + kReadWriteFieldsSize);
    // The AMS/TCP length starts after the 2 reserved bytes and counts all that follows its own
    // 6-byte header: 32 + 16 + 24 = 72.
    EXPECT_EQ(ReadU32(head.bytes.data() + 2), 32u + 16u + 24u);
    // Offset 26 is 6 bytes of AMS/TCP header plus 20 of AMS header: two 8-byte addresses, the
    // command and the flags. This length leaves out the AMS header, hence 40.
    EXPECT_EQ(ReadU32(head.bytes.data() + 26), 16u + 24u);
    // The fields start at 38, after both headers. Group and offset take the first 8 bytes, then
    // come the two lengths.
    EXPECT_EQ(ReadU32(head.bytes.data() + 38 + 8), 4u);    // read length
    EXPECT_EQ(ReadU32(head.bytes.data() + 38 + 12), 24u);  // write length
}

TEST(AmsFrameTest, HeaderSurvivesEncodeAndDecode) {
    AmsHeader header;
    header.target = kClient;
    header.source = kPlc;
    header.commandId = 9;
    header.stateFlags = 5;
    header.dataLength = 77;
    header.errorCode = 0x745;
    // The top bit is set, so a decoder that widened a signed byte would return another value.
    header.invokeId = 0xDEADBEEF;
    const auto bytes = EncodeFrameHeader(header);
    // DecodeAmsHeader takes a span of exactly 32 bytes, so the 6 bytes of AMS/TCP header are
    // stepped over here.
    const AmsHeader decoded = DecodeAmsHeader(
        std::span<const std::uint8_t, kAmsHeaderSize>(bytes.data() + kAmsTcpHeaderSize, 32));
    EXPECT_EQ(decoded.target, header.target);
    EXPECT_EQ(decoded.source, header.source);
    EXPECT_EQ(decoded.commandId, 9);
    EXPECT_EQ(decoded.stateFlags, 5);
    EXPECT_EQ(decoded.dataLength, 77u);
    EXPECT_EQ(decoded.errorCode, 0x745u);
    EXPECT_EQ(decoded.invokeId, 0xDEADBEEFu);
}

TEST(AmsFrameTest, ReaderCutsFramesFedByteByByteAndBackToBack) {
    Bytes stream = AnswerFrame(kCommandRead, 1, Concat(U32s({0, 3}), Bytes{0xAA, 0xBB, 0xCC}));
    const Bytes second = AnswerFrame(kCommandWrite, 2, U32s({0x710}));
    stream.insert(stream.end(), second.begin(), second.end());
    // These ten bytes are the AMS/TCP header and 4 bytes of the AMS header. They announce a frame
    // that never completes, so they must stay buffered without counting as an error.
    stream.insert(stream.end(), second.begin(), second.begin() + 10);  // a third, incomplete

    AmsFrameReader reader;
    std::vector<std::uint32_t> invokeIds;
    std::vector<Bytes> payloads;
    for (const std::uint8_t byte : stream) {
        reader.Feed(std::span<const std::uint8_t>(&byte, 1));
        AmsFrame frame;
        // Next is drained after each byte. Most calls end at once with NeedMore; the byte that
        // completes a frame yields it, and the following call ends the loop.
        while (reader.Next(frame) == AmsFrameReader::Status::Frame) {
            invokeIds.push_back(frame.header.invokeId);
            payloads.emplace_back(frame.data.begin(), frame.data.end());
        }
    }
    // Asserted, not just expected, because payloads is indexed below.
    ASSERT_EQ(invokeIds, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(payloads[0], (Bytes{0, 0, 0, 0, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(payloads[1], U32s({0x710}));
    EXPECT_EQ(reader.Buffered(), 10u);
    EXPECT_FALSE(reader.Failed());

    // The same stream in a single Feed: the reader must find the second frame behind the first
    // without being fed again.
    AmsFrameReader whole;
    whole.Feed(stream);
    AmsFrame frame;
    int frames = 0;
    while (whole.Next(frame) == AmsFrameReader::Status::Frame) ++frames;
    EXPECT_EQ(frames, 2);
}

// The socket receives into the reader's own space, often less than the room it was given:
// frames must come out whole however the receives cut them, and a frame left half received
// must keep its place when the reader makes room for the next receive.
TEST(AmsFrameTest, ReaderCutsFramesReceivedIntoItsOwnSpace) {
    Bytes packet(40000);
    // i * 7 alone repeats every 256 bytes. Adding i / 256 makes neighbouring blocks differ, so
    // data displaced by one block is noticed.
    for (std::size_t i = 0; i < packet.size(); ++i) packet[i] = std::uint8_t(i * 7 + i / 256);
    // With 38 bytes of headers each, the frames take 49, 40046, 42 and 40046 bytes, 80183 in all.
    // Even a receive of 65536 therefore ends inside the last frame and leaves it to be finished by
    // the next one.
    const Bytes payloads[] = {Concat(U32s({0, 3}), Bytes{0xAA, 0xBB, 0xCC}),
                              Concat(U32s({0, 40000}), packet), U32s({0x710}),
                              Concat(U32s({0, 40000}), packet)};
    Bytes stream;
    for (std::uint32_t id = 0; id < std::size(payloads); ++id) {
        const Bytes frame = AnswerFrame(kCommandRead, id + 1, payloads[id]);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    struct Case {
        std::size_t room;     // asked of Space
        std::size_t receive;  // taken by each receive, at most what Space gave
    };
    // The pairs cover single bytes, a receive one byte short of the 38 header bytes, one of
    // exactly that size, and large room filled only in part.
    for (const Case c : {Case{1, 1}, Case{64, 37}, Case{38, 38}, Case{4096, 4096},
                         Case{65536, 1000}, Case{65536, 65536}}) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", receive " << c.receive);
        AmsFrameReader reader;
        std::vector<Bytes> got;
        for (std::size_t at = 0; at < stream.size();) {
            const std::span<std::uint8_t> space = reader.Space(c.room);
            // Space may give more than was asked but never less.
            ASSERT_GE(space.size(), c.room);
            const std::size_t count = std::min({c.receive, space.size(), stream.size() - at});
            std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), count, space.begin());
            // Tells the reader how much of the space was really filled; the rest must not be taken
            // for stream data.
            reader.Commit(count);
            at += count;
            AmsFrame frame;
            while (reader.Next(frame) == AmsFrameReader::Status::Frame) {
                // Ids start at 1 and got has not grown yet, so the first frame is compared with 0
                // + 1. A lost or repeated frame breaks the sequence.
                EXPECT_EQ(frame.header.invokeId, got.size() + 1);
                got.emplace_back(frame.data.begin(), frame.data.end());
            }
        }
        EXPECT_EQ(got, std::vector<Bytes>(std::begin(payloads), std::end(payloads)));
        EXPECT_EQ(reader.Buffered(), 0u);
    }
}

TEST(AmsFrameTest, ReaderFailsForGoodOnAFrameThatLostStep) {
    const Bytes good = AnswerFrame(kCommandWrite, 1, U32s({0}));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes badReserved = good;
    badReserved[0] = 0x00;
    badReserved[1] = 0x10;  // a router command, not an ADS frame
    Bytes badDataLength = good;
    // Byte 26 is the lowest byte of the AMS data length, so only that length changes.
    badDataLength[26] = 5;  // AMS says 5, AMS/TCP says 4
    const std::vector<Case> cases{
        {"length below 32", {0, 0, 31, 0, 0, 0}},
        {"length zero", {0, 0, 0, 0, 0, 0}},
        {"length far beyond the bound", {0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"length one beyond the bound",
         [] {
             Bytes b{0, 0, 0, 0, 0, 0};
             // The length field does not count its own 6-byte header, so the greatest length
             // allowed is kMaxFrameSize - 6 and one more is the first refused.
             const std::uint32_t length = kMaxFrameSize - kAmsTcpHeaderSize + 1;
             for (int i = 0; i < 4; ++i) b[2 + i] = std::uint8_t(length >> (8 * i));
             return b;
         }()},
        {"reserved field not 0", badReserved},
        {"AMS data length disagrees", badDataLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmsFrameReader reader;
        reader.Feed(c.bytes);
        AmsFrame frame;
        EXPECT_EQ(reader.Next(frame), AmsFrameReader::Status::Malformed);
        EXPECT_TRUE(reader.Failed());
        EXPECT_LE(reader.Buffered(), c.bytes.size());  // nothing allocated for the claim
        // Once a length cannot be believed, the start of the next frame is unknown, so a good
        // frame fed afterwards must not revive the reader.
        reader.Feed(good);
        EXPECT_EQ(reader.Next(frame), AmsFrameReader::Status::Malformed);
        const std::size_t buffered = reader.Buffered();
        // The other way in must be closed as well: Space and Commit may still be called on a
        // failed reader, but the committed bytes are not kept.
        reader.Space(good.size());
        reader.Commit(good.size());
        EXPECT_EQ(reader.Buffered(), buffered);
        EXPECT_EQ(reader.Next(frame), AmsFrameReader::Status::Malformed);
    }
}

TEST(AmsFrameTest, ReaderAcceptsAFrameRightAtTheBound) {
    Bytes head{0, 0, 0, 0, 0, 0};
    const std::uint32_t length = kMaxFrameSize - kAmsTcpHeaderSize;
    for (int i = 0; i < 4; ++i) head[2 + i] = std::uint8_t(length >> (8 * i));
    AmsFrameReader reader;
    reader.Feed(head);
    AmsFrame frame;
    // Only the 6 header bytes are fed. NeedMore rather than Malformed shows that the length was
    // accepted, without building a frame of that size.
    EXPECT_EQ(reader.Next(frame), AmsFrameReader::Status::NeedMore);
}

TEST(AmsFrameTest, DecodeAnswerChecksEachCommandsShape) {
    struct Case {
        const char* what;
        std::uint16_t command;
        Bytes data;
        bool valid;
        std::uint32_t result;
        Bytes answerData;
    };
    // 4 bytes of result, 4 of version and 16 of name make 24. The valid case expects all but the
    // result back; the same bytes less one must be refused.
    Bytes deviceInfo = U32s({0});
    deviceInfo.insert(deviceInfo.end(), {3, 1, 0xAB, 0x06});
    deviceInfo.resize(24, 'x');
    // A non-zero result is a valid answer even when nothing follows it, while a result of 0 must
    // bring all the data its command requires. The 4 GiB case guards the length check: 0xFFFFFFFF
    // plus the 8 bytes of result and length wraps to 7 in 32 bits, which would seem to fit the 8
    // bytes present.
    const std::vector<Case> cases{
        {"read with data", kCommandRead, Concat(U32s({0, 2}), Bytes{7, 8}), true, 0, {7, 8}},
        {"read with more data than announced",
         kCommandRead,
         Concat(U32s({0, 1}), Bytes{7, 8}),
         true,
         0,
         {7}},
        {"read announcing more than it holds",
         kCommandRead,
         Concat(U32s({0, 3}), Bytes{7, 8}),
         false,
         0,
         {}},
        {"read announcing 4 GiB", kCommandRead, U32s({0, 0xFFFFFFFF}), false, 0, {}},
        {"read without its length", kCommandRead, U32s({0}), false, 0, {}},
        {"read error with the full head", kCommandRead, U32s({0x705, 0}), true, 0x705, {}},
        {"read error with only the result", kCommandReadWrite, U32s({0x710}), true, 0x710, {}},
        {"readwrite handle", kCommandReadWrite, Concat(U32s({0, 4}), U32s({0x1234})), true, 0,
         U32s({0x1234})},
        {"empty answer", kCommandWrite, {}, false, 0, {}},
        {"write result in 3 bytes", kCommandWrite, {0, 0, 0}, false, 0, {}},
        {"write ok", kCommandWrite, U32s({0}), true, 0, {}},
        {"state", kCommandReadState, Concat(U32s({0}), Bytes{5, 0, 9, 0}), true, 0, {5, 0, 9, 0}},
        {"state cut short", kCommandReadState, Concat(U32s({0}), Bytes{5, 0}), false, 0, {}},
        {"device info", kCommandReadDeviceInfo, deviceInfo, true, 0,
         Bytes(deviceInfo.begin() + 4, deviceInfo.end())},
        {"device info cut short",
         kCommandReadDeviceInfo,
         Bytes(deviceInfo.begin(), deviceInfo.end() - 1),
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdsAnswer answer = DecodeAnswer(c.command, c.data);
        EXPECT_EQ(answer.valid, c.valid);
        // For a refused answer the table's result and data are only fillers, so they are not
        // compared.
        if (!c.valid) continue;
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(Bytes(answer.data.begin(), answer.data.end()), c.answerData);
    }
}

}  // namespace
