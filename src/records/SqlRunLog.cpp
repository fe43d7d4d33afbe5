// The run log over either database: every operation under one mutex, writes in one
// transaction each.

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "orvmotion/RunLog.h"
#include "records/ProfileBlob.h"
#include "records/Schema.h"
#include "records/SqlConnection.h"

namespace Orvane::Motion {
namespace {

using OrvRecords::AsInt;
using OrvRecords::AsReal;
using OrvRecords::AsText;
using OrvRecords::IsNull;
using OrvRecords::SqlConnection;
using OrvRecords::SqlRow;
using OrvRecords::SqlValue;
using Clock = std::chrono::system_clock;

// Times are stored as whole microseconds since the clock's epoch; anything finer is cut off.
std::int64_t Micros(Clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
}

// The explicit cast is needed because the system clock's own tick differs between platforms and
// may be coarser than a microsecond.
Clock::time_point FromMicros(std::int64_t micros) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(micros)));
}

// A missing value becomes NULL and not 0, so that RunOf can tell "not measured" from a measured
// zero.
SqlValue Optional(const std::optional<double>& value) {
    return value ? SqlValue(*value) : SqlValue();
}

// Names and values of five, stored as one text each: tab-separated.
template <class T>
std::string Joined(const std::array<T, 5>& items) {
    // The items must not contain a tab themselves, because SplitNames cuts at each one and the
    // later items would move along by one place.
    std::ostringstream out;
    for (std::size_t i = 0; i < items.size(); ++i) out << (i ? "\t" : "") << items[i];
    return out.str();
}

// Text with fewer than five parts leaves the remaining names empty: "a<tab>b" gives "a", "b" and
// three empty strings. Anything after a fifth tab is dropped.
std::array<std::string, 5> SplitNames(const std::string& text) {
    std::array<std::string, 5> names;
    std::size_t start = 0;
    for (auto& name : names) {
        const auto tab = text.find('\t', start);
        name = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return names;
}

std::array<short, 5> SplitValues(const std::string& text) {
    std::array<short, 5> values{};
    const auto names = SplitNames(text);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // strtol gives 0 for an empty or non-numeric part, so missing values read as 0 instead of
        // raising.
        values[i] = static_cast<short>(std::strtol(names[i].c_str(), nullptr, 10));
    }
    return values;
}

// RunOf reads these columns by position, so a change to the order or a column put in the middle
// has to be made there too.
constexpr const char* kRunColumns =
    "id, station, net_id, controller_version, kind, unit, started_us, ended_us, finished, "
    "status, status_name, phase, phase_name, power_before, power_after";

// Fills in only what the runs table itself holds; AddDetails and Get add the rest. An unfinished
// run has NULL for its status and phase, and AsInt and AsText turn these into 0 and empty text, so
// check the finished flag before relying on them.
RunRecord RunOf(const SqlRow& row) {
    RunRecord run;
    run.id = AsInt(row[0]);
    run.station = AsText(row[1]);
    run.netId = AsText(row[2]);
    run.controllerVersion = AsText(row[3]);
    run.kind = AsText(row[4]);
    run.unit = static_cast<unsigned int>(AsInt(row[5]));
    run.started = FromMicros(AsInt(row[6]));
    if (!IsNull(row[7])) run.ended = FromMicros(AsInt(row[7]));
    run.finished = AsInt(row[8]) != 0;
    run.status = static_cast<int>(AsInt(row[9]));
    run.statusName = AsText(row[10]);
    run.phase = static_cast<int>(AsInt(row[11]));
    run.phaseName = AsText(row[12]);
    if (!IsNull(row[13])) run.powerBefore = AsReal(row[13]);
    if (!IsNull(row[14])) run.powerAfter = AsReal(row[14]);
    return run;
}

// The public methods take the mutex, and the private helpers expect it to be held already. It is
// not recursive, so one locking method must not call another.
class SqlRunLog final : public RunLog {
  public:
    // Migrating here means that no method can run before the tables have the expected version. If
    // it raises, no log object comes into being and the connection is closed with db_.
    explicit SqlRunLog(std::unique_ptr<SqlConnection> db) : db_(std::move(db)) {
        OrvRecords::Migrate(*db_, kSchemaVersion);
    }

    // Stores what is known when a run starts and returns the new id, which the caller must put
    // into the record it later gives to Finish. The run, its parameters and its tags appear
    // together or not at all.
    std::int64_t Begin(const RunRecord& run) override {
        std::lock_guard lock(mutex_);
        std::int64_t id = 0;
        OrvRecords::InTransaction(*db_, [&] {
            // The serial tag is copied into a column of its own, besides its row in run_tags, so
            // that Where can filter on it without a join. Without the tag the column stays NULL.
            const auto serial = run.tags.find("serial");
            id = db_->Insert(
                "INSERT INTO runs (station, net_id, controller_version, kind, unit, started_us, "
                "finished, serial) VALUES (?, ?, ?, ?, ?, ?, 0, ?)",
                {run.station, run.netId, run.controllerVersion, run.kind,
                 static_cast<std::int64_t>(run.unit), Micros(run.started),
                 serial == run.tags.end() ? SqlValue() : SqlValue(serial->second)});
            // Numbers the parameters from 0 so that AddDetails can return them in the order they
            // were given.
            std::int64_t ordinal = 0;
            for (const auto& parameter : run.parameters) {
                db_->Execute(
                    "INSERT INTO run_parameters (run_id, ordinal, name, value, unit) VALUES (?, "
                    "?, ?, ?, ?)",
                    {id, ordinal++, parameter.name, parameter.value, parameter.unit});
            }
            for (const auto& [tag, value] : run.tags) {
                db_->Execute("INSERT INTO run_tags (run_id, tag, value) VALUES (?, ?, ?)",
                             {id, tag, value});
            }
        });
        return id;
    }

    // Completes the row made by Begin. Parameters and tags are left as Begin wrote them, even if
    // the record now has different ones. Finishing a run twice is allowed: the second call
    // replaces the results, positions and profiles of the first.
    void Finish(const RunRecord& run) override {
        std::lock_guard lock(mutex_);
        OrvRecords::InTransaction(*db_, [&] {
            // An UPDATE that matches no row succeeds silently, so an unknown id is caught here.
            // Only the row's existence counts; the value of finished is not looked at.
            const auto found = db_->Query("SELECT finished FROM runs WHERE id = ?", {run.id});
            if (found.empty()) throw RunLogError("no run " + std::to_string(run.id) + " to finish");
            db_->Execute(
                "UPDATE runs SET ended_us = ?, finished = 1, status = ?, status_name = ?, phase = "
                "?, phase_name = ?, power_before = ?, power_after = ? WHERE id = ?",
                {Micros(run.ended), static_cast<std::int64_t>(run.status), run.statusName,
                 static_cast<std::int64_t>(run.phase), run.phaseName, Optional(run.powerBefore),
                 Optional(run.powerAfter), run.id});
            // Clears the positions of an earlier Finish, which would otherwise be listed twice.
            // The profiles below are treated the same way.
            db_->Execute("DELETE FROM run_positions WHERE run_id = ?", {run.id});
            for (const auto& position : run.positions) {
                db_->Execute(
                    "INSERT INTO run_positions (run_id, axis, position, unit) VALUES (?, ?, ?, ?)",
                    {run.id, static_cast<std::int64_t>(position.axis), position.position,
                     position.unit});
            }
            db_->Execute("DELETE FROM run_profiles WHERE run_id = ?", {run.id});
            std::int64_t ordinal = 0;
            for (const auto& profile : run.profiles) {
                db_->Execute(
                    "INSERT INTO run_profiles (run_id, ordinal, kind, header_names, "
                    "header_values, column_names, point_count, points) VALUES (?, ?, ?, ?, ?, ?, "
                    "?, ?)",
                    {run.id, ordinal++, profile.kind, Joined(profile.headerNames),
                     Joined(profile.headerValues), Joined(profile.columnNames),
                     static_cast<std::int64_t>(profile.points.size()),
                     OrvRecords::PackPoints(profile.points)});
            }
        });
    }

    // Newest runs first. The id settles the order of runs with equal start times, so that pages
    // cut by limit and offset neither repeat nor skip a run while the table is unchanged. Profiles
    // are not loaded here; Get does that.
    std::vector<RunRecord> List(const RunFilter& filter) override {
        std::lock_guard lock(mutex_);
        std::vector<SqlValue> params;
        // Where appends its values to params while the text is being built, so limit and offset
        // must be added afterwards to match the last two placeholders.
        std::string sql = std::string("SELECT ") + kRunColumns + " FROM runs" +
                          Where(filter, params) +
                          " ORDER BY started_us DESC, id DESC LIMIT ? OFFSET ?";
        params.emplace_back(static_cast<std::int64_t>(filter.limit));
        params.emplace_back(static_cast<std::int64_t>(filter.offset));
        std::vector<RunRecord> runs;
        // Query returns all rows at once, so no statement is still open when AddDetails sends its
        // own three queries for each run.
        for (const auto& row : db_->Query(sql, params)) {
            runs.push_back(RunOf(row));
            AddDetails(runs.back());
        }
        return runs;
    }

    // Counts all the matching runs: the filter's limit and offset play no part, which gives a
    // caller of List the total for paging.
    std::size_t Count(const RunFilter& filter) override {
        std::lock_guard lock(mutex_);
        std::vector<SqlValue> params;
        // Query takes params by reference, and Where has finished filling it before Query begins,
        // so the values are there although both stand in one call.
        const auto rows = db_->Query("SELECT count(*) FROM runs" + Where(filter, params), params);
        return rows.empty() ? 0 : static_cast<std::size_t>(AsInt(rows[0][0]));
    }

    // The one read that also loads the profiles, inflating each of them. A single damaged profile
    // makes the whole call raise instead of returning a partial run.
    std::optional<RunRecord> Get(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        const auto rows =
            db_->Query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = ?", {id});
        if (rows.empty()) return std::nullopt;
        RunRecord run = RunOf(rows[0]);
        AddDetails(run);
        for (const auto& row : db_->Query(
                 "SELECT kind, header_names, header_values, column_names, point_count, points "
                 "FROM run_profiles WHERE run_id = ? ORDER BY ordinal",
                 {id})) {
            RunProfile profile;
            profile.kind = AsText(row[0]);
            profile.headerNames = SplitNames(AsText(row[1]));
            profile.headerValues = SplitValues(AsText(row[2]));
            profile.columnNames = SplitNames(AsText(row[3]));
            const auto* blob = std::get_if<OrvRecords::Blob>(&row[5]);
            if (blob == nullptr)
                throw RunLogError("run " + std::to_string(id) + ": a profile has no points");
            // The stored point count sets the expected size; a blob that inflates to any other
            // length raises RunLogError.
            profile.points =
                OrvRecords::UnpackPoints(*blob, static_cast<std::size_t>(AsInt(row[4])));
            run.profiles.push_back(std::move(profile));
        }
        return run;
    }

    // Considers only finished runs with a measured final power. The query takes the newest ones so
    // that the limit drops old points, and the result is then turned round to run forward in time:
    // with starts at 10, 20 and 30 and a limit of 2, the rows arrive as 30, 20 and are returned as
    // 20, 30.
    std::vector<RunTrendPoint> Trend(unsigned int unit, const std::optional<std::string>& kind,
                                     std::size_t limit) override {
        std::lock_guard lock(mutex_);
        std::vector<SqlValue> params{static_cast<std::int64_t>(unit)};
        std::string sql =
            "SELECT id, started_us, power_after FROM runs WHERE unit = ? AND finished = 1 AND "
            "power_after IS NOT NULL";
        if (kind) {
            sql += " AND kind = ?";
            params.emplace_back(*kind);
        }
        sql += " ORDER BY started_us DESC, id DESC LIMIT ?";
        params.emplace_back(static_cast<std::int64_t>(limit));
        std::vector<RunTrendPoint> points;
        for (const auto& row : db_->Query(sql, params)) {
            points.push_back({AsInt(row[0]), FromMicros(AsInt(row[1])), AsReal(row[2])});
        }
        return {points.rbegin(), points.rend()};
    }

    // Applies the age rule first and the count rule to what is left: of 10 runs with 3 too old and
    // a maximum of 5, the count goes from 10 to 7 to 5, and 5 is returned. Neither rule looks at
    // finished or published, so runs in progress or not yet sent can go too.
    std::size_t Prune(const RunRetention& retention) override {
        std::lock_guard lock(mutex_);
        std::size_t before = 0;
        std::size_t after = 0;
        OrvRecords::InTransaction(*db_, [&] {
            before = static_cast<std::size_t>(AsInt(db_->Query("SELECT count(*) FROM runs")[0][0]));
            if (retention.maxAge) {
                // Only runs are deleted by name; their parameters, positions, tags and profiles
                // follow through ON DELETE CASCADE. A run started exactly at the limit is kept.
                db_->Execute("DELETE FROM runs WHERE started_us < ?",
                             {Micros(Clock::now() - *retention.maxAge)});
            }
            if (retention.maxCount) {
                // Keeps the newest runs in the same order as List. A maximum of 0 makes the inner
                // query empty, and every run is deleted.
                db_->Execute(
                    "DELETE FROM runs WHERE id NOT IN (SELECT id FROM runs ORDER BY started_us "
                    "DESC, id DESC LIMIT ?)",
                    {static_cast<std::int64_t>(*retention.maxCount)});
            }
            after = static_cast<std::size_t>(AsInt(db_->Query("SELECT count(*) FROM runs")[0][0]));
        });
        return before - after;
    }

    // Finished runs still to be sent, lowest id first. Reading them does not change them: a run is
    // returned again on each call until MarkPublished is called for it.
    std::vector<std::int64_t> Unpublished(std::size_t limit) override {
        std::lock_guard lock(mutex_);
        std::vector<std::int64_t> ids;
        for (const auto& row :
             db_->Query("SELECT id FROM runs WHERE finished = 1 AND published = 0 ORDER BY id "
                        "LIMIT ?",
                        {static_cast<std::int64_t>(limit)})) {
            ids.push_back(AsInt(row[0]));
        }
        return ids;
    }

    // One statement, so it needs no explicit transaction. An id that does not exist changes
    // nothing and raises nothing.
    void MarkPublished(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        db_->Execute("UPDATE runs SET published = 1 WHERE id = ?", {id});
    }

    int SchemaVersion() override {
        std::lock_guard lock(mutex_);
        return OrvRecords::CurrentVersion(*db_);
    }

    // Takes no lock, since db_ is set in the constructor and never replaced.
    std::string Location() const override { return db_->Location(); }

  private:
    // Builds the WHERE text, or an empty string when no filter is set. Each clause with a
    // placeholder appends its value in the same step, which keeps the two in the same order; with
    // since and unit set the result is " WHERE started_us >= ? AND unit = ?" and two values.
    // Filter values are bound, never written into the SQL.
    static std::string Where(const RunFilter& filter, std::vector<SqlValue>& params) {
        std::string where;
        const auto add = [&](const char* clause) {
            where += where.empty() ? " WHERE " : " AND ";
            where += clause;
        };
        if (filter.since) {
            add("started_us >= ?");
            params.emplace_back(Micros(*filter.since));
        }
        if (filter.unit) {
            add("unit = ?");
            params.emplace_back(static_cast<std::int64_t>(*filter.unit));
        }
        if (filter.kind) {
            add("kind = ?");
            params.emplace_back(*filter.kind);
        }
        if (filter.serial) {
            add("serial = ?");
            params.emplace_back(*filter.serial);
        }
        if (filter.statusName) {
            // "unfinished" is not a stored status name: such runs have NULL there, so the finished
            // column is tested instead and no value is bound.
            if (*filter.statusName == "unfinished") {
                add("finished = 0");
            } else {
                add("status_name = ?");
                params.emplace_back(*filter.statusName);
            }
        }
        return where;
    }

    // Parameters, tags and positions: small, so List carries them too.
    void AddDetails(RunRecord& run) {
        // Needs run.id to be set, and appends to the record's lists, so it should be called once
        // for a record fresh from RunOf.
        for (const auto& row : db_->Query(
                 "SELECT name, value, unit FROM run_parameters WHERE run_id = ? ORDER BY ordinal",
                 {run.id})) {
            run.parameters.push_back({AsText(row[0]), AsReal(row[1]), AsText(row[2])});
        }
        for (const auto& row :
             db_->Query("SELECT tag, value FROM run_tags WHERE run_id = ?", {run.id})) {
            run.tags[AsText(row[0])] = AsText(row[1]);
        }
        for (const auto& row : db_->Query(
                 "SELECT axis, position, unit FROM run_positions WHERE run_id = ? ORDER BY axis",
                 {run.id})) {
            run.positions.push_back(
                {static_cast<unsigned int>(AsInt(row[0])), AsReal(row[1]), AsText(row[2])});
        }
    }

    // Besides guarding the connection, this keeps another thread's statements out of an open
    // transaction, since all threads share the one connection.
    std::mutex mutex_;
    std::unique_ptr<SqlConnection> db_;
};

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

RunLog::~RunLog() = default;

// A PostgreSQL URI is passed on whole. Anything else is a file path, with or without the seven
// characters of "sqlite:" in front: "sqlite:/tmp/a.sqlite" opens /tmp/a.sqlite.
std::unique_ptr<RunLog> RunLog::Open(const std::string& location) {
    if (StartsWith(location, "postgresql://") || StartsWith(location, "postgres://")) {
        return std::make_unique<SqlRunLog>(OrvRecords::OpenPostgres(location));
    }
    const std::string path = StartsWith(location, "sqlite:") ? location.substr(7) : location;
    if (path.empty()) throw RunLogError("no run log path given");
    return std::make_unique<SqlRunLog>(OrvRecords::OpenSqlite(path));
}

std::string RunLog::DefaultLocation() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require, and the path
    // under HOME is used.
    if (state != nullptr && *state == '/') return std::string(state) + "/orvmotion/runs.sqlite";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the current directory.
    return std::string(home ? home : ".") + "/.local/state/orvmotion/runs.sqlite";
}

}  // namespace Orvane::Motion
