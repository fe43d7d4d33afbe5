#include "sim/core/RequestParser.h"

#include "sim/ByteOrder.h"

namespace Orvane::Sim {
namespace {

constexpr std::size_t kKeptCapacity = 64 * 1024;

}  // namespace

RequestParser::RequestParser(std::size_t maxAmsLength) : maxAmsLength_(maxAmsLength) {}

void RequestParser::Append(std::span<const std::uint8_t> bytes) {
    if (broken_) return;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    CutFrames();
}

void RequestParser::CutFrames() {
    std::size_t start = 0;
    while (!broken_ && buffer_.size() - start >= kAmsTcpHeaderSize) {
        const std::span<const std::uint8_t> rest(buffer_.data() + start, buffer_.size() - start);
        const auto amsLength = GetLe<std::uint32_t>(rest, 2);
        if (amsLength < kAmsHeaderSize || amsLength > maxAmsLength_) {
            broken_ = true;
            break;
        }
        if (rest.size() < kAmsTcpHeaderSize + amsLength) break;
        const auto ams = rest.subspan(kAmsTcpHeaderSize, amsLength);
        AmsRequest request;
        request.tcpCommand = GetLe<std::uint16_t>(rest, 0);
        request.header = *DecodeAmsHeader(ams);
        if (request.header.dataLength != amsLength - kAmsHeaderSize) {
            broken_ = true;
            break;
        }
        request.data.assign(ams.begin() + kAmsHeaderSize, ams.end());
        ready_.push_back(std::move(request));
        start += kAmsTcpHeaderSize + amsLength;
    }
    if (broken_) {
        buffer_.clear();
        buffer_.shrink_to_fit();
    } else {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start));
        // A large request leaves no large buffer behind on a connection that goes quiet.
        if (buffer_.empty() && buffer_.capacity() > kKeptCapacity) buffer_.shrink_to_fit();
    }
}

std::optional<AmsRequest> RequestParser::Next() {
    if (ready_.empty()) return std::nullopt;
    AmsRequest request = std::move(ready_.front());
    ready_.pop_front();
    return request;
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
            if (length > data.size() - 12) return call;
            call.writeData.assign(data.begin() + 12, data.begin() + 12 + length);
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
            call.writeData.assign(data.begin() + 16, data.begin() + 16 + length);
            call.wellFormed = true;
            return call;
        }
        default:
            call.wellFormed = true;
            return call;
    }
}

}  // namespace Orvane::Sim
