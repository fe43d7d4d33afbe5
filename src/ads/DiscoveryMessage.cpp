/*
 * Builds the identify and add-route request datagrams and takes the answers apart. A request
 * starts with the fixed header, which already states the tag count, so the encoder must append
 * exactly that many tags after it. Decoding runs the other way: the header is checked first, then
 * a bounds-checked walk hands each tag's value to ReadTag, which fills one DiscoveryAnswer. No
 * state outlives a call.
 */
#include "ads/DiscoveryMessage.h"

#include <algorithm>
#include <array>
#include <string>

#include "ads/ByteOrder.h"

namespace Orvane::Motion::Ads {

namespace {

// The fields add up to the whole array: 4 + 4 + 4 + 6 + 2 + 4 = 24 bytes. The tag count is written
// before the tags exist, so the caller has to know it in advance.
std::array<std::uint8_t, kDiscoveryHeaderSize> Header(std::uint32_t invokeId, std::uint32_t service,
                                                      const NetId& sender, std::uint32_t tagCount) {
    std::array<std::uint8_t, kDiscoveryHeaderSize> header{};
    ByteWriter writer(header);
    writer.U32(kDiscoveryCookie);
    writer.U32(invokeId);
    writer.U32(service);
    writer.Bytes(sender);
    writer.U16(kDiscoverySenderPort);
    writer.U32(tagCount);
    return header;
}

// Bytes above 0x7F fail either way: as a signed char they are negative and below 0x20, as an
// unsigned one they exceed 0x7E. An empty text passes, which is why IsSendable tests for that
// first.
bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// With anyByte, used for the password, just a NUL is refused: the text is sent NUL-terminated, so
// one inside would end it early for a reader that stops there.
bool IsSendable(std::string_view text, bool anyByte) {
    if (text.empty() || text.size() > kDiscoveryMaxText) return false;
    if (anyByte) return text.find('\0') == std::string_view::npos;
    return IsPrintableAscii(text);
}

// The length field has 16 bits and the size is narrowed without a check, so a value must stay
// below 65536 bytes. The callers here pass a 6-byte Net ID and 4 bytes of options.
void AppendTag(WipedBytes& out, std::uint16_t id, std::span<const std::uint8_t> value) {
    std::array<std::uint8_t, kDiscoveryTagHeaderSize> head{};
    ByteWriter writer(head);
    writer.U16(id);
    writer.U16(static_cast<std::uint16_t>(value.size()));
    out.Append(head);
    out.Append(value);
}

// The text and its terminating NUL; the tag length counts both.
void AppendText(WipedBytes& out, std::uint16_t id, std::string_view text) {
    std::array<std::uint8_t, kDiscoveryTagHeaderSize> head{};
    ByteWriter writer(head);
    writer.U16(id);
    // "abc" is announced as 4 and followed by 61 62 63 00.
    writer.U16(static_cast<std::uint16_t>(text.size() + 1));
    out.Append(head);
    // Appended straight from the caller's memory, so a password gets no intermediate copy in this
    // function.
    out.Append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const std::uint8_t nul = 0;
    out.Append(std::span(&nul, 1));
}

// Up to the first NUL; bytes outside printable ASCII become '?', so that no answer can put
// control characters on a terminal.
std::string ReadText(std::span<const std::uint8_t> value) {
    std::string text;
    for (std::uint8_t byte : value) {
        if (byte == 0) break;
        text += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '?';
    }
    return text;
}

// UTF-16LE up to the first NUL, kept as ASCII ('?' for anything else).
std::string ReadUtf16Text(std::span<const std::uint8_t> value) {
    std::string text;
    // Stops before an odd last byte: of 5 bytes, the units at 0 and 2 are read and the fifth is
    // ignored.
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const std::uint16_t unit = ReadU16(value.data() + i);
        if (unit == 0) break;
        // A character stored as a surrogate pair takes two units and so becomes two question
        // marks.
        text += unit >= 0x20 && unit <= 0x7E ? static_cast<char>(unit) : '?';
    }
    return text;
}

// A value shorter than the fixed part leaves the identity untouched, with hasOsVersion unset. The
// size field at offset 0 is skipped; a value of exactly 20 bytes gives an empty service pack.
void ReadOsVersion(std::span<const std::uint8_t> value, SystemIdentity& identity) {
    constexpr std::size_t kFixed = 20;  // size, major, minor, build, platform
    if (value.size() < kFixed) return;
    identity.hasOsVersion = true;
    identity.osMajor = ReadU32(value.data() + 4);
    identity.osMinor = ReadU32(value.data() + 8);
    identity.osBuild = ReadU32(value.data() + 12);
    identity.osPlatform = ReadU32(value.data() + 16);
    identity.osServicePack = ReadUtf16Text(value.subspan(kFixed));
}

// Values of the wrong size leave the answer's fields as they were, so a missing result stays
// nullopt instead of looking like success. If a tag occurs twice, the later valid one overwrites
// the earlier.
void ReadTag(std::uint16_t id, std::span<const std::uint8_t> value, DiscoveryAnswer& answer) {
    SystemIdentity& identity = answer.identity;
    switch (id) {
        case DiscoveryTag::Result:
            if (value.size() == 4) answer.result = ReadU32(value.data());
            break;
        case DiscoveryTag::Version:
            if (value.size() == 4) {
                identity.hasVersion = true;
                // One byte each for major and minor, then a 16-bit build: 03 01 B6 0F reads as
                // 3.1.4022.
                identity.versionMajor = value[0];
                identity.versionMinor = value[1];
                identity.versionBuild = ReadU16(value.data() + 2);
            }
            break;
        case DiscoveryTag::OsVersion:
            ReadOsVersion(value, identity);
            break;
        case DiscoveryTag::ComputerName:
            identity.computerName = ReadText(value);
            break;
        case DiscoveryTag::Fingerprint:
            identity.fingerprint = ReadText(value);
            break;
        default:
            break;  // unknown to us, or meaningful only in requests
    }
}

}  // namespace

// The header alone, with an all-zero sender Net ID and no tags: 24 bytes.
std::vector<std::uint8_t> EncodeIdentifyRequest(std::uint32_t invokeId) {
    const auto header = Header(invokeId, DiscoveryService::Identify, NetId{}, 0);
    return {header.begin(), header.end()};
}

std::optional<WipedBytes> EncodeAddRouteRequest(std::uint32_t invokeId,
                                                const AddRouteRequest& request) {
    // The fallback is chosen before the checks, so an empty route name passes whenever the host
    // address does.
    const std::string_view routeName =
        request.routeName.empty() ? request.hostAddress : request.routeName;
    if (!IsSendable(routeName, false) || !IsSendable(request.hostAddress, false) ||
        !IsSendable(request.user, false) || !IsSendable(request.password, true)) {
        return std::nullopt;
    }
    // Must match the appends below: five unconditional tags, plus Options for a temporary route.
    // The decoder here would reject a datagram that counts more tags than it holds.
    const std::uint32_t tagCount = request.temporary ? 6 : 5;
    WipedBytes out;
    // Room for the larger, temporary form: six tag heads, then 4 bytes for the NULs of the four
    // texts and 4 for the options value. No append outgrows it.
    out.Reserve(kDiscoveryHeaderSize + 6 * kDiscoveryTagHeaderSize + routeName.size() +
                request.netId.size() + request.user.size() + request.password.size() +
                request.hostAddress.size() + 4 + 4);
    out.Append(Header(invokeId, DiscoveryService::AddRoute, request.netId, tagCount));
    AppendText(out, DiscoveryTag::RouteName, routeName);
    AppendTag(out, DiscoveryTag::NetId, request.netId);
    AppendText(out, DiscoveryTag::UserName, request.user);
    AppendText(out, DiscoveryTag::Password, request.password);
    AppendText(out, DiscoveryTag::ComputerName, request.hostAddress);
    if (request.temporary) {
        std::array<std::uint8_t, 4> options{};
        ByteWriter(options).U32(kRouteOptionTemporary);
        AppendTag(out, DiscoveryTag::Options, options);
    }
    return out;
}

std::optional<DiscoveryAnswer> DecodeDiscoveryAnswer(std::span<const std::uint8_t> datagram,
                                                     std::uint32_t invokeId,
                                                     std::uint32_t service) {
    // The size test comes first because the header fields below are read without further checks.
    if (datagram.size() < kDiscoveryHeaderSize || datagram.size() > kMaxDiscoveryDatagram) {
        return std::nullopt;
    }
    const std::uint8_t* head = datagram.data();
    // An answer to identify must carry 0x80000001. A request that comes back with plain 1 is
    // therefore not taken for an answer.
    if (ReadU32(head) != kDiscoveryCookie || ReadU32(head + 4) != invokeId ||
        ReadU32(head + 8) != (service | DiscoveryService::AnswerBit)) {
        return std::nullopt;
    }
    DiscoveryAnswer answer;
    std::copy_n(head + 12, answer.sender.size(), answer.sender.begin());
    std::copy_n(answer.sender.begin(), answer.sender.size(), answer.identity.netId.begin());

    // The count comes from the sender and is not limited itself, but each tag uses at least 4
    // bytes. At most (4096 - 24) / 4 = 1018 rounds can pass before the bounds check ends the walk.
    const std::uint32_t count = ReadU32(head + 20);
    std::size_t offset = kDiscoveryHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The offset never passes the end of the datagram, so this subtraction cannot wrap. Keep
        // both checks in this form and ahead of the reads they guard.
        if (datagram.size() - offset < kDiscoveryTagHeaderSize) return std::nullopt;
        const std::uint16_t id = ReadU16(head + offset);
        const std::uint16_t length = ReadU16(head + offset + 2);
        offset += kDiscoveryTagHeaderSize;
        if (datagram.size() - offset < length) return std::nullopt;
        ReadTag(id, datagram.subspan(offset, length), answer);
        offset += length;
    }
    // Bytes after the last counted tag are ignored.
    return answer;
}

}  // namespace Orvane::Motion::Ads
