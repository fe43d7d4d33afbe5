#include "io/IOCommands.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "records are laid out little-endian");
static_assert(sizeof(IOCommandRecord) == 16);

namespace {

// Copies `value` at the running offset, bounded by the room left; bytes skipped stay 0.
class Record {
  public:
    template <class T>
    Record& Put(T value) {
        const std::size_t at = std::min(offset_, bytes_.size());
        std::memcpy(bytes_.data() + at, &value, std::min(sizeof(T), bytes_.size() - at));
        offset_ += sizeof(T);
        return *this;
    }
    Record& Skip(std::size_t count) {
        offset_ += count;
        return *this;
    }
    const IOCommandRecord& Bytes() const { return bytes_; }

  private:
    IOCommandRecord bytes_{};
    std::size_t offset_ = 0;
};

}  // namespace

// "MAIN.machine.mAnalogOutputControlCommand", 16 bytes:
//   0 u16 code (1 set)   2 u16 channel   4 gap[4]   8 f64 value
IOCommandRecord EncodeAnalogOutputCommand(std::uint16_t code, std::uint32_t channel, double value) {
    return Record().Put(code).Put(static_cast<std::uint16_t>(channel)).Skip(4).Put(value).Bytes();
}

// "MAIN.machine.mDOutControlCommand", 16 bytes, code 1 (port state):
//   0 u16 code   2 u16 port   4 gap[4]   8 f64 1.0 on / 0.0 off
IOCommandRecord EncodeDigitalOutputCommand(std::uint16_t code, std::uint32_t port, double value) {
    return Record().Put(code).Put(static_cast<std::uint16_t>(port)).Skip(4).Put(value).Bytes();
}

// "MAIN.machine.mDOutControlCommand", 16 bytes, code 2 (pulse output):
//   0 u16 code   2 u16 port   4 gap[4]   8 u16 param1   10 u16 param2   12 u16 param3
//   14 i16 repetition count (-1 forever)
IOCommandRecord EncodePulseOutputCommand(std::uint16_t code, std::uint32_t port,
                                         std::uint16_t pulseParam1, std::uint16_t pulseParam2,
                                         std::uint16_t pulseParam3, std::int16_t repetitionCount) {
    return Record()
        .Put(code)
        .Put(static_cast<std::uint16_t>(port))
        .Skip(4)
        .Put(pulseParam1)
        .Put(pulseParam2)
        .Put(pulseParam3)
        .Put(repetitionCount)
        .Bytes();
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
