#pragma once

// The few operations the run log needs of a database, with one SQL text for both: `?`
// placeholders (PostgreSQL's connection numbers them), values as a variant, and a
// transaction that holds the write lock from its start.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace OrvRecords {

struct Blob {
    std::vector<unsigned char> bytes;
};

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;
using SqlRow = std::vector<SqlValue>;

enum class Dialect { Sqlite, Postgres };

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    virtual Dialect GetDialect() const = 0;
    virtual void Execute(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    virtual std::vector<SqlRow> Query(const std::string& sql,
                                      const std::vector<SqlValue>& params = {}) = 0;
    // An INSERT into a table with an `id` key: the id of the new row.
    virtual std::int64_t Insert(const std::string& sql, const std::vector<SqlValue>& params) = 0;
    // BEGIN that takes the write lock at once (SQLite's IMMEDIATE), COMMIT, ROLLBACK.
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Where, for messages: never with a password.
    virtual std::string Location() const = 0;
};

// Raises RunLogError when the file cannot be opened.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
// Raises RunLogError when the connection fails, or when this build has no PostgreSQL.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& uri);

// Runs `work` inside a write transaction, rolled back if it raises.
template <class Work>
void InTransaction(SqlConnection& db, Work work) {
    db.BeginWrite();
    try {
        work();
    } catch (...) {
        try {
            db.Rollback();
        } catch (...) {
        }
        throw;
    }
    db.Commit();
}

inline std::int64_t AsInt(const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
    return 0;
}

inline double AsReal(const SqlValue& value) {
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    return 0;
}

inline std::string AsText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

inline bool IsNull(const SqlValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace OrvRecords
