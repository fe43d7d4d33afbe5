#pragma once

// Splits the byte stream of one connection into AMS requests and decodes their ADS data.
// Pure functions over bytes, no sockets: the server feeds what it received, a fuzzer feeds
// anything. One parser per connection; not thread-safe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/core/AmsFrame.h"

namespace Orvane::Sim {

// The largest AMS part (header + data) a client may announce: a profile packet is 40 KB,
// nothing the library sends comes close to this.
inline constexpr std::size_t kMaxAmsLength = 1024 * 1024 + 64;

namespace AdsCommand {
inline constexpr std::uint16_t ReadDeviceInfo = 1;
inline constexpr std::uint16_t Read = 2;
inline constexpr std::uint16_t Write = 3;
inline constexpr std::uint16_t ReadState = 4;
inline constexpr std::uint16_t WriteControl = 5;
inline constexpr std::uint16_t AddDeviceNotification = 6;
inline constexpr std::uint16_t DeleteDeviceNotification = 7;
inline constexpr std::uint16_t ReadWrite = 9;
}  // namespace AdsCommand

// A request as the parser hands it out: its data is a view into the parser's buffer.
struct AmsRequest {
    std::uint16_t tcpCommand = 0;  // AMS/TCP reserved word: 0 for ADS, else a router command
    AmsHeader header;
    std::span<const std::uint8_t> data;  // the header's data length of bytes
};

class RequestParser {
  public:
    explicit RequestParser(std::size_t maxAmsLength = kMaxAmsLength);

    // Appends received bytes and finds every complete frame in the stream. Once the stream
    // is broken (a length below 32 or above the maximum, or a header whose data length does
    // not match its frame), further bytes are ignored; the frames before the break are
    // still handed out.
    void Append(std::span<const std::uint8_t> bytes);
    // The next complete request, in arrival order. Its data stays valid until the next
    // Append or DropTaken: requests are served from the received bytes, not copied.
    std::optional<AmsRequest> Next();
    // Lets go of the requests handed out so far.
    void DropTaken();
    bool Broken() const { return broken_; }
    // Bytes held for an incomplete frame (bounded by the maximum frame).
    std::size_t Buffered() const { return buffer_.size() - complete_; }
    // The memory the parser holds for received bytes, now and once `count` more bytes are
    // appended (a frame whose length is known is held whole at its next append), so that a
    // caller can refuse bytes before they are buffered.
    std::size_t Held() const { return buffer_.capacity(); }
    std::size_t HeldAfter(std::size_t count) const;

  private:
    void FindFrames();
    // Where the unfinished frame ends, counted from the first byte not yet taken; 0 while its
    // length is not known or not acceptable.
    std::size_t UnfinishedFrameEnd() const;

    std::size_t maxAmsLength_;
    std::vector<std::uint8_t> buffer_;
    std::size_t taken_ = 0;     // bytes of the frames handed out
    std::size_t complete_ = 0;  // bytes of the complete frames found
    bool broken_ = false;
};

// The fields of an ADS request's data (all u32 on the wire):
//   Read:      group, offset, length
//   Write:     group, offset, length, data[length]
//   ReadWrite: group, offset, read length, write length, data[write length]
// `wellFormed` is false when the data is shorter than its fields announce.
struct AdsCall {
    bool wellFormed = false;
    std::uint32_t indexGroup = 0;
    std::uint32_t indexOffset = 0;
    std::uint32_t readLength = 0;
    std::span<const std::uint8_t> writeData;  // a view into the request's data
};

AdsCall DecodeAdsCall(std::uint16_t commandId, std::span<const std::uint8_t> data);

}  // namespace Orvane::Sim
