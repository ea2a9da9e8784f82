// The schema, one numbered step at a time. A database remembers the steps it
// has taken in schema_migrations; opening it takes the missing ones in order,
// each in its own transaction. Several processes may start at once on one
// PostgreSQL: a step another process took meanwhile is seen and skipped.
#pragma once

#include <string_view>
#include <vector>

#include "server/db/SqlDatabase.h"

namespace vestiqora::server {

struct Migration {
    int version;
    std::vector<std::string_view> statements;
};

const std::vector<Migration>& AccountMigrations();

// Brings the database up to the last step; returns the version it is at.
int Migrate(SqlDatabase& db, const std::vector<Migration>& migrations);

}  // namespace vestiqora::server
