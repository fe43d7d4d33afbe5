// Little-endian fields and answer frames for scripted AMS/TCP peers.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvTest {

using Bytes = std::vector<std::uint8_t>;

inline void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
}
inline std::uint32_t GetU32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// The answer frame to `request` with `data`: addresses swapped, response flags, its invoke id.
inline Bytes AnswerTo(const Bytes& request, const Bytes& data, std::uint32_t errorCode = 0) {
    Bytes frame(38 + data.size(), 0);
    PutU32(frame, 2, static_cast<std::uint32_t>(32 + data.size()));
    std::copy_n(request.begin() + 14, 8, frame.begin() + 6);   // target = request's source
    std::copy_n(request.begin() + 6, 8, frame.begin() + 14);   // source = request's target
    std::copy_n(request.begin() + 22, 2, frame.begin() + 22);  // command id
    frame[24] = 0x05;
    PutU32(frame, 26, static_cast<std::uint32_t>(data.size()));
    PutU32(frame, 30, errorCode);
    std::copy_n(request.begin() + 34, 4, frame.begin() + 34);  // invoke id
    std::copy(data.begin(), data.end(), frame.begin() + 38);
    return frame;
}

inline Bytes DataAnswer(std::uint32_t result, const Bytes& data) {
    Bytes answer(8 + data.size(), 0);
    PutU32(answer, 0, result);
    PutU32(answer, 4, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), answer.begin() + 8);
    return answer;
}

}  // namespace OrvTest
