/*
 * Received bytes collect in one buffer with two marks, taken_ <= complete_ <= size: bytes before
 * the first belong to frames already handed out, those up to the second to whole frames still
 * waiting, the rest to an unfinished frame. Append drops the taken part, adds the new bytes and
 * moves complete_ over each whole frame; Next moves taken_ on by one frame and returns a view into
 * the buffer. A frame whose lengths disagree ends the stream for good. DecodeAdsCall reads the
 * fields of one request's data and needs no parser state.
 */
#include "sim/core/RequestParser.h"

#include <algorithm>

#include "sim/ByteOrder.h"

namespace Orvane::Sim {
namespace {

constexpr std::size_t kKeptCapacity = 64 * 1024;

}  // namespace

RequestParser::RequestParser(std::size_t maxAmsLength) : maxAmsLength_(maxAmsLength) {}

void RequestParser::Append(std::span<const std::uint8_t> bytes) {
    if (broken_) return;
    DropTaken();
    // Reserves the size HeldAfter gives a caller before the append, so the insert does not grow
    // the buffer again.
    buffer_.reserve(HeldAfter(bytes.size()));
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    FindFrames();
}

std::size_t RequestParser::HeldAfter(std::size_t count) const {
    if (broken_) return Held();
    const std::size_t kept = buffer_.size() - taken_;
    // As DropTaken leaves it.
    const std::size_t capacity =
        kept == 0 && buffer_.capacity() > kKeptCapacity ? 0 : buffer_.capacity();
    const std::size_t needed = kept + count;
    if (needed <= capacity) return capacity;
    // Growing to the frame's end at once copies a large frame once, not at every doubling,
    // and holds no more than the frame.
    return std::max(needed, UnfinishedFrameEnd());
}

std::size_t RequestParser::UnfinishedFrameEnd() const {
    if (buffer_.size() - complete_ < kAmsTcpHeaderSize) return 0;
    const auto amsLength = GetLe<std::uint32_t>(std::span(buffer_).subspan(complete_), 2);
    if (amsLength < kAmsHeaderSize || amsLength > maxAmsLength_) return 0;
    // Counted from taken_, because the next append drops the taken bytes first. With taken_ 100,
    // complete_ 300 and amsLength 1000 the end is 200 + kAmsTcpHeaderSize + 1000.
    return complete_ - taken_ + kAmsTcpHeaderSize + amsLength;
}

void RequestParser::FindFrames() {
    while (buffer_.size() - complete_ >= kAmsTcpHeaderSize) {
        const std::span<const std::uint8_t> rest(buffer_.data() + complete_,
                                                 buffer_.size() - complete_);
        const auto amsLength = GetLe<std::uint32_t>(rest, 2);
        const bool lengthFits = amsLength >= kAmsHeaderSize && amsLength <= maxAmsLength_;
        if (lengthFits && rest.size() < kAmsTcpHeaderSize + amsLength) return;
        // Only the header's data length is checked here; Next decodes the rest.
        const auto dataLength =
            GetLe<std::uint32_t>(rest, kAmsTcpHeaderSize + kAmsDataLengthOffset);
        // Both lengths must describe the same frame: with 8 bytes of data, amsLength has to be
        // kAmsHeaderSize + 8.
        if (!lengthFits || dataLength != amsLength - kAmsHeaderSize) {
            broken_ = true;
            // What follows the break is never served.
            buffer_.resize(complete_);
            buffer_.shrink_to_fit();
            return;
        }
        complete_ += kAmsTcpHeaderSize + amsLength;
    }
}

std::optional<AmsRequest> RequestParser::Next() {
    if (taken_ == complete_) return std::nullopt;
    const std::span<const std::uint8_t> frame(buffer_.data() + taken_, complete_ - taken_);
    const auto amsLength = GetLe<std::uint32_t>(frame, 2);
    const auto ams = frame.subspan(kAmsTcpHeaderSize, amsLength);
    AmsRequest request;
    request.tcpCommand = GetLe<std::uint16_t>(frame, 0);
    request.header = *DecodeAmsHeader(ams);
    request.data = ams.subspan(kAmsHeaderSize);
    taken_ += kAmsTcpHeaderSize + amsLength;
    return request;
}

// Erasing moves the kept bytes to the front, which ends the views Next gave out. Both marks move
// by the same amount, so complete_ still points at the unfinished frame.
void RequestParser::DropTaken() {
    if (taken_ == 0) return;
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(taken_));
    complete_ -= taken_;
    taken_ = 0;
    // A large request leaves no large buffer behind on a connection that goes quiet.
    if (buffer_.empty() && buffer_.capacity() > kKeptCapacity) buffer_.shrink_to_fit();
}

AdsCall DecodeAdsCall(std::uint16_t commandId, std::span<const std::uint8_t> data) {
    AdsCall call;
    auto field = [&](std::size_t index) { return GetLe<std::uint32_t>(data, index * 4); };
    switch (commandId) {
        case AdsCommand::Read:
            if (data.size() < 12) return call;
            call.indexGroup = field(0);
            call.indexOffset = field(1);
            call.readLength = field(2);
            call.wellFormed = true;
            return call;
        case AdsCommand::Write: {
            if (data.size() < 12) return call;
            call.indexGroup = field(0);
            call.indexOffset = field(1);
            const std::uint32_t length = field(2);
            // Comparing with what is left after the fields avoids adding to a length the client
            // chose. With 20 bytes of data, a length up to 8 passes; surplus bytes stay out of
            // writeData.
            if (length > data.size() - 12) return call;
            call.writeData = data.subspan(12, length);
            call.wellFormed = true;
            return call;
        }
        case AdsCommand::ReadWrite: {
            if (data.size() < 16) return call;
            call.indexGroup = field(0);
            call.indexOffset = field(1);
            call.readLength = field(2);
            const std::uint32_t length = field(3);
            if (length > data.size() - 16) return call;
            call.writeData = data.subspan(16, length);
            call.wellFormed = true;
            return call;
        }
        default:
            // Other commands count as well formed whatever their data, with every field left at
            // zero.
            call.wellFormed = true;
            return call;
    }
}

}  // namespace Orvane::Sim
