/*
 * Runs statements on pooled SQLite connections, each with its own handle and its own cache of
 * prepared statements. Query looks up or prepares a statement, binds the values, steps through the
 * rows and resets it for the next use. RunInTransaction keeps one connection for the whole
 * transaction. Failures leave as StoreError.
 */
#include "server/db/SqliteDatabase.h"

#include <sqlite3.h>

#include <map>

namespace vestiqora::server {

class SqliteDatabase::Connection {
public:
    explicit Connection(const std::string& path) {
        // NOMUTEX drops SQLite's own lock per connection; the pool already keeps a connection to
        // one thread at a time.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // A failed open normally still leaves a handle that holds the message and must be
            // closed; it is null only when memory ran out.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + message);
        }
        // Writers wait for each other instead of failing.
        sqlite3_busy_timeout(db_, 10000);
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection, so each one must turn it on for the REFERENCES
        // in the schema to be enforced.
        Execute("PRAGMA foreign_keys=ON");
    }

    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a connection that still has any.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<std::string>& params) {
        sqlite3_stmt* statement = Prepare(sql);
        // Runs on return and on a throw. A cached statement left halfway would keep its read open
        // and could not be bound again, and old values would stay bound for the next call.
        struct Reset {
            sqlite3_stmt* statement;
            ~Reset() {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } reset{statement};
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite treats $1 as a name and numbers parameters by first appearance. In
            // kUpsertCopy $3 comes first and gets index 1, while $1 comes last and gets index 5,
            // so binding by position would mix up the values.
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
            // A value whose number the statement does not mention is skipped.
            if (index == 0) continue;
            if (sqlite3_bind_text(statement, index, params[i].data(), int(params[i].size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK) {
                Fail("bind");
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) Fail("step");
            SqlRow& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    // The text must be fetched before its length: sqlite3_column_text converts an
                    // integer such as platform to text, and sqlite3_column_bytes then counts that
                    // text.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, size_t(sqlite3_column_bytes(statement, c))));
                }
            }
        }
        return rows;
    }

    void Execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw StoreError(std::string(sql) + ": " + text);
        }
    }

private:
    // The map owns the statement and the destructor finalizes it; callers only borrow it.
    // std::less<> allows the lookup by string_view without building a string.
    sqlite3_stmt* Prepare(std::string_view sql) {
        const auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            Fail("prepare");
        }
        statements_.emplace(std::string(sql), statement);
        return statement;
    }

    // Reads the connection's latest error, so call it straight after the failing call, before
    // another one replaces the message.
    [[noreturn]] void Fail(const char* what) {
        throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

SqliteDatabase::SqliteDatabase(const std::string& path, size_t connections)
    : pool_(connections, [&path] { return std::make_unique<Connection>(path); }) {}

SqliteDatabase::~SqliteDatabase() = default;

std::vector<SqlRow> SqliteDatabase::Query(std::string_view sql, const std::vector<std::string>& params) {
    return pool_.With([&](Connection& c) { return c.Query(sql, params); });
}

void SqliteDatabase::RunInTransaction(const std::vector<SqlStatement>& statements) {
    pool_.With([&](Connection& c) {
        // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A plain
        // BEGIN would take it at the first write, which can fail at once if another connection
        // wrote after this one had read.
        c.Execute("BEGIN IMMEDIATE");
        try {
            for (const SqlStatement& s : statements) c.Query(s.sql, s.params);
            c.Execute("COMMIT");
        } catch (...) {
            try {
                c.Execute("ROLLBACK");
            } catch (const StoreError&) {
                // The failed statement may already have ended the transaction.
            }
            throw;
        }
    });
}

}  // namespace vestiqora::server
