#pragma once

// Run records: what each recorded alignment search, angle adjustment and profile scan was
// given and ended with, kept in a database so that a station can later say what it aligned,
// when, with which parameters, to what power, and whether it drifts. One schema in SQLite
// (the station's own file, the default) or PostgreSQL (one database for a line).
//
// A run is written twice: Begin stores it unfinished as soon as it starts, Finish completes
// it in one transaction. A process killed in between leaves the record marked unfinished,
// never a damaged file. Several processes may write at once (SQLite in WAL mode waits for
// the writer before it; PostgreSQL serialises as usual) and lose nothing.
//
// Threads: one RunLog is one database connection; calls on one object are serialised inside,
// so any thread may call. Every failure raises RunLogError with the database's message; a
// connection string's password never appears in it.
//
// Part of liborvmotion-records (link orvmotion::records), built where SQLite is found.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvmotion/RecordsExport.h"

namespace Orvane::Motion {

class ORVMOTION_RECORDS_API RunLogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A parameter as it was sent: its member name, value and unit ("" for counts and flags).
struct RunParameter {
    std::string name;  // the member, e.g. "axisParamAX"
    double value = 0;  // as sent (a flag as 0 or 1)
    std::string unit;  // e.g. "ms", "dBm"; "" for counts and flags
};

// Where an axis of the run stood at its end.
struct RunPosition {
    unsigned int axis = 0;  // the axis number
    double position = 0;    // its actual position, in `unit`
    std::string unit;       // "µm" or "deg"
};

// One recorded profile of the run with its named columns (ProfileColumns.h). Stored as
// compressed float32 arrays: about 7 significant digits a value.
struct RunProfile {
    std::string kind;                           // "PeakSearchX", "AngleAdjustmentZ", "Profile", ...
    std::array<std::string, 5> headerNames;     // what each header value holds
    std::array<short, 5> headerValues{};        // the recording's header
    std::array<std::string, 5> columnNames;     // what each column of a point holds
    std::vector<std::array<double, 5>> points;  // the recorded points, in order
};

// One recorded run: what it was given, where it ran, and how it ended.
struct RunRecord {
    std::int64_t id = 0;                   // given by Begin
    std::string station;                   // the station that ran it (its host name by default)
    std::string netId;                     // the controller's AMS Net ID
    std::string controllerVersion;         // the controller's version text
    std::string kind;                      // "flat", "focus", ..., "angle-adjust", "profile-scan"
    unsigned int unit = 0;                 // the unit number
    std::vector<RunParameter> parameters;  // the parameters it was given
    std::chrono::system_clock::time_point started{};  // when it started
    std::chrono::system_clock::time_point ended{};    // meaningful once finished
    bool finished = false;                            // false until Finish stored it
    int status = 0;                                   // the run's status code, as statusName
    std::string statusName;                           // "Completed", "Failed", ...
    int phase = 0;                                    // the phase it ended in
    std::string phaseName;                            // that phase's name
    std::optional<double> powerBefore;                // dBm
    std::optional<double> powerAfter;                 // dBm
    std::vector<RunPosition> positions;               // where its axes stood at the end
    std::map<std::string, std::string> tags;          // "serial", "operator", "batch", ...
    std::vector<RunProfile> profiles;                 // filled by Get, not by List
};

// Which runs List and Count return; every criterion that is set must match.
struct RunFilter {
    std::optional<std::chrono::system_clock::time_point> since;  // started at or after
    std::optional<unsigned int> unit;                            // of this unit only
    std::optional<std::string> kind;                             // of this kind only
    std::optional<std::string> serial;                           // the tag "serial"
    std::optional<std::string> statusName;                       // "Completed", "unfinished", ...
    std::size_t limit = 100;                                     // at most this many runs
    std::size_t offset = 0;                                      // skipped first, newest first
};

// What Prune keeps; with neither set it keeps every run.
struct RunRetention {
    std::optional<std::chrono::seconds> maxAge;  // delete runs started longer ago
    std::optional<std::size_t> maxCount;         // keep only the newest this many
};

// A point of a unit's trend: the highest power of each finished run over time.
struct RunTrendPoint {
    std::int64_t id = 0;                              // the run's id
    std::chrono::system_clock::time_point started{};  // when it started
    double power = 0;                                 // dBm: powerAfter
};

// The run records of one database; open one with Open.
class ORVMOTION_RECORDS_API RunLog {
  public:
    // The schema version this library writes; Open migrates older databases to it.
    static constexpr int kSchemaVersion = 2;

    // `location`: "postgresql://..." or "postgres://..." (a libpq connection URI), or
    // "sqlite:PATH" or a plain PATH (created with its folder if missing). Raises RunLogError.
    static std::unique_ptr<RunLog> Open(const std::string& location);
    // The station's own file: $XDG_STATE_HOME/orvmotion/runs.sqlite (~/.local/state/...).
    static std::string DefaultLocation();

    virtual ~RunLog();

    // Stores `run` unfinished (its end, results and profiles ignored); returns its id.
    virtual std::int64_t Begin(const RunRecord& run) = 0;
    // Completes the run `run.id`: end time, status, phase, powers, positions, profiles.
    virtual void Finish(const RunRecord& run) = 0;
    // Matching runs without their profiles, newest first.
    virtual std::vector<RunRecord> List(const RunFilter& filter) = 0;
    virtual std::size_t Count(const RunFilter& filter) = 0;
    // One run with its profiles; nullopt when there is none with that id.
    virtual std::optional<RunRecord> Get(std::int64_t id) = 0;
    // Finished runs of `unit` (of any kind, or of `kind`) with a power after, oldest first.
    virtual std::vector<RunTrendPoint> Trend(unsigned int unit,
                                             const std::optional<std::string>& kind,
                                             std::size_t limit) = 0;
    // Deletes what the retention does not keep; returns how many runs went.
    virtual std::size_t Prune(const RunRetention& retention) = 0;

    // Finished runs not yet sent to the telemetry broker, oldest first, and their marking.
    virtual std::vector<std::int64_t> Unpublished(std::size_t limit) = 0;
    virtual void MarkPublished(std::int64_t id) = 0;

    // The schema version of the database (kSchemaVersion once opened).
    virtual int SchemaVersion() = 0;
    // "sqlite:/path" or the connection URI without its password.
    virtual std::string Location() const = 0;
};

}  // namespace Orvane::Motion
