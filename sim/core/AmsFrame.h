#pragma once

// The AMS/TCP frame as the controller sees it:
//   AMS/TCP header, 6 bytes: reserved u16 (0 for ADS), length u32 (= 32 + n)
//   AMS header, 32 bytes:    target Net ID [6], target port u16, source Net ID [6],
//                            source port u16, command u16, state flags u16, data length n
//                            u32, error code u32, invoke id u32
//   ADS data, n bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Orvane::Sim {

using NetId = std::array<std::uint8_t, 6>;

inline constexpr std::size_t kAmsTcpHeaderSize = 6;
inline constexpr std::size_t kAmsHeaderSize = 32;
inline constexpr std::size_t kAmsDataLengthOffset = 20;  // within the AMS header
inline constexpr std::uint16_t kPlcAmsPort = 851;
inline constexpr std::uint16_t kStateFlagsRequest = 0x0004;
inline constexpr std::uint16_t kStateFlagsResponse = 0x0005;
inline constexpr std::uint16_t kResponseBit = 0x0001;

struct AmsHeader {
    NetId targetNetId{};
    std::uint16_t targetPort = 0;
    NetId sourceNetId{};
    std::uint16_t sourcePort = 0;
    std::uint16_t commandId = 0;
    std::uint16_t stateFlags = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t errorCode = 0;
    std::uint32_t invokeId = 0;
};

// Decodes the 32-byte AMS header at the start of `bytes`; nullopt when shorter.
std::optional<AmsHeader> DecodeAmsHeader(std::span<const std::uint8_t> bytes);

inline constexpr std::size_t kAmsFrameHeadSize = kAmsTcpHeaderSize + kAmsHeaderSize;
using AmsFrameHead = std::array<std::uint8_t, kAmsFrameHeadSize>;

// The AMS/TCP and AMS headers of a frame with `dataLength` bytes of data (the header's own
// data length is ignored).
AmsFrameHead EncodeAmsFrameHead(const AmsHeader& header, std::size_t dataLength);
// A whole frame: AMS/TCP header, AMS header (its data length set from `data`), data.
std::vector<std::uint8_t> EncodeAmsFrame(const AmsHeader& header,
                                         std::span<const std::uint8_t> data);

// The answer's header for `request`: addresses swapped, response flags, same command and
// invoke id, the given router error.
AmsHeader AnswerHeaderFor(const AmsHeader& request, std::uint32_t errorCode = 0);

}  // namespace Orvane::Sim
