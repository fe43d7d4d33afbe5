#pragma once

// The controller's side of the UDP service on port 48899: requests decoded, answers built.
// Pure functions over bytes. Datagram: cookie u32 0x71146603, invoke id u32, service u32
// (1 identify, 6 add route; answers set bit 31), sender Net ID [6], sender port u16, tag
// count u32, then the tags (id u16, length u16, bytes; strings end in a NUL the length
// counts).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/core/AmsFrame.h"

namespace Orvane::Sim {

inline constexpr std::uint32_t kDiscoveryCookie = 0x71146603;
inline constexpr std::size_t kDiscoveryHeaderSize = 24;
// Requests above this are not ours and are dropped unread.
inline constexpr std::size_t kMaxDiscoveryRequest = 4096;

namespace DiscoveryService {
inline constexpr std::uint32_t Identify = 1;
inline constexpr std::uint32_t AddRoute = 6;
inline constexpr std::uint32_t AnswerBit = 0x80000000u;
}  // namespace DiscoveryService

struct DiscoveryRequest {
    std::uint32_t invokeId = 0;
    std::uint32_t service = 0;
    NetId sender{};
    // Tag id -> value; a repeated tag keeps its first value.
    std::map<std::uint16_t, std::vector<std::uint8_t>> tags;

    // A string tag up to its NUL; nullopt when absent.
    std::optional<std::string> Text(std::uint16_t id) const;
};

// Nullopt for anything but a whole, well-formed request with our cookie (the answer bit
// clear, every counted tag inside the datagram).
std::optional<DiscoveryRequest> DecodeDiscoveryRequest(std::span<const std::uint8_t> datagram);

struct DiscoveryTagValue {
    std::uint16_t id = 0;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> EncodeDiscoveryAnswer(const DiscoveryRequest& request,
                                                const NetId& controller,
                                                const std::vector<DiscoveryTagValue>& tags);

DiscoveryTagValue TextTag(std::uint16_t id, const std::string& text);

}  // namespace Orvane::Sim
