// The controller's names of its run statuses and phases.

#include "orvmotion/RunStateNames.h"

#include <span>
#include <string>

namespace Orvane::Motion {

namespace {

// One number of the controller with the text shown for it.
struct Named {
    int value;
    const char* name;
};

// A number without an entry is still shown, as the prefix followed by the number, so an unexpected
// code is not lost.
std::string NameIn(std::span<const Named> names, int value, const char* unknownPrefix) {
    for (const Named& named : names) {
        if (named.value == value) return named.name;
    }
    return unknownPrefix + std::to_string(value);
}

}  // namespace

// The table has no entry for 7, which therefore comes out as "Status7".
std::string AlignmentStatusName(int status) {
    static constexpr Named kNames[] = {
        {0, "Idle"},         {1, "Completed"},     {2, "Aligning"}, {3, "InvalidNumber"},
        {4, "InvalidValue"}, {5, "NoLight"},       {6, "NoPeak"},   {8, "Stopped"},
        {9, "AxisAlarm"},    {10, "AxisServoOff"},
    };
    return NameIn(kNames, status, "Status");
}

// Status 2 is answered before the table because its text depends on the operation and comes from
// the caller. `running` must not be null then, since a string is made from it.
std::string RunStatusName(int status, const char* running) {
    if (status == 2) return running;
    static constexpr Named kNames[] = {
        {0, "Idle"},
        {1, "Completed"},
        {3, "Failed"},
        {4, "Stopped"},
    };
    return NameIn(kNames, status, "Status");
}

std::string AligningPhaseName(int phase) {
    static constexpr Named kNames[] = {
        {0, "None"},
        {1, "FieldSearch"},
        {2, "PeakSearchX"},
        {3, "PeakSearchY"},
        {4, "PeakSearchZ"},
        {5, "PeakSearchXChannel2"},
        {6, "PeakSearchYChannel2"},
        {7, "Rotation"},
        {8, "MmfScan"},
    };
    return NameIn(kNames, phase, "Phase");
}

// These numbers are separate from those of AligningPhaseName: 2 is "TxScan" here but "PeakSearchX"
// there.
std::string AdjustingPhaseName(int phase) {
    static constexpr Named kNames[] = {
        {0, "None"}, {1, "ZApproach"}, {2, "TxScan"}, {3, "TyScan"}, {4, "ZReturn"},
    };
    return NameIn(kNames, phase, "Phase");
}

}  // namespace Orvane::Motion
