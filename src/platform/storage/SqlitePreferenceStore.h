// The desktop preference store: one SQLite database in the data folder, a
// row per key with its kind and value. Commits are synced (WAL,
// synchronous=FULL), so a Set that returned true survives a crash. A file
// that is not a database, a damaged one, one of another schema, or anything
// but a regular file under the name (a link is never followed) is kept aside
// and replaced by a fresh database so the app keeps running. Schema:
// docs/storage.md.
// One thread at a time (the main thread).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr std::string_view DefaultFileName = "preferences.sqlite";

    // Creates the folder and the database when they are missing. When the
    // database cannot be opened at all (folder not writable, disk full) that
    // is logged, Get answers nothing and Set and Delete fail.
    explicit SqlitePreferenceStore(std::filesystem::path folder,
                                   std::string fileName = std::string(DefaultFileName));
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool IsOpen() const { return database != nullptr; }
    std::filesystem::path File() const { return folder / fileName; }
    // Where a damaged database was moved when this store opened, if it was.
    const std::optional<std::string>& KeptAside() const { return keptAside; }

    std::optional<PreferenceValue> Get(std::string_view key) override;
    bool Set(const std::vector<std::pair<std::string, PreferenceValue>>& entries) override;
    // True when the key is absent afterwards, also when it never existed.
    bool Delete(std::string_view key) override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class OpenResult { Open, Damaged, Failed };
    enum class Schema { Ours, Empty, Other, Unreadable };

    // Damaged (with unusable saying why) when the file must make way for a
    // new database.
    OpenResult Open(std::string& unusable);
    Schema SchemaOf();
    void Close();
    void MoveAsideWhatIsNotAFile(int folderFd);
    void KeepDamagedAside(int folderFd, std::string_view unusable);
    bool Prepare(Statement& statement, std::string_view sql);
    bool Run(Statement& statement, std::string_view what);
    void LogFailure(std::string_view what);

    std::filesystem::path folder;
    std::string fileName;
    sqlite3* database = nullptr;
    Statement getStatement, putStatement, deleteStatement, beginStatement, commitStatement, rollbackStatement;
    std::optional<std::string> keptAside;
};

}  // namespace platform
