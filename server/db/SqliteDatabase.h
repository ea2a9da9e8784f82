// The SQLite backend: one database file in write-ahead-log mode with
// synchronous FULL, so a write acknowledged to a client survives a crash of
// the process or the machine. Each pooled connection keeps its prepared
// statements.
#pragma once

#include <memory>
#include <string>

#include "server/db/ConnectionPool.h"
#include "server/db/SqlDatabase.h"

namespace vestiqora::server {

class SqliteDatabase : public SqlDatabase {
public:
    // Opens (creating) the file; throws StoreError when it cannot.
    SqliteDatabase(const std::string& path, size_t connections);
    ~SqliteDatabase() override;

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<std::string>& params) override;
    void RunInTransaction(const std::vector<SqlStatement>& statements) override;

private:
    class Connection;
    ConnectionPool<Connection> pool_;
};

}  // namespace vestiqora::server
