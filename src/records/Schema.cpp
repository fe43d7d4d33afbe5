/*
 * Creates the run log's tables and upgrades older ones, one version at a time. Migrate opens a
 * write transaction, reads the version found in the database, then runs the SQL of each step from
 * there to the target, with the type placeholders filled in for the database in use. The version
 * number is stored in the same transaction as the table changes, so a failure leaves neither
 * behind.
 */
#include "records/Schema.h"

#include <string>
#include <vector>

#include "orvmotion/RunLog.h"

namespace OrvRecords {
namespace {

// Column types that differ between the two databases.
std::string Dialected(std::string sql, Dialect dialect) {
    const bool lite = dialect == Dialect::Sqlite;
    const std::vector<std::pair<std::string, std::string>> words = {
        {"{id}", lite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY"},
        {"{real}", lite ? "REAL" : "DOUBLE PRECISION"},
        {"{blob}", lite ? "BLOB" : "BYTEA"},
    };
    for (const auto& [word, type] : words) {
        // The search resumes where the replacement begins. That ends because no replacement text
        // contains a placeholder itself.
        for (auto at = sql.find(word); at != std::string::npos; at = sql.find(word, at)) {
            sql.replace(at, word.size(), type);
        }
    }
    return sql;
}

// The entry at index v takes a database from version v to v + 1, so the order is part of the
// format. A database already past a step never runs it again: a change to the tables needs a new
// entry at the end, not an edit to an earlier one.
const std::vector<std::vector<const char*>>& Steps() {
    static const std::vector<std::vector<const char*>> steps = {
        // to version 1
        {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
         "INSERT INTO schema_version (version) VALUES (0)",
         "CREATE TABLE runs (id {id}, station TEXT NOT NULL, net_id TEXT NOT NULL, "
         "controller_version TEXT NOT NULL, kind TEXT NOT NULL, unit INTEGER NOT NULL, "
         "started_us BIGINT NOT NULL, ended_us BIGINT, finished INTEGER NOT NULL DEFAULT 0, "
         "status INTEGER, status_name TEXT, phase INTEGER, phase_name TEXT, "
         "power_before {real}, power_after {real}, serial TEXT)",
         "CREATE INDEX runs_started ON runs (started_us)",
         "CREATE TABLE run_parameters (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE "
         "CASCADE, ordinal INTEGER NOT NULL, name TEXT NOT NULL, value {real} NOT NULL, "
         "unit TEXT NOT NULL)",
         "CREATE TABLE run_positions (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE "
         "CASCADE, axis INTEGER NOT NULL, position {real} NOT NULL, unit TEXT NOT NULL)",
         "CREATE TABLE run_tags (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
         "tag TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (run_id, tag))",
         "CREATE TABLE run_profiles (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE "
         "CASCADE, ordinal INTEGER NOT NULL, kind TEXT NOT NULL, header_names TEXT NOT NULL, "
         "header_values TEXT NOT NULL, column_names TEXT NOT NULL, point_count INTEGER NOT "
         "NULL, points {blob} NOT NULL)",
         // a run's rows found without a scan: for reading it and for deleting it
         "CREATE INDEX run_parameters_run ON run_parameters (run_id)",
         "CREATE INDEX run_positions_run ON run_positions (run_id)",
         "CREATE INDEX run_profiles_run ON run_profiles (run_id)"},
        // to version 2; the runs already there predate telemetry and count as sent
        {"ALTER TABLE runs ADD COLUMN published INTEGER NOT NULL DEFAULT 0",
         "UPDATE runs SET published = 1",
         "CREATE INDEX runs_unit_started ON runs (unit, started_us)"},
    };
    return steps;
}

// Asks the catalogue first because selecting from a missing table is an error, and in PostgreSQL
// such an error would also spoil the transaction Migrate runs in. The PostgreSQL query looks only
// in the current schema, where an unqualified CREATE TABLE puts its tables.
bool HasVersionTable(SqlConnection& db) {
    const char* sql = db.GetDialect() == Dialect::Sqlite
                          ? "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                            "'schema_version'"
                          : "SELECT count(*) FROM information_schema.tables WHERE table_name = "
                            "'schema_version' AND table_schema = current_schema()";
    const auto rows = db.Query(sql);
    return !rows.empty() && AsInt(rows[0][0]) > 0;
}

}  // namespace

// A database without the version table, or with an empty one, counts as version 0, which makes
// Migrate start from the first step.
int CurrentVersion(SqlConnection& db) {
    if (!HasVersionTable(db)) return 0;
    const auto rows = db.Query("SELECT version FROM schema_version");
    return rows.empty() ? 0 : static_cast<int>(AsInt(rows[0][0]));
}

int Migrate(SqlConnection& db, int target) {
    int found = 0;
    InTransaction(db, [&] {
        // Openers of a new database wait here for the first one's tables.
        if (db.GetDialect() == Dialect::Postgres) {
            // This has to come before the version is read, or two openers could both find version
            // 0 and both create the tables. The lock belongs to the transaction, so commit or
            // rollback releases it. SQLite needs no counterpart, since BeginWrite already holds
            // its write lock.
            db.Execute("SELECT pg_advisory_xact_lock(7317071)");
        }
        found = CurrentVersion(db);
        if (found > target) {
            throw Orvane::Motion::RunLogError(
                "the run log has schema version " + std::to_string(found) +
                ", newer than this library's " + std::to_string(target) + ": update orvmotion");
        }
        // With version 1 found and target 2, only Steps()[1] runs. When the versions are equal the
        // loop does nothing. A target beyond the last step makes at() throw, and the transaction
        // is rolled back.
        for (int version = found; version < target; ++version) {
            for (const char* statement : Steps().at(static_cast<std::size_t>(version))) {
                db.Execute(Dialected(statement, db.GetDialect()));
            }
            // On a new database this updates the row with version 0 that the first step has just
            // inserted.
            db.Execute("UPDATE schema_version SET version = ?",
                       {static_cast<std::int64_t>(version + 1)});
        }
    });
    return found;
}

}  // namespace OrvRecords
