// A throw-away PostgreSQL for the server's tests (scripts/pg-temp.sh), started
// at the first use in a test program and stopped when the program ends. Each
// caller gets a database of its own on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "server/db/PostgresDatabase.h"
#include "support/TempDir.h"

namespace servertest {

class PostgresTemp {
public:
    // The cluster's folder and URI prefix; nullopt (with why) when PostgreSQL
    // is not installed.
    static PostgresTemp* Get(std::string& why) {
        static PostgresTemp* instance = Start(why);
        if (!instance && why.empty()) why = "PostgreSQL did not start (see the output above)";
        return instance;
    }

    // A new, empty database on the cluster.
    std::string NewDatabase() {
        static std::atomic<int> counter{0};
        const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        vestiqora::server::PostgresDatabase admin(Uri("postgres"), 1);
        admin.Query("CREATE DATABASE " + name, {});
        return Uri(name);
    }

    // The cluster's URI (scripts/pg-temp.sh keeps it in FOLDER/uri) with
    // another database.
    std::string Uri(const std::string& database) const {
        std::string uri = uri_;
        const size_t slash = uri.find(":///") + 4, query = uri.find('?');
        return uri.replace(slash, query - slash, database);
    }

private:
    static PostgresTemp* Start(std::string& why) {
        // ctest starts one cluster for all server test processes (the
        // server_postgres fixture); a test program run alone starts its own.
        if (const char* shared = std::getenv("VQ_TEST_PG_DIR");
            shared && std::filesystem::exists(std::filesystem::path(shared) / "uri")) {
            static PostgresTemp reused(shared, "");
            return &reused;
        }
        static testsupport::TempDir dir;
        const std::string folder = (dir.Path() / "pg").string();
        const std::string script = std::string(VQ_SOURCE_DIR) + "/scripts/pg-temp.sh";
        const int status = std::system((script + " start " + folder + " >/dev/null").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            why = "PostgreSQL binaries are not installed: the PostgreSQL cases are skipped";
            return nullptr;
        }
        if (status != 0) return nullptr;
        static PostgresTemp temp(folder, script);
        std::atexit([] { std::system((temp.script_ + " stop " + temp.folder_ + " >/dev/null").c_str()); });
        return &temp;
    }

    PostgresTemp(std::string folder, std::string script)
        : folder_(std::move(folder)), script_(std::move(script)) {
        std::ifstream in(std::filesystem::path(folder_) / "uri");
        std::getline(in, uri_);
    }

    std::string folder_;
    std::string script_;
    std::string uri_;
};

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Where a test's accounts go: an SQLite file in folder, or a fresh PostgreSQL
// database; nullopt when the test must skip (why says so).
inline std::optional<std::string> DatabaseFor(Backend backend, const std::filesystem::path& folder,
                                              std::string& why) {
    if (backend == Backend::Sqlite) return (folder / "accounts.sqlite").string();
    PostgresTemp* pg = PostgresTemp::Get(why);
    if (!pg) return std::nullopt;
    return pg->NewDatabase();
}

}  // namespace servertest
