#pragma once

// The most units of one kind the link takes from a controller's information record. The
// status record is read whole, up to once per poll period, and every list of the snapshot
// and every command over "all" follows these counts: 255 of each kind keeps the record
// under 18 KiB, far beyond any alignment station. A larger count is taken as a broken
// record, never as a size to allocate.

#include <cstdint>
#include <string>

#include "wire/SystemInfoRecord.h"

inline constexpr std::uint16_t kMaxUnitCount = 255;

// "axisCount 65535 is above 255" for the first count of `info` above kMaxUnitCount; empty
// when every count is within it.
std::string CountAboveBound(const SystemInfo& info);
