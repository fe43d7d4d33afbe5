#include "motion/Axis3DCommand.h"

#include "common/ArrayElementRead.h"
#include "common/RecordWriter.h"
#include "link/AdsConnection.h"
#include "link/ControllerFeatures.h"

static_assert(std::tuple_size_v<Axis3DRecord> == 42);
static_assert(std::tuple_size_v<Axis3DLegacyRecord> == 40);

namespace {

template <std::size_t N>
void PutHeader(RecordWriter<N>& writer, const Axis3DCommand& command) {
    writer.Put(command.code);
    writer.Put(command.fixedWord);
    // Put copies as many bytes as its argument's type has, so the cast is what keeps this field
    // two bytes wide; as a uint32_t it would push every later field along.
    writer.Put(static_cast<std::uint16_t>(command.stageIndex));
    for (const std::uint32_t axis : command.axes) writer.Put(static_cast<std::uint16_t>(axis));
}

template <std::size_t N>
void PutValues(RecordWriter<N>& writer, const Axis3DCommand& command) {
    for (const double value : command.values) writer.Put(value);
}

}  // namespace

Axis3DRecord EncodeAxis3DCommand(const Axis3DCommand& command) {
    Axis3DRecord record{};
    RecordWriter writer(record);
    PutHeader(writer, command);
    // The header ends at byte 12. These two fill 12 to 15, the three doubles 16 to 39, and
    // parameter 1 the last two bytes, 40 and 41.
    writer.Put(command.motionParam2);
    writer.Put(command.motionParam3);
    PutValues(writer, command);
    writer.Put(command.motionParam1);
    return record;
}

Axis3DLegacyRecord EncodeAxis3DLegacyCommand(const Axis3DCommand& command) {
    Axis3DLegacyRecord record{};
    RecordWriter writer(record);
    PutHeader(writer, command);
    // Keeps the doubles at offset 16, as in the newer layout; the skipped bytes stay zero from
    // `record{}`.
    writer.Skip(4);
    PutValues(writer, command);
    return record;
}

void SendAxis3DCommand(AdsConnection& link, const Axis3DCommand& command) {
    if (Has(link, ControllerFeature::MotionParameters)) {
        const auto record = EncodeAxis3DCommand(command);
        link.WriteCommand(kAxis3DCommandSymbol, record.data(),
                          static_cast<std::uint32_t>(record.size()));
    } else {
        const auto record = EncodeAxis3DLegacyCommand(command);
        link.WriteCommand(kAxis3DCommandSymbol, record.data(),
                          static_cast<std::uint32_t>(record.size()));
    }
}

std::array<double, 3> ReadAxis3DTargetPosition(AdsConnection& link, std::uint64_t stageIndex) {
    return ReadArrayElement<std::array<double, 3>>(link, kAxis3DTargetSymbol,
                                                   link.GetSystemInfo().axisCount, stageIndex);
}
