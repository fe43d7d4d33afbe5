#pragma once

// The AMS/TCP wire format: request encoders, the incremental frame reader and the answer
// decoder. Pure functions over bytes (no sockets, no clocks), so they can be fuzzed alone.
//
// AMS/TCP frame, all integers little-endian:
//   AMS/TCP header (6 bytes)
//     0  u16  reserved, 0 for every ADS frame
//     2  u32  length of what follows = 32 + n
//   AMS header (32 bytes)
//     6  6    target Net ID (bytes in dotted order)
//    12  u16  target AMS port
//    14  6    source Net ID
//    20  u16  source AMS port
//    22  u16  command id
//    24  u16  state flags (request 0x0004, response 0x0005)
//    26  u32  data length n
//    30  u32  error code (non-zero: the result, the data is ignored)
//    34  u32  invoke id, echoed by the answer
//   ADS data (n bytes)
//    38  ...  command fields, then variable data
//
// Request fields:  Read        group u32, offset u32, length u32                      (12)
//                  Write       group u32, offset u32, length u32, data                (12 + data)
//                  ReadWrite   group u32, offset u32, read len u32, write len u32, data (16 + data)
//                  ReadState, ReadDeviceInfo: none
// Answer data:     Read, ReadWrite  result u32, length u32, data
//                  Write            result u32
//                  ReadState        result u32, ADS state u16, device state u16
//                  ReadDeviceInfo   result u32, major u8, minor u8, build u16, name char[16]
//                  AddNotification  result u32, handle u32
//                  DeleteNotification result u32

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace Orvane::Motion::Ads {

using NetId = std::array<std::uint8_t, 6>;

constexpr std::size_t kAmsTcpHeaderSize = 6;
constexpr std::size_t kAmsHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = kAmsTcpHeaderSize + kAmsHeaderSize;
// Real answers are at most about 40 KB; anything beyond this bound is garbage.
constexpr std::size_t kMaxFrameSize = 8u * 1024u * 1024u;

constexpr std::uint16_t kCommandReadDeviceInfo = 1;
constexpr std::uint16_t kCommandRead = 2;
constexpr std::uint16_t kCommandWrite = 3;
constexpr std::uint16_t kCommandReadState = 4;
constexpr std::uint16_t kCommandAddNotification = 6;  // layouts in NotificationFrame.h
constexpr std::uint16_t kCommandDeleteNotification = 7;
constexpr std::uint16_t kCommandDeviceNotification = 8;  // pushed by the controller
constexpr std::uint16_t kCommandReadWrite = 9;

constexpr std::uint16_t kStateResponse = 0x0001;
constexpr std::uint16_t kStateAdsCommand = 0x0004;

constexpr std::size_t kReadFieldsSize = 12;
constexpr std::size_t kWriteFieldsSize = 12;
constexpr std::size_t kReadWriteFieldsSize = 16;
constexpr std::size_t kMaxRequestFieldsSize = 16;
constexpr std::size_t kMaxRequestHeadSize = kFrameHeaderSize + kMaxRequestFieldsSize;
constexpr std::size_t kDeviceInfoDataSize = 20;  // major, minor, build, name[16]
constexpr std::size_t kStateDataSize = 4;        // ADS state, device state

struct AmsAddress {
    NetId netId{};
    std::uint16_t port = 0;
    // One compare of the 8 bytes (there is no padding), not a memcmp call: every answer
    // compares two addresses.
    bool operator==(const AmsAddress& other) const {
        return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
    }
};
static_assert(sizeof(AmsAddress) == 8 && std::has_unique_object_representations_v<AmsAddress>);

struct AmsHeader {
    AmsAddress target;
    AmsAddress source;
    std::uint16_t commandId = 0;
    std::uint16_t stateFlags = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t errorCode = 0;
    std::uint32_t invokeId = 0;
};

// AMS/TCP header and AMS header of a frame carrying header.dataLength bytes of ADS data.
std::array<std::uint8_t, kFrameHeaderSize> EncodeFrameHeader(const AmsHeader& header);
// The 32-byte AMS header at the start of `bytes` (which must hold at least 32 bytes).
AmsHeader DecodeAmsHeader(std::span<const std::uint8_t, kAmsHeaderSize> bytes);

std::array<std::uint8_t, kReadFieldsSize> EncodeReadFields(std::uint32_t group,
                                                           std::uint32_t offset,
                                                           std::uint32_t length);
std::array<std::uint8_t, kWriteFieldsSize> EncodeWriteFields(std::uint32_t group,
                                                             std::uint32_t offset,
                                                             std::uint32_t length);
std::array<std::uint8_t, kReadWriteFieldsSize> EncodeReadWriteFields(std::uint32_t group,
                                                                     std::uint32_t offset,
                                                                     std::uint32_t readLength,
                                                                     std::uint32_t writeLength);

// Everything of a request frame up to its variable data, ready to be sent in one piece.
struct RequestHead {
    std::array<std::uint8_t, kMaxRequestHeadSize> bytes{};
    std::size_t size = 0;
    std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }
};

// A request (state flags 0x0004) with the given command fields and `dataLength` bytes of
// variable data to follow. `fields` holds at most kMaxRequestFieldsSize bytes.
RequestHead EncodeRequestHead(const AmsAddress& target, const AmsAddress& source,
                              std::uint16_t commandId, std::uint32_t invokeId,
                              std::span<const std::uint8_t> fields, std::uint32_t dataLength);

// One frame as the reader hands it out; `data` points into the reader's buffer and stays
// valid until the next Space or Feed.
struct AmsFrame {
    AmsHeader header;
    std::span<const std::uint8_t> data;
};

// Cuts a byte stream into AMS/TCP frames. A frame whose AMS/TCP length is below 32 or above
// the bound, whose reserved field is not 0, or whose AMS data length disagrees with the
// AMS/TCP length means the stream lost step: the reader fails for good (without buffering
// the announced length) and the connection must be closed. One reader per stream; not
// thread-safe by itself (the connection lets one thread at a time read).
//
// The socket receives straight into the reader's buffer (Space, then Commit), so that a
// frame's bytes are not copied on their way in; Feed is the same for bytes already in memory.
class AmsFrameReader {
  public:
    enum class Status { Frame, NeedMore, Malformed };

    // Room for at least `atLeast` bytes after those buffered, to receive into; moves the
    // unread bytes to the front of the buffer first. May throw std::bad_alloc.
    std::span<std::uint8_t> Space(std::size_t atLeast);
    // Takes the first `count` bytes of the last Space as received; ignored once the reader
    // has failed.
    void Commit(std::size_t count);
    // Appends received bytes; ignored once the reader has failed.
    void Feed(std::span<const std::uint8_t> bytes);
    // The next complete frame, if any. Frames from earlier calls stay valid until Space or
    // Feed.
    Status Next(AmsFrame& frame);
    bool Failed() const { return failed_; }
    std::size_t Buffered() const { return end_ - start_; }

  private:
    std::vector<std::uint8_t> buffer_;  // unread bytes in [start_, end_)
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
};

// The ADS data of an answer, decoded for its command. `valid` is false when the data is too
// short for the command or announces more bytes than it holds. A non-zero result with a
// short data part is still that result. `data`: Read/ReadWrite the returned bytes, ReadState
// and ReadDeviceInfo their fixed fields, AddNotification the handle, Write and
// DeleteNotification nothing.
struct AdsAnswer {
    bool valid = false;
    std::uint32_t result = 0;
    std::span<const std::uint8_t> data;
};
AdsAnswer DecodeAnswer(std::uint16_t commandId, std::span<const std::uint8_t> data);

}  // namespace Orvane::Motion::Ads
