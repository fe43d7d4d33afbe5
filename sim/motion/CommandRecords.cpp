/*
 * Turns the raw bytes of the motion commands into records by reading each field at its fixed
 * offset. Values are not checked here: axis numbers, ranges and non-finite values are left to the
 * motion model.
 */
#include "sim/motion/CommandRecords.h"

#include "sim/ByteOrder.h"

namespace Orvane::Sim {

AxisCommandRecord DecodeAxisCommand(std::span<const std::uint8_t> bytes) {
    // Filled in the order the fields are declared; bytes 4 to 7 are not read.
    return {GetLe<std::uint16_t>(bytes, 0), GetLe<std::uint16_t>(bytes, 2),
            GetLe<double>(bytes, 8)};
}

GroupCommandRecord DecodeGroupCommand(std::span<const std::uint8_t> bytes) {
    return {GetLe<std::uint16_t>(bytes, 0), GetLe<std::uint16_t>(bytes, 2),
            GetLe<std::uint16_t>(bytes, 4), GetLe<std::uint16_t>(bytes, 6),
            GetLe<double>(bytes, 8),        GetLe<double>(bytes, 16)};
}

StageCommandRecord DecodeStageCommand(std::span<const std::uint8_t> bytes) {
    StageCommandRecord record;
    record.code = GetLe<std::uint16_t>(bytes, 0);
    record.fixedWord = GetLe<std::uint16_t>(bytes, 2);
    record.stage = GetLe<std::uint16_t>(bytes, 4);
    for (std::size_t i = 0; i < 3; ++i) {
        record.axes[i] = GetLe<std::uint16_t>(bytes, 6 + 2 * i);
        record.values[i] = GetLe<double>(bytes, 16 + 8 * i);
    }
    // The third value ends at byte 39, so parameter 1 follows at 40. A shorter record keeps all
    // three parameters at zero.
    if (bytes.size() >= 42) {
        record.motionParam2 = GetLe<std::int16_t>(bytes, 12);
        record.motionParam3 = GetLe<std::int16_t>(bytes, 14);
        record.motionParam1 = GetLe<std::uint16_t>(bytes, 40);
    }
    return record;
}

}  // namespace Orvane::Sim
