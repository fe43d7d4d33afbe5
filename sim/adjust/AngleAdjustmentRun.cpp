/*
 * Carries out one angle adjustment as a state machine driven by ticks. The constructor checks the
 * command, switches the output and takes the first reading; after that Z steps until the analog
 * signal reaches the threshold, presses, and the tilt axes are scanned for their strongest signal.
 * Tick lets the current move finish, then samples and begins the next one. Every way out, whether
 * success, failure or stop, passes through End, which publishes recordings and status.
 */
#include "sim/adjust/AngleAdjustmentRun.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Sim {
namespace {

// Bounds the targets of one tilt pass, however small the step is against the range.
constexpr std::size_t kMaxPointsPerPass = 1000;
constexpr double kMillisecond = 0.001;

// Turns a 1-based unit into an index; unit 0 would wrap to a huge value, so callers must have
// excluded it.
std::size_t Slot(std::uint16_t unit) {
    return static_cast<std::size_t>(unit) - 1;
}

bool AxisExists(const SimContext& context, std::uint16_t axisID) {
    return axisID >= 1 && axisID <= context.Config().axes;
}

}  // namespace

// Starts the run and may also end it: after a failed check or a refused move the object exists but
// is no longer running.
AngleAdjustmentRun::AngleAdjustmentRun(SimContext& context, const AngleAdjustmentCommand& command)
    : command_(command) {
    ControllerState& state = context.State();
    zRecording_.headerValues = {static_cast<std::int16_t>(command.unit),
                                static_cast<std::int16_t>(command.zAxisID),
                                static_cast<std::int16_t>(command.analogChannel), 0, 0};
    // Both tilt headers are filled even when an axis ID is 0; the last two values are the number
    // of rounds and the passes of that axis.
    for (std::size_t slot = 0; slot < 2; ++slot) {
        Recording& tilt = slot == 0 ? txRecording_ : tyRecording_;
        tilt.headerValues = {static_cast<std::int16_t>(command.unit),
                             static_cast<std::int16_t>(command.tiltAxisID[slot]),
                             static_cast<std::int16_t>(command.analogChannel),
                             static_cast<std::int16_t>(command.tiltParamG),
                             static_cast<std::int16_t>(command.tiltParamE[slot])};
    }
    // Publishing the still empty recordings replaces the points of the unit's previous run.
    PublishRecordings(context);
    SetPhase(context, AdjustingPhase::ZApproach);
    // Set before the checks, so that a failing check can overwrite it with its own status.
    state.angleAdjustmentStatuses[Slot(command.unit)] = {
        static_cast<std::int8_t>(RunStatus::Running), 0};

    // A missing analog channel is also reported with the Z axis as the error axis.
    if (!AxisExists(context, command.zAxisID) ||
        !AnalogInputExists(context, command.analogChannel)) {
        Fail(context, command.zAxisID);
        return;
    }
    for (std::size_t slot = 0; slot < 2; ++slot) {
        const std::uint16_t axisID = command.tiltAxisID[slot];
        if (axisID != 0 && !AxisExists(context, axisID)) {
            Fail(context, axisID);
            return;
        }
    }
    // Lays the rounds out flat: with tiltParamG = 2 and both axes given, the jobs are Tx, Ty, Tx,
    // Ty. With 0 rounds the list stays empty and no tilt scan takes place.
    for (std::uint16_t round = 0; round < command.tiltParamG; ++round) {
        for (std::size_t slot = 0; slot < 2; ++slot) {
            if (command.tiltAxisID[slot] != 0)
                tiltJobs_.push_back({slot, command.tiltAxisID[slot]});
        }
    }
    // Done only after the checks, so a rejected command leaves the output alone.
    SetOutput(context, true);

    zStart_ = AxisPosition(context.State(), command.zAxisID);
    // With zParamA = -2.0 and zParamD = 4 the direction is -1 and the step size 0.5. A zParamD of
    // 0 is raised to 1, which avoids a division by zero and makes the travel a single step.
    zDirection_ = command.zParamA < 0.0 ? -1.0 : 1.0;
    zSteps_ = std::max<std::uint32_t>(command.zParamD, 1);
    zStepSize_ = std::fabs(command.zParamA) / zSteps_;
    // The first reading is where Z stands: a unit already at contact does not move.
    const double signal = Signal(context, command.zParamC);
    Record(context, RecordingKind::AngleAdjustmentZ, command.zAxisID, command.tiltAxisID[0],
           command.tiltAxisID[1], signal);
    if (signal >= command.analogParam) {
        OnApproachSample(context);
    } else {
        BeginApproachStep(context);
    }
}

// The checks come in a fixed order: axis faults, time limit, move progress, travel limit. Only
// when a move and its dwell are over does the switch act, so each case runs once per completed
// step.
void AngleAdjustmentRun::Tick(SimContext& context, double seconds) {
    if (!running_) return;
    elapsed_ += seconds;
    for (std::uint16_t axisID :
         {command_.zAxisID, command_.tiltAxisID[0], command_.tiltAxisID[1]}) {
        if (axisID != 0 && !AxisUsable(context.State(), axisID - 1)) {
            Fail(context, axisID);
            return;
        }
    }
    // The limit covers the whole run, dwell times included, and blames the axis that is being
    // worked on.
    if (command_.adjustParamA > 0.0 && elapsed_ > command_.adjustParamA) {
        Fail(context, CurrentAxis());
        return;
    }
    if (!axisStep_.Advance(context.State(), seconds)) return;
    // A move that ran into a travel limit ends the run on that axis.
    if (const auto axis = axisStep_.Axis(); axis && AxisAtLimit(context.State(), *axis)) {
        // The step helper counts axes from 0, the status from 1.
        Fail(context, static_cast<std::uint16_t>(*axis + 1));
        return;
    }

    switch (step_) {
        // The signal is tested before the step count, so contact found on the very last step still
        // succeeds.
        case Step::Approach: {
            const double signal = Signal(context, command_.zParamC);
            Record(context, RecordingKind::AngleAdjustmentZ, command_.zAxisID,
                   command_.tiltAxisID[0], command_.tiltAxisID[1], signal);
            if (signal >= command_.analogParam) {
                OnApproachSample(context);
            } else if (zStepsDone_ >= zSteps_) {
                Fail(context, command_.zAxisID);  // no contact within the travel
            } else {
                BeginApproachStep(context);
            }
            break;
        }
        // The approach recording becomes visible here, before the tilt scans begin.
        case Step::Press:
            PublishRecordings(context);
            BeginTiltJob(context);
            break;
        case Step::Tilt:
            OnTiltSample(context);
            break;
        // The index moves on only after the axis has settled, so until then CurrentAxis still
        // names this job's axis.
        case Step::TiltSettle:
            ++tiltJobIndex_;
            BeginTiltJob(context);
            break;
        case Step::Return:
            End(context, RunStatus::Done, 0);
            break;
    }
}

// A stop after the end is ignored, which keeps the final status from being overwritten.
void AngleAdjustmentRun::Stop(SimContext& context) {
    if (running_) End(context, RunStatus::Stopped, 0);
}

void AngleAdjustmentRun::BeginApproachStep(SimContext& context) {
    ++zStepsDone_;
    step_ = Step::Approach;
    // Counted from the start position rather than from the present one, so small positioning
    // errors do not add up. With start 10, direction -1 and step size 0.5, the third target is
    // 8.5.
    const double target = zStart_ + zDirection_ * zStepSize_ * zStepsDone_;
    Move(context, command_.zAxisID, target, command_.zParamB, 0.0);
}

// Contact: press on by zParamE, back off by adjustParamB, then the tilt scans.
void AngleAdjustmentRun::OnApproachSample(SimContext& context) {
    step_ = Step::Press;
    const double contact = AxisPosition(context.State(), command_.zAxisID);
    // Pressing and backing off are merged into one move. With contact at 10, direction 1, zParamE
    // 0.2 and adjustParamB 0.05, the target is 10.15; in the other direction it is 9.85.
    const double target = contact + zDirection_ * (command_.zParamE - command_.adjustParamB);
    Move(context, command_.zAxisID, target, command_.zParamB, 0.0);
}

void AngleAdjustmentRun::BeginTiltJob(SimContext& context) {
    if (!running_) return;
    // Also the path taken when no tilt axis was given.
    if (tiltJobIndex_ >= tiltJobs_.size()) {
        BeginReturnOrFinish(context);
        return;
    }
    const TiltJob& job = tiltJobs_[tiltJobIndex_];
    SetPhase(context, job.slot == 0 ? AdjustingPhase::TxScan : AdjustingPhase::TyScan);
    tiltStartPosition_ = AxisPosition(context.State(), job.axisID);
    // This reading is the reference for the gain test at the end of the job; later passes do not
    // renew it.
    tiltStartSignal_ = Signal(context, command_.tiltParamC[job.slot]);
    tiltCenter_ = tiltStartPosition_;
    tiltBestPosition_ = tiltStartPosition_;
    tiltBestSignal_ = tiltStartSignal_;
    tiltPass_ = 0;
    BeginTiltPass(context);
}

// Each pass halves range and step around the best point so far.
void AngleAdjustmentRun::BeginTiltPass(SimContext& context) {
    const std::size_t slot = tiltJobs_[tiltJobIndex_].slot;
    // 2 to the power of -pass: 1, 0.5, 0.25 and so on.
    const double scale = std::ldexp(1.0, -static_cast<int>(tiltPass_));
    const double half = command_.tiltParamA[slot] * scale;
    const double step = command_.tiltParamB[slot] * scale;
    // A single point at the centre remains when the range or step is not positive, or when the
    // step exceeds the full range.
    std::size_t count = 1;
    if (step > 0.0 && half > 0.0) {
        // With half 1.0 and step 0.5 this gives 5 points, from centre - 1 to centre + 1. The 1e-9
        // makes up for rounding: 0.6 / 0.1 comes out just below 6 and would otherwise lose the end
        // point. When the cap applies, the pass stops short of the upper end.
        count = std::min<std::size_t>(static_cast<std::size_t>(2.0 * half / step + 1e-9) + 1,
                                      kMaxPointsPerPass);
    }
    tiltTargets_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        tiltTargets_.push_back(count == 1 ? tiltCenter_ : tiltCenter_ - half + step * i);
    }
    tiltPointIndex_ = 0;
    BeginTiltPoint(context);
}

bool AngleAdjustmentRun::BeginTiltPoint(SimContext& context) {
    step_ = Step::Tilt;
    const TiltJob& job = tiltJobs_[tiltJobIndex_];
    // tiltParamH is in milliseconds, while the step helper takes seconds.
    return Move(context, job.axisID, tiltTargets_[tiltPointIndex_], command_.tiltParamD[job.slot],
                command_.tiltParamH * kMillisecond);
}

void AngleAdjustmentRun::OnTiltSample(SimContext& context) {
    const TiltJob& job = tiltJobs_[tiltJobIndex_];
    const double signal = Signal(context, command_.tiltParamC[job.slot]);
    // The slots are 0 and 1, so 1 - slot is the other tilt axis.
    const std::uint16_t other = command_.tiltAxisID[1 - job.slot];
    Record(context,
           job.slot == 0 ? RecordingKind::AngleAdjustmentTx : RecordingKind::AngleAdjustmentTy,
           job.axisID, command_.zAxisID, other, signal);
    // Strictly greater, so among equal signals the earliest point wins and a flat signal leaves
    // the axis at its start.
    if (signal > tiltBestSignal_) {
        tiltBestSignal_ = signal;
        // Keeps the position actually reached, not the one commanded.
        tiltBestPosition_ = AxisPosition(context.State(), job.axisID);
    }
    if (++tiltPointIndex_ < tiltTargets_.size()) {
        BeginTiltPoint(context);
        return;
    }
    tiltCenter_ = tiltBestPosition_;
    // Incremented before the comparison, so tiltParamE values of 0 and 1 both give one pass.
    if (++tiltPass_ < command_.tiltParamE[job.slot]) {
        BeginTiltPass(context);
        return;
    }
    EndTiltJob(context);
}

// The axis goes to its best point only when that gains at least tiltParamF over the start.
void AngleAdjustmentRun::EndTiltJob(SimContext& context) {
    const TiltJob& job = tiltJobs_[tiltJobIndex_];
    // With a start signal of 2.0, a best of 2.3 and tiltParamF = 0.5 the gain is too small and the
    // axis returns to its start. A tiltParamF of 0 always counts as gained, since the best begins
    // at the start signal.
    const bool gained = tiltBestSignal_ - tiltStartSignal_ >= command_.tiltParamF[job.slot];
    PublishRecordings(context);
    step_ = Step::TiltSettle;
    Move(context, job.axisID, gained ? tiltBestPosition_ : tiltStartPosition_,
         command_.tiltParamD[job.slot], 0.0);
}

// optionFlagB asks for Z to go back to where the run began; without it Z stays at its pressed
// position.
void AngleAdjustmentRun::BeginReturnOrFinish(SimContext& context) {
    if (!command_.optionFlagB) {
        End(context, RunStatus::Done, 0);
        return;
    }
    SetPhase(context, AdjustingPhase::ZReturn);
    step_ = Step::Return;
    Move(context, command_.zAxisID, zStart_, command_.zParamB, 0.0);
}

// A refused move ends the run inside this call, so callers need not test the result but must not
// begin anything further afterwards.
bool AngleAdjustmentRun::Move(SimContext& context, std::uint16_t axisID, double target,
                              double speed, double dwellSeconds) {
    if (axisStep_.Begin(context.State(), static_cast<std::size_t>(axisID) - 1, target, speed,
                        dwellSeconds)) {
        return true;
    }
    Fail(context, axisID);
    return false;
}

double AngleAdjustmentRun::Signal(SimContext& context, std::uint32_t samples) {
    return SampleAnalogInput(context, command_.analogChannel, samples);
}

void AngleAdjustmentRun::Record(SimContext& context, RecordingKind kind, std::uint16_t mainAxis,
                                std::uint16_t secondAxis, std::uint16_t thirdAxis, double signal) {
    Recording& recording = kind == RecordingKind::AngleAdjustmentZ    ? zRecording_
                           : kind == RecordingKind::AngleAdjustmentTx ? txRecording_
                                                                      : tyRecording_;
    // Column order is main axis, signal, second axis, third axis, seconds since the start. For a
    // Tx scan that means Tx, signal, Z, Ty.
    recording.points.push_back({AxisPosition(context.State(), mainAxis), signal,
                                AxisPosition(context.State(), secondAxis),
                                AxisPosition(context.State(), thirdAxis), elapsed_});
}

// During a tilt scan or its settling move this is the tilt axis; in the other steps it is Z.
std::uint16_t AngleAdjustmentRun::CurrentAxis() const {
    if ((step_ == Step::Tilt || step_ == Step::TiltSettle) && tiltJobIndex_ < tiltJobs_.size()) {
        return tiltJobs_[tiltJobIndex_].axisID;
    }
    return command_.zAxisID;
}

void AngleAdjustmentRun::SetPhase(SimContext& context, AdjustingPhase phase) {
    phase_ = phase;
    auto& adjusting = context.State().adjustingStatuses;
    // This list is separate from the one the model checked the unit against, so its size is tested
    // here.
    if (Slot(command_.unit) < adjusting.size()) {
        adjusting[Slot(command_.unit)] = static_cast<std::uint16_t>(phase);
    }
}

void AngleAdjustmentRun::Fail(SimContext& context, std::uint16_t axisID) {
    End(context, RunStatus::Failed, axisID);
}

// Clears running_ first, so later ticks and stops do nothing. A partly finished scan still has its
// points published.
void AngleAdjustmentRun::End(SimContext& context, RunStatus status, std::uint16_t errorAxis) {
    running_ = false;
    ControllerState& state = context.State();
    for (std::uint16_t axisID :
         {command_.zAxisID, command_.tiltAxisID[0], command_.tiltAxisID[1]}) {
        // After Done the last move has already completed, so only a failure or a stop brakes the
        // axes.
        if (status != RunStatus::Done && axisID != 0) HaltAxis(state, axisID - 1);
    }
    // optionFlagA keeps the output on after the run. An output this run never switched is left as
    // it is.
    if (outputSwitched_ && !command_.optionFlagA) SetOutput(context, false);
    PublishRecordings(context);
    SetPhase(context, AdjustingPhase::None);
    state.angleAdjustmentStatuses[Slot(command_.unit)] = {static_cast<std::int8_t>(status),
                                                          static_cast<std::int8_t>(errorAxis)};
}

void AngleAdjustmentRun::PublishRecordings(SimContext& context) {
    context.SetRecording(RecordingKind::AngleAdjustmentZ, command_.unit, zRecording_);
    context.SetRecording(RecordingKind::AngleAdjustmentTx, command_.unit, txRecording_);
    context.SetRecording(RecordingKind::AngleAdjustmentTy, command_.unit, tyRecording_);
}

// A port of 0 or beyond the list means no output: nothing is switched and outputSwitched_ keeps
// its value.
void AngleAdjustmentRun::SetOutput(SimContext& context, bool on) {
    auto& outputs = context.State().digitalOutputs;
    const std::size_t port = command_.digitalOutputPort;
    if (port >= 1 && port <= outputs.size()) {
        outputs[port - 1] = on;
        outputSwitched_ = true;
    }
}

}  // namespace Orvane::Sim
