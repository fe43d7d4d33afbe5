// Feeds arbitrary bytes as one client's request stream to the virtual controller's request
// parser and ADS call decoder. Checks, beyond what the sanitizers catch: the parser cuts the
// same requests however the stream is split, keeps at most one unfinished frame, never
// accepts a frame above its bound, and a decoded call's data comes from inside its request.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "sim/core/RequestParser.h"

namespace {

using namespace Orvane::Sim;

// Small enough that short inputs reach the bound; the default bound is exercised as well.
constexpr std::size_t kSmallBound = 96;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A request kept past the parser's next Append: its data copied.
struct KeptRequest {
    AmsRequest request;
    std::vector<std::uint8_t> data;
};

struct Outcome {
    std::vector<KeptRequest> requests;
    bool broken = false;
};

void CheckCalls(const AmsRequest& request) {
    const std::uint16_t commands[] = {request.header.commandId, AdsCommand::Read,
                                      AdsCommand::Write,        AdsCommand::ReadWrite,
                                      AdsCommand::ReadState,    0xFFFF};
    for (const std::uint16_t command : commands) {
        const AdsCall call = DecodeAdsCall(command, request.data);
        if (!call.wellFormed) continue;
        Require(call.writeData.size() <= request.data.size(), "write data inside the request");
    }
}

void Drain(RequestParser& parser, std::size_t bound, Outcome& outcome) {
    while (auto request = parser.Next()) {
        Require(request->data.size() == request->header.dataLength, "data length as announced");
        Require(request->data.size() + kAmsHeaderSize <= bound, "request within bound");
        CheckCalls(*request);
        outcome.requests.push_back({*request, {request->data.begin(), request->data.end()}});
    }
    outcome.broken = parser.Broken();
    Require(parser.Buffered() < kAmsTcpHeaderSize + bound, "at most one unfinished frame");
}

Outcome ParseWhole(std::span<const std::uint8_t> stream, std::size_t bound) {
    Outcome outcome;
    RequestParser parser(bound);
    parser.Append(stream);
    Drain(parser, bound, outcome);
    return outcome;
}

Outcome ParseInPieces(std::span<const std::uint8_t> stream, std::size_t bound) {
    Outcome outcome;
    RequestParser parser(bound);
    std::uint32_t state = static_cast<std::uint32_t>(stream.size()) * 2246822519u + 7u;
    std::size_t fed = 0;
    while (fed < stream.size()) {
        state = state * 1664525u + 1013904223u;
        const std::size_t piece = std::min<std::size_t>(1 + (state >> 26), stream.size() - fed);
        parser.Append(stream.subspan(fed, piece));
        fed += piece;
        Drain(parser, bound, outcome);
        if (outcome.broken) {
            parser.Append(stream.subspan(fed));
            Require(parser.Buffered() == 0 && !parser.Next(), "a broken stream takes nothing");
            break;
        }
    }
    return outcome;
}

bool SameRequests(const Outcome& a, const Outcome& b) {
    if (a.broken != b.broken || a.requests.size() != b.requests.size()) return false;
    for (std::size_t i = 0; i < a.requests.size(); ++i) {
        const AmsRequest& x = a.requests[i].request;
        const AmsRequest& y = b.requests[i].request;
        if (x.tcpCommand != y.tcpCommand || x.header.invokeId != y.header.invokeId ||
            x.header.commandId != y.header.commandId ||
            x.header.stateFlags != y.header.stateFlags ||
            x.header.targetNetId != y.header.targetNetId ||
            x.header.sourceNetId != y.header.sourceNetId ||
            a.requests[i].data != b.requests[i].data) {
            return false;
        }
    }
    return true;
}

void Run(std::span<const std::uint8_t> stream, std::size_t bound) {
    const Outcome whole = ParseWhole(stream, bound);
    const Outcome pieces = ParseInPieces(stream, bound);
    Require(SameRequests(whole, pieces), "the same requests however the stream is split");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> stream(bytes, size);
    Run(stream, kMaxAmsLength);
    Run(stream, kSmallBound);
    return 0;
}
