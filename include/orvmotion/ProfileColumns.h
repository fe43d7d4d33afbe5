#pragma once

// What the header values and the five columns of each recording kind hold, as the virtual
// controller records them (docs/virtual-controller.md), named with their unit: the names the
// tool's CSV and JSON, the demo and Python's named columns use. A real controller's PLC
// program may record other quantities. Header only, without dependencies; thread-safe.

#include <array>
#include <string_view>

namespace Orvane::Motion {

struct ProfileColumnNames {
    std::array<const char*, 5> header;   // the five header values
    std::array<const char*, 5> columns;  // the five columns of each point
};

// The names for a recording kind given by its enumerator's name ("PeakSearchX",
// "AngleAdjustmentTx", "Profile"); any other name gets the searches' names.
inline const ProfileColumnNames& ProfileColumnsOf(std::string_view kind) {
    static constexpr ProfileColumnNames kSearch{
        {"unit", "mode", "scanAxis", "meterChannel", "signalChannel"},
        {"x_um", "y_um", "z_um", "power_dBm", "analog_V"}};
    // The three angle adjustments share their header; only the column order differs.
    static constexpr std::array<const char*, 5> kAdjustHeader{"unit", "axis", "analogChannel",
                                                              "tiltRounds", "tiltPasses"};
    static constexpr ProfileColumnNames kAdjustZ{
        kAdjustHeader, {"z_um", "signal_V", "tx_deg", "ty_deg", "time_s"}};
    static constexpr ProfileColumnNames kAdjustTx{
        kAdjustHeader, {"tx_deg", "signal_V", "z_um", "ty_deg", "time_s"}};
    static constexpr ProfileColumnNames kAdjustTy{
        kAdjustHeader, {"ty_deg", "signal_V", "z_um", "tx_deg", "time_s"}};
    static constexpr ProfileColumnNames kScan{
        {"axis1", "axis2", "axis3", "analogChannel1", "analogChannel2"},
        {"scanPosition", "signal1_V", "signal2_V", "axis2Position", "axis3Position"}};
    if (kind == "AngleAdjustmentZ") return kAdjustZ;
    if (kind == "AngleAdjustmentTx") return kAdjustTx;
    if (kind == "AngleAdjustmentTy") return kAdjustTy;
    if (kind == "Profile") return kScan;
    return kSearch;
}

}  // namespace Orvane::Motion
