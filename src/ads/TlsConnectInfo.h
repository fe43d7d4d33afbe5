#pragma once

// The message each side of a secure AMS connection sends right after the TLS handshake and
// before any AMS frame: the client first, the server answers with the Response flag. The
// layout is known from one open implementation and configuration documents, not from a
// capture; this file is the one place to correct it. Header-only: the virtual controller
// reads and writes the same layout without linking the library.
//
// All integers little-endian:
//    0  u16  total length = 64 + user length + password length (64 to 512)
//    2  u16  flags (TlsConnectFlag)
//    4  u8   version, 1
//    5  u8   error, in the answer (TlsConnectError)
//    6  6    the sender's AMS Net ID
//   12  u8   user name length
//   13  u8   password length
//   14  18   reserved, zero
//   32  32   host name, NUL-padded
//   64  n    user name, then password (Windows-1252), only with AddRemote; both or neither

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ads/WipedBytes.h"

namespace Orvane::Motion::Ads {

inline constexpr std::size_t kTlsConnectInfoHeadSize = 64;
inline constexpr std::size_t kTlsConnectInfoMaxSize = 512;
inline constexpr std::size_t kTlsConnectInfoHostSize = 32;
inline constexpr std::uint8_t kTlsConnectInfoVersion = 1;

namespace TlsConnectFlag {
inline constexpr std::uint16_t Response = 0x01;
inline constexpr std::uint16_t AmsAllowed = 0x02;
inline constexpr std::uint16_t ServerInfo = 0x04;
inline constexpr std::uint16_t OwnFile = 0x08;
inline constexpr std::uint16_t SelfSigned = 0x10;
inline constexpr std::uint16_t IpAddress = 0x20;
inline constexpr std::uint16_t IgnoreCn = 0x40;
inline constexpr std::uint16_t AddRemote = 0x80;
}  // namespace TlsConnectFlag

enum class TlsConnectError : std::uint8_t {
    None = 0,
    Version = 1,
    CnMismatch = 2,
    UnknownCertificate = 3,
    UnknownUser = 4,
};

struct TlsConnectInfo {
    std::uint16_t flags = 0;
    std::uint8_t version = kTlsConnectInfoVersion;
    std::uint8_t error = 0;
    std::array<std::uint8_t, 6> netId{};
    std::string hostName;  // at most 32 bytes
    // Only with AddRemote, and then both non-empty.
    std::string user;
    WipedBytes password;
};

namespace TlsConnectInfoLayout {

inline constexpr std::size_t kLengthOffset = 0;
inline constexpr std::size_t kFlagsOffset = 2;
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kErrorOffset = 5;
inline constexpr std::size_t kNetIdOffset = 6;
inline constexpr std::size_t kUserLengthOffset = 12;
inline constexpr std::size_t kPasswordLengthOffset = 13;
inline constexpr std::size_t kHostOffset = 32;
inline constexpr std::size_t kMaxCredential = 255;
static_assert(kHostOffset + kTlsConnectInfoHostSize == kTlsConnectInfoHeadSize);

inline std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline void PutU16(std::span<std::uint8_t> out, std::size_t offset, std::uint16_t value) {
    out[offset] = static_cast<std::uint8_t>(value);
    out[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Callers check that the two bytes are there.
inline std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t offset) {
    return static_cast<std::uint16_t>(in[offset] | (in[offset + 1] << 8));
}

}  // namespace TlsConnectInfoLayout

// The message's bytes; nothing when a field does not fit (a host name over 32 bytes, a user
// or password over 255, a total over 512, user and password not given as a pair with
// AddRemote). Without AddRemote the user and password are left out.
inline std::optional<WipedBytes> EncodeTlsConnectInfo(const TlsConnectInfo& info) {
    using namespace TlsConnectInfoLayout;
    const bool addRemote = (info.flags & TlsConnectFlag::AddRemote) != 0;
    const std::size_t userLength = addRemote ? info.user.size() : 0;
    const std::size_t passwordLength = addRemote ? info.password.View().size() : 0;
    if (info.hostName.size() > kTlsConnectInfoHostSize || userLength > kMaxCredential ||
        passwordLength > kMaxCredential || (userLength == 0) != (passwordLength == 0) ||
        kTlsConnectInfoHeadSize + userLength + passwordLength > kTlsConnectInfoMaxSize) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kTlsConnectInfoHeadSize> head{};
    PutU16(head, kLengthOffset,
           static_cast<std::uint16_t>(head.size() + userLength + passwordLength));
    PutU16(head, kFlagsOffset, info.flags);
    head[kVersionOffset] = info.version;
    head[kErrorOffset] = info.error;
    std::copy(info.netId.begin(), info.netId.end(), head.begin() + kNetIdOffset);
    head[kUserLengthOffset] = static_cast<std::uint8_t>(userLength);
    head[kPasswordLengthOffset] = static_cast<std::uint8_t>(passwordLength);
    std::copy(info.hostName.begin(), info.hostName.end(), head.begin() + kHostOffset);
    WipedBytes out;
    out.Reserve(head.size() + userLength + passwordLength);
    out.Append(head);
    if (addRemote) {
        out.Append(Bytes(info.user));
        out.Append(info.password.View());
    }
    return out;
}

// The total length a message announces in its first two bytes; nothing for a length below
// 64 or above 512 (the connection is then closed).
inline std::optional<std::size_t> TlsConnectInfoLength(std::span<const std::uint8_t> head) {
    using namespace TlsConnectInfoLayout;
    if (head.size() < 2) return std::nullopt;
    const std::size_t length = GetU16(head, kLengthOffset);
    if (length < kTlsConnectInfoHeadSize || length > kTlsConnectInfoMaxSize) return std::nullopt;
    return length;
}

// The whole message (its announced length); nothing when it is malformed: a wrong length,
// user and password lengths that are not a pair or that the total does not add up to, or a
// user and password without AddRemote.
inline std::optional<TlsConnectInfo> DecodeTlsConnectInfo(std::span<const std::uint8_t> message) {
    using namespace TlsConnectInfoLayout;
    const auto length = TlsConnectInfoLength(message);
    if (!length || *length != message.size()) return std::nullopt;
    const std::size_t userLength = message[kUserLengthOffset];
    const std::size_t passwordLength = message[kPasswordLengthOffset];
    TlsConnectInfo info;
    info.flags = GetU16(message, kFlagsOffset);
    const bool addRemote = (info.flags & TlsConnectFlag::AddRemote) != 0;
    if ((userLength == 0) != (passwordLength == 0) ||
        kTlsConnectInfoHeadSize + userLength + passwordLength != message.size() ||
        (userLength != 0 && !addRemote)) {
        return std::nullopt;
    }
    info.version = message[kVersionOffset];
    info.error = message[kErrorOffset];
    std::copy_n(message.begin() + kNetIdOffset, info.netId.size(), info.netId.begin());
    const auto host = message.subspan(kHostOffset, kTlsConnectInfoHostSize);
    const auto hostEnd = std::find(host.begin(), host.end(), std::uint8_t{0});
    info.hostName.assign(host.begin(), hostEnd);
    const auto user = message.subspan(kTlsConnectInfoHeadSize, userLength);
    info.user.assign(user.begin(), user.end());
    info.password.Reserve(passwordLength);
    info.password.Append(message.subspan(kTlsConnectInfoHeadSize + userLength, passwordLength));
    return info;
}

// What an answer's error byte means, for messages.
inline std::string_view TlsConnectErrorText(std::uint8_t error) {
    switch (static_cast<TlsConnectError>(error)) {
        case TlsConnectError::None:
            return "no error";
        case TlsConnectError::Version:
            return "the controller does not speak this version of the connect message";
        case TlsConnectError::CnMismatch:
            return "the common name of our certificate does not match the controller's route";
        case TlsConnectError::UnknownCertificate:
            return "the controller does not know our certificate";
        case TlsConnectError::UnknownUser:
            return "the controller does not know the user or password";
    }
    return "an error the controller did not explain";
}

}  // namespace Orvane::Motion::Ads
