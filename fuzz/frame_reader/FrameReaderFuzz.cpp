// Feeds arbitrary bytes as a controller's answer stream to the transport's frame reader and
// answer decoder. Checks, beyond what the sanitizers catch: frames never reach outside what
// was fed, the reader cuts the same frames however the stream is split into reads, it
// buffers no more than it was given, and a decoded answer's data lies inside its frame.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "ads/AmsFrame.h"

namespace {

using namespace Orvane::Motion::Ads;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

struct CutFrame {
    AmsHeader header;
    std::vector<std::uint8_t> data;
};

struct Outcome {
    std::vector<CutFrame> frames;
    bool malformed = false;
};

void CheckAnswers(const AmsFrame& frame) {
    const std::uint16_t commands[] = {
        frame.header.commandId, kCommandReadDeviceInfo, kCommandRead, kCommandWrite,
        kCommandReadState,      kCommandReadWrite,      0x7FFF};
    const auto* begin = frame.data.data();
    const auto* end = begin + frame.data.size();
    for (const std::uint16_t command : commands) {
        const AdsAnswer answer = DecodeAnswer(command, frame.data);
        if (!answer.valid || answer.data.empty()) continue;
        Require(answer.data.data() >= begin && answer.data.data() + answer.data.size() <= end,
                "answer data inside its frame");
    }
}

// Drains every complete frame; copies them, since their data lives only until the next Feed.
bool Drain(AmsFrameReader& reader, Outcome& outcome) {
    AmsFrame frame;
    AmsFrameReader::Status status;
    while ((status = reader.Next(frame)) == AmsFrameReader::Status::Frame) {
        Require(frame.data.size() == frame.header.dataLength, "data length as announced");
        Require(frame.data.size() + kFrameHeaderSize <= kMaxFrameSize, "frame within bound");
        CheckAnswers(frame);
        outcome.frames.push_back({frame.header, {frame.data.begin(), frame.data.end()}});
    }
    if (status == AmsFrameReader::Status::Malformed) {
        Require(reader.Failed(), "malformed means failed");
        outcome.malformed = true;
        return false;
    }
    return true;
}

Outcome ReadWhole(std::span<const std::uint8_t> stream) {
    Outcome outcome;
    AmsFrameReader reader;
    reader.Feed(stream);
    Drain(reader, outcome);
    Require(reader.Buffered() <= stream.size(), "buffers no more than fed");
    return outcome;
}

// Splits the stream into reads of 1 to 64 bytes, sized by a small generator seeded from the
// stream, so every input also tests one way of cutting it.
Outcome ReadInPieces(std::span<const std::uint8_t> stream) {
    Outcome outcome;
    AmsFrameReader reader;
    std::uint32_t state = static_cast<std::uint32_t>(stream.size()) * 2654435761u + 1u;
    std::size_t fed = 0;
    while (fed < stream.size()) {
        state = state * 1664525u + 1013904223u;
        const std::size_t piece = std::min<std::size_t>(1 + (state >> 26), stream.size() - fed);
        reader.Feed(stream.subspan(fed, piece));
        fed += piece;
        Require(reader.Buffered() <= fed, "buffers no more than fed");
        if (!Drain(reader, outcome)) {
            const std::size_t before = reader.Buffered();
            reader.Feed(stream.subspan(fed));
            Require(reader.Buffered() == before, "a failed reader takes nothing more");
            AmsFrame frame;
            Require(reader.Next(frame) == AmsFrameReader::Status::Malformed, "failure sticks");
            break;
        }
    }
    return outcome;
}

bool SameFrames(const Outcome& a, const Outcome& b) {
    if (a.malformed != b.malformed || a.frames.size() != b.frames.size()) return false;
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const AmsHeader& x = a.frames[i].header;
        const AmsHeader& y = b.frames[i].header;
        if (!(x.target == y.target) || !(x.source == y.source) || x.commandId != y.commandId ||
            x.stateFlags != y.stateFlags || x.dataLength != y.dataLength ||
            x.errorCode != y.errorCode || x.invokeId != y.invokeId ||
            a.frames[i].data != b.frames[i].data) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> stream(bytes, size);
    const Outcome whole = ReadWhole(stream);
    const Outcome pieces = ReadInPieces(stream);
    Require(SameFrames(whole, pieces), "the same frames however the stream is split");
    return 0;
}
