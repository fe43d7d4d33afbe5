#pragma once

// What the header values and the five columns of each recording kind hold, as the virtual
// controller records them (docs/virtual-controller.md), named with their unit. Shared by the
// tool's CSV and JSON and by the demo; header only, without dependencies.

#include <array>
#include <string_view>

namespace OrvTool {

struct ProfileColumns {
    std::array<const char*, 5> header;
    std::array<const char*, 5> columns;
};

inline const ProfileColumns& ColumnsOf(std::string_view kind) {
    static constexpr ProfileColumns kSearch{
        {"unit", "mode", "scanAxis", "meterChannel", "signalChannel"},
        {"x_um", "y_um", "z_um", "power_dBm", "analog_V"}};
    // The three angle adjustments share their header; only the column order differs.
    static constexpr std::array<const char*, 5> kAdjustHeader{"unit", "axis", "analogChannel",
                                                              "tiltRounds", "tiltPasses"};
    static constexpr ProfileColumns kAdjustZ{kAdjustHeader,
                                             {"z_um", "signal_V", "tx_deg", "ty_deg", "time_s"}};
    static constexpr ProfileColumns kAdjustTx{kAdjustHeader,
                                              {"tx_deg", "signal_V", "z_um", "ty_deg", "time_s"}};
    static constexpr ProfileColumns kAdjustTy{kAdjustHeader,
                                              {"ty_deg", "signal_V", "z_um", "tx_deg", "time_s"}};
    static constexpr ProfileColumns kScan{
        {"axis1", "axis2", "axis3", "analogChannel1", "analogChannel2"},
        {"scanPosition", "signal1_V", "signal2_V", "axis2Position", "axis3Position"}};
    if (kind == "AngleAdjustmentZ") return kAdjustZ;
    if (kind == "AngleAdjustmentTx") return kAdjustTx;
    if (kind == "AngleAdjustmentTy") return kAdjustTy;
    if (kind == "Profile") return kScan;
    return kSearch;
}

}  // namespace OrvTool
