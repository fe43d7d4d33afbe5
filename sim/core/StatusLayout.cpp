/*
 * Computes where each section of the aggregate status lies, writes controller state into those
 * places, and separately encodes the fixed system info. StatusLayout::For derives offsets and
 * total size from the counts and version; EncodeAggregateStatus relies on that layout alone, so
 * the output must be sized from the same one. Lists in the state may be shorter than the layout's
 * counts.
 */
#include "sim/core/StatusLayout.h"

#include <algorithm>
#include <cstring>

#include "sim/ByteOrder.h"
#include "sim/core/ControllerVersion.h"

namespace Orvane::Sim {
namespace {

// The outer modulo turns 8 into 0 for aligned sizes: 71 gives 1, 72 gives 0.
std::size_t PaddingTo8(std::size_t bytes) {
    return (8 - bytes % 8) % 8;
}

void PutUnitStatus(std::span<std::uint8_t> out, std::size_t offset, const SimUnitStatus& entry) {
    PutLe<std::int8_t>(out, offset, entry.status);
    PutLe<std::int8_t>(out, offset + 1, entry.errorAxis);
}

// Past the end it yields T{}, a zero or an empty optional, so a short state list is never read out
// of range.
template <class T>
T At(const std::vector<T>& list, std::size_t index) {
    return index < list.size() ? list[index] : T{};
}

}  // namespace

StatusLayout StatusLayout::For(const ControllerConfig& config, const ControllerVersion& version) {
    StatusLayout layout;
    const bool from130 = version.IsAtLeast(1, 3, 0);
    layout.axes = config.axes;
    layout.alignmentUnits = config.alignmentUnits;
    layout.profileUnits = config.profileUnits;
    // A count of 0 makes a section empty, so the same offset arithmetic and encoder loops serve
    // older versions too.
    layout.analogInputs = from130 ? config.analogInputs : 0;
    layout.angleAdjustmentUnits = from130 ? config.angleAdjustmentUnits : 0;
    layout.powerMeters = config.powerMeters;
    layout.hasCodes = from130;
    layout.hasOpticalPower = version.IsAtLeast(1, 3, 3);

    // at is the running end of the structure: each section takes it as its offset, then moves it
    // by its size, so the order of these steps is the wire order. With 2 axes, 1 alignment unit
    // and 1 profile unit the sections end at 48, 64, 66, 68, 70 and 71; padding1 is 1 and the next
    // part starts at 72.
    std::size_t at = 0;
    layout.axisStates = at;
    at += layout.axes * kAxisStateSize;
    layout.powerMeterInfos = at;
    at += layout.alignmentUnits * kPowerMeterInfoSize;
    layout.alignmentStatuses = at;
    at += layout.alignmentUnits * 2;
    layout.aligningStatuses = at;
    at += layout.alignmentUnits * 2;
    layout.profileStatuses = at;
    at += layout.profileUnits * 2;
    layout.emergency = at;
    at += 1;
    layout.padding1 = PaddingTo8(at);
    at += layout.padding1;

    const std::size_t second = at;
    layout.analogInputValues = at;
    at += layout.analogInputs * 8;
    layout.angleAdjustmentStatuses = at;
    at += layout.angleAdjustmentUnits * 2;
    layout.adjustingStatuses = at;
    at += layout.angleAdjustmentUnits * 2;
    const std::size_t codes = layout.hasCodes ? layout.axes : 0;
    layout.axisCodes = at;
    at += codes;
    layout.axis2DCodes = at;
    at += codes;
    layout.axis3DCodes = at;
    at += codes;
    // With 2 axes, 1 analog input and 1 angle-adjustment unit from 1.3.0 on, this part holds 8 + 2
    // + 2 + 6 = 18 bytes, so 6 are added.
    layout.padding2 = PaddingTo8(at - second);
    at += layout.padding2;

    layout.opticalPowers = at;
    // Without this section opticalPowers equals total, one past the end, so hasOpticalPower must
    // be checked before writing there.
    if (layout.hasOpticalPower) at += layout.powerMeters * 8;
    layout.total = at;
    return layout;
}

void EncodeAggregateStatus(const StatusLayout& layout, const ControllerState& state,
                           std::span<std::uint8_t> out) {
    // Gives padding, unused bytes and missing entries their zeros, whatever the buffer held
    // before.
    std::fill(out.begin(), out.end(), 0);
    for (std::size_t i = 0; i < layout.axes && i < state.axes.size(); ++i) {
        const SimAxis& axis = state.axes[i];
        const std::size_t at = layout.axisStates + i * kAxisStateSize;
        PutLe<double>(out, at, axis.position);
        // Array order is wire order: flag f lands at byte 8 + f, after the position. The ten flags
        // fill bytes 8 to 17 of the 24; 18 to 23 stay zero.
        const bool flags[10] = {
            axis.servoOn,        axis.servoAlarm,           axis.moving,   axis.originSignal,
            axis.cwLimitSignal,  axis.ccwLimitSignal,       axis.stopMark, axis.cwTorqueLimit,
            axis.ccwTorqueLimit, axis.originReturnSucceeded};
        for (std::size_t f = 0; f < 10; ++f) {
            PutLe<std::uint8_t>(out, at + 8 + f, flags[f] ? 1 : 0);
        }
    }
    for (std::size_t i = 0; i < layout.alignmentUnits; ++i) {
        if (i < state.powerMeterInfos.size()) {
            const auto& info = state.powerMeterInfos[i];
            const std::size_t at = layout.powerMeterInfos + i * kPowerMeterInfoSize;
            std::copy(info.begin(), info.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        }
        PutUnitStatus(out, layout.alignmentStatuses + i * 2, At(state.alignmentStatuses, i));
        PutLe<std::uint16_t>(out, layout.aligningStatuses + i * 2, At(state.aligningStatuses, i));
    }
    for (std::size_t i = 0; i < layout.profileUnits; ++i) {
        PutLe<std::uint16_t>(out, layout.profileStatuses + i * 2, At(state.profileStatuses, i));
    }
    PutLe<std::uint8_t>(out, layout.emergency, state.emergency ? 1 : 0);
    for (std::size_t i = 0; i < layout.analogInputs; ++i) {
        // The optional is tested, not its number, so an override of 0 volts still wins over the
        // state's input value.
        const auto override = At(state.analogInputOverrides, i);
        PutLe<double>(out, layout.analogInputValues + i * 8,
                      override ? *override : At(state.analogInputs, i));
    }
    for (std::size_t i = 0; i < layout.angleAdjustmentUnits; ++i) {
        PutUnitStatus(out, layout.angleAdjustmentStatuses + i * 2,
                      At(state.angleAdjustmentStatuses, i));
        PutLe<std::uint16_t>(out, layout.adjustingStatuses + i * 2, At(state.adjustingStatuses, i));
    }
    if (layout.hasCodes) {
        for (std::size_t i = 0; i < layout.axes && i < state.axes.size(); ++i) {
            const SimAxis& axis = state.axes[i];
            PutLe<std::uint8_t>(out, layout.axisCodes + i,
                                axis.axisCodeOverride.value_or(axis.axisCode));
            PutLe<std::uint8_t>(out, layout.axis2DCodes + i,
                                axis.axis2DCodeOverride.value_or(axis.axis2DCode));
            PutLe<std::uint8_t>(out, layout.axis3DCodes + i,
                                axis.axis3DCodeOverride.value_or(axis.axis3DCode));
        }
    }
    if (layout.hasOpticalPower) {
        for (std::size_t i = 0; i < layout.powerMeters; ++i) {
            PutLe<double>(out, layout.opticalPowers + i * 8, At(state.opticalPowers, i));
        }
    }
}

void EncodeSystemInfo(const ControllerConfig& config, std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), 0);
    PutLe<std::uint16_t>(out, 2, config.axes);
    PutLe<std::uint16_t>(out, 4, config.alignmentUnits);
    PutLe<std::uint16_t>(out, 6, config.powerMeters);
    PutLe<std::uint16_t>(out, 8, config.profileUnits);
    constexpr std::size_t kVersionField = 82;
    // Keeps the text NUL-terminated: 81 characters fill bytes 10 to 90, and byte 91 stays zero
    // from the fill. Longer text is cut.
    const std::size_t textLength = std::min(config.versionText.size(), kVersionField - 1);
    // memcpy checks no bounds, so the text is copied only when its whole field fits in out.
    if (out.size() >= 10 + kVersionField) {
        std::memcpy(out.data() + 10, config.versionText.data(), textLength);
    }
    PutLe<std::uint16_t>(out, 92, config.angleAdjustmentUnits);
    PutLe<std::uint16_t>(out, 94, config.digitalInputs);
    PutLe<std::uint16_t>(out, 96, config.digitalOutputs);
    PutLe<std::uint16_t>(out, 98, config.analogInputs);
    PutLe<std::uint16_t>(out, 100, config.analogOutputs);
}

}  // namespace Orvane::Sim
