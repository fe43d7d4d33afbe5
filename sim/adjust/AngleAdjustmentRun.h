#pragma once

// One angle adjustment of one unit: approach Z until the analog input reaches its
// threshold, then scan the tilt axes Tx and Ty for the best signal, recording a profile
// along each axis. Publishes the unit's status, adjusting status and error axis.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/Recording.h"
#include "sim/SimContext.h"
#include "sim/adjust/AdjustmentCommands.h"
#include "sim/adjust/RunSupport.h"

namespace Orvane::Sim {

// Adjusting status codes: the phase of the run.
enum class AdjustingPhase : std::uint16_t {
    None = 0,
    ZApproach = 1,
    TxScan = 2,
    TyScan = 3,
    ZReturn = 4,
};

class AngleAdjustmentRun {
  public:
    // Checks the parameters against the controller and begins; a run that cannot begin
    // ends at once with status Failed.
    AngleAdjustmentRun(SimContext& context, const AngleAdjustmentCommand& command);

    void Tick(SimContext& context, double seconds);
    // Halts the axes and ends with status Stopped.
    void Stop(SimContext& context);
    bool Running() const { return running_; }

  private:
    struct TiltJob {
        std::size_t slot;  // 0 Tx, 1 Ty
        std::uint16_t axisID;
    };

    void BeginApproachStep(SimContext& context);
    void OnApproachSample(SimContext& context);
    void BeginTiltJob(SimContext& context);
    void BeginTiltPass(SimContext& context);
    bool BeginTiltPoint(SimContext& context);
    void OnTiltSample(SimContext& context);
    void EndTiltJob(SimContext& context);
    void BeginReturnOrFinish(SimContext& context);

    bool Move(SimContext& context, std::uint16_t axisID, double target, double speed,
              double dwellSeconds);
    double Signal(SimContext& context, std::uint32_t samples);
    void Record(SimContext& context, RecordingKind kind, std::uint16_t mainAxis,
                std::uint16_t secondAxis, std::uint16_t thirdAxis, double signal);
    std::uint16_t CurrentAxis() const;
    void SetPhase(SimContext& context, AdjustingPhase phase);
    void Fail(SimContext& context, std::uint16_t axisID);
    void End(SimContext& context, RunStatus status, std::uint16_t errorAxis);
    void PublishRecordings(SimContext& context);
    void SetOutput(SimContext& context, bool on);

    enum class Step { Approach, Press, Tilt, TiltSettle, Return };

    AngleAdjustmentCommand command_;
    bool running_ = true;
    bool outputSwitched_ = false;
    Step step_ = Step::Approach;
    AdjustingPhase phase_ = AdjustingPhase::None;
    AxisStep axisStep_;
    double elapsed_ = 0.0;

    double zStart_ = 0.0;
    double zDirection_ = 1.0;
    double zStepSize_ = 0.0;
    std::uint32_t zSteps_ = 1;
    std::uint32_t zStepsDone_ = 0;

    std::vector<TiltJob> tiltJobs_;
    std::size_t tiltJobIndex_ = 0;
    std::uint32_t tiltPass_ = 0;
    std::vector<double> tiltTargets_;
    std::size_t tiltPointIndex_ = 0;
    double tiltCenter_ = 0.0;
    double tiltStartPosition_ = 0.0;
    double tiltStartSignal_ = 0.0;
    double tiltBestPosition_ = 0.0;
    double tiltBestSignal_ = 0.0;

    Recording zRecording_;
    Recording txRecording_;
    Recording tyRecording_;
};

}  // namespace Orvane::Sim
