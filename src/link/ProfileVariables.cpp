/*
 * Maps a kind of recorded profile to the controller variables holding its headers and points, and
 * to the SystemInfo count that sizes its header array. The alignment and angle-adjustment kinds
 * index a table each, while the profile scan has a single entry. Results point into constants with
 * static storage, so callers may keep them and must not free them. The count is a pointer to
 * member, which yields a number only when applied to a SystemInfo.
 */
#include "link/ProfileVariables.h"

#include <array>

namespace {

// Indexed by Alignment::ProfileDataType.
constexpr std::array<ProfileVariables, 6> kAlignment{{
    {"Main.machine.mFieldSearchHeaderStruct", "Main.machine.mFieldSearchDataStructList[",
     "Main.machine.mFieldSearchDataStructList", &SystemInfo::alignmentCount},
    {"Main.machine.mPeakSearchXHeaderStruct", "Main.machine.mPeakSearchXDataStructList[",
     "Main.machine.mPeakSearchXDataStructList", &SystemInfo::alignmentCount},
    {"Main.machine.mPeakSearchYHeaderStruct", "Main.machine.mPeakSearchYDataStructList[",
     "Main.machine.mPeakSearchYDataStructList", &SystemInfo::alignmentCount},
    {"Main.machine.mPeakSearchZHeaderStruct", "Main.machine.mPeakSearchZDataStructList[",
     "Main.machine.mPeakSearchZDataStructList", &SystemInfo::alignmentCount},
    {"Main.machine.mPeakSearchXCh2HeaderStruct", "Main.machine.mPeakSearchXCh2DataStructList[",
     "Main.machine.mPeakSearchXCh2DataStructList", &SystemInfo::alignmentCount},
    {"Main.machine.mPeakSearchYCh2HeaderStruct", "Main.machine.mPeakSearchYCh2DataStructList[",
     "Main.machine.mPeakSearchYCh2DataStructList", &SystemInfo::alignmentCount},
}};

// Indexed by AngleAdjustment::ProfileDataType.
constexpr std::array<ProfileVariables, 3> kAngleAdjustment{{
    {"MAIN.machine.mAngleAdjustmentZHeaderStruct", "MAIN.machine.mAngleAdjustmentZDataStructList[",
     nullptr, &SystemInfo::angleAdjustmentCount},
    {"MAIN.machine.mAngleAdjustmentTxHeaderStruct",
     "MAIN.machine.mAngleAdjustmentTxDataStructList[", nullptr, &SystemInfo::angleAdjustmentCount},
    {"MAIN.machine.mAngleAdjustmentTyHeaderStruct",
     "MAIN.machine.mAngleAdjustmentTyDataStructList[", nullptr, &SystemInfo::angleAdjustmentCount},
}};

// Has a flat list name, as the alignment entries do and the angle-adjustment entries do not.
constexpr ProfileVariables kProfileScan{
    "Main.machine.mProfileHeaderStruct", "Main.machine.mProfileDataStructList[",
    "Main.machine.mProfileDataStructList", &SystemInfo::profileCount};

}  // namespace

const ProfileVariables* AlignmentProfileVariables(std::uint64_t kind) {
    // Being unsigned, kind needs only this upper check: a negative value converted to it becomes
    // huge and gives nullptr, while 0 to 5 select an entry.
    return kind < kAlignment.size() ? &kAlignment[kind] : nullptr;
}

const ProfileVariables* AngleAdjustmentProfileVariables(std::uint64_t kind) {
    return kind < kAngleAdjustment.size() ? &kAngleAdjustment[kind] : nullptr;
}

// Returns a reference because no kind is involved that could fall outside a table.
const ProfileVariables& ProfileScanVariables() {
    return kProfileScan;
}
