#pragma once

// The values the virtual controller publishes for an alignment unit: the alignment status
// (section 3 of the status) and the aligning status, the phase of a running search.

#include <cstdint>

namespace Orvane::Sim::SearchStatus {

inline constexpr std::int8_t kIdle = 0;
inline constexpr std::int8_t kCompleted = 1;  // ended at the peak
inline constexpr std::int8_t kAligning = 2;
inline constexpr std::int8_t kBadNumber = 3;  // axis or channel the controller lacks
inline constexpr std::int8_t kBadValue = 4;   // a value the search cannot run with
inline constexpr std::int8_t kNoLight = 5;    // field search ended below the threshold
// Ended without a peak: where it ended a signal it aligns (channel 1; in the rotation modes
// channel 2 too) is at the meter's floor (0 V when it samples an analog input), or below
// half of what it was at the start.
inline constexpr std::int8_t kNoPeak = 6;
inline constexpr std::int8_t kStopped = 8;  // ended by a stop command
inline constexpr std::int8_t kAxisAlarm = 9;
inline constexpr std::int8_t kAxisServoOff = 10;

}  // namespace Orvane::Sim::SearchStatus

namespace Orvane::Sim::SearchPhase {

inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kFieldSearch = 1;
inline constexpr std::uint16_t kPeakSearchX = 2;
inline constexpr std::uint16_t kPeakSearchY = 3;
inline constexpr std::uint16_t kPeakSearchZ = 4;
inline constexpr std::uint16_t kPeakSearchXCh2 = 5;
inline constexpr std::uint16_t kPeakSearchYCh2 = 6;
inline constexpr std::uint16_t kRotation = 7;
inline constexpr std::uint16_t kMmfScan = 8;

}  // namespace Orvane::Sim::SearchPhase
