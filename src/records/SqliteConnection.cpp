// SQLite: WAL mode, foreign keys, and a busy timeout so that writers of several processes
// wait for each other instead of failing. Not thread-safe: the run log serialises its calls.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <type_traits>

#include "orvmotion/RunLog.h"
#include "records/SqlConnection.h"

namespace OrvRecords {
namespace {

using Orvane::Motion::RunLogError;

// How long a writer waits for another process's transaction before it gives up.
constexpr int kBusyTimeoutMs = 30'000;

// SQLite answers "busy" without its busy handler in a few cases (a schema read or the WAL
// being set up while another connection creates the file): such a statement has done nothing
// and is run again, for as long as the busy timeout.
struct Busy {};

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, or
// 0x205, and masks to 5, which is SQLITE_BUSY.
bool IsBusy(int result) {
    const int primary = result & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Owns one prepared statement for a single run. The destructor finalises it even when Bind or Step
// throws, which matters because an unfinished statement would keep its locks and stop the
// connection from closing. Copying is ruled out, as two owners would finalise it twice.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        const int result =
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
        // The destructor does not run when a constructor throws, but nothing leaks: SQLite leaves
        // the statement pointer null when preparing fails.
        if (IsBusy(result)) throw Busy{};
        if (result != SQLITE_OK) throw RunLogError(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const std::vector<SqlValue>& params) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers its parameters from 1.
            const int index = static_cast<int>(i + 1);
            int result = SQLITE_OK;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                result = sqlite3_bind_int64(statement_, index, *number);
            } else if (const auto* real = std::get_if<double>(&params[i])) {
                result = sqlite3_bind_double(statement_, index, *real);
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound value need not
                // outlive this call.
                result = sqlite3_bind_text(statement_, index, text->data(),
                                           static_cast<int>(text->size()), SQLITE_TRANSIENT);
            } else if (const auto* blob = std::get_if<Blob>(&params[i])) {
                result = sqlite3_bind_blob(statement_, index, blob->bytes.data(),
                                           static_cast<int>(blob->bytes.size()), SQLITE_TRANSIENT);
            } else {
                result = sqlite3_bind_null(statement_, index);
            }
            if (result != SQLITE_OK) Fail();
        }
    }

    // The next row into `row`; false at the end.
    bool Step(SqlRow& row) {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_DONE) return false;
        if (IsBusy(result)) throw Busy{};
        if (result != SQLITE_ROW) Fail();
        const int columns = sqlite3_column_count(statement_);
        // Sets every column to NULL first and drops what the previous row left, or what remains
        // after the caller has moved it away. NULL columns then need no work in the switch.
        row.assign(static_cast<std::size_t>(columns), SqlValue{});
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement_, c)) {
                case SQLITE_INTEGER:
                    row[c] = static_cast<std::int64_t>(sqlite3_column_int64(statement_, c));
                    break;
                case SQLITE_FLOAT:
                    row[c] = sqlite3_column_double(statement_, c);
                    break;
                case SQLITE_TEXT:
                    // The length comes from SQLite and not from a terminator, so text with a zero
                    // byte inside is kept whole.
                    row[c] = std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement_, c)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement_, c)));
                    break;
                case SQLITE_BLOB: {
                    // For an empty blob SQLite returns a null pointer and a length of 0, which
                    // gives an empty vector.
                    const auto* bytes =
                        static_cast<const unsigned char*>(sqlite3_column_blob(statement_, c));
                    row[c] = Blob{{bytes, bytes + sqlite3_column_bytes(statement_, c)}};
                    break;
                }
                default:
                    break;
            }
        }
        return true;
    }

  private:
    [[noreturn]] void Fail() { throw RunLogError(std::string("SQLite: ") + sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

class SqliteConnection final : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& path) : path_(path) {
        const std::filesystem::path file(path);
        if (file.has_parent_path()) {
            // A failure here is not reported at once: if the directory is really missing, opening
            // the file fails next and gives the message.
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
        }
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails; it holds the message and
            // must still be closed. That is done here because the destructor will not run after
            // the throw.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw RunLogError("SQLite: cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        Execute("PRAGMA journal_mode=WAL", {});
        // SQLite applies this setting per connection and ignores it inside a transaction, so it is
        // set on each open. Without it the cascades that Prune relies on would not happen.
        Execute("PRAGMA foreign_keys=ON", {});
        Execute("PRAGMA synchronous=NORMAL", {});  // WAL: durable at checkpoints, never damaged
    }
    ~SqliteConnection() override { sqlite3_close(db_); }

    Dialect GetDialect() const override { return Dialect::Sqlite; }

    void Execute(const std::string& sql, const std::vector<SqlValue>& params) override {
        Query(sql, params);
    }

    // The rows are collected inside the retried function, so an attempt that turns busy midway
    // throws its partial rows away and the next one starts empty.
    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& params) override {
        return WhileBusy([&] {
            Statement statement(db_, sql);
            statement.Bind(params);
            std::vector<SqlRow> rows;
            SqlRow row;
            while (statement.Step(row)) rows.push_back(std::move(row));
            return rows;
        });
    }

    std::int64_t Insert(const std::string& sql, const std::vector<SqlValue>& params) override {
        return WhileBusy([&] {
            Statement statement(db_, sql);
            statement.Bind(params);
            SqlRow row;
            // The insert takes effect only when it is stepped to its end. The row id is then read
            // before any other statement can insert on this connection, which relies on the run
            // log's mutex.
            while (statement.Step(row)) {
            }
            return static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_));
        });
    }

    // Taking the write lock at the start means that waiting happens here. A plain BEGIN that reads
    // first and writes later can be refused in the middle, when repeating the one statement would
    // not help.
    void BeginWrite() override { Execute("BEGIN IMMEDIATE", {}); }
    void Commit() override { Execute("COMMIT", {}); }
    void Rollback() override { Execute("ROLLBACK", {}); }
    std::string Location() const override { return "sqlite:" + path_; }

  private:
    // Calls run again for as long as it throws Busy, sleeping 1, 2, 4, 8, 16, 32 and then 50 ms
    // between attempts; other errors pass straight through. Because run may be called several
    // times, it must build its result afresh each time.
    template <class Run>
    std::invoke_result_t<Run&> WhileBusy(Run run) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        for (auto pause = std::chrono::milliseconds(1);;
             pause = std::min(pause * 2, kLongestPause)) {
            try {
                return run();
            } catch (const Busy&) {
                // Checked only after a failed attempt, so run is tried at least once. An attempt
                // that has used up SQLite's own busy timeout normally finds the deadline passed
                // already, so the two waits do not add up.
                if (std::chrono::steady_clock::now() >= deadline) {
                    throw RunLogError("SQLite: " + path_ + " stayed locked for " +
                                      std::to_string(kBusyTimeoutMs / 1000) + " s");
                }
                std::this_thread::sleep_for(pause);
            }
        }
    }

    static constexpr std::chrono::milliseconds kLongestPause{50};
    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace OrvRecords
