#pragma once

// One running search of an alignment unit: a sequence of scans (field search, peak
// searches along X, Y, Z, channel-2 peaks, rotation, MMF scan) driven tick by tick through
// the motion model. Each scan moves to its points one after another, samples the signal
// once the axes have settled, records the profile of its kind and ends by moving to what it
// found. Runs under the controller's lock like every model call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/Recording.h"
#include "sim/SimContext.h"
#include "sim/alignment/SearchParameters.h"

namespace Orvane::Sim {

class SearchRun {
  public:
    // Validates the block against this controller and starts; a block it cannot run ends
    // the run at once with a parameter-error status.
    SearchRun(SimContext& context, SearchMode mode, const SearchParameters& parameters);

    // Advances the run; false once it has ended and published its final status.
    bool Tick(SimContext& context);
    // Ends the run at once: the axes halt where they are, status "stopped".
    void Stop(SimContext& context);
    bool IsRunning() const { return running_; }

  private:
    enum class Stage { Field, PeakX, PeakY, PeakZ, PeakXCh2, PeakYCh2, Rotate, Mmf };

    struct Scan {
        Stage stage = Stage::Field;
        std::optional<RecordingKind> kind;
        std::uint16_t phase = 0;
        std::size_t signal = 0;                    // signal channel 0 or 1
        std::vector<std::size_t> axes;             // 0-based axis indexes moved
        std::vector<double> speeds;                // per moved axis
        std::vector<double> centre;                // per moved axis: where the scan is centred
        std::vector<double> slope;                 // per moved axis: movement per unit of offset
        std::vector<double> offsets;               // per point, along the scanned coordinate
        std::vector<std::vector<double>> targets;  // per point, per moved axis (field search)
        std::size_t axisElement = 0;               // 0, 1, 2: the block's X, Y, Z element scanned
        bool seekThreshold = false;                // field search: stop at the first lit point
        // Peak scans sweep once from the first point to the last and sample as the scanned
        // axis passes each point; the field search stops and settles at every point.
        bool sweep = false;
        bool sweeping = false;
        bool samplingDone = false;
        std::vector<double> sampledOffsets;  // where each sample was actually taken
        double threshold = 0.0;
        double earlyStopPercent = 0.0;
        double levelPercent = 0.0;
        double dwellSeconds = 0.0;

        std::size_t next = 0;
        bool settling = false;
        bool finalMove = false;
        std::optional<double> sampleAfter;
        std::vector<double> signals;
        Recording recording;
        bool lightFound = false;
    };

    std::uint8_t Validate(SimContext& context) const;
    bool CheckAxes(SimContext& context);
    bool Settled(SimContext& context) const;
    bool MoveTo(SimContext& context, const std::vector<double>& targets);
    double Position(SimContext& context, std::size_t axisNumber) const;
    // The sampled signal: the meter's reading in uW, or the analog input in V.
    double Signal(SimContext& context, std::size_t signal) const;
    std::array<double, 5> ProfilePoint(SimContext& context, std::size_t signal) const;

    void BeginField(SimContext& context);
    void BeginPeak(SimContext& context, Stage stage);
    void BeginRotation(SimContext& context);
    void BeginMmf(SimContext& context);
    void Begin(SimContext& context, Scan scan);
    // Runs the current scan; true once it (and its final move) is done.
    bool StepScan(SimContext& context);
    bool StepSweep(SimContext& context);
    void TakeSample(SimContext& context, double offset);
    void FinishScan(SimContext& context);
    void Advance(SimContext& context);
    void AfterRound(SimContext& context);
    void AfterRotationPeaks(SimContext& context);
    void FinishRotation(SimContext& context);

    // Whether signal channel `signal` (0 or 1) sees nothing: the meter's floor, or 0 V.
    bool AtFloor(SimContext& context, std::size_t signal) const;
    // Ends a run that went through: completed, or no peak when it ends without light.
    void Complete(SimContext& context);
    void End(SimContext& context, std::int8_t status, std::uint32_t errorAxis = 0);
    void SetPhase(SimContext& context, std::uint16_t phase);

    SearchMode mode_;
    SearchParameters p_;
    std::size_t unitIndex_;
    bool running_ = true;
    Scan scan_;
    std::vector<std::size_t> watchedAxes_;  // 1-based numbers checked for faults
    std::array<double, 3> startPosition_{};
    std::array<double, 2> startSignal_{};  // each signal channel as the run began
    std::uint32_t round_ = 0;
    std::uint32_t rotationRound_ = 0;
    bool rotationPhase_ = false;  // the channel-2 peaks and rotations have begun
    bool finalRounds_ = false;    // channel 1 peaks after the rotation
    bool roundConverged_ = true;  // no peak of this round moved more than its tolerance
    std::array<double, 2> channel1Peak_{};
    std::array<double, 2> channel2Peak_{};
};

}  // namespace Orvane::Sim
