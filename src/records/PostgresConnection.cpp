// PostgreSQL through libpq: the `?` placeholders numbered, values sent as text (blobs in
// binary), and the connection URI's password kept out of every message.

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "orvmotion/RunLog.h"
#include "records/SqlConnection.h"

namespace OrvRecords {
namespace {

using Orvane::Motion::RunLogError;

// "postgresql://user:secret@host/db" -> "postgresql://user@host/db"
std::string WithoutPassword(const std::string& uri) {
    const auto scheme = uri.find("://");
    if (scheme == std::string::npos) return uri;
    const auto at = uri.find('@', scheme + 3);
    const auto colon = uri.find(':', scheme + 3);
    std::string shown = uri;
    if (at != std::string::npos && colon != std::string::npos && colon < at) {
        shown.erase(colon, at - colon);
    }
    const auto query = shown.find("password=");
    if (query != std::string::npos) {
        const auto end = shown.find('&', query);
        shown.erase(query, end == std::string::npos ? std::string::npos : end - query);
    }
    return shown;
}

std::string Numbered(const std::string& sql) {
    std::string out;
    int next = 1;
    for (const char c : sql) {
        if (c == '?') {
            out += '$' + std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

class PostgresConnection final : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& uri) : shown_(WithoutPassword(uri)) {
        db_ = PQconnectdb(uri.c_str());
        if (PQstatus(db_) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(db_);
            PQfinish(db_);
            throw RunLogError("PostgreSQL: cannot connect to " + shown_ + ": " + Trimmed(message));
        }
        Execute("SET client_min_messages = warning", {});
    }
    ~PostgresConnection() override { PQfinish(db_); }

    Dialect GetDialect() const override { return Dialect::Postgres; }

    void Execute(const std::string& sql, const std::vector<SqlValue>& params) override {
        Run(sql, params);
    }

    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& params) override {
        const Result result = Run(sql, params);
        std::vector<SqlRow> rows;
        const int count = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        for (int r = 0; r < count; ++r) {
            SqlRow row(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c)) continue;
                row[c] = Value(result.get(), r, c);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::int64_t Insert(const std::string& sql, const std::vector<SqlValue>& params) override {
        const auto rows = Query(sql + " RETURNING id", params);
        return rows.empty() ? 0 : AsInt(rows[0][0]);
    }

    void BeginWrite() override { Execute("BEGIN", {}); }
    void Commit() override { Execute("COMMIT", {}); }
    void Rollback() override { Execute("ROLLBACK", {}); }
    std::string Location() const override { return shown_; }

  private:
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    Result Run(const std::string& sql, const std::vector<SqlValue>& params) {
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        std::vector<int> lengths(params.size(), 0);
        std::vector<int> formats(params.size(), 0);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*number);
            } else if (const auto* real = std::get_if<double>(&params[i])) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.17g", *real);
                texts[i] = buffer;
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                texts[i] = *text;
            } else if (const auto* blob = std::get_if<Blob>(&params[i])) {
                values[i] = reinterpret_cast<const char*>(blob->bytes.data());
                lengths[i] = static_cast<int>(blob->bytes.size());
                formats[i] = 1;
                continue;
            } else {
                continue;  // NULL
            }
            values[i] = texts[i].c_str();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        Result result(PQexecParams(db_, Numbered(sql).c_str(), static_cast<int>(params.size()),
                                   nullptr, values.data(), lengths.data(), formats.data(), 0));
        const auto status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw RunLogError("PostgreSQL: " + Trimmed(PQerrorMessage(db_)));
        }
        return result;
    }

    static SqlValue Value(const PGresult* result, int row, int column) {
        const char* text = PQgetvalue(result, row, column);
        switch (PQftype(result, column)) {
            case 20:  // int8
            case 21:  // int2
            case 23:  // int4
                return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
            case 700:  // float4
            case 701:  // float8
                return std::strtod(text, nullptr);
            case 17: {  // bytea, as "\x..." hex text
                std::size_t length = 0;
                unsigned char* bytes =
                    PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
                Blob blob{{bytes, bytes + length}};
                PQfreemem(bytes);
                return blob;
            }
            default:
                return std::string(text,
                                   static_cast<std::size_t>(PQgetlength(result, row, column)));
        }
    }

    PGconn* db_ = nullptr;
    std::string shown_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& uri) {
    return std::make_unique<PostgresConnection>(uri);
}

}  // namespace OrvRecords
