/*
 * Runs statements on pooled libpq connections and turns results into text rows and failures into
 * StoreError. Query borrows a connection for one statement, while RunInTransaction keeps the same
 * one from BEGIN to COMMIT, because a PostgreSQL transaction belongs to its session.
 */
#include "server/db/PostgresDatabase.h"

#include <libpq-fe.h>

#include <memory>

namespace vestiqora::server {

namespace {

// Lets Result free the PGresult on every way out of Query, including the throws.
struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

class PostgresDatabase::Connection {
public:
    explicit Connection(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
        // PQconnectdb hands back an object even when it fails. The destructor does not run for a
        // constructor that throws, so the object is finished here, after its message has been
        // copied out.
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StoreError("cannot connect to PostgreSQL: " + message);
        }
        Query("SET client_min_messages TO warning", {});
    }

    ~Connection() { PQfinish(conn_); }

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<std::string>& params) {
        // The outcome of the reset is not checked here: if the connection is still down,
        // PQexecParams fails and the status check below throws.
        if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        // A string_view need not end in a NUL, which libpq expects.
        const std::string text(sql);
        // The null type list leaves the server to infer each parameter's type, so a number sent as
        // text fits a BIGINT column. The final 0 asks for results as text.
        Result result(PQexecParams(conn_, text.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                   nullptr, 0));
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The primary message only: the detail lines can quote values.
            const char* primary =
                result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
            throw StoreError(std::string("PostgreSQL: ") + (primary ? primary : "connection failed"));
        }
        std::vector<SqlRow> rows(size_t(PQntuples(result.get())));
        for (int r = 0; r < int(rows.size()); ++r) {
            for (int c = 0; c < PQnfields(result.get()); ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test keeps the two
                // apart.
                if (PQgetisnull(result.get(), r, c)) {
                    rows[r].emplace_back();
                } else {
                    rows[r].emplace_back(
                        std::string(PQgetvalue(result.get(), r, c), size_t(PQgetlength(result.get(), r, c))));
                }
            }
        }
        return rows;
    }

private:
    PGconn* conn_;
};

PostgresDatabase::PostgresDatabase(const std::string& uri, size_t connections)
    : pool_(connections, [&uri] { return std::make_unique<Connection>(uri); }) {}

// Defaulted here because destroying the pool needs the complete Connection type.
PostgresDatabase::~PostgresDatabase() = default;

std::vector<SqlRow> PostgresDatabase::Query(std::string_view sql, const std::vector<std::string>& params) {
    return pool_.With([&](Connection& c) { return c.Query(sql, params); });
}

void PostgresDatabase::RunInTransaction(const std::vector<SqlStatement>& statements) {
    pool_.With([&](Connection& c) {
        c.Query("BEGIN", {});
        try {
            for (const SqlStatement& s : statements) c.Query(s.sql, s.params);
            c.Query("COMMIT", {});
        } catch (...) {
            try {
                // Ends the transaction before the connection goes back to the pool, so the next
                // borrower does not start inside a failed one.
                c.Query("ROLLBACK", {});
            } catch (const StoreError&) {
                // A broken connection has no transaction left to end.
            }
            throw;
        }
    });
}

}  // namespace vestiqora::server
