/*
 * Stores a finished search in the run log, together with what the controller reports at that
 * moment. The constructor opens the log; Keep begins a run, adds the outcome, axis positions and
 * recorded profiles, and finishes it. They share Log: without an open log Keep returns false, and
 * a non-empty problem text decides what Where says. Positions and recordings are read inside Keep,
 * so call it before another move or search changes them.
 */
#include <orvmotion/Alignment.h>
#include <orvmotion/AxisComponents.h>
#include <orvmotion/Diagnostics.h>
#include <orvmotion/ProfileColumns.h>
#include <orvmotion/Recording.h>
#include <orvmotion/RunLog.h>

#include "EnumNames.h"
#include "RunRecords.h"

namespace Demo {

using Orvane::Motion::Alignment;

struct RunRecords::Log {
    std::unique_ptr<Orvane::Motion::RunLog> log;
    std::string problem;
};

RunRecords::RunRecords(const std::string& location) : log_(std::make_unique<Log>()) {
    try {
        log_->log = Orvane::Motion::RunLog::Open(
            location.empty() ? Orvane::Motion::RunLog::DefaultLocation() : location);
    } catch (const std::exception& error) {
        log_->problem = error.what();
    }
}

RunRecords::~RunRecords() = default;

bool RunRecords::Keep(const std::string& kind, const SearchOutcome& outcome) {
    // A default SearchOutcome has no parameter table, and the loop below dereferences it.
    if (!log_->log || outcome.parameters == nullptr) return false;
    Orvane::Motion::RunRecord run;
    run.station = "demo";
    run.netId = "127.0.0.1.1.1";
    run.controllerVersion = Orvane::Motion::Diagnostics::GetControllerInfo().versionText;
    run.kind = kind;
    run.unit = 1;
    run.started = outcome.started;
    for (std::size_t i = 0; i < outcome.values.size(); ++i) {
        const auto& field = outcome.parameters->fields[i];
        run.parameters.push_back({field.name, outcome.values[i], field.unit});
    }
    try {
        // The id from Begin has to be in the record before the same record goes to Finish.
        run.id = log_->log->Begin(run);
        run.ended = std::chrono::system_clock::now();
        run.finished = true;
        run.status = outcome.status;
        run.statusName = OrvTool::AlignmentStatusName(outcome.status);
        run.phase = outcome.phase;
        run.phaseName = OrvTool::AligningPhaseName(outcome.phase);
        run.powerBefore = outcome.powerBefore;
        run.powerAfter = outcome.powerAfter;
        for (unsigned int axis : {1u, 2u, 3u}) {
            run.positions.push_back(
                {axis, Orvane::Motion::AxisComponents(axis).GetActualPosition(), "µm"});
        }
        for (const auto type : {Alignment::FieldSearch, Alignment::PeakSearchX,
                                Alignment::PeakSearchY, Alignment::PeakSearchZ}) {
            const auto recorded = Orvane::Motion::FetchAlignmentRecording(1, type);
            // A flat search may leave no Z recording, for instance; such kinds are left out of the
            // run.
            if (recorded.points.empty()) continue;
            // The index is the enumerator's own value, not the loop position, so the names must
            // follow the enum's order, and a kind added to the loop needs its name here.
            static const char* const kNames[] = {"FieldSearch", "PeakSearchX", "PeakSearchY",
                                                 "PeakSearchZ"};
            Orvane::Motion::RunProfile profile;
            profile.kind = kNames[static_cast<int>(type)];
            const auto& names = Orvane::Motion::ProfileColumnsOf(profile.kind);
            for (std::size_t c = 0; c < 5; ++c) {
                profile.headerNames[c] = names.header[c];
                profile.columnNames[c] = names.columns[c];
            }
            profile.headerValues = recorded.headerValues;
            profile.points = recorded.points;
            run.profiles.push_back(std::move(profile));
        }
        log_->log->Finish(run);
        return true;
    } catch (const std::exception& error) {
        // From here on Where gives this text instead of the log's location.
        log_->problem = error.what();
        return false;
    }
}

std::string RunRecords::Where() const {
    // Checked first because log is null when opening failed.
    if (!log_->problem.empty()) return "not recorded: " + log_->problem;
    return "recorded in " + log_->log->Location();
}

}  // namespace Demo
