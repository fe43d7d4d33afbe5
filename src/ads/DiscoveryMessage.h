#pragma once

// The datagrams of the controllers' UDP service (port 48899): request encoders and the
// answer decoder. Pure functions over bytes, so they can be tested and fuzzed alone.
//
// Datagram, all integers little-endian:
//    0  u32  cookie 0x71146603
//    4  u32  invoke id, echoed by the answer
//    8  u32  service: 1 identify, 6 add route; the answer sets bit 31
//   12  6    sender AMS Net ID
//   18  u16  sender AMS port
//   20  u32  tag count
//   24  ...  tags: u16 id, u16 length, `length` bytes
// Strings are ASCII with one terminating NUL that the length counts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ads/AmsFrame.h"
#include "ads/WipedBytes.h"
#include "orvmotion/AdsDiscovery.h"

namespace Orvane::Motion::Ads {

inline constexpr std::uint32_t kDiscoveryCookie = 0x71146603;
inline constexpr std::size_t kDiscoveryHeaderSize = 24;
inline constexpr std::size_t kDiscoveryTagHeaderSize = 4;
// Answers of recent builds exceed 2 KB; anything above this is not an answer of ours.
inline constexpr std::size_t kMaxDiscoveryDatagram = 4096;
inline constexpr std::uint16_t kDiscoverySenderPort = 10000;

namespace DiscoveryService {
inline constexpr std::uint32_t Identify = 1;
inline constexpr std::uint32_t AddRoute = 6;
inline constexpr std::uint32_t AnswerBit = 0x80000000u;
}  // namespace DiscoveryService

namespace DiscoveryTag {
inline constexpr std::uint16_t Result = 1;
inline constexpr std::uint16_t Password = 2;
inline constexpr std::uint16_t Version = 3;
inline constexpr std::uint16_t OsVersion = 4;
inline constexpr std::uint16_t ComputerName = 5;  // the host address in an add-route request
inline constexpr std::uint16_t NetId = 7;
inline constexpr std::uint16_t Options = 9;
inline constexpr std::uint16_t RouteName = 12;
inline constexpr std::uint16_t UserName = 13;
inline constexpr std::uint16_t Fingerprint = 18;
}  // namespace DiscoveryTag

inline constexpr std::uint32_t kRouteOptionTemporary = 1;

std::vector<std::uint8_t> EncodeIdentifyRequest(std::uint32_t invokeId);

struct AddRouteRequest {
    std::string_view routeName;  // "" = the host address
    NetId netId{};
    std::string_view hostAddress;
    std::string_view user;
    std::string_view password;
    bool temporary = false;
};

// Tags 12 route name, 7 Net ID, 13 user, 2 password, 5 host address, and 9 options for a
// temporary route. Nullopt when a text is empty where it may not be, too long, holds a NUL
// or (all but the password) a byte outside printable ASCII.
std::optional<WipedBytes> EncodeAddRouteRequest(std::uint32_t invokeId,
                                                const AddRouteRequest& request);

struct DiscoveryAnswer {
    NetId sender{};
    std::optional<std::uint32_t> result;  // tag 1
    SystemIdentity identity;              // netId = sender; address left empty
};

// Nullopt unless `datagram` is whole and well formed (every tag inside it, as many tags as
// counted) and answers `service` for `invokeId` with our cookie. Unknown tags are skipped;
// a known tag of the wrong size is ignored.
std::optional<DiscoveryAnswer> DecodeDiscoveryAnswer(std::span<const std::uint8_t> datagram,
                                                     std::uint32_t invokeId, std::uint32_t service);

}  // namespace Orvane::Motion::Ads
