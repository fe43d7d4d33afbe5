/*
 * Carries out one alignment search as a chain of scans spread over many ticks. The constructor
 * checks the parameters, notes the starting position and signal and begins the first scan; each
 * Tick checks the axes and steps the scan, and once its last move has settled, Advance chooses the
 * next stage. The current scan lives in scan_, which Begin replaces whole, while peaks, rounds and
 * the starting signal outlast it. A run finishes through End, which writes the status and clears
 * running_, so code that follows a move must allow for the run being over.
 */
#include "sim/alignment/SearchRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/alignment/MeterReading.h"
#include "sim/alignment/OpticalModel.h"
#include "sim/alignment/SearchPatterns.h"
#include "sim/alignment/SearchStatus.h"
#include "sim/motion/AxisMotion.h"

namespace Orvane::Sim {
namespace {

// Points a scan may take in one tick when the axes settle at once.
constexpr int kPointsPerTick = 8;
constexpr double kRadPerDegree = std::numbers::pi / 180.0;
// A run that ends below this share of the signal it started with has lost the light.
constexpr double kWorseThanStart = 0.5;

bool UsesY(SearchMode mode) {
    return mode != SearchMode::Single;
}
bool UsesZ(SearchMode mode) {
    return mode == SearchMode::Focus || mode == SearchMode::LoopBack;
}
bool Rotates(SearchMode mode) {
    return mode == SearchMode::TwoChRotation || mode == SearchMode::MMFRotation;
}
// In these modes sub-mode 1 skips the field search and sub-mode 2 stops after it; the other modes
// ignore the value.
bool HasSubMode(SearchMode mode) {
    return mode == SearchMode::Single || mode == SearchMode::Focus;
}
// NaN fails the first comparison, so it is refused along with zero and negative values.
bool PositiveFinite(double value) {
    return value > 0.0 && std::isfinite(value);
}

}  // namespace

// The unit must be one that exists: Validate does not look at it, and even a refusal writes its
// status at unitIndex_.
SearchRun::SearchRun(SimContext& context, SearchMode mode, const SearchParameters& parameters)
    : mode_(mode), p_(parameters), unitIndex_(parameters.unit - 1u) {
    auto& state = context.State();
    // A refused run ends before it has touched a range, a recording or an axis; only the unit's
    // status and phase are written.
    if (const std::uint8_t refusal = Validate(context); refusal != 0) {
        End(context, static_cast<std::int8_t>(refusal));
        return;
    }
    const std::size_t axisCount = UsesZ(mode_) ? 3 : UsesY(mode_) ? 2 : 1;
    // watchedAxes_ holds 1-based numbers, unlike the 0-based indices in a scan's axes. It lists
    // the axes of the whole run, so one that fails ends the run even while another is being
    // scanned.
    for (std::size_t i = 0; i < axisCount; ++i) watchedAxes_.push_back(p_.axis[i]);
    if (Rotates(mode_)) watchedAxes_.push_back(p_.rotationAxis);
    if (mode_ == SearchMode::MMFRotation) watchedAxes_.push_back(p_.mmfAxis);
    // All three are read whatever the mode; a number that names no axis gives 0.
    for (std::size_t i = 0; i < 3; ++i) startPosition_[i] = Position(context, p_.axis[i]);

    const std::size_t signals = Rotates(mode_) ? 2 : 1;
    // The ranges are set before the starting signal is read, so that Complete compares two
    // readings taken with the same ranges.
    for (std::size_t c = 0; c < signals && !p_.sampleAnalog; ++c) {
        state.powerMeterRanges[p_.powerMeterChannel[c] - 1] =
            static_cast<std::uint16_t>(static_cast<std::int16_t>(p_.powerMeterRange[c]));
    }
    for (std::size_t c = 0; c < signals; ++c) startSignal_[c] = Signal(context, c);
    // Empty recordings take the place of those from an earlier run, so a stage that this run does
    // not reach shows no old profile.
    for (RecordingKind kind : {RecordingKind::FieldSearch, RecordingKind::PeakSearchX,
                               RecordingKind::PeakSearchY, RecordingKind::PeakSearchZ,
                               RecordingKind::PeakSearchXCh2, RecordingKind::PeakSearchYCh2}) {
        context.SetRecording(kind, p_.unit, Recording{});
    }
    // Set before the axes are checked, because a failed check writes its own status over this one.
    state.alignmentStatuses[unitIndex_] = {SearchStatus::kAligning, 0};
    if (!CheckAxes(context)) return;
    if (HasSubMode(mode_) && p_.subMode == 1) {
        round_ = 1;
        BeginPeak(context, Stage::PeakX);
    } else {
        BeginField(context);
    }
}

// Returns 0 or the status to refuse with, and changes nothing. Axis and channel numbers are
// checked before values, so a record with both kinds of mistake reports kBadNumber.
std::uint8_t SearchRun::Validate(SimContext& context) const {
    const auto& state = context.State();
    const auto axisExists = [&](std::uint32_t n) { return n >= 1 && n <= state.axes.size(); };
    const std::size_t axisCount = UsesZ(mode_) ? 3 : UsesY(mode_) ? 2 : 1;
    for (std::size_t i = 0; i < axisCount; ++i) {
        if (!axisExists(p_.axis[i])) return SearchStatus::kBadNumber;
        // Each coordinate needs an axis of its own; otherwise one search would undo the position
        // found by another.
        for (std::size_t k = 0; k < i; ++k) {
            if (p_.axis[k] == p_.axis[i]) return SearchStatus::kBadNumber;
        }
    }
    if (Rotates(mode_) && !axisExists(p_.rotationAxis)) return SearchStatus::kBadNumber;
    if (mode_ == SearchMode::MMFRotation && !axisExists(p_.mmfAxis))
        return SearchStatus::kBadNumber;
    const std::size_t signals = Rotates(mode_) ? 2 : 1;
    for (std::size_t c = 0; c < signals; ++c) {
        // Only the kind of channel that is sampled gets checked, which is why ProfilePoint tests
        // the meter number again.
        const std::uint32_t channel =
            p_.sampleAnalog ? p_.analogChannel[c] : p_.powerMeterChannel[c];
        const std::size_t count =
            p_.sampleAnalog ? state.analogInputs.size() : state.opticalPowers.size();
        if (channel < 1 || channel > count) return SearchStatus::kBadNumber;
    }

    if (HasSubMode(mode_) && p_.subMode > 2) return SearchStatus::kBadValue;
    for (std::size_t i = 0; i < axisCount; ++i) {
        if (!PositiveFinite(p_.speed[i]) || !PositiveFinite(p_.peakWidth[i])) {
            return SearchStatus::kBadValue;
        }
        // A range of 0 is allowed and keeps that axis at its start during the field search; the
        // pitch must be positive because it spaces the points.
        if (!PositiveFinite(p_.fieldPitch[i]) || !(p_.fieldRange[i] >= 0.0) ||
            !std::isfinite(p_.fieldRange[i])) {
            return SearchStatus::kBadValue;
        }
    }
    // The negated comparison also refuses NaN. The dwell is in milliseconds, so the limit is 10
    // seconds per point.
    if (p_.peakRounds == 0 || !(p_.fieldDwell >= 0.0) || p_.fieldDwell > 10000.0) {
        return SearchStatus::kBadValue;
    }
    // The core spacing is a divisor in BeginRotation, and the direction is used there as a bare
    // sign, so nothing but 1 and -1 will do.
    if (Rotates(mode_) &&
        (!PositiveFinite(p_.coreSpacing) || !PositiveFinite(p_.rotationSpeed) ||
         (p_.rotationDirection != 1 && p_.rotationDirection != -1) || p_.rotationRounds == 0)) {
        return SearchStatus::kBadValue;
    }
    if (mode_ == SearchMode::MMFRotation &&
        (!PositiveFinite(p_.mmfSpeed) || !PositiveFinite(p_.mmfWidth))) {
        return SearchStatus::kBadValue;
    }
    return 0;
}

// Ends the run at the first axis that cannot move and returns false; callers must then leave the
// run alone. An axis that is both in alarm and off is reported as an alarm.
bool SearchRun::CheckAxes(SimContext& context) {
    const auto& axes = context.State().axes;
    for (std::size_t number : watchedAxes_) {
        const SimAxis& axis = axes[number - 1];
        if (axis.servoAlarm || axis.injectedAlarm) {
            End(context, SearchStatus::kAxisAlarm, static_cast<std::uint32_t>(number));
            return false;
        }
        if (!axis.servoOn) {
            End(context, SearchStatus::kAxisServoOff, static_cast<std::uint32_t>(number));
            return false;
        }
    }
    return true;
}

// Asks only about the axes of the current scan, by 0-based index.
bool SearchRun::Settled(SimContext& context) const {
    return std::all_of(scan_.axes.begin(), scan_.axes.end(),
                       [&](std::size_t index) { return IsAxisSettled(context.State(), index); });
}

// `targets` follows the order of scan_.axes. Returns false once the run has been ended by a
// refused move; axes earlier in the list may already have their orders by then.
bool SearchRun::MoveTo(SimContext& context, const std::vector<double>& targets) {
    for (std::size_t a = 0; a < scan_.axes.size(); ++a) {
        if (!RequestAxisMove(context.State(), scan_.axes[a], targets[a], scan_.speeds[a])) {
            // A refusal is first put down to an alarm or a servo that is off, which CheckAxes
            // reports itself. Only if the axes are in order does it count as a bad number, with
            // the index turned back into a 1-based axis number.
            if (CheckAxes(context)) End(context, SearchStatus::kBadNumber, scan_.axes[a] + 1u);
            return false;
        }
    }
    return true;
}

double SearchRun::Position(SimContext& context, std::size_t axisNumber) const {
    const auto& axes = context.State().axes;
    return axisNumber >= 1 && axisNumber <= axes.size() ? axes[axisNumber - 1].position : 0.0;
}

// Gives volts for an analog input and microwatts for a meter, so 0.01 mW reads as 10. The field
// threshold is compared with this value and is therefore in the same unit.
double SearchRun::Signal(SimContext& context, std::size_t signal) const {
    const auto& state = context.State();
    if (p_.sampleAnalog) {
        return AnalogInputReading(context.Config(), state, p_.analogChannel[signal]);
    }
    constexpr double kMicrowattPerMilliwatt = 1000.0;
    return MeterReadingMilliwatt(context.Config(), state, p_.powerMeterChannel[signal]) *
           kMicrowattPerMilliwatt;
}

// Records both the meter and the analog value, whichever of them steers the search. The power is
// in dBm here, not in the microwatts that Signal returns, and coordinates the mode does not use
// are 0.
std::array<double, 5> SearchRun::ProfilePoint(SimContext& context, std::size_t signal) const {
    const auto& state = context.State();
    const std::size_t meter = p_.powerMeterChannel[signal];
    const double power = meter >= 1 && meter <= state.opticalPowers.size()
                             ? MeterReadingDbm(context.Config(), state, meter)
                             : 0.0;
    const double volt = AnalogInputVolt(context.Config(), state, p_.analogChannel[signal]);
    return {Position(context, p_.axis[0]), UsesY(mode_) ? Position(context, p_.axis[1]) : 0.0,
            UsesZ(mode_) ? Position(context, p_.axis[2]) : 0.0, power, volt};
}

void SearchRun::BeginField(SimContext& context) {
    Scan scan;
    scan.stage = Stage::Field;
    scan.kind = RecordingKind::FieldSearch;
    scan.phase = SearchPhase::kFieldSearch;
    scan.seekThreshold = true;
    scan.threshold = p_.threshold[0];
    scan.dwellSeconds = p_.fieldDwell / 1000.0;
    if (UsesY(mode_)) {
        scan.axes = {p_.axis[0] - 1u, p_.axis[1] - 1u};
        scan.speeds = {p_.speed[0], p_.speed[1]};
        // The ranges are full widths, hence the halves. In the one-axis case below, range 10 and
        // pitch 2 give the offsets 0, 2, -2, 4, -4 around the start.
        for (const auto& offset : SpiralOffsets({p_.fieldRange[0] / 2.0, p_.fieldRange[1] / 2.0},
                                                {p_.fieldPitch[0], p_.fieldPitch[1]})) {
            scan.targets.push_back({startPosition_[0] + offset[0], startPosition_[1] + offset[1]});
        }
    } else {
        scan.axes = {p_.axis[0] - 1u};
        scan.speeds = {p_.speed[0]};
        for (double offset : AlternatingOffsets(p_.fieldRange[0] / 2.0, p_.fieldPitch[0])) {
            scan.targets.push_back({startPosition_[0] + offset});
        }
    }
    Begin(context, std::move(scan));
}

// Scans a line centred on where the axis stands now, not on the start of the run, so each search
// builds on the peak that the last one moved to.
void SearchRun::BeginPeak(SimContext& context, Stage stage) {
    Scan scan;
    scan.stage = stage;
    const bool second = stage == Stage::PeakXCh2 || stage == Stage::PeakYCh2;
    const std::size_t i = stage == Stage::PeakZ                                 ? 2
                          : (stage == Stage::PeakY || stage == Stage::PeakYCh2) ? 1
                                                                                : 0;
    switch (stage) {
        case Stage::PeakX:
            scan.kind = RecordingKind::PeakSearchX;
            scan.phase = SearchPhase::kPeakSearchX;
            break;
        case Stage::PeakY:
            scan.kind = RecordingKind::PeakSearchY;
            scan.phase = SearchPhase::kPeakSearchY;
            break;
        case Stage::PeakZ:
            scan.kind = RecordingKind::PeakSearchZ;
            scan.phase = SearchPhase::kPeakSearchZ;
            break;
        case Stage::PeakXCh2:
            scan.kind = RecordingKind::PeakSearchXCh2;
            scan.phase = SearchPhase::kPeakSearchXCh2;
            break;
        default:
            scan.kind = RecordingKind::PeakSearchYCh2;
            scan.phase = SearchPhase::kPeakSearchYCh2;
            break;
    }
    scan.signal = second ? 1 : 0;
    scan.axisElement = i;
    // X and Y take the level of the channel they sample; the depth search has one of its own.
    scan.levelPercent = stage == Stage::PeakZ ? p_.depthPeakLevel : p_.peakLevel[scan.signal];
    scan.earlyStopPercent = p_.earlyStop[i];
    scan.axes = {p_.axis[i] - 1u};
    scan.centre = {Position(context, p_.axis[i])};
    scan.slope = {1.0};
    scan.speeds = {p_.speed[i]};
    // A tilted X or Y axis carries the focus along with it.
    if (i < 2 && UsesZ(mode_) && p_.angle[i] != 0.0) {
        scan.axes.push_back(p_.axis[2] - 1u);
        scan.centre.push_back(Position(context, p_.axis[2]));
        // Z follows by the tangent of the angle: at 8 degrees, 10 units along X or Y move it by
        // about 1.405. The scanned axis stays first in the lists, since StepSweep and FinishScan
        // read the scan's position from the front.
        scan.slope.push_back(std::tan(p_.angle[i] * kRadPerDegree));
        scan.speeds.push_back(p_.speed[2]);
    }
    scan.offsets = LineOffsets(p_.peakWidth[i], p_.peakPoints[i]);
    scan.sweep = true;
    Begin(context, std::move(scan));
}

// Rotates by the roll that the two channels' peaks show, or, once there is none left to
// correct, goes on to the last peak searches on channel 1.
void SearchRun::BeginRotation(SimContext& context) {
    // Core 2 lies beside core 1 at the core spacing; its peak is off in Y by the roll.
    const double offsetY = channel2Peak_[1] - channel1Peak_[1];
    // The clamp keeps asin defined when the offset exceeds the spacing. With spacing 875 and an
    // offset of -15.27 the roll is 1 degree, and for direction 1 the axis then turns by -1 degree.
    const double roll = std::asin(std::clamp(-offsetY / p_.coreSpacing, -1.0, 1.0)) / kRadPerDegree;
    if (std::abs(offsetY) <= p_.tolerance[1] || rotationRound_ >= p_.rotationRounds) {
        // Makes AfterRound go on to the end instead of back to channel 2. Using up the rotation
        // rounds leads here as well and is not a failure in itself.
        finalRounds_ = true;
        round_ = 1;
        // The channel 2 scans may have cleared this flag, so the last rounds start afresh.
        roundConverged_ = true;
        BeginPeak(context, Stage::PeakX);
        return;
    }
    ++rotationRound_;
    Scan scan;
    scan.stage = Stage::Rotate;
    scan.phase = SearchPhase::kRotation;
    scan.axes = {p_.rotationAxis - 1u};
    scan.centre = {Position(context, p_.rotationAxis) - p_.rotationDirection * roll};
    scan.slope = {1.0};
    scan.speeds = {p_.rotationSpeed};
    // A single offset of 0 makes the scan one move to the new angle, which StepScan handles like a
    // field of one point.
    scan.offsets = {0.0};
    Begin(context, std::move(scan));
}

void SearchRun::BeginMmf(SimContext& context) {
    Scan scan;
    scan.stage = Stage::Mmf;
    scan.phase = SearchPhase::kMmfScan;
    scan.levelPercent = p_.peakLevel[0];
    scan.axes = {p_.mmfAxis - 1u};
    scan.centre = {Position(context, p_.mmfAxis)};
    scan.slope = {1.0};
    scan.speeds = {p_.mmfSpeed};
    // The width comes in thousandths of the axis unit, so 500 spans 0.5. The number of points is
    // borrowed from the X search. With no recording kind set, the samples serve the fit but no
    // profile is stored.
    scan.offsets = LineOffsets(p_.mmfWidth / 1000.0, p_.peakPoints[0]);
    scan.sweep = true;
    Begin(context, std::move(scan));
}

void SearchRun::Begin(SimContext& context, Scan scan) {
    // A field search brings its own targets; for the others each offset becomes one position per
    // axis, centre plus slope times offset.
    if (scan.targets.empty()) {
        for (double offset : scan.offsets) {
            std::vector<double> targets;
            for (std::size_t a = 0; a < scan.axes.size(); ++a) {
                targets.push_back(scan.centre[a] + scan.slope[a] * offset);
            }
            scan.targets.push_back(std::move(targets));
        }
    }
    const std::size_t meter =
        p_.sampleAnalog ? p_.analogChannel[scan.signal] : p_.powerMeterChannel[scan.signal];
    // In order: unit, mode, scanned axis, sampled channel and signal, with the axis and the signal
    // counted from 1.
    scan.recording.headerValues = {static_cast<std::int16_t>(p_.unit), p_.mode,
                                   static_cast<std::int16_t>(scan.axes.front() + 1),
                                   static_cast<std::int16_t>(meter),
                                   static_cast<std::int16_t>(scan.signal + 1)};
    // The scan must be in place before the move, as MoveTo takes its axes and speeds from scan_.
    // The phase is also set first: a refused move ends the run and resets the phase, which a later
    // SetPhase would overwrite.
    scan_ = std::move(scan);
    SetPhase(context, scan_.phase);
    MoveTo(context, scan_.targets.front());
}

void SearchRun::TakeSample(SimContext& context, double offset) {
    const double signal = Signal(context, scan_.signal);
    scan_.signals.push_back(signal);
    scan_.sampledOffsets.push_back(offset);
    if (scan_.kind) scan_.recording.points.push_back(ProfilePoint(context, scan_.signal));
    // Once the signal has fallen far enough below the peak passed, the rest is not needed.
    if (scan_.earlyStopPercent > 0.0) {
        // The largest sample must lie before the latest one, so a signal still rising does not
        // stop the sampling. With a largest value of 10 and 40 percent, a later sample below 4
        // does. A percentage of 0 turns this off.
        const auto largest = std::max_element(scan_.signals.begin(), scan_.signals.end());
        scan_.samplingDone = largest != scan_.signals.end() - 1 &&
                             signal < *largest * scan_.earlyStopPercent / 100.0;
    }
}

// Works through three steps over successive ticks: reach the first point, sweep to the last one
// while sampling, then move to the peak. Returns true only when that last move has settled.
bool SearchRun::StepSweep(SimContext& context) {
    if (scan_.finalMove) return Settled(context);
    const bool settled = Settled(context);
    // The scanned coordinate as the axis stands now.
    const double offset =
        (context.State().axes[scan_.axes.front()].position - scan_.centre.front()) /
        scan_.slope.front();
    if (!scan_.sweeping) {
        if (!settled) return false;  // still on the way to the first point
        scan_.sweeping = true;
        TakeSample(context, offset);
        ++scan_.next;
        // One move runs through to the far end, without stops at the points between.
        if (scan_.targets.size() > 1) MoveTo(context, scan_.targets.back());
        return false;
    }
    // Each point is sampled as the axis passes it; what is left once it stands, there.
    while (!scan_.samplingDone && scan_.next < scan_.offsets.size() &&
           (settled || offset >= scan_.offsets[scan_.next] - 1e-9)) {
        // The offset stored is where the axis really was, not the planned point, so the fit pairs
        // each signal with its true place. Points passed within the same tick share one offset.
        TakeSample(context, offset);
        ++scan_.next;
    }
    // Waits for the sweep to come to rest even if sampling stopped early, and only then sends the
    // axes back to the peak.
    if (settled) FinishScan(context);
    return false;
}

// Returns true once the scan's last move has settled, which is the signal to Advance. The loop
// also watches running_, because a refused move inside it ends the run.
bool SearchRun::StepScan(SimContext& context) {
    if (scan_.sweep) return StepSweep(context);
    for (int step = 0; step < kPointsPerTick && running_; ++step) {
        if (!Settled(context)) return false;
        if (scan_.finalMove) return true;
        const double now = context.Now();
        // An empty sampleAfter means that the dwell has not begun; it starts when the axes are
        // first seen settled. With a dwell of 0 the sample is taken at once.
        if (!scan_.sampleAfter) scan_.sampleAfter = now + scan_.dwellSeconds;
        if (now < *scan_.sampleAfter) return false;
        scan_.sampleAfter.reset();

        // The offset plays no part here: field and rotation scans leave FinishScan before the fit.
        TakeSample(context, 0.0);
        // The meter's floor is no light, whatever the threshold says.
        if (scan_.seekThreshold && scan_.signals.back() >= scan_.threshold &&
            !AtFloor(context, scan_.signal)) {
            scan_.lightFound = true;
        }
        ++scan_.next;
        // The first point with enough light ends the search, though a later one might be brighter.
        if (scan_.lightFound || scan_.next >= scan_.targets.size()) {
            FinishScan(context);
        } else {
            MoveTo(context, scan_.targets[scan_.next]);
        }
    }
    return false;
}

void SearchRun::FinishScan(SimContext& context) {
    if (scan_.kind) context.SetRecording(*scan_.kind, p_.unit, scan_.recording);
    // From here on the step functions only wait for the axes to settle, including when no further
    // move is ordered.
    scan_.finalMove = true;
    if (scan_.stage == Stage::Field) {
        if (scan_.lightFound) return;  // it stands on the lit point
        if (p_.returnOnFailure) {
            // Two targets are passed even in the one-axis mode; MoveTo reads only as many as the
            // scan has axes.
            MoveTo(context, {startPosition_[0], startPosition_[1]});
        }
        return;
    }
    if (scan_.stage == Stage::Rotate) return;
    const double peak = PeakPosition(scan_.sampledOffsets, scan_.signals, scan_.levelPercent);
    // The peak is an offset from where the axis stood before the scan, so this asks how far the
    // search still had to correct. With tolerance 0.1, a peak at 0.25 on a single axis is enough
    // to call for another round.
    if (scan_.stage != Stage::Mmf && std::abs(peak) > p_.tolerance[scan_.axisElement]) {
        roundConverged_ = false;
    }
    std::vector<double> targets;
    for (std::size_t a = 0; a < scan_.axes.size(); ++a) {
        targets.push_back(scan_.centre[a] + scan_.slope[a] * peak);
    }
    // The peaks are kept as axis positions, not offsets, because BeginRotation compares scans that
    // had different centres.
    const double position = targets.front();
    if (scan_.stage == Stage::PeakX) channel1Peak_[0] = position;
    if (scan_.stage == Stage::PeakY) channel1Peak_[1] = position;
    if (scan_.stage == Stage::PeakXCh2) channel2Peak_[0] = position;
    if (scan_.stage == Stage::PeakYCh2) channel2Peak_[1] = position;
    MoveTo(context, targets);
}

// Called once the axes stand at the result of the last scan. X is followed by Y and Z as far as
// the mode uses them, then AfterRound decides; the rotating modes go round channel 2 X, channel 2
// Y and rotation until BeginRotation finds nothing left to turn.
void SearchRun::Advance(SimContext& context) {
    switch (scan_.stage) {
        case Stage::Field:
            if (!scan_.lightFound) return End(context, SearchStatus::kNoLight);
            if (HasSubMode(mode_) && p_.subMode == 2) return Complete(context);
            round_ = 1;
            roundConverged_ = true;
            return BeginPeak(context, Stage::PeakX);
        case Stage::PeakX:
            return UsesY(mode_) ? BeginPeak(context, Stage::PeakY) : AfterRound(context);
        case Stage::PeakY:
            return UsesZ(mode_) ? BeginPeak(context, Stage::PeakZ) : AfterRound(context);
        case Stage::PeakZ:
            return AfterRound(context);
        case Stage::PeakXCh2:
            return BeginPeak(context, Stage::PeakYCh2);
        case Stage::PeakYCh2:
            return BeginRotation(context);
        case Stage::Rotate:
            return BeginPeak(context, Stage::PeakXCh2);
        case Stage::Mmf:
            return Complete(context);
    }
}

void SearchRun::AfterRound(SimContext& context) {
    // Repeats from X while some axis moved by more than its tolerance and rounds remain. Running
    // out of rounds is no failure; Complete judges by the signal. With peakRounds 1 there is no
    // repeat.
    if (!roundConverged_ && round_ < p_.peakRounds) {
        ++round_;
        roundConverged_ = true;
        return BeginPeak(context, Stage::PeakX);
    }
    if (Rotates(mode_) && !finalRounds_) return BeginPeak(context, Stage::PeakXCh2);
    if (mode_ == SearchMode::MMFRotation) return BeginMmf(context);
    Complete(context);
}

// Returns whether the run is still going. The axes are checked before the scan is stepped, so no
// new move is ordered after an alarm or a servo that went off.
bool SearchRun::Tick(SimContext& context) {
    if (!running_ || !CheckAxes(context)) return false;
    if (StepScan(context) && running_) Advance(context);
    return running_;
}

// The scan axes brake to a stand where they are.
void SearchRun::Stop(SimContext& context) {
    // A run that is already over keeps the status it ended with.
    if (!running_) return;
    for (const std::size_t axis : scan_.axes) RequestAxisHalt(context.State(), axis);
    End(context, SearchStatus::kStopped);
}

bool SearchRun::AtFloor(SimContext& context, std::size_t signal) const {
    // An analog input has no meter floor, so zero volts or less counts as dark.
    if (p_.sampleAnalog) return !(Signal(context, signal) > 0.0);
    return IsAtMeterFloor(context.Config(), context.State(), p_.powerMeterChannel[signal]);
}

// A run that ends in the dark, or clearly worse off than it began, found no peak: it must
// not look like a completed alignment.
void SearchRun::Complete(SimContext& context) {
    bool lost = false;
    // The rotating modes must keep the light on both channels. A run that began at 10 and ends at
    // 4 is below half and reports kNoPeak; one that began at 0 can fail only by the floor test.
    for (std::size_t c = 0; c < (Rotates(mode_) ? 2u : 1u); ++c) {
        lost =
            lost || AtFloor(context, c) || Signal(context, c) < startSignal_[c] * kWorseThanStart;
    }
    End(context, lost ? SearchStatus::kNoPeak : SearchStatus::kCompleted);
}

// Writes the result and clears the phase together, so that a unit never shows a finished status
// with a search phase still active. It gives the axes no order; Stop halts them itself before it
// calls this.
void SearchRun::End(SimContext& context, std::int8_t status, std::uint32_t errorAxis) {
    running_ = false;
    auto& state = context.State();
    state.alignmentStatuses[unitIndex_] = {status, static_cast<std::int8_t>(errorAxis)};
    state.aligningStatuses[unitIndex_] = SearchPhase::kNone;
}

void SearchRun::SetPhase(SimContext& context, std::uint16_t phase) {
    context.State().aligningStatuses[unitIndex_] = phase;
}

}  // namespace Orvane::Sim
