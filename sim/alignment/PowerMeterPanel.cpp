/*
 * Keeps the power meters' settings and published figures in step with the controller state.
 * Install sizes the pause flags and hooks two command records; their handlers store ranges,
 * wavelengths and pauses, and Publish then works from those on each call. The flag per meter lives
 * in this object, while the state only carries the summary over all meters, so Install has to run
 * before either handler or a pause can have an effect.
 */
#include "sim/alignment/PowerMeterPanel.h"

#include <algorithm>
#include <cmath>

#include "sim/ByteOrder.h"
#include "sim/VariableNames.h"
#include "sim/alignment/MeterReading.h"
#include "sim/alignment/OpticalModel.h"

namespace Orvane::Sim {
namespace {

enum : std::uint16_t { kSetRange = 1, kSetWaveLength = 2, kPause = 3 };
constexpr std::uint16_t kSetMeasurementWaveLength = 1;

}  // namespace

void PowerMeterPanel::Install(SimContext& context) {
    // Install fixes the number of flags. A meter beyond it cannot be paused, and Publish treats it
    // as running.
    paused_.assign(context.State().opticalPowers.size(), false);
    // Both handlers capture `this`, so the panel must stay at its address for as long as the
    // context can call them.
    context.OnWrite(Variables::kPowerMeterCommand,
                    [this](SimContext& c, std::span<const std::uint8_t> bytes) {
                        OnPowerMeterCommand(c, bytes);
                    });
    context.OnWrite(Variables::kDeviceControlCommand,
                    [this](SimContext& c, std::span<const std::uint8_t> bytes) {
                        OnDeviceControlCommand(c, bytes);
                    });
}

// 0 u16 command  2 u16 channel (1-based)  8 f64 value
void PowerMeterPanel::OnPowerMeterCommand(SimContext& context,
                                          std::span<const std::uint8_t> bytes) {
    auto& state = context.State();
    const auto command = GetLe<std::uint16_t>(bytes, 0);
    const auto channel = GetLe<std::uint16_t>(bytes, 2);
    const double value = GetLe<double>(bytes, 8);
    // Channels count from 1; with 0 the subtraction below would wrap round to a huge index.
    if (channel == 0) return;
    const std::size_t index = channel - 1u;
    switch (command) {
        case kSetRange:
            if (index < state.powerMeterRanges.size() && std::isfinite(value) &&
                std::abs(value) <= 32768.0) {
                // The signed range is kept as its 16-bit pattern: -20 is stored as 65516, and a
                // cast back to int16 gives -20 again. The finite check comes first because lround
                // has no defined result for NaN.
                state.powerMeterRanges[index] =
                    static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value)));
            }
            break;
        case kSetWaveLength:
            if (index < state.powerMeterWaveLengths.size())
                state.powerMeterWaveLengths[index] = value;
            break;
        case kPause:
            if (index < paused_.size()) paused_[index] = value != 0.0;
            // One flag stands for all meters, so it is worked out anew each time: after pausing 1
            // and 2, resuming 1 leaves it true.
            state.powerMeterPaused =
                std::find(paused_.begin(), paused_.end(), true) != paused_.end();
            break;
        default:
            break;
    }
}

// 0 u16 command  2 u16 signal channel  8 f64 value; signal channel n is power meter n here.
void PowerMeterPanel::OnDeviceControlCommand(SimContext& context,
                                             std::span<const std::uint8_t> bytes) {
    auto& state = context.State();
    const auto channel = GetLe<std::uint16_t>(bytes, 2);
    if (GetLe<std::uint16_t>(bytes, 0) != kSetMeasurementWaveLength) return;
    if (channel >= 1 && channel <= state.powerMeterWaveLengths.size()) {
        state.powerMeterWaveLengths[channel - 1u] = GetLe<double>(bytes, 8);
    }
}

void PowerMeterPanel::Publish(
    SimContext& context, const std::vector<std::array<std::uint32_t, 4>>& signalChannels) const {
    auto& state = context.State();
    for (std::size_t i = 0; i < state.opticalPowers.size(); ++i) {
        // A paused meter keeps showing its last reading.
        if (i < paused_.size() && paused_[i]) continue;
        state.opticalPowers[i] = MeterReadingDbm(context.Config(), state, i + 1);
    }
    const bool channelNumbers = context.IsVersionAtLeast(1, 3, 3);
    for (std::size_t u = 0; u < state.powerMeterInfos.size(); ++u) {
        auto& record = state.powerMeterInfos[u];
        // Clearing first means that bytes not written below read as 0, as does the whole record of
        // a unit without an entry in signalChannels.
        record.fill(0);
        if (channelNumbers) {
            for (std::size_t k = 0; k < 4 && u < signalChannels.size(); ++k) {
                PutLe<std::uint32_t>(record, k * 4, signalChannels[u][k]);
            }
        } else {
            // Record n holds signal channel n: its voltage and its power.
            const double power = u < state.opticalPowers.size() ? state.opticalPowers[u] : 0.0;
            // The reading includes a test override, and both values are 8 bytes wide, so the
            // record is filled up to byte 16 in either format.
            PutLe<double>(record, 0, AnalogInputReading(context.Config(), state, u + 1));
            PutLe<double>(record, 8, power);
        }
    }
}

}  // namespace Orvane::Sim
