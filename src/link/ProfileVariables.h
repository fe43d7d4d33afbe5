#pragma once

// The controller variables of each kind of recorded profile. Constant tables, safe on any
// thread.

#include <cstdint>

#include "wire/SystemInfoRecord.h"

struct ProfileVariables {
    const char* headerName;
    // From 1.3.0: the unit, "][", the packet and "]" follow.
    const char* listName;
    // Below 1.3.0: the one flat list; nullptr where the per-unit format is always used.
    const char* flatListName;
    // systemInfo count that gives the length of the per-unit header array.
    std::uint16_t SystemInfo::*headerArrayLength;
};

// nullptr for a kind outside the table.
const ProfileVariables* AlignmentProfileVariables(std::uint64_t kind);
const ProfileVariables* AngleAdjustmentProfileVariables(std::uint64_t kind);
const ProfileVariables& ProfileScanVariables();
