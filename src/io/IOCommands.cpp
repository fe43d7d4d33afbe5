#include "io/IOCommands.h"

#include "common/RecordWriter.h"

static_assert(sizeof(IOCommandRecord) == 16);

namespace {

// The head of every I/O record: code, the number's low 16 bits, a gap of 4 left zero.
void PutHead(RecordWriter<kIOCommandSize>& writer, std::uint16_t code, std::uint32_t number) {
    writer.Put(code);
    writer.Put(static_cast<std::uint16_t>(number));
    writer.Skip(4);
}

IOCommandRecord EncodeValueCommand(std::uint16_t code, std::uint32_t number, double value) {
    IOCommandRecord record{};
    RecordWriter writer(record);
    PutHead(writer, code, number);
    writer.Put(value);
    return record;
}

}  // namespace

// "MAIN.machine.mAnalogOutputControlCommand", 16 bytes:
//   0 u16 code (1 set)   2 u16 channel   4 gap[4]   8 f64 value
IOCommandRecord EncodeAnalogOutputCommand(std::uint16_t code, std::uint32_t channel, double value) {
    return EncodeValueCommand(code, channel, value);
}

// "MAIN.machine.mDOutControlCommand", 16 bytes, code 1 (port state):
//   0 u16 code   2 u16 port   4 gap[4]   8 f64 1.0 on / 0.0 off
IOCommandRecord EncodeDigitalOutputCommand(std::uint16_t code, std::uint32_t port, double value) {
    return EncodeValueCommand(code, port, value);
}

// "MAIN.machine.mDOutControlCommand", 16 bytes, code 2 (pulse output):
//   0 u16 code   2 u16 port   4 gap[4]   8 u16 param1   10 u16 param2   12 u16 param3
//   14 i16 repetition count (-1 forever)
IOCommandRecord EncodePulseOutputCommand(std::uint16_t code, std::uint32_t port,
                                         std::uint16_t pulseParam1, std::uint16_t pulseParam2,
                                         std::uint16_t pulseParam3, std::int16_t repetitionCount) {
    IOCommandRecord record{};
    RecordWriter writer(record);
    PutHead(writer, code, port);
    writer.Put(pulseParam1);
    writer.Put(pulseParam2);
    writer.Put(pulseParam3);
    writer.Put(repetitionCount);
    return record;
}

void SendAnalogOutputCommand(AdsConnection& link, std::uint16_t code, std::uint32_t channel,
                             double value) {
    const IOCommandRecord record = EncodeAnalogOutputCommand(code, channel, value);
    link.WriteCommand(kAnalogOutputCommandSymbol, record.data(), kIOCommandSize);
}

void SendDigitalOutputCommand(AdsConnection& link, std::uint16_t code, std::uint32_t port,
                              double value) {
    const IOCommandRecord record = EncodeDigitalOutputCommand(code, port, value);
    link.WriteCommand(kDigitalOutputCommandSymbol, record.data(), kIOCommandSize);
}

void SendPulseOutputCommand(AdsConnection& link, std::uint16_t code, std::uint32_t port,
                            std::uint16_t pulseParam1, std::uint16_t pulseParam2,
                            std::uint16_t pulseParam3, std::int16_t repetitionCount) {
    const IOCommandRecord record = EncodePulseOutputCommand(code, port, pulseParam1, pulseParam2,
                                                            pulseParam3, repetitionCount);
    link.WriteCommand(kDigitalOutputCommandSymbol, record.data(), kIOCommandSize);
}
