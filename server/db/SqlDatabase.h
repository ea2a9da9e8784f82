// One SQL backend (SQLite or PostgreSQL) as the account store uses it: text
// statements with numbered parameters ($1, $2, ...), every value bound, never
// spliced into the text. Implementations are safe to call from many threads
// and throw StoreError on any failure.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vestiqora::server {

// The backend's own message: for the server's log only, never for a client.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using SqlRow = std::vector<std::optional<std::string>>;

struct SqlStatement {
    std::string_view sql;
    std::vector<std::string> params;
};

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;

    // The rows a statement returns (none for statements without RETURNING).
    virtual std::vector<SqlRow> Query(std::string_view sql, const std::vector<std::string>& params) = 0;

    // The statements on one connection in one transaction: all or none.
    virtual void RunInTransaction(const std::vector<SqlStatement>& statements) = 0;
};

}  // namespace vestiqora::server
