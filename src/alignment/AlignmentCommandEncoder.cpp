#include "alignment/AlignmentCommandEncoder.h"

#include "common/RecordWriter.h"
#include "link/AdsConnection.h"

namespace Orvane::Motion {

// "Main.machine.alignmentCommand", 389 bytes, little-endian, gaps left zero:
//   0 u16 command  2 u16 unit  4 gap4  8 i16 mode  10 u16 subMode  12 u32x3 axisID
//   24 u32 auxiliaryAxisID  28 gap4  32 f64x2 angle[0..1]  48 u32 rotationAxisID  52 gap4
//   56 f64 rotationParamA  64 i32 rotationDirection  68 gap4  72 f64 rotationParamB
//   80 u32 mmfAxisID  84 gap4  88 f64 mmfParamA  96 f64 mmfParamB
//   104 u32x2 powerMeterChannel  112 u32x2 analogChannel  120 bool optionFlagA
//   121 bool optionFlagB  122 gap2  124 i32x2 powerMeterRange  132 gap4
//   136 f64x2 channelParamA  152 f64x2 channelParamB  168 f64 searchParamH
//   176 f64x3 axisParamA  200 f64x3 axisParamB  224 f64 searchParamI  232 f64x3 axisParamC
//   256 f64x3 axisParamD  280 u32x3 axisParamE  292 gap4  296 f64x3 axisParamF
//   320 f64x3 axisParamG  344 u32 searchParamJ  348 u32 searchParamK
//   352 f64x3 rotationCenter  376 u16x3 stageAxisID  382 u16x3 subStageAxisID
//   388 bool rotationCenterEnabled
AlignmentCommandRecord EncodeAlignmentCommand(std::uint16_t command, std::uint16_t unit,
                                              const AlignmentParameterBlock& block) {
    std::array<std::uint8_t, kAlignmentCommandSize> record{};
    RecordWriter writer(record);
    writer.Put(command);
    writer.Put(unit);
    writer.Skip(4);
    writer.Put(static_cast<std::int16_t>(block.mode));
    writer.Put(static_cast<std::uint16_t>(block.subMode));
    writer.PutEach(block.axisID);
    writer.Put(block.auxiliaryAxisID);
    writer.Skip(4);
    writer.Put(block.angle[0]);
    writer.Put(block.angle[1]);
    writer.Put(block.rotationAxisID);
    writer.Skip(4);
    writer.Put(block.rotationParamA);
    writer.Put(block.rotationDirection);
    writer.Skip(4);
    writer.Put(block.rotationParamB);
    writer.Put(block.mmfAxisID);
    writer.Skip(4);
    writer.Put(block.mmfParamA);
    writer.Put(block.mmfParamB);
    writer.PutEach(block.powerMeterChannel);
    writer.PutEach(block.analogChannel);
    writer.Put(static_cast<std::uint8_t>(block.optionFlagA ? 1 : 0));
    writer.Put(static_cast<std::uint8_t>(block.optionFlagB ? 1 : 0));
    writer.Skip(2);
    writer.PutEach(block.powerMeterRange);
    writer.Skip(4);
    writer.PutEach(block.channelParamA);
    writer.PutEach(block.channelParamB);
    writer.Put(block.searchParamH);
    writer.PutEach(block.axisParamA);
    writer.PutEach(block.axisParamB);
    writer.Put(block.searchParamI);
    writer.PutEach(block.axisParamC);
    writer.PutEach(block.axisParamD);
    writer.PutEach(block.axisParamE);
    writer.Skip(4);
    writer.PutEach(block.axisParamF);
    writer.PutEach(block.axisParamG);
    writer.Put(block.searchParamJ);
    writer.Put(block.searchParamK);
    writer.PutEach(block.rotationCenter);
    for (std::uint32_t axis : block.stageAxisID) writer.Put(static_cast<std::uint16_t>(axis));
    for (std::uint32_t axis : block.subStageAxisID) writer.Put(static_cast<std::uint16_t>(axis));
    writer.Put(static_cast<std::uint8_t>(block.rotationCenterEnabled ? 1 : 0));
    return record;
}

// "MAIN.machine.mDeviceControlCommand", 16 bytes: 0 u16 command  2 u16 signal channel
//   4 gap4  8 f64 value
DeviceControlCommandRecord EncodeDeviceControlCommand(std::uint16_t command, std::uint16_t channel,
                                                      double value) {
    std::array<std::uint8_t, kDeviceControlCommandSize> record{};
    RecordWriter writer(record);
    writer.Put(command);
    writer.Put(channel);
    writer.Skip(4);
    writer.Put(value);
    return record;
}

void SendAlignmentCommand(AdsConnection& link, std::uint32_t command, std::uint32_t unit,
                          const AlignmentParameterBlock& block) {
    const auto record = EncodeAlignmentCommand(static_cast<std::uint16_t>(command),
                                               static_cast<std::uint16_t>(unit), block);
    link.WriteCommand(kAlignmentCommandSymbol, record.data(), kAlignmentCommandSize);
}

void SendDeviceControlCommand(AdsConnection& link, std::uint32_t command, std::uint32_t channel,
                              double value) {
    const auto record = EncodeDeviceControlCommand(static_cast<std::uint16_t>(command),
                                                   static_cast<std::uint16_t>(channel), value);
    link.WriteCommand(kDeviceControlCommandSymbol, record.data(), kDeviceControlCommandSize);
}

}  // namespace Orvane::Motion
