#pragma once

// A recorded profile as the controller keeps it: five header values and points of five
// values. The core lays it into the kind's header variable and data list in the format of
// the configured version.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvane::Sim {

enum class RecordingKind {
    FieldSearch,
    PeakSearchX,
    PeakSearchY,
    PeakSearchZ,
    PeakSearchXCh2,
    PeakSearchYCh2,
    AngleAdjustmentZ,
    AngleAdjustmentTx,
    AngleAdjustmentTy,
    Profile,
};

struct Recording {
    std::array<std::int16_t, 5> headerValues{};
    std::vector<std::array<double, 5>> points;
};

}  // namespace Orvane::Sim
