/*
 * Keeps accounts and their copies through four fixed statements run on whichever SqlDatabase it is
 * given. The constructor migrates the schema first, so the statements find their tables.
 * Registration, lookup and storing each lean on the database's own conflict and ownership checks
 * rather than on locks here, so several servers may share one database.
 */
#include "server/db/AccountStore.h"

#include "server/db/Migrations.h"
#include "server/db/PostgresDatabase.h"
#include "server/db/SqliteDatabase.h"

namespace vestiqora::server {

namespace {

constexpr std::string_view kInsertAccount =
    "INSERT INTO accounts (account_key, user_id, platform, created_at) VALUES ($1, $2, $3, $4)"
    " ON CONFLICT (account_key) DO NOTHING";
// Both lookups return five columns in the same order, with NULL standing in for the one not read,
// so FirstAccount can convert either by position. The LEFT JOIN keeps an account that has no copy
// yet; its copy and items are then empty.
constexpr std::string_view kSelectByKey =
    "SELECT a.account_key, a.user_id, a.platform, NULL, s.items FROM accounts a"
    " LEFT JOIN save_copies s ON s.user_id = a.user_id WHERE a.account_key = $1";
constexpr std::string_view kSelectByUserId =
    "SELECT a.account_key, a.user_id, a.platform, s.data, NULL FROM accounts a"
    " LEFT JOIN save_copies s ON s.user_id = a.user_id WHERE a.user_id = $1";
// The ownership test and the write are one statement, so no other request
// can slip in between them.
constexpr std::string_view kUpsertCopy =
    "INSERT INTO save_copies (user_id, data, items, updated_at)"
    " SELECT a.user_id, $3, $4, $5 FROM accounts a WHERE a.user_id = $2 AND a.account_key = $1"
    " ON CONFLICT (user_id) DO UPDATE SET data = excluded.data, items = excluded.items,"
    " updated_at = excluded.updated_at"
    " RETURNING user_id";

// Both lookups match a unique column, so there is one row or none.
std::optional<Account> FirstAccount(const std::vector<SqlRow>& rows) {
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    return Account{row[0].value_or(""), row[1].value_or(""), int32_t(std::stol(row[2].value_or("0"))), row[3],
                   row[4]};
}

}  // namespace

AccountStore::AccountStore(std::unique_ptr<SqlDatabase> db) : db_(std::move(db)) {
    Migrate(*db_, AccountMigrations());
}

std::string AccountStore::Register(const std::string& accountKey, int32_t platform,
                                   const std::string& newUserId, int64_t now) {
    // For a known key the insert does nothing and newUserId is dropped. Reading the row back gives
    // the id that won, also when two requests register the same key at once.
    db_->Query(kInsertAccount, {accountKey, newUserId, std::to_string(platform), std::to_string(now)});
    const auto account = FindByKey(accountKey);
    if (!account) throw StoreError("account vanished after insert");
    return account->userId;
}

std::optional<Account> AccountStore::FindByKey(const std::string& accountKey) {
    return FirstAccount(db_->Query(kSelectByKey, {accountKey}));
}

std::optional<Account> AccountStore::FindByUserId(const std::string& userId) {
    return FirstAccount(db_->Query(kSelectByUserId, {userId}));
}

bool AccountStore::StoreCopy(const std::string& accountKey, const std::string& userId,
                             const std::string& copy, const std::string& items, int64_t now) {
    // RETURNING yields a row only if something was written. If the key and user id do not belong
    // together, the SELECT finds no account, nothing is inserted and the result is false.
    return !db_->Query(kUpsertCopy, {accountKey, userId, copy, items, std::to_string(now)}).empty();
}

std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& where, size_t connections) {
    if (where.starts_with("postgresql://") || where.starts_with("postgres://")) {
        return std::make_unique<PostgresDatabase>(where, connections);
    }
    return std::make_unique<SqliteDatabase>(where, connections);
}

}  // namespace vestiqora::server
