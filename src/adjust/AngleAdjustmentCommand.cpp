#include "adjust/AngleAdjustmentCommand.h"

#include <cassert>

#include "common/RecordWriter.h"

static_assert(sizeof(std::array<std::uint8_t, kAngleAdjustmentCommandSize>) == 189);

// "MAIN.machine.mAngleAdjustmentCommandStruct", 189 bytes, little-endian; gaps unwritten:
//    0 u16 command        2 u16 unit          4 gap[4]
//    8 f64 adjustParamA  16 f64 analogParam  24 f64 adjustParamB  32 f64 zParamA
//   40 f64 zParamB       48 f64 zParamE      56 f64 tiltParamATx  64 f64 tiltParamATy
//   72 f64 tiltParamBTx  80 f64 tiltParamBTy 88 f64 tiltParamFTx  96 f64 tiltParamFTy
//  104 u32 zParamC      108 u32 zParamD     112 u32 tiltParamCTx 116 u32 tiltParamCTy
//  120 u32 tiltParamDTx 124 u32 tiltParamDTy
//  128 u16 analogChannel 130 u16 digitalOutputPort 132 u16 zAxisID 134 u16 txAxisID
//  136 u16 tyAxisID     138 u16 tiltParamETx 140 u16 tiltParamETy 142 u16 tiltParamG
//  144 u16 tiltParamH   146 bool optionFlagA 147 bool optionFlagB 148 gap[4]
//  152 f64[3] rotationCenter  176 u16[3] stageAxisID  182 u16[3] subStageAxisID
//  188 bool rotationCenterEnabled
std::array<std::uint8_t, kAngleAdjustmentCommandSize> EncodeAngleAdjustmentCommand(
    std::uint16_t commandCode, std::uint16_t unitNumber,
    const AngleAdjustmentParameterBlock& block) {
    std::array<std::uint8_t, kAngleAdjustmentCommandSize> bytes{};
    RecordWriter record(bytes);
    record.Put(commandCode);
    record.Put(unitNumber);
    record.Skip(4);
    for (double value :
         {block.adjustParamA, block.analogParam, block.adjustParamB, block.zParamA, block.zParamB,
          block.zParamE, block.tiltParamATx, block.tiltParamATy, block.tiltParamBTx,
          block.tiltParamBTy, block.tiltParamFTx, block.tiltParamFTy}) {
        record.Put(value);
    }
    for (std::uint32_t value : {block.zParamC, block.zParamD, block.tiltParamCTx,
                                block.tiltParamCTy, block.tiltParamDTx, block.tiltParamDTy}) {
        record.Put(value);
    }
    for (std::uint16_t value : {block.analogChannel, block.digitalOutputPort, block.zAxisID,
                                block.txAxisID, block.tyAxisID, block.tiltParamETx,
                                block.tiltParamETy, block.tiltParamG, block.tiltParamH}) {
        record.Put(value);
    }
    record.Put(block.optionFlagA);
    record.Put(block.optionFlagB);
    record.Skip(4);
    for (double value : block.rotationCenter) record.Put(value);
    for (std::uint32_t axis : block.stageAxisID) record.Put(static_cast<std::uint16_t>(axis));
    for (std::uint32_t axis : block.subStageAxisID) record.Put(static_cast<std::uint16_t>(axis));
    record.Put(block.rotationCenterEnabled);
    assert(record.Offset() == kAngleAdjustmentCommandSize);
    return bytes;
}

void SendAngleAdjustmentCommand(AdsConnection& link, std::uint16_t commandCode,
                                std::uint16_t unitNumber,
                                const AngleAdjustmentParameterBlock& block) {
    const auto record = EncodeAngleAdjustmentCommand(commandCode, unitNumber, block);
    link.WriteCommand(kAngleAdjustmentCommandSymbol, record.data(),
                      static_cast<std::uint32_t>(record.size()));
}
