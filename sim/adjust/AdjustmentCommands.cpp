/*
 * Turns the raw bytes of a written command symbol into plain records, one decoder for angle
 * adjustments and one for profile scans. Each field is fetched from its own fixed byte offset, so
 * the order of the statements does not matter but the offsets do. Nothing is checked here: unit,
 * axis and channel numbers pass through as sent, and the model and its runs judge them.
 */
#include "sim/adjust/AdjustmentCommands.h"

#include "sim/ByteOrder.h"

namespace Orvane::Sim {

// 189 bytes: u16 code @0, u16 unit @2, f64 @8..96, u32 @104..124, u16 @128..144,
// bool @146,147, f64[3] @152, u16[3] @176, u16[3] @182, bool @188.
AngleAdjustmentCommand DecodeAngleAdjustmentCommand(std::span<const std::uint8_t> bytes) {
    AngleAdjustmentCommand c;
    c.code = GetWholeLe<std::uint16_t>(bytes, 0);
    c.unit = GetWholeLe<std::uint16_t>(bytes, 2);
    c.adjustParamA = GetWholeLe<double>(bytes, 8);
    c.analogParam = GetWholeLe<double>(bytes, 16);
    c.adjustParamB = GetWholeLe<double>(bytes, 24);
    c.zParamA = GetWholeLe<double>(bytes, 32);
    c.zParamB = GetWholeLe<double>(bytes, 40);
    c.zParamE = GetWholeLe<double>(bytes, 48);
    // Tx and Ty values lie side by side, so the stride is the element size: tiltParamA is at 56
    // and 64, tiltParamC at 112 and 116, tiltAxisID at 134 and 136.
    for (std::size_t t = 0; t < 2; ++t) {
        c.tiltParamA[t] = GetWholeLe<double>(bytes, 56 + 8 * t);
        c.tiltParamB[t] = GetWholeLe<double>(bytes, 72 + 8 * t);
        c.tiltParamF[t] = GetWholeLe<double>(bytes, 88 + 8 * t);
        c.tiltParamC[t] = GetWholeLe<std::uint32_t>(bytes, 112 + 4 * t);
        c.tiltParamD[t] = GetWholeLe<std::uint32_t>(bytes, 120 + 4 * t);
        c.tiltAxisID[t] = GetWholeLe<std::uint16_t>(bytes, 134 + 2 * t);
        c.tiltParamE[t] = GetWholeLe<std::uint16_t>(bytes, 138 + 2 * t);
    }
    // These two come before the tilt counts in the record, at 104 and 108, and end where
    // tiltParamC begins at 112.
    c.zParamC = GetWholeLe<std::uint32_t>(bytes, 104);
    c.zParamD = GetWholeLe<std::uint32_t>(bytes, 108);
    c.analogChannel = GetWholeLe<std::uint16_t>(bytes, 128);
    c.digitalOutputPort = GetWholeLe<std::uint16_t>(bytes, 130);
    c.zAxisID = GetWholeLe<std::uint16_t>(bytes, 132);
    c.tiltParamG = GetWholeLe<std::uint16_t>(bytes, 142);
    c.tiltParamH = GetWholeLe<std::uint16_t>(bytes, 144);
    // Flags take one byte each, and any value other than zero counts as set.
    c.optionFlagA = GetWholeLe<std::uint8_t>(bytes, 146) != 0;
    c.optionFlagB = GetWholeLe<std::uint8_t>(bytes, 147) != 0;
    // For k = 2 the offsets are 168, 180 and 186, so the last ID ends at 188, where the enable
    // flag sits.
    for (std::size_t k = 0; k < 3; ++k) {
        c.rotationCenter[k] = GetWholeLe<double>(bytes, 152 + 8 * k);
        c.stageAxisID[k] = GetWholeLe<std::uint16_t>(bytes, 176 + 2 * k);
        c.subStageAxisID[k] = GetWholeLe<std::uint16_t>(bytes, 182 + 2 * k);
    }
    c.rotationCenterEnabled = GetWholeLe<std::uint8_t>(bytes, 188) != 0;
    return c;
}

// 125 bytes: u16 code @0, u16 unit @2, f64 value @8, u16 axes @16..20, u16 channels @22,24,
// f64 A..F @32..72, u32 G @80, f64[3] @88, u16[3] @112, u16[3] @118, bool @124.
ProfileCommand DecodeProfileCommand(std::span<const std::uint8_t> bytes) {
    ProfileCommand c;
    c.code = GetWholeLe<std::uint16_t>(bytes, 0);
    c.unit = GetWholeLe<std::uint16_t>(bytes, 2);
    c.commandValue = GetWholeLe<double>(bytes, 8);
    // Axis IDs are at 16, 18 and 20; the two analog channels follow directly at 22 and 24.
    for (std::size_t k = 0; k < 3; ++k) c.axisID[k] = GetWholeLe<std::uint16_t>(bytes, 16 + 2 * k);
    c.analogChannel[0] = GetWholeLe<std::uint16_t>(bytes, 22);
    c.analogChannel[1] = GetWholeLe<std::uint16_t>(bytes, 24);
    c.paramA = GetWholeLe<double>(bytes, 32);
    c.paramB = GetWholeLe<double>(bytes, 40);
    c.paramC = GetWholeLe<double>(bytes, 48);
    c.paramD = GetWholeLe<double>(bytes, 56);
    c.paramE = GetWholeLe<double>(bytes, 64);
    c.paramF = GetWholeLe<double>(bytes, 72);
    c.paramG = GetWholeLe<std::uint32_t>(bytes, 80);
    // The same closing block as in the angle-adjustment record, 64 bytes earlier: 88 instead of
    // 152, 112 instead of 176.
    for (std::size_t k = 0; k < 3; ++k) {
        c.rotationCenter[k] = GetWholeLe<double>(bytes, 88 + 8 * k);
        c.stageAxisID[k] = GetWholeLe<std::uint16_t>(bytes, 112 + 2 * k);
        c.subStageAxisID[k] = GetWholeLe<std::uint16_t>(bytes, 118 + 2 * k);
    }
    c.rotationCenterEnabled = GetWholeLe<std::uint8_t>(bytes, 124) != 0;
    return c;
}

}  // namespace Orvane::Sim
