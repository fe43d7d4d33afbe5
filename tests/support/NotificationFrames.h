// Device notification frames as a controller sends them, built by hand for tests.

#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/AmsAnswerFrames.h"

namespace OrvTest {

struct StampSpec {
    std::uint64_t time = 0;                                // FILETIME
    std::vector<std::pair<std::uint32_t, Bytes>> samples;  // handle, value
};

inline void AppendU32(Bytes& bytes, std::uint32_t value) {
    bytes.resize(bytes.size() + 4);
    PutU32(bytes, bytes.size() - 4, value);
}

// The data of a notification frame: length, stamp count, the stamps.
inline Bytes NotificationData(const std::vector<StampSpec>& stamps) {
    Bytes data(8, 0);
    PutU32(data, 4, static_cast<std::uint32_t>(stamps.size()));
    for (const auto& stamp : stamps) {
        AppendU32(data, static_cast<std::uint32_t>(stamp.time));
        AppendU32(data, static_cast<std::uint32_t>(stamp.time >> 32));
        AppendU32(data, static_cast<std::uint32_t>(stamp.samples.size()));
        for (const auto& [handle, value] : stamp.samples) {
            AppendU32(data, handle);
            AppendU32(data, static_cast<std::uint32_t>(value.size()));
            data.insert(data.end(), value.begin(), value.end());
        }
    }
    PutU32(data, 0, static_cast<std::uint32_t>(data.size() - 4));
    return data;
}

// A notification frame to the client that sent `request` (any request of it): from the
// request's target, command 8, request flags, invoke id 0.
inline Bytes NotificationFrameFor(const Bytes& request, const Bytes& data) {
    Bytes frame(38 + data.size(), 0);
    PutU32(frame, 2, static_cast<std::uint32_t>(32 + data.size()));
    std::copy_n(request.begin() + 14, 8, frame.begin() + 6);  // target = the client
    std::copy_n(request.begin() + 6, 8, frame.begin() + 14);  // source = the controller
    frame[22] = 8;
    frame[24] = 0x04;
    PutU32(frame, 26, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), frame.begin() + 38);
    return frame;
}

}  // namespace OrvTest
