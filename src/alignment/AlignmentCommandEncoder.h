/*
 * Packs an alignment or device-control command into a fixed-size byte array and writes it to a
 * named controller symbol over an AdsConnection. Each Send function calls its Encode function and
 * hands the bytes straight to WriteCommand, so the parameter rules are not applied on this path.
 */
#pragma once

// The alignment command record and the device-control record, and their writes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "alignment/AlignmentParameterBlock.h"

class AdsConnection;

namespace Orvane::Motion {

inline constexpr const char* kAlignmentCommandSymbol = "Main.machine.alignmentCommand";
inline constexpr const char* kDeviceControlCommandSymbol = "MAIN.machine.mDeviceControlCommand";
// The last field is one byte at offset 388, which gives 389 with no padding at the end.
inline constexpr std::size_t kAlignmentCommandSize = 389;
inline constexpr std::size_t kDeviceControlCommandSize = 16;

using AlignmentCommandRecord = std::array<std::uint8_t, kAlignmentCommandSize>;
using DeviceControlCommandRecord = std::array<std::uint8_t, kDeviceControlCommandSize>;
static_assert(sizeof(AlignmentCommandRecord) == 389);
static_assert(sizeof(DeviceControlCommandRecord) == 16);

AlignmentCommandRecord EncodeAlignmentCommand(std::uint16_t command, std::uint16_t unit,
                                              const AlignmentParameterBlock& block);
DeviceControlCommandRecord EncodeDeviceControlCommand(std::uint16_t command, std::uint16_t channel,
                                                      double value);

// Encode and write through the link's command channel; never raise, report nothing.
void SendAlignmentCommand(AdsConnection& link, std::uint32_t command, std::uint32_t unit,
                          const AlignmentParameterBlock& block);
// Command and channel are narrowed to 16 bits for the record, so only values up to 65535 arrive
// unchanged.
void SendDeviceControlCommand(AdsConnection& link, std::uint32_t command, std::uint32_t channel,
                              double value);

}  // namespace Orvane::Motion
