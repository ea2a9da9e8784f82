// The accounts and their stored copies, over either SQL backend with the same
// statements. An account is the key derived from a verified sign-in token and
// the random user id the server gave it; the copy is the account's JSON text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/db/SqlDatabase.h"

namespace vestiqora::server {

struct Account {
    std::string accountKey;
    std::string userId;
    int32_t platform = 0;
    std::optional<std::string> copy;   // FindByUserId: the stored copy's JSON
    std::optional<std::string> items;  // FindByKey: the copy's offer codes, {"items":[...]}
};

class AccountStore {
public:
    // Takes the database's missing schema steps.
    explicit AccountStore(std::unique_ptr<SqlDatabase> db);

    // The user id of the key: the existing one, or newUserId for a new key.
    std::string Register(const std::string& accountKey, int32_t platform, const std::string& newUserId,
                         int64_t now);
    std::optional<Account> FindByKey(const std::string& accountKey);
    std::optional<Account> FindByUserId(const std::string& userId);
    // Stores the copy, and its offer codes apart for the user-info reply
    // (which must not read the whole copy), if userId is the key's account;
    // false if it is not.
    bool StoreCopy(const std::string& accountKey, const std::string& userId, const std::string& copy,
                   const std::string& items, int64_t now);

private:
    std::unique_ptr<SqlDatabase> db_;
};

// "postgresql://..." (or "postgres://...") opens PostgreSQL, anything else is
// an SQLite file path.
std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& where, size_t connections);

}  // namespace vestiqora::server
