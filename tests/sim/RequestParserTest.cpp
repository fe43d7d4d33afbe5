/*
 * Tests how the controller takes requests in below the socket: cutting a byte stream into frames,
 * decoding a command's fields, and answering. The parser tests append a piece and then call Next
 * until it gives nothing, because one piece can complete several frames. DecodeAdsCall is given
 * short data and false lengths, which it has to report through wellFormed. The last test skips the
 * parser and hands random requests straight to the core, using the handles it gets back in later
 * requests.
 */
#include <gtest/gtest.h>

#include <random>

#include "sim/AmsTestClient.h"
#include "sim/SimFixture.h"
#include "sim/core/ControllerCore.h"
#include "sim/core/RequestParser.h"

namespace {

using Orvane::Sim::DecodeAdsCall;
using Orvane::Sim::RequestParser;
using Orvane::Sim::AdsCommand::Read;
using Orvane::Sim::AdsCommand::ReadWrite;
using Orvane::Sim::AdsCommand::Write;

// Builds a frame: a 6-byte head with two zero bytes and a length, the 32-byte AMS header, then the
// data. The length covers header and data but not the head, so three data bytes give a length of
// 35 and a frame of 41 bytes.
std::vector<std::uint8_t> Frame(std::uint32_t invokeId, std::vector<std::uint8_t> data = {}) {
    std::vector<std::uint8_t> frame{0, 0};
    OrvTest::PutU32(frame, static_cast<std::uint32_t>(32 + data.size()));
    // The addresses are simply 0 to 15. The target port is bytes 6 and 7, low byte first, and is
    // therefore expected as 0x0706.
    for (int i = 0; i < 16; ++i) frame.push_back(static_cast<std::uint8_t>(i));
    frame.push_back(9);  // command ReadWrite
    frame.push_back(0);
    frame.push_back(4);
    frame.push_back(0);
    // The data length is stated again inside the header and has to agree with the length in the
    // head.
    OrvTest::PutU32(frame, static_cast<std::uint32_t>(data.size()));
    OrvTest::PutU32(frame, 0);
    OrvTest::PutU32(frame, invokeId);
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

// Copies a view into a vector, because std::span has no comparison of its own.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> view) {
    return {view.begin(), view.end()};
}

TEST(RequestParser, CutsFramesWhereverTheStreamIsSplit) {
    std::vector<std::uint8_t> stream = Frame(1, {1, 2, 3});
    const auto second = Frame(2);
    const auto third = Frame(3, std::vector<std::uint8_t>(5000, 7));
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.end());

    // Pieces of 1 split every field, 5 ends inside the 6-byte head, 37 stops one byte short of
    // head and header, and the last size delivers all three frames at once.
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{5}, std::size_t{37}, stream.size()}) {
        RequestParser parser;
        std::vector<std::uint32_t> invokeIds;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            parser.Append(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)));
            while (auto request = parser.Next()) {
                invokeIds.push_back(request->header.invokeId);
                if (request->header.invokeId == 1) {
                    EXPECT_EQ(Bytes(request->data), (std::vector<std::uint8_t>{1, 2, 3}));
                    EXPECT_EQ(request->header.commandId, 9);
                    EXPECT_EQ(request->header.targetPort, 0x0706);
                }
                if (request->header.invokeId == 3) {
                    EXPECT_EQ(request->data.size(), 5000u);
                }
            }
        }
        EXPECT_EQ(invokeIds, (std::vector<std::uint32_t>{1, 2, 3})) << chunk;
        EXPECT_FALSE(parser.Broken());
        EXPECT_EQ(parser.Buffered(), 0u);
    }
}

TEST(RequestParser, BreaksOnLengthsThatCannotBeFrames) {
    struct Case {
        const char* what;
        std::uint32_t amsLength;
    };
    // 31 is one less than the header that any length must cover, and 4096 lies above the cap of
    // 4000 given to this parser.
    for (const Case c : {Case{"zero", 0}, Case{"below 32", 31}, Case{"beyond the cap", 4096}}) {
        RequestParser parser(4000);
        std::vector<std::uint8_t> bytes = Frame(1);
        std::vector<std::uint8_t> bad{0, 0};
        OrvTest::PutU32(bad, c.amsLength);
        // After the 6-byte head only 58 bytes follow. For the length of 4096 the frame is far from
        // complete, so the parser has to judge by the length alone.
        bad.resize(64, 0);
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        parser.Append(bytes);
        EXPECT_TRUE(parser.Next()) << c.what;  // the good frame before it survives
        EXPECT_FALSE(parser.Next()) << c.what;
        EXPECT_TRUE(parser.Broken()) << c.what;
        // Once a length is wrong, the start of the next frame cannot be found. The parser
        // therefore stays broken, even when a good frame follows.
        parser.Append(Frame(2));
        EXPECT_FALSE(parser.Next()) << c.what;
    }
    RequestParser parser;
    auto mismatch = Frame(1, {1, 2});
    // Offset 20 of the header, after the 6-byte head, is the low byte of the data length. It now
    // says 3 while the length in the head leaves room for 2.
    mismatch[6 + 20] = 3;
    parser.Append(mismatch);
    // The parser reports this without a call to Next.
    EXPECT_TRUE(parser.Broken());
}

TEST(RequestParser, HoldsNoMoreThanOneFrame) {
    RequestParser parser;
    std::vector<std::uint8_t> head{0, 0};
    OrvTest::PutU32(head, static_cast<std::uint32_t>(Orvane::Sim::kMaxAmsLength));
    parser.Append(head);
    std::vector<std::uint8_t> chunk(64 * 1024, 0);
    for (int i = 0; i < 15; ++i) parser.Append(chunk);
    // The 6 is the head, which the AMS length leaves out.
    EXPECT_LE(parser.Buffered(), Orvane::Sim::kMaxAmsLength + 6);
    EXPECT_FALSE(parser.Next());
}

// The memory a caller charges before appending is what the parser then holds: a large frame
// is held once at its size, not doubled on the way, and let go of once taken.
TEST(RequestParser, HoldsWhatItSaidItWouldHoldAndALargeFrameOnce) {
    const auto large = Frame(1, std::vector<std::uint8_t>(1024 * 1024, 'N'));
    const auto small = Frame(2, {1, 2, 3});
    std::vector<std::uint8_t> stream = large;
    stream.insert(stream.end(), small.begin(), small.end());
    for (const std::size_t chunk : {std::size_t{64 * 1024}, std::size_t{1000}, stream.size()}) {
        RequestParser parser;
        std::size_t most = 0;
        int taken = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            const auto piece = std::span(stream).subspan(at, std::min(chunk, stream.size() - at));
            // Asked before the append, as a caller does who charges the memory first. The answer
            // must match exactly, not merely be an upper bound.
            const std::size_t promised = parser.HeldAfter(piece.size());
            parser.Append(piece);
            ASSERT_EQ(parser.Held(), promised) << chunk << " at " << at;
            // Measured before the frames are taken, when the parser holds the most.
            most = std::max(most, parser.Held());
            while (parser.Next()) ++taken;
            // Called once the loop has finished with the frames, so the next piece starts from
            // what is still unparsed.
            parser.DropTaken();
        }
        EXPECT_EQ(taken, 2);
        // In 64 KiB pieces the bound is 1,048,655 + 65,536 = 1,114,191 bytes. A buffer that
        // doubled past 1 MiB would reach 2 MiB and fail.
        EXPECT_LE(most, stream.size() + chunk) << chunk;
        EXPECT_LE(parser.Held(), 64u * 1024) << chunk;
    }
}

TEST(DecodeAdsCall, ReadsTheFieldsOfEachCommand) {
    std::vector<std::uint8_t> data;
    for (std::uint32_t v : {0xF005u, 17u, 6u}) OrvTest::PutU32(data, v);
    auto call = DecodeAdsCall(Read, data);
    EXPECT_TRUE(call.wellFormed);
    EXPECT_EQ(call.indexGroup, 0xF005u);
    EXPECT_EQ(call.indexOffset, 17u);
    EXPECT_EQ(call.readLength, 6u);

    // The same 12 bytes now serve as a write of length 6. Seven bytes follow, and the seventh is
    // left out of the write data without spoiling the call.
    data.insert(data.end(), {1, 2, 3, 4, 5, 6, 7});
    call = DecodeAdsCall(Write, data);
    EXPECT_TRUE(call.wellFormed);
    EXPECT_EQ(Bytes(call.writeData), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));

    std::vector<std::uint8_t> readWrite;
    // A ReadWrite has a fourth field: the read length of 4 comes before the write length of 3.
    for (std::uint32_t v : {0xF003u, 0u, 4u, 3u}) OrvTest::PutU32(readWrite, v);
    readWrite.insert(readWrite.end(), {'a', 'b', 0});
    call = DecodeAdsCall(ReadWrite, readWrite);
    EXPECT_TRUE(call.wellFormed);
    EXPECT_EQ(call.readLength, 4u);
    EXPECT_EQ(Bytes(call.writeData), (std::vector<std::uint8_t>{'a', 'b', 0}));
}

TEST(DecodeAdsCall, TruncatedDataIsNotWellFormed) {
    std::vector<std::uint8_t> data;
    // With lengths this large a 32-bit sum would wrap: 12 + 0xFFFFFFFF gives 11, which would seem
    // to fit into the 16 bytes at hand.
    for (std::uint32_t v : {0xF005u, 1u, 0xFFFFFFFFu, 0xFFFFFFFFu}) OrvTest::PutU32(data, v);
    // One byte short of the three fields of a read; the 15 further down is one short of the four
    // of a ReadWrite.
    EXPECT_FALSE(DecodeAdsCall(Read, std::span(data).first(11)).wellFormed);
    EXPECT_FALSE(DecodeAdsCall(Write, data).wellFormed);  // announces 4 GiB
    EXPECT_FALSE(DecodeAdsCall(ReadWrite, data).wellFormed);
    EXPECT_FALSE(DecodeAdsCall(ReadWrite, std::span(data).first(15)).wellFormed);
    // Command 4 has no fields, so empty data is complete.
    EXPECT_TRUE(DecodeAdsCall(4, {}).wellFormed);
}

}  // namespace

namespace {

// Requests of every command with random fields and data: the core answers each with a
// well-formed answer and nothing breaks. Run under the sanitizers this is a small fuzzer.
TEST(ControllerCore, AnswersArbitraryRequestsSoundly) {
    Orvane::Sim::ControllerConfig config;
    config.profilePacketsPerUnit = 1;
    Orvane::Sim::ControllerCore core(config);
    core.Install();
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(1234);
    const std::uint32_t groups[] = {0xF003, 0xF005, 0xF006, 0x4020, 0xF080, 0};
    const std::string names[] = {"Main.machine.systemInfo",
                                 "MAIN.machine.mDInOn[2]",
                                 "Main.machine.mFieldSearchDataStructList[2][1]",
                                 "Main.machine.mFieldSearchDataStructList[-9999999999][1]",
                                 "x[",
                                 "[]",
                                 ""};
    // Starts with guesses and grows with the handles the core gives out, so later requests also
    // reach existing ones.
    std::vector<std::uint32_t> handles{0, 1, 2};
    for (int i = 0; i < 20000; ++i) {
        Orvane::Sim::AmsRequest request;
        request.header.targetNetId = config.netId;
        request.header.targetPort = 851;
        request.header.stateFlags = 4;
        // Gives 0 to 10, the ADS commands 1 to 9 and one undefined number on either side.
        request.header.commandId = static_cast<std::uint16_t>(random() % 11);
        request.header.invokeId = static_cast<std::uint32_t>(i);
        std::vector<std::uint8_t> data;
        OrvTest::PutU32(data, groups[random() % std::size(groups)]);
        OrvTest::PutU32(data, handles[random() % handles.size()]);
        // One length in three is drawn from the full 32-bit range, the others stay below 200.
        const std::uint32_t readLength = random() % 3 == 0 ? random() : random() % 200;
        OrvTest::PutU32(data, readLength);
        std::vector<std::uint8_t> payload;
        if (random() % 2 == 0) {
            const auto& name = names[random() % std::size(names)];
            payload.assign(name.begin(), name.end());
        } else {
            payload.resize(random() % 64);
            for (auto& byte : payload) byte = static_cast<std::uint8_t>(random());
        }
        // A ReadWrite also states its write length: usually the true one, in one case out of eight
        // a random number.
        if (request.header.commandId == 9) {
            OrvTest::PutU32(data, random() % 8 == 0 ? random() : payload.size());
        }
        data.insert(data.end(), payload.begin(), payload.end());
        // One request in five is cut to a random length, possibly to nothing, so fields can be
        // missing or incomplete.
        data.resize(random() % 5 == 0 ? random() % (data.size() + 1) : data.size());
        // Set after the cut, so that header and data agree as they do in a frame the parser lets
        // through.
        request.header.dataLength = static_cast<std::uint32_t>(data.size());
        request.data = data;

        // The requests alternate between connections 1, 2 and 3. Connection 1 is closed now and
        // then below and goes on being used.
        const auto answer = core.Handle(request, 1 + i % 3);
        ASSERT_EQ(answer.send, request.header.commandId != 8);  // notifications get none
        if (!answer.send) continue;
        EXPECT_EQ(answer.header.invokeId, static_cast<std::uint32_t>(i));
        const std::vector<std::uint8_t> answered(answer.payload.Bytes().begin(),
                                                 answer.payload.Bytes().end());
        EXPECT_GE(answered.size(), 4u);
        // Twelve bytes are the result, a length of 4 and a four-byte value. The value is taken as
        // a handle whatever the request was, which is good enough for random input.
        if (request.header.commandId == 9 && answered.size() == 12 &&
            OrvTest::ValueAt<std::uint32_t>(answered, 0) == 0) {
            handles.push_back(OrvTest::ValueAt<std::uint32_t>(answered, 8));
        }
        if (i % 5000 == 0) core.ConnectionClosed(1);
    }
}

}  // namespace
