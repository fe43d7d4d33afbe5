#pragma once

// Where a recording of each kind lives in the controller and how it is laid out.
//
// Per-unit format (from 1.3.0, and always for angle adjustment):
//   header: array [1..units] of 16 bytes: i16 values at 0, 2, 4, 6, 8; u32 total at 12
//   data:   array [1..units][1..packets] of 40000-byte packets, 1000 points x five f64
// Flat format (below 1.3.0, alignment and profile kinds):
//   header: one 20-byte record: i16 values at 0, 2, 4, 12, 14; u32 total at 16
//   data:   array [1..capacity] of 64-byte points, eight f64: values 0, 1, 2, 6, 7 are the
//           five columns, 3 to 5 hold kUnusedPointValue

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/ControllerConfig.h"
#include "sim/Recording.h"

namespace Orvane::Sim {

class ControllerVersion;
class SymbolTable;

inline constexpr std::size_t kPointsPerPacket = 1000;
inline constexpr std::size_t kPacketSize = kPointsPerPacket * 5 * 8;
inline constexpr std::size_t kUnitHeaderSize = 16;
inline constexpr std::size_t kFlatHeaderSize = 20;
inline constexpr std::size_t kFlatPointSize = 64;
// Fill of the unused values of a flat point, so that a wrong column mapping shows.
inline constexpr double kUnusedPointValue = -1.0;

inline constexpr RecordingKind kAllRecordingKinds[] = {
    RecordingKind::FieldSearch,       RecordingKind::PeakSearchX,
    RecordingKind::PeakSearchY,       RecordingKind::PeakSearchZ,
    RecordingKind::PeakSearchXCh2,    RecordingKind::PeakSearchYCh2,
    RecordingKind::AngleAdjustmentZ,  RecordingKind::AngleAdjustmentTx,
    RecordingKind::AngleAdjustmentTy, RecordingKind::Profile,
};

std::string HeaderVariable(RecordingKind kind);
std::string DataListVariable(RecordingKind kind);  // without indexes
bool IsAngleAdjustmentKind(RecordingKind kind);
bool UsesUnitFormat(RecordingKind kind, const ControllerVersion& version);
std::size_t UnitsOf(RecordingKind kind, const ControllerConfig& config);
// Points a unit's recording may hold.
std::size_t RecordingCapacity(const ControllerConfig& config);

// Declares the header and data list of every kind in the version's format.
void DeclareRecordingVariables(SymbolTable& symbols, const ControllerConfig& config,
                               const ControllerVersion& version);

// Lays `recording` into the variables of `kind` for `unit` (1-based). Throws
// std::invalid_argument for a unit out of range or more points than the capacity.
void LayRecording(SymbolTable& symbols, const ControllerConfig& config,
                  const ControllerVersion& version, RecordingKind kind, std::uint16_t unit,
                  const Recording& recording);

}  // namespace Orvane::Sim
