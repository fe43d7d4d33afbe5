/*
 * Packs an axis command into its 16-byte record, writes it to the controller, and reads an axis's
 * commanded target.
 */
#include "motion/AxisComponentsCommand.h"

#include "common/ArrayElementRead.h"
#include "common/RecordWriter.h"
#include "link/AdsConnection.h"

static_assert(std::tuple_size_v<AxisComponentsRecord> == 16);

AxisComponentsRecord EncodeAxisComponentsCommand(std::uint16_t code, std::uint32_t axisNumber,
                                                 double value) {
    AxisComponentsRecord record{};
    RecordWriter writer(record);
    writer.Put(code);
    writer.Put(static_cast<std::uint16_t>(axisNumber));
    // Code and axis number take bytes 0 to 3. Skipping four puts the double at offset 8, where it
    // fills the record exactly; the gap stays zero because `record{}` cleared it.
    writer.Skip(4);
    writer.Put(value);
    return record;
}

void SendAxisComponentsCommand(AdsConnection& link, std::uint16_t code, std::uint32_t axisNumber,
                               double value) {
    const auto record = EncodeAxisComponentsCommand(code, axisNumber, value);
    link.WriteCommand(kAxisComponentsCommandSymbol, record.data(),
                      static_cast<std::uint32_t>(record.size()));
}

double ReadAxisComponentsTargetPosition(AdsConnection& link, std::uint64_t axisNumber) {
    return ReadArrayElement<double>(link, kAxisComponentsTargetSymbol,
                                    link.GetSystemInfo().axisCount, axisNumber);
}
