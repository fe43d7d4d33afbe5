#pragma once

// The profile command record and its writer.

#include <array>
#include <cstdint>

#include "adjust/ProfileParameterBlock.h"
#include "link/AdsConnection.h"

inline constexpr const char* kProfileCommandSymbol = "Main.machine.mProfileCommandStruct";
inline constexpr std::size_t kProfileCommandSize = 125;

enum ProfileCommandCode : std::uint16_t {
    kProfileSet = 1,
    kProfileStart = 2,
    kProfileStop = 3,
};

std::array<std::uint8_t, kProfileCommandSize> EncodeProfileCommand(
    std::uint16_t commandCode, std::uint16_t profileNumber, double commandValue,
    const ProfileParameterBlock& block);

// Writes the record through the command channel; reports nothing.
void SendProfileCommand(AdsConnection& link, std::uint16_t commandCode, std::uint16_t profileNumber,
                        double commandValue, const ProfileParameterBlock& block);
