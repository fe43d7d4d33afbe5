/*
 * Turns the configuration into the variable table and keeps that table in step with the controller
 * state. The variables are declared once with fixed byte sizes, a matching state is built from the
 * same configured counts, and each publication then overwrites the published variables' bytes from
 * that state. Declaration has to come first, because publishing looks the variables up by name and
 * takes its element counts from their declared size.
 */
#include "sim/core/ControllerVariables.h"

#include "sim/ByteOrder.h"
#include "sim/core/ControllerVersion.h"
#include "sim/core/RecordingLayout.h"
#include "sim/core/SymbolTable.h"

namespace Orvane::Sim {
namespace {

// Declares a one-dimensional array through the single pair {1, count}. The element size is in
// bytes and must equal the stride PublishState uses for the same name.
void DeclareList(SymbolTable& symbols, const char* name, std::size_t elementSize,
                 std::size_t count) {
    symbols.DeclareArray(name, elementSize, {{1, static_cast<std::uint32_t>(count)}});
}

}  // namespace

void DeclareControllerVariables(SymbolTable& symbols, const ControllerConfig& config,
                                const ControllerVersion& version, const StatusLayout& layout) {
    using namespace Variables;
    // The variable must exist before its bytes can be filled. PublishState does not touch it, so
    // what is encoded here from the configuration stays until something else writes it.
    symbols.Declare(kSystemInfo, kSystemInfoSize);
    EncodeSystemInfo(config, symbols.Bytes(kSystemInfo));
    // Sized from the layout that PublishState later encodes with, so both calls need the same
    // layout.
    symbols.Declare(kAggregateStatus, layout.total);

    symbols.Declare(kAxisCommand, 16);
    symbols.Declare(kAxis2DCommand, 24);
    // Two bytes longer from 1.3.2 on: 1.3.1 declares 40 bytes, while 1.3.2 and 1.4 declare 42.
    symbols.Declare(kAxis3DCommand, version.IsAtLeast(1, 3, 2) ? 42 : 40);
    symbols.Declare(kAlignmentCommand, 389);
    symbols.Declare(kDeviceControlCommand, 16);
    symbols.Declare(kAngleAdjustmentCommand, 189);
    symbols.Declare(kProfileCommand, 125);
    symbols.Declare(kAnalogOutputCommand, 16);
    symbols.Declare(kDigitalOutputCommand, 16);
    symbols.Declare(kPowerMeterCommand, 16);

    // The three target lists have one element per axis, holding one, two or three doubles. With 4
    // axes they take 32, 64 and 96 bytes. A changed element size here needs the same change in
    // PublishState.
    DeclareList(symbols, kAxisTargets, 8, config.axes);
    DeclareList(symbols, kAxis2DTargets, 16, config.axes);
    DeclareList(symbols, kAxis3DTargets, 24, config.axes);
    DeclareList(symbols, kDigitalInputs, 1, config.digitalInputs);
    DeclareList(symbols, kDigitalOutputs, 1, config.digitalOutputs);
    DeclareList(symbols, kAnalogOutputs, 8, config.analogOutputs);
    DeclareList(symbols, kPowerMeterRanges, 2, config.powerMeters);
    DeclareList(symbols, kPowerMeterWaveLengths, 8, config.powerMeters);

    // These are only declared here; PublishState does not fill them.
    DeclareRecordingVariables(symbols, config, version);
}

ControllerState InitialState(const ControllerConfig& config) {
    ControllerState state;
    state.axes.resize(config.axes);
    // Sized by alignment units, not by power meters; the lists counted by power meters are the
    // optical powers, ranges and wavelengths.
    state.powerMeterInfos.resize(config.alignmentUnits);
    state.alignmentStatuses.resize(config.alignmentUnits);
    state.aligningStatuses.resize(config.alignmentUnits);
    state.profileStatuses.resize(config.profileUnits);
    state.analogInputs.resize(config.analogInputs);
    state.analogInputOverrides.resize(config.analogInputs);
    state.angleAdjustmentStatuses.resize(config.angleAdjustmentUnits);
    state.adjustingStatuses.resize(config.angleAdjustmentUnits);
    state.opticalPowers.resize(config.powerMeters);
    state.axis2DTargets.resize(config.axes);
    state.axis3DTargets.resize(config.axes);
    state.digitalInputs.resize(config.digitalInputs);
    state.digitalOutputs.resize(config.digitalOutputs);
    state.analogOutputs.resize(config.analogOutputs);
    state.powerMeterRanges.resize(config.powerMeters);
    // Uses assign where the others use resize, because new elements would otherwise start at zero
    // instead of the default wavelength.
    state.powerMeterWaveLengths.assign(config.powerMeters, kDefaultWaveLength);
    return state;
}

// Rewrites each published variable in full, whatever changed. Command variables, systemInfo and
// the recording variables are left alone, so bytes written there survive a publication.
void PublishState(SymbolTable& symbols, const StatusLayout& layout, const ControllerState& state) {
    using namespace Variables;
    EncodeAggregateStatus(layout, state, symbols.Bytes(kAggregateStatus));

    // Each list publishes as many elements as it declares; missing ones read as zero.
    auto publish = [&](const char* name, std::size_t elementSize, std::size_t count, auto&& put) {
        auto bytes = symbols.Bytes(name);
        // Clearing first keeps old values from lingering when a list in the state has become
        // shorter.
        std::fill(bytes.begin(), bytes.end(), 0);
        const std::size_t declared = bytes.size() / elementSize;
        // Both limits matter, since the state's lists can be resized after InitialState. With 64
        // declared bytes and 8-byte elements, 8 elements fit: a state of 3 fills the first three,
        // and a state of 10 loses its last two.
        for (std::size_t i = 0; i < declared && i < count; ++i) put(bytes, i * elementSize, i);
    };
    // Single-axis targets come from the axis entries themselves, whereas the 2D and 3D targets
    // have lists of their own.
    publish(kAxisTargets, 8, state.axes.size(), [&](auto out, std::size_t at, std::size_t i) {
        PutLe<double>(out, at, state.axes[i].targetPosition);
    });
    publish(kAxis2DTargets, 16, state.axis2DTargets.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                PutLe<double>(out, at, state.axis2DTargets[i][0]);
                PutLe<double>(out, at + 8, state.axis2DTargets[i][1]);
            });
    publish(kAxis3DTargets, 24, state.axis3DTargets.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                // The components land at byte offsets 0, 8 and 16 of the element.
                for (std::size_t c = 0; c < 3; ++c) {
                    PutLe<double>(out, at + c * 8, state.axis3DTargets[i][c]);
                }
            });
    publish(kDigitalInputs, 1, state.digitalInputs.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                PutLe<std::uint8_t>(out, at, state.digitalInputs[i] ? 1 : 0);
            });
    publish(kDigitalOutputs, 1, state.digitalOutputs.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                PutLe<std::uint8_t>(out, at, state.digitalOutputs[i] ? 1 : 0);
            });
    publish(kAnalogOutputs, 8, state.analogOutputs.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                PutLe<double>(out, at, state.analogOutputs[i]);
            });
    publish(kPowerMeterRanges, 2, state.powerMeterRanges.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                PutLe<std::uint16_t>(out, at, state.powerMeterRanges[i]);
            });
    publish(kPowerMeterWaveLengths, 8, state.powerMeterWaveLengths.size(),
            [&](auto out, std::size_t at, std::size_t i) {
                PutLe<double>(out, at, state.powerMeterWaveLengths[i]);
            });
}

}  // namespace Orvane::Sim
