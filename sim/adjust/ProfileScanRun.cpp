/*
 * Runs one profile scan as a state machine driven by Tick. The constructor validates the command,
 * works out the start and the number of points and starts the approach move. Each finished step
 * then either leads into the first point or samples the current one and begins the next. Points
 * collect in recording_ until End publishes them with the closing status, whether the scan is
 * done, failed or stopped. The constructor can already end the scan, so Running() is meaningful
 * right after construction.
 */
#include "sim/adjust/ProfileScanRun.h"

#include <algorithm>

namespace Orvane::Sim {
namespace {

constexpr double kMillisecond = 0.001;

// Units count from 1, so unit 1 uses index 0. Nothing is checked here; the unit must be valid
// before it arrives.
std::size_t Slot(std::uint16_t unit) {
    return static_cast<std::size_t>(unit) - 1;
}

void SetStatus(SimContext& context, std::uint16_t unit, RunStatus status) {
    context.State().profileStatuses[Slot(unit)] = static_cast<std::uint16_t>(status);
}

}  // namespace

ProfileScanRun::ProfileScanRun(SimContext& context, const ProfileCommand& command)
    : command_(command) {
    recording_.headerValues = {static_cast<std::int16_t>(command.axisID[0]),
                               static_cast<std::int16_t>(command.axisID[1]),
                               static_cast<std::int16_t>(command.axisID[2]),
                               static_cast<std::int16_t>(command.analogChannel[0]),
                               static_cast<std::int16_t>(command.analogChannel[1])};
    // Published with headers but no points, so the unit shows an empty profile while the scan
    // runs.
    context.SetRecording(RecordingKind::Profile, command.unit, recording_);
    SetStatus(context, command.unit, RunStatus::Running);

    // Axis ID 0 passes this test and means "no axis": its position is then recorded as 0.
    const std::uint16_t axes = context.Config().axes;
    const bool axesExist = std::all_of(command.axisID.begin(), command.axisID.end(),
                                       [axes](std::uint16_t axis) { return axis <= axes; });
    const bool channelsExist =
        AnalogInputExists(context, command.analogChannel[0]) &&
        (command.analogChannel[1] == 0 || AnalogInputExists(context, command.analogChannel[1]));
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (!axesExist || !channelsExist || !(command.paramD > 0.0)) {
        End(context, RunStatus::Failed);
        return;
    }
    if (command.axisID[0] != 0) scanAxis_ = command.axisID[0] - 1;

    // The range runs from paramA before the start position to paramB beyond it.
    const double start = AxisPosition(context.State(), command.axisID[0]);
    // A negative paramA or paramB counts as 0, so the range cannot start beyond the start position
    // or end before it.
    from_ = start - std::max(command.paramA, 0.0);
    const double span = std::max(command.paramA, 0.0) + std::max(command.paramB, 0.0);
    const std::size_t limit = std::max<std::size_t>(context.RecordingCapacity(), 1);
    const double steps = span / command.paramD;  // NaN and overlarge ranges end up bounded
    // The small addend keeps a step that division leaves just short of a whole number: 0.3 / 0.1
    // gives 2.9999999999999996, which still yields 3 steps and 4 points. NaN gives a single point.
    pointCount_ = steps >= 0.0 && steps < static_cast<double>(limit - 1)
                      ? static_cast<std::size_t>(steps + 1e-9) + 1
                      : (steps >= 0.0 ? limit : 1);
    if (command.paramG != 0) pointCount_ = std::min<std::size_t>(pointCount_, command.paramG);

    if (!axisStep_.Begin(context.State(), scanAxis_, from_, command.paramF, 0.0)) {
        End(context, RunStatus::Failed);
    }
}

void ProfileScanRun::Tick(SimContext& context, double seconds) {
    if (!running_) return;
    elapsed_ += seconds;
    // Checked before the step advances, so a servo that drops out or alarms in mid-move fails the
    // scan without waiting for the axis to settle.
    if (scanAxis_ && !AxisUsable(context.State(), *scanAxis_)) {
        End(context, RunStatus::Failed);
        return;
    }
    if (!axisStep_.Advance(context.State(), seconds)) return;
    if (scanAxis_ && AxisAtLimit(context.State(), *scanAxis_)) {
        End(context, RunStatus::Failed);  // the range runs past a travel limit
        return;
    }
    // The approach ends at from_ without a dwell. Point 0 has the same target but goes through
    // BeginPoint, so it gets the paramC dwell before it is sampled.
    if (approaching_) {
        approaching_ = false;
        BeginPoint(context);
        return;
    }
    const double first = SampleAnalogInput(context, command_.analogChannel[0], 1);
    const double second = command_.analogChannel[1] != 0
                              ? SampleAnalogInput(context, command_.analogChannel[1], 1)
                              : 0.0;
    recording_.points.push_back({AxisPosition(context.State(), command_.axisID[0]), first, second,
                                 AxisPosition(context.State(), command_.axisID[1]),
                                 AxisPosition(context.State(), command_.axisID[2])});
    // With 3 points, indexes 0 to 2 are sampled and the third increment ends the scan.
    if (++pointIndex_ >= pointCount_) {
        End(context, RunStatus::Done);
        return;
    }
    BeginPoint(context);
}

// A scan that has already ended keeps its final status.
void ProfileScanRun::Stop(SimContext& context) {
    if (!running_) return;
    if (scanAxis_) HaltAxis(context.State(), *scanAxis_);
    End(context, RunStatus::Stopped);
}

void ProfileScanRun::BeginPoint(SimContext& context) {
    // Computed from from_ each time rather than by adding to the last target, so rounding errors
    // do not build up over a long scan.
    const double target = from_ + command_.paramD * static_cast<double>(pointIndex_);
    if (!axisStep_.Begin(context.State(), scanAxis_, target, command_.paramE,
                         command_.paramC * kMillisecond)) {
        End(context, RunStatus::Failed);
    }
}

// The recording goes out before the status, with whatever points were taken so far, so a failed or
// stopped scan still delivers a partial profile.
void ProfileScanRun::End(SimContext& context, RunStatus status) {
    running_ = false;
    context.SetRecording(RecordingKind::Profile, command_.unit, recording_);
    SetStatus(context, command_.unit, status);
}

}  // namespace Orvane::Sim
