/*
 * Packs a two-axis command into its fixed record and writes it to the command symbol, and reads a
 * group's target pair back from the controller's array.
 */
#include "motion/Axis2DCommand.h"

#include "common/ArrayElementRead.h"
#include "common/RecordWriter.h"
#include "link/AdsConnection.h"

// Four 2-byte numbers and two 8-byte doubles: 4 * 2 + 2 * 8 = 24, with no padding.
static_assert(std::tuple_size_v<Axis2DRecord> == 24);

Axis2DRecord EncodeAxis2DCommand(std::uint16_t code, std::uint32_t groupNumber,
                                 std::uint32_t mainAxis, std::uint32_t subAxis, double first,
                                 double second) {
    Axis2DRecord record{};
    RecordWriter writer(record);
    // The order of the Put calls sets the offsets, so a swap would change the wire layout.
    writer.Put(code);
    // The cast keeps the low 16 bits: 65537 would go out as 1.
    writer.Put(static_cast<std::uint16_t>(groupNumber));
    writer.Put(static_cast<std::uint16_t>(mainAxis));
    writer.Put(static_cast<std::uint16_t>(subAxis));
    writer.Put(first);
    writer.Put(second);
    return record;
}

void SendAxis2DCommand(AdsConnection& link, std::uint16_t code, std::uint32_t groupNumber,
                       std::uint32_t mainAxis, std::uint32_t subAxis, double first, double second) {
    const auto record = EncodeAxis2DCommand(code, groupNumber, mainAxis, subAxis, first, second);
    link.WriteCommand(kAxis2DCommandSymbol, record.data(),
                      static_cast<std::uint32_t>(record.size()));
}

std::array<double, 2> ReadAxis2DTargetPosition(AdsConnection& link, std::uint64_t groupNumber) {
    // The array's length comes from the controller's information record, and the group number is
    // tested against it.
    return ReadArrayElement<std::array<double, 2>>(link, kAxis2DTargetSymbol,
                                                   link.GetSystemInfo().axisCount, groupNumber);
}
