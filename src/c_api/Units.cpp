/*
 * Makes the C++ units behind the C interface only after their checks pass, and turns their error
 * numbers and broken rules into C results. Alignment and angle adjustment objects are built anew
 * for each call and returned by value, while the scan is one object shared by the whole process.
 */
#include "c_api/Units.h"

#include "c_api/CallGuard.h"

namespace OrvC {
namespace Capabilities = Orvane::Motion::Capabilities;

Orvane::Motion::Alignment AlignmentUnit(std::uint32_t unit) {
    RequireAccepted(Capabilities::CheckAlignmentUnit(unit), ORV_E_OUT_OF_RANGE);
    return Orvane::Motion::Alignment(unit);
}

Orvane::Motion::AngleAdjustment AngleAdjustmentUnit(std::uint32_t unit) {
    // A unit the controller lacks, or one without a digital output, before the version.
    RequireAccepted(Capabilities::CheckAngleAdjustmentUnit(unit), ORV_E_OUT_OF_RANGE);
    RequireFeature(Capabilities::Feature::AngleAdjustment);
    return Orvane::Motion::AngleAdjustment(unit);
}

Orvane::Motion::Profile& ScanUnit() {
    RequireNumber(1, AcceptedCounts().profileUnits);
    // Runs to completion once. An exception from the check leaves the pointer unset, so a later
    // call checks again; after success CheckNextProfile is not asked any more.
    static Orvane::Motion::Profile* const scan = [] {
        RequireAccepted(Capabilities::CheckNextProfile(), ORV_E_NO_MORE_UNITS);
        static Orvane::Motion::Profile made;
        return &made;
    }();
    return *scan;
}

std::int32_t UnitCode(int error) {
    switch (error) {
        case 0:
            return ORV_OK;
        case 1:
            return ORV_E_AXIS;
        case 2:
            return ORV_E_BUSY;
        case 3:
            return ORV_E_INVALID_PARAMETER;
        default:
            return ORV_E_INTERNAL;
    }
}

std::string RuleLines(const std::vector<Orvane::Motion::ParameterRules::BrokenRule>& rules) {
    std::string lines;
    for (const auto& rule : rules) {
        // Breaks go between rules only: two rules give one break, none give an empty string.
        if (!lines.empty()) lines += '\n';
        lines += Orvane::Motion::ParameterRules::Describe(rule);
    }
    return lines;
}

}  // namespace OrvC
