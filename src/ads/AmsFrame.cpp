/*
 * Translates between AMS/TCP bytes and the structs the connection works with. Outgoing, a
 * command's fixed fields are encoded first and EncodeRequestHead then puts both headers in front
 * of them, leaving the variable data to be sent separately after the head. Incoming, bytes enter
 * the reader through Space and Commit, or through Feed, and Next cuts frames off the front until
 * it reports NeedMore. The data of such a frame can then go to DecodeAnswer, which checks it
 * against the command's layout. Frames and answers are views into the reader's buffer, so they
 * must be used before the next Space or Feed.
 */
#include "ads/AmsFrame.h"

#include <algorithm>

#include "ads/ByteOrder.h"

namespace Orvane::Motion::Ads {

static_assert(kFrameHeaderSize == 38);
static_assert(kMaxRequestHeadSize == 54);
static_assert(kMaxFrameSize <= 0xFFFFFFFFu);

namespace {

void WriteAddress(ByteWriter& writer, const AmsAddress& address) {
    writer.Bytes(address.netId);
    writer.U16(address.port);
}

// Needs 8 readable bytes at `at`: six of Net ID, then the port.
AmsAddress ReadAddress(const std::uint8_t* at) {
    AmsAddress address;
    std::copy_n(at, address.netId.size(), address.netId.begin());
    address.port = ReadU16(at + 6);
    return address;
}

}  // namespace

std::array<std::uint8_t, kFrameHeaderSize> EncodeFrameHeader(const AmsHeader& header) {
    std::array<std::uint8_t, kFrameHeaderSize> bytes{};
    ByteWriter writer(bytes);
    writer.U16(0);
    // The length leaves out the 6-byte AMS/TCP header itself: 100 bytes of ADS data give 132 here,
    // for a frame of 138 bytes.
    writer.U32(static_cast<std::uint32_t>(kAmsHeaderSize) + header.dataLength);
    WriteAddress(writer, header.target);
    WriteAddress(writer, header.source);
    writer.U16(header.commandId);
    writer.U16(header.stateFlags);
    writer.U32(header.dataLength);
    writer.U32(header.errorCode);
    writer.U32(header.invokeId);
    return bytes;
}

AmsHeader DecodeAmsHeader(std::span<const std::uint8_t, kAmsHeaderSize> bytes) {
    const std::uint8_t* at = bytes.data();
    AmsHeader header;
    header.target = ReadAddress(at);
    header.source = ReadAddress(at + 8);
    header.commandId = ReadU16(at + 16);
    header.stateFlags = ReadU16(at + 18);
    header.dataLength = ReadU32(at + 20);
    header.errorCode = ReadU32(at + 24);
    header.invokeId = ReadU32(at + 28);
    return header;
}

std::array<std::uint8_t, kReadFieldsSize> EncodeReadFields(std::uint32_t group,
                                                           std::uint32_t offset,
                                                           std::uint32_t length) {
    std::array<std::uint8_t, kReadFieldsSize> bytes{};
    ByteWriter writer(bytes);
    writer.U32(group);
    writer.U32(offset);
    writer.U32(length);
    return bytes;
}

std::array<std::uint8_t, kWriteFieldsSize> EncodeWriteFields(std::uint32_t group,
                                                             std::uint32_t offset,
                                                             std::uint32_t length) {
    return EncodeReadFields(group, offset, length);  // same three fields
}

std::array<std::uint8_t, kReadWriteFieldsSize> EncodeReadWriteFields(std::uint32_t group,
                                                                     std::uint32_t offset,
                                                                     std::uint32_t readLength,
                                                                     std::uint32_t writeLength) {
    std::array<std::uint8_t, kReadWriteFieldsSize> bytes{};
    ByteWriter writer(bytes);
    writer.U32(group);
    writer.U32(offset);
    writer.U32(readLength);
    writer.U32(writeLength);
    return bytes;
}

RequestHead EncodeRequestHead(const AmsAddress& target, const AmsAddress& source,
                              std::uint16_t commandId, std::uint32_t invokeId,
                              std::span<const std::uint8_t> fields, std::uint32_t dataLength) {
    RequestHead head;
    // Cutting before the length is computed keeps dataLength in step with the bytes really
    // written, and the head within its 54 bytes.
    fields = fields.first(std::min(fields.size(), kMaxRequestFieldsSize));
    AmsHeader header;
    header.target = target;
    header.source = source;
    header.commandId = commandId;
    header.stateFlags = kStateAdsCommand;
    // Counts the fields and the data that follows: a Write of 100 bytes has 12 + 100 = 112 here,
    // while head.size is 38 + 12 = 50.
    header.dataLength = static_cast<std::uint32_t>(fields.size()) + dataLength;
    header.invokeId = invokeId;
    ByteWriter writer(head.bytes);
    writer.Bytes(EncodeFrameHeader(header));
    writer.Bytes(fields);
    head.size = writer.Offset();
    return head;
}

std::span<std::uint8_t> AmsFrameReader::Space(std::size_t atLeast) {
    // Reclaims the room of frames already handed out, so the buffer grows only when unread bytes
    // plus `atLeast` exceed it. The move overwrites what earlier frames point at.
    if (start_ > 0) {
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(start_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        end_ -= start_;
        start_ = 0;
    }
    if (buffer_.size() - end_ < atLeast) buffer_.resize(end_ + atLeast);
    // Reaches to the end of the buffer, so it may be larger than `atLeast`.
    return std::span<std::uint8_t>(buffer_).subspan(end_);
}

void AmsFrameReader::Commit(std::size_t count) {
    if (failed_) return;
    end_ += std::min(count, buffer_.size() - end_);
}

void AmsFrameReader::Feed(std::span<const std::uint8_t> bytes) {
    if (failed_) return;
    // `bytes` must not lie in this reader's own buffer, as Space may move or reallocate it before
    // the copy.
    std::copy(bytes.begin(), bytes.end(), Space(bytes.size()).begin());
    Commit(bytes.size());
}

AmsFrameReader::Status AmsFrameReader::Next(AmsFrame& frame) {
    if (failed_) return Status::Malformed;
    const std::size_t available = end_ - start_;
    if (available < kAmsTcpHeaderSize) return Status::NeedMore;
    const std::uint8_t* at = buffer_.data() + start_;
    const std::uint32_t length = ReadU32(at + 2);
    // Checked as soon as 6 bytes are in, so a bad length is refused instead of waited for.
    // Accepted lengths are 32 to 8388602; the lower bound also keeps the subtraction of
    // kAmsHeaderSize below from wrapping.
    if (ReadU16(at) != 0 || length < kAmsHeaderSize || length > kMaxFrameSize - kAmsTcpHeaderSize) {
        failed_ = true;
        return Status::Malformed;
    }
    if (available < kFrameHeaderSize) return Status::NeedMore;
    const AmsHeader header = DecodeAmsHeader(
        std::span<const std::uint8_t, kAmsHeaderSize>(at + kAmsTcpHeaderSize, kAmsHeaderSize));
    if (header.dataLength != length - kAmsHeaderSize) {
        failed_ = true;
        return Status::Malformed;
    }
    const std::size_t frameSize = kAmsTcpHeaderSize + length;
    // start_ has not moved, so the next call parses the same header again with more bytes behind
    // it.
    if (available < frameSize) return Status::NeedMore;
    frame.header = header;
    frame.data = std::span<const std::uint8_t>(at + kFrameHeaderSize, header.dataLength);
    // Only the offset advances; the bytes stay where they are, which keeps frame.data usable while
    // further frames are taken.
    start_ += frameSize;
    return Status::Frame;
}

// Each early return on short data leaves `valid` false, though `result` may already be set to 0;
// callers must look at `valid` first.
AdsAnswer DecodeAnswer(std::uint16_t commandId, std::span<const std::uint8_t> data) {
    AdsAnswer answer;
    if (data.size() < 4) return answer;
    answer.result = ReadU32(data.data());
    if (answer.result != 0) {
        answer.valid = true;
        return answer;
    }
    switch (commandId) {
        case kCommandRead:
        case kCommandReadWrite: {
            if (data.size() < 8) return answer;
            const std::uint32_t length = ReadU32(data.data() + 4);
            // Subtracting from the size, known to be at least 8, avoids the overflow that 8 +
            // length could have. With 20 bytes of data a length of 12 passes and 13 is refused;
            // surplus bytes after the announced length are ignored.
            if (length > data.size() - 8) return answer;
            answer.data = data.subspan(8, length);
            break;
        }
        case kCommandReadState:
            if (data.size() < 4 + kStateDataSize) return answer;
            answer.data = data.subspan(4, kStateDataSize);
            break;
        case kCommandAddNotification:
            if (data.size() < 8) return answer;
            answer.data = data.subspan(4, 4);
            break;
        case kCommandReadDeviceInfo:
            if (data.size() < 4 + kDeviceInfoDataSize) return answer;
            answer.data = data.subspan(4, kDeviceInfoDataSize);
            break;
        // Commands without a case yield just the result, with `data` empty.
        default:
            break;
    }
    answer.valid = true;
    return answer;
}

}  // namespace Orvane::Motion::Ads
