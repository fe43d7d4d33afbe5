#include "sim/motion/CommandRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Orvane::Sim {
namespace {

static_assert(std::endian::native == std::endian::little);

template <class T>
T ReadAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value{};
    if (offset < bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, std::min(sizeof(T), bytes.size() - offset));
    }
    return value;
}

}  // namespace

AxisCommandRecord DecodeAxisCommand(std::span<const std::uint8_t> bytes) {
    return {ReadAt<std::uint16_t>(bytes, 0), ReadAt<std::uint16_t>(bytes, 2),
            ReadAt<double>(bytes, 8)};
}

GroupCommandRecord DecodeGroupCommand(std::span<const std::uint8_t> bytes) {
    return {ReadAt<std::uint16_t>(bytes, 0), ReadAt<std::uint16_t>(bytes, 2),
            ReadAt<std::uint16_t>(bytes, 4), ReadAt<std::uint16_t>(bytes, 6),
            ReadAt<double>(bytes, 8),        ReadAt<double>(bytes, 16)};
}

StageCommandRecord DecodeStageCommand(std::span<const std::uint8_t> bytes) {
    StageCommandRecord record;
    record.code = ReadAt<std::uint16_t>(bytes, 0);
    record.fixedWord = ReadAt<std::uint16_t>(bytes, 2);
    record.stage = ReadAt<std::uint16_t>(bytes, 4);
    for (std::size_t i = 0; i < 3; ++i) {
        record.axes[i] = ReadAt<std::uint16_t>(bytes, 6 + 2 * i);
        record.values[i] = ReadAt<double>(bytes, 16 + 8 * i);
    }
    if (bytes.size() >= 42) {
        record.motionParam2 = ReadAt<std::int16_t>(bytes, 12);
        record.motionParam3 = ReadAt<std::int16_t>(bytes, 14);
        record.motionParam1 = ReadAt<std::uint16_t>(bytes, 40);
    }
    return record;
}

}  // namespace Orvane::Sim
