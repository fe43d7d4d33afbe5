#include "adjust/ProfileCommand.h"

#include <cassert>

#include "common/RecordWriter.h"

static_assert(sizeof(std::array<std::uint8_t, kProfileCommandSize>) == 125);

// "Main.machine.mProfileCommandStruct", 125 bytes, little-endian; gaps unwritten:
//    0 u16 command   2 u16 profile number   4 gap[4]   8 f64 command value
//   16 u16 axisID1  18 u16 axisID2  20 u16 axisID3  22 u16 analogChannel1
//   24 u16 analogChannel2  26 gap[6]
//   32 f64 profileParamA  40 B  48 C  56 D  64 E  72 F   80 u32 profileParamG  84 gap[4]
//   88 f64[3] rotationCenter  112 u16[3] stageAxisID  118 u16[3] subStageAxisID
//  124 bool rotationCenterEnabled
std::array<std::uint8_t, kProfileCommandSize> EncodeProfileCommand(
    std::uint16_t commandCode, std::uint16_t profileNumber, double commandValue,
    const ProfileParameterBlock& block) {
    std::array<std::uint8_t, kProfileCommandSize> bytes{};
    RecordWriter record(bytes);
    record.Put(commandCode);
    record.Put(profileNumber);
    record.Skip(4);
    record.Put(commandValue);
    for (std::uint32_t value : {block.axisID1, block.axisID2, block.axisID3, block.analogChannel1,
                                block.analogChannel2}) {
        record.Put(static_cast<std::uint16_t>(value));
    }
    record.Skip(6);
    for (double value : {block.profileParamA, block.profileParamB, block.profileParamC,
                         block.profileParamD, block.profileParamE, block.profileParamF}) {
        record.Put(value);
    }
    record.Put(block.profileParamG);
    record.Skip(4);
    for (double value : block.rotationCenter) record.Put(value);
    for (std::uint32_t axis : block.stageAxisID) record.Put(static_cast<std::uint16_t>(axis));
    for (std::uint32_t axis : block.subStageAxisID) record.Put(static_cast<std::uint16_t>(axis));
    record.Put(block.rotationCenterEnabled);
    assert(record.Offset() == kProfileCommandSize);
    return bytes;
}

void SendProfileCommand(AdsConnection& link, std::uint16_t commandCode, std::uint16_t profileNumber,
                        double commandValue, const ProfileParameterBlock& block) {
    const auto record = EncodeProfileCommand(commandCode, profileNumber, commandValue, block);
    link.WriteCommand(kProfileCommandSymbol, record.data(),
                      static_cast<std::uint32_t>(record.size()));
}
