/*
 * Defines the fixed-size record that carries an angle-adjustment set, start or stop together with
 * a unit number and a full parameter block.
 */
#pragma once

// The angle-adjustment command record and its writer.

#include <array>
#include <cstdint>

#include "adjust/AngleAdjustmentParameterBlock.h"
#include "link/AdsConnection.h"

inline constexpr const char* kAngleAdjustmentCommandSymbol =
    "MAIN.machine.mAngleAdjustmentCommandStruct";
// This size is part of EncodeAngleAdjustmentCommand's return type, so a change of layout has to
// change it too.
inline constexpr std::size_t kAngleAdjustmentCommandSize = 189;

enum AngleAdjustmentCommandCode : std::uint16_t {
    kAngleAdjustmentSet = 1,
    kAngleAdjustmentStart = 2,
    kAngleAdjustmentStop = 3,
};

std::array<std::uint8_t, kAngleAdjustmentCommandSize> EncodeAngleAdjustmentCommand(
    std::uint16_t commandCode, std::uint16_t unitNumber,
    const AngleAdjustmentParameterBlock& block);

// Writes the record through the command channel; reports nothing.
void SendAngleAdjustmentCommand(AdsConnection& link, std::uint16_t commandCode,
                                std::uint16_t unitNumber,
                                const AngleAdjustmentParameterBlock& block);
