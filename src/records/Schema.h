#pragma once

// The run log's tables, one text for SQLite and PostgreSQL, and the migrations from each
// earlier version. Version 1: runs with their parameters, positions, tags and profiles;
// version 2: which finished runs went to the telemetry broker, and an index for a unit's
// trend.

#include "records/SqlConnection.h"

namespace OrvRecords {

// Brings the database to `target` (creating it when empty) in one transaction that other
// openers wait for; returns the version found before. Raises RunLogError for a database of
// a newer version than `target`.
int Migrate(SqlConnection& db, int target);
int CurrentVersion(SqlConnection& db);

}  // namespace OrvRecords
