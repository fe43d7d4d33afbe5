/*
 * Records a run in the run log from its start to its end. Begin gathers what is known beforehand
 * and hands it to a LogRecorder, whose constructor enters the run in the log and keeps the id it
 * gets back. Finish later adds the outcome, axis positions and profiles to the same record and
 * passes it to the log again. Without a Finish call the finished flag is not set here.
 */
#include <fmt/format.h>

#include <chrono>

#include "../ProfileFetch.h"
#include "../Readings.h"
#include "../RunRecording.h"
#include "../ToolError.h"
#include "RunLogAccess.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/ProfileColumns.h"

namespace OrvTool {
namespace {

using Orvane::Motion::RunLog;
using Orvane::Motion::RunRecord;

// The recording's kind selects the names, which pair by index with its header values and the
// columns of its points.
Orvane::Motion::RunProfile ProfileOf(const ProfileRecording& recording) {
    Orvane::Motion::RunProfile profile;
    profile.kind = recording.kind;
    const auto& names = Orvane::Motion::ProfileColumnsOf(recording.kind);
    for (std::size_t i = 0; i < 5; ++i) {
        profile.headerNames[i] = names.header[i];
        profile.columnNames[i] = names.columns[i];
    }
    profile.headerValues = recording.headerValues;
    profile.points = recording.points;
    return profile;
}

class LogRecorder final : public RunRecorder {
  public:
    LogRecorder(std::unique_ptr<RunLog> log, RunRecord run)
        : log_(std::move(log)), run_(std::move(run)) {
        // The id goes into run_ itself, so Finish and Note refer to the same entry.
        run_.id = log_->Begin(run_);
    }

    void Finish(const Tool& tool, const RecordedEnd& end) override {
        run_.ended = std::chrono::system_clock::now();
        run_.status = end.status;
        run_.statusName = end.statusName;
        run_.phase = end.phase;
        run_.phaseName = end.phaseName;
        run_.powerBefore = end.powerBefore;
        run_.powerAfter = end.powerAfter;
        for (const unsigned long axis : end.axes) {
            // Read from the axis during this call, so the record holds the position at Finish,
            // wherever the axis stood earlier.
            run_.positions.push_back({static_cast<unsigned int>(axis),
                                      Orvane::Motion::AxisComponents(axis).GetActualPosition(),
                                      AxisUnit(axis)});
        }
        for (const auto& kind : end.profileKinds) {
            const ProfileRecording recording =
                FetchNamedRecording(tool, FindRecordingKind(kind), end.profileUnit);
            // A kind that recorded no points is left out, not stored empty.
            if (!recording.points.empty()) run_.profiles.push_back(ProfileOf(recording));
        }
        // Set only after the reads and fetches above: if one of them raises, the log is not told
        // that the run finished.
        run_.finished = true;
        log_->Finish(run_);
    }

    nlohmann::json Note() const override {
        return {{"id", run_.id}, {"records", log_->Location()}};
    }

  private:
    std::unique_ptr<RunLog> log_;
    RunRecord run_;
};

}  // namespace

std::unique_ptr<RunRecorder> RunRecorder::Begin(
    const Tool& tool, const RecordOptions& options, bool waits, const std::string& kind,
    unsigned long unit, const Orvane::Motion::ParameterFields::Structure& table,
    const nlohmann::json& params) {
    // Checked even when nothing is to be recorded, so bad options are refused either way. The null
    // returned next means no recording, and the caller has to test for it.
    CheckRecordOptions(options, waits);
    if (!options.record) return nullptr;
    RunRecord run;
    run.tags = TagsOf(options);
    run.station = StationName(tool);
    run.netId = tool.options.netId;
    run.controllerVersion = tool.Controller().versionText;
    run.kind = kind;
    run.unit = static_cast<unsigned int>(unit);
    run.started = std::chrono::system_clock::now();
    for (const auto& field : table.fields) {
        run.parameters.push_back({field.name, ParameterValue(field, params), field.unit});
    }
    // The log is opened last, so an error while the parameters are read leaves no entry behind.
    return std::make_unique<LogRecorder>(OpenRunLog(tool), std::move(run));
}

}  // namespace OrvTool
