#pragma once

// The wire format of device notifications: the add and delete requests' fields and the
// decoder of the notification frame the controller pushes. Pure functions over bytes, so
// that the decoder can be fuzzed alone. All integers little-endian.
//
// AddDeviceNotification (6) fields, 40 bytes:
//    0  u32  index group
//    4  u32  index offset
//    8  u32  length of the value in bytes
//   12  u32  transmission mode (3 cyclic, 4 on change; 5, 6 their variants)
//   16  u32  max delay, 100 ns units
//   20  u32  cycle time, 100 ns units
//   24  16   reserved, zero
//   answer: result u32, notification handle u32
// DeleteDeviceNotification (7) fields: handle u32 (4); answer: result u32
// DeviceNotification (8), a request frame nobody answers; its data:
//    0  u32  length of what follows this field
//    4  u32  stamp count
//    8  stamps, each:
//        0  u64  timestamp, 100 ns since 1601-01-01 UTC
//        8  u32  sample count
//       12  samples, each: handle u32, size u32, `size` bytes of value

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ads/AmsFrame.h"
#include "ads/ByteOrder.h"

namespace Orvane::Motion::Ads {

constexpr std::size_t kAddNotificationFieldsSize = 40;
constexpr std::size_t kDeleteNotificationFieldsSize = 4;
constexpr std::size_t kNotificationHeadSize = 8;  // length, stamp count
constexpr std::size_t kStampHeadSize = 12;        // timestamp, sample count
constexpr std::size_t kSampleHeadSize = 8;        // handle, size

constexpr std::uint32_t kModeCyclic = 3;
constexpr std::uint32_t kModeOnChange = 4;

struct NotificationRequest {
    std::uint32_t group = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t mode = kModeOnChange;
    std::uint32_t maxDelay = 0;   // 100 ns units
    std::uint32_t cycleTime = 0;  // 100 ns units
};

std::array<std::uint8_t, kAddNotificationFieldsSize> EncodeAddNotification(
    const NotificationRequest& request);
std::array<std::uint8_t, kDeleteNotificationFieldsSize> EncodeDeleteNotification(
    std::uint32_t handle);

struct NotificationSample {
    std::uint64_t timestamp = 0;  // as on the wire
    std::uint32_t handle = 0;
    std::span<const std::uint8_t> value;  // into the frame's data
};

// What a frame held besides its complete samples: Complete, or CutShort when its data ends
// inside what it announced (the length field, a stamp, a sample's head or value).
enum class NotificationFrameStatus { Complete, CutShort };

// Hands `each` every complete sample of the frame's `data`, in wire order, and stops at the
// first field that runs past the data (or past the length field): nothing beyond is read.
// Allocates nothing, so that a flood costs no memory here. A template, so that the
// transport's work per sample is inlined into the walk.
template <class Each>
NotificationFrameStatus DecodeNotificationFrame(std::span<const std::uint8_t> data, Each&& each) {
    if (data.size() < kNotificationHeadSize) return NotificationFrameStatus::CutShort;
    const std::uint32_t announced = ReadU32(data.data());
    const bool cut = announced > data.size() - 4;
    // Bytes past the announced length are not the frame's: they are not looked at.
    const std::span<const std::uint8_t> body = data.subspan(4, cut ? data.size() - 4 : announced);
    if (body.size() < 4) return NotificationFrameStatus::CutShort;
    const std::uint32_t stamps = ReadU32(body.data());
    std::size_t at = 4;
    for (std::uint32_t stamp = 0; stamp < stamps; ++stamp) {
        if (body.size() - at < kStampHeadSize) return NotificationFrameStatus::CutShort;
        NotificationSample sample;
        sample.timestamp = ReadLittleEndian<std::uint64_t>(body, at);
        const std::uint32_t samples = ReadU32(body.data() + at + 8);
        at += kStampHeadSize;
        for (std::uint32_t index = 0; index < samples; ++index) {
            if (body.size() - at < kSampleHeadSize) return NotificationFrameStatus::CutShort;
            sample.handle = ReadU32(body.data() + at);
            const std::uint32_t size = ReadU32(body.data() + at + 4);
            at += kSampleHeadSize;
            if (size > body.size() - at) return NotificationFrameStatus::CutShort;
            sample.value = body.subspan(at, size);
            at += size;
            each(sample);
        }
    }
    return cut ? NotificationFrameStatus::CutShort : NotificationFrameStatus::Complete;
}

// FILETIME (100 ns since 1601) as system_clock; stamps before 1970 are kept as they come.
std::chrono::system_clock::time_point FromFileTime(std::uint64_t fileTime);
std::uint64_t ToFileTime(std::chrono::system_clock::time_point time);

// Durations in the wire's 100 ns units, saturated at the field's maximum and at zero.
std::uint32_t ToWireUnits(std::chrono::nanoseconds duration);

}  // namespace Orvane::Motion::Ads
