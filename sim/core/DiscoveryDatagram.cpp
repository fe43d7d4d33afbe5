/*
 * Decodes a request datagram into its header fields and a tag map, and builds the answer that
 * echoes the request's invoke id and service. Decoding is all or nothing: the first check that
 * fails gives nullopt, never a partly filled request.
 */
#include "sim/core/DiscoveryDatagram.h"

#include <algorithm>

#include "sim/ByteOrder.h"

namespace Orvane::Sim {

std::optional<std::string> DiscoveryRequest::Text(std::uint16_t id) const {
    const auto found = tags.find(id);
    if (found == tags.end()) return std::nullopt;
    const auto& value = found->second;
    // Without a NUL the search stops at the end, so the whole value becomes the text.
    const auto nul = std::find(value.begin(), value.end(), std::uint8_t{0});
    return std::string(value.begin(), nul);
}

std::optional<DiscoveryRequest> DecodeDiscoveryRequest(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kDiscoveryHeaderSize || datagram.size() > kMaxDiscoveryRequest) {
        return std::nullopt;
    }
    if (GetLe<std::uint32_t>(datagram, 0) != kDiscoveryCookie) return std::nullopt;
    DiscoveryRequest request;
    request.invokeId = GetLe<std::uint32_t>(datagram, 4);
    request.service = GetLe<std::uint32_t>(datagram, 8);
    // A set answer bit marks an answer, so answers are not taken for requests.
    if ((request.service & DiscoveryService::AnswerBit) != 0) return std::nullopt;
    std::copy_n(datagram.begin() + 12, request.sender.size(), request.sender.begin());
    const std::uint32_t count = GetLe<std::uint32_t>(datagram, 20);
    std::size_t offset = kDiscoveryHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The offset never passes the datagram's end, so this subtraction cannot wrap. An
        // overstated tag count fails here once the bytes run out.
        if (datagram.size() - offset < 4) return std::nullopt;
        const auto id = GetLe<std::uint16_t>(datagram, offset);
        const auto length = GetLe<std::uint16_t>(datagram, offset + 2);
        offset += 4;
        if (datagram.size() - offset < length) return std::nullopt;
        const auto value = datagram.subspan(offset, length);
        // try_emplace leaves an existing entry alone, which is what keeps the first of repeated
        // tags.
        request.tags.try_emplace(id, value.begin(), value.end());
        offset += length;
    }
    return request;
}

std::vector<std::uint8_t> EncodeDiscoveryAnswer(const DiscoveryRequest& request,
                                                const NetId& controller,
                                                const std::vector<DiscoveryTagValue>& tags) {
    std::vector<std::uint8_t> out;
    AppendLe<std::uint32_t>(out, kDiscoveryCookie);
    AppendLe<std::uint32_t>(out, request.invokeId);
    // Service 1 is answered as 0x80000001.
    AppendLe<std::uint32_t>(out, request.service | DiscoveryService::AnswerBit);
    out.insert(out.end(), controller.begin(), controller.end());
    AppendLe<std::uint16_t>(out, 10000);
    AppendLe<std::uint32_t>(out, static_cast<std::uint32_t>(tags.size()));
    for (const auto& tag : tags) {
        AppendLe<std::uint16_t>(out, tag.id);
        AppendLe<std::uint16_t>(out, static_cast<std::uint16_t>(tag.bytes.size()));
        out.insert(out.end(), tag.bytes.begin(), tag.bytes.end());
    }
    return out;
}

DiscoveryTagValue TextTag(std::uint16_t id, const std::string& text) {
    DiscoveryTagValue tag{id, {text.begin(), text.end()}};
    // The terminator is part of the bytes, so the encoded length counts it: "AB" gives length 3.
    tag.bytes.push_back(0);
    return tag;
}

}  // namespace Orvane::Sim
