// The PostgreSQL backend through libpq: a pool of connections to one
// database, statements sent with their parameters apart from the text
// (PQexecParams). A connection that broke is reset before its next use.
#pragma once

#include <string>

#include "server/db/ConnectionPool.h"
#include "server/db/SqlDatabase.h"

namespace vestiqora::server {

class PostgresDatabase : public SqlDatabase {
public:
    // uri: "postgresql://..." as libpq reads it; throws StoreError when the
    // database cannot be reached.
    PostgresDatabase(const std::string& uri, size_t connections);
    ~PostgresDatabase() override;

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<std::string>& params) override;
    void RunInTransaction(const std::vector<SqlStatement>& statements) override;

private:
    class Connection;
    ConnectionPool<Connection> pool_;
};

}  // namespace vestiqora::server
