#include "server/db/Migrations.h"

#include <string>

namespace vestiqora::server {

namespace {

// Only SQL that SQLite, PostgreSQL and the PostgreSQL-compatible distributed
// databases all run: plain tables, TEXT and BIGINT, primary and unique keys.
const std::vector<Migration> kAccountMigrations = {
    {1,
     {
         "CREATE TABLE accounts ("
         " account_key TEXT PRIMARY KEY,"
         " user_id TEXT NOT NULL UNIQUE,"
         " platform BIGINT NOT NULL,"
         " created_at BIGINT NOT NULL)",
         "CREATE TABLE save_copies ("
         " user_id TEXT PRIMARY KEY REFERENCES accounts (user_id),"
         " data TEXT NOT NULL,"
         " items TEXT NOT NULL,"
         " updated_at BIGINT NOT NULL)",
     }},
};

int CurrentVersion(SqlDatabase& db) {
    const auto rows = db.Query("SELECT MAX(version) FROM schema_migrations", {});
    return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

}  // namespace

const std::vector<Migration>& AccountMigrations() { return kAccountMigrations; }

int Migrate(SqlDatabase& db, const std::vector<Migration>& migrations) {
    db.Query("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY)", {});
    for (const Migration& step : migrations) {
        if (CurrentVersion(db) >= step.version) continue;
        std::vector<SqlStatement> statements;
        for (std::string_view sql : step.statements) statements.push_back({sql, {}});
        statements.push_back(
            {"INSERT INTO schema_migrations (version) VALUES ($1)", {std::to_string(step.version)}});
        try {
            db.RunInTransaction(statements);
        } catch (const StoreError&) {
            // Another process may have taken this step first; anything else
            // is a real failure.
            if (CurrentVersion(db) < step.version) throw;
        }
    }
    return CurrentVersion(db);
}

}  // namespace vestiqora::server
