/*
 * Translates AMS headers between structs and little-endian wire bytes, and turns a request's
 * header into its answer's. A decoded request header goes through AnswerHeaderFor and then into
 * EncodeAmsFrameHead, either directly, when the data is sent from its own buffers, or through
 * EncodeAmsFrame, which joins both into one block. The functions share no state, but decoder and
 * encoder must agree on every field offset.
 */
#include "sim/core/AmsFrame.h"

#include <algorithm>
#include <cstring>

#include "sim/ByteOrder.h"

namespace Orvane::Sim {

std::optional<AmsHeader> DecodeAmsHeader(std::span<const std::uint8_t> bytes) {
    // Only the header's own size is checked here; dataLength is passed on as received, not
    // compared with the bytes that follow.
    if (bytes.size() < kAmsHeaderSize) return std::nullopt;
    AmsHeader header;
    std::copy_n(bytes.begin(), 6, header.targetNetId.begin());
    header.targetPort = GetLe<std::uint16_t>(bytes, 6);
    std::copy_n(bytes.begin() + 8, 6, header.sourceNetId.begin());
    header.sourcePort = GetLe<std::uint16_t>(bytes, 14);
    header.commandId = GetLe<std::uint16_t>(bytes, 16);
    header.stateFlags = GetLe<std::uint16_t>(bytes, 18);
    header.dataLength = GetLe<std::uint32_t>(bytes, kAmsDataLengthOffset);
    header.errorCode = GetLe<std::uint32_t>(bytes, 24);
    header.invokeId = GetLe<std::uint32_t>(bytes, 28);
    return header;
}

AmsFrameHead EncodeAmsFrameHead(const AmsHeader& header, std::size_t dataLength) {
    AmsFrameHead head{};
    const std::span<std::uint8_t> out(head);
    PutLe<std::uint16_t>(out, 0, 0);
    // This length leaves out its own 6-byte header: 8 bytes of data give 40 here and 8 in the AMS
    // header.
    PutLe<std::uint32_t>(out, 2, static_cast<std::uint32_t>(kAmsHeaderSize + dataLength));
    // From here offsets count from the AMS header, matching those in DecodeAmsHeader.
    std::span<std::uint8_t> ams = out.subspan(kAmsTcpHeaderSize);
    // memcpy of a fixed size is inlined; std::copy here became a library call per field.
    std::memcpy(ams.data(), header.targetNetId.data(), sizeof(NetId));
    PutLe<std::uint16_t>(ams, 6, header.targetPort);
    std::memcpy(ams.data() + 8, header.sourceNetId.data(), sizeof(NetId));
    PutLe<std::uint16_t>(ams, 14, header.sourcePort);
    PutLe<std::uint16_t>(ams, 16, header.commandId);
    PutLe<std::uint16_t>(ams, 18, header.stateFlags);
    PutLe<std::uint32_t>(ams, kAmsDataLengthOffset, static_cast<std::uint32_t>(dataLength));
    PutLe<std::uint32_t>(ams, 24, header.errorCode);
    PutLe<std::uint32_t>(ams, 28, header.invokeId);
    return head;
}

std::vector<std::uint8_t> EncodeAmsFrame(const AmsHeader& header,
                                         std::span<const std::uint8_t> data) {
    const AmsFrameHead head = EncodeAmsFrameHead(header, data.size());
    // Sized once for head and data; without data the frame is just the 38 header bytes.
    std::vector<std::uint8_t> frame(head.size() + data.size());
    std::copy(head.begin(), head.end(), frame.begin());
    std::copy(data.begin(), data.end(), frame.begin() + static_cast<std::ptrdiff_t>(head.size()));
    return frame;
}

AmsHeader AnswerHeaderFor(const AmsHeader& request, std::uint32_t errorCode) {
    AmsHeader answer = request;
    // The swap reads from request because answer's target is overwritten before its source is set.
    answer.targetNetId = request.sourceNetId;
    answer.targetPort = request.sourcePort;
    answer.sourceNetId = request.targetNetId;
    answer.sourcePort = request.targetPort;
    answer.stateFlags = kStateFlagsResponse;
    answer.dataLength = 0;
    answer.errorCode = errorCode;
    return answer;
}

}  // namespace Orvane::Sim
