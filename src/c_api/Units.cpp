#include "c_api/Units.h"

#include "c_api/CallGuard.h"

namespace OrvC {
namespace {

// The library knows two alignment units at most.
constexpr unsigned kMostAlignmentUnits = 2;
// Every call of an angle-adjustment unit needs this controller version.
constexpr unsigned short kAngleAdjustment[3] = {1, 3, 0};

}  // namespace

Orvane::Motion::Alignment AlignmentUnit(std::uint32_t unit) {
    const unsigned count = AcceptedCounts().alignmentUnits;
    RequireNumber(unit, count < kMostAlignmentUnits ? count : kMostAlignmentUnits);
    return Orvane::Motion::Alignment(unit);
}

Orvane::Motion::AngleAdjustment AngleAdjustmentUnit(std::uint32_t unit) {
    const auto counts = AcceptedCounts();
    RequireNumber(unit, counts.angleAdjustmentUnits);
    if (counts.digitalOutputs == 0) Refuse(ORV_E_OUT_OF_RANGE);
    RequireVersion(kAngleAdjustment[0], kAngleAdjustment[1], kAngleAdjustment[2]);
    return Orvane::Motion::AngleAdjustment(unit);
}

Orvane::Motion::Profile& ScanUnit() {
    RequireNumber(1, AcceptedCounts().profileUnits);
    static Orvane::Motion::Profile scan;
    return scan;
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
        if (!lines.empty()) lines += '\n';
        lines += Orvane::Motion::ParameterRules::Describe(rule);
    }
    return lines;
}

}  // namespace OrvC
