#include "platform/storage/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "platform/log/PlatformLog.h"
#include "platform/storage/PosixFiles.h"
#include "platform/storage/StorageNames.h"

namespace platform {
namespace {

// The kind column: which alternative of PreferenceValue a row holds. Stored
// beside the value so that reading never depends on SQLite's type affinity.
enum Kind : int { StringKind = 1, IntegerKind = 2, BytesKind = 3 };

constexpr int SchemaVersion = 1;

// The files SQLite keeps beside the database under its name.
constexpr std::string_view CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr std::string_view CreateSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Resets a kept statement on every way out, so that it holds no bound
// pointers to the caller's strings and no read lock between calls.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindValue(sqlite3_stmt* statement, int index, const PreferenceValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return sqlite3_bind_int64(statement, index, *integer);
    const auto& bytes = std::get<std::vector<std::byte>>(value);
    // An empty vector may have no data pointer, and a null pointer binds NULL.
    if (bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

int KindOf(const PreferenceValue& value) {
    switch (value.index()) {
        case 0:
            return StringKind;
        case 1:
            return IntegerKind;
        default:
            return BytesKind;
    }
}

}  // namespace

void SqlitePreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path folderPath, std::string name)
    : folder(std::move(folderPath)), fileName(std::move(name)) {
    if (!IsPlainFileName(fileName)) {
        LogError("Refused the preference database name " + Quoted(fileName) +
                 ": only plain file names inside the data folder are allowed");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        LogError("Cannot create the data folder " + folder.string() + ": " + error.message());
        return;
    }
    posix::UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.Valid()) {
        LogError("Cannot open the data folder " + folder.string() + ": " + posix::ErrnoText(errno));
        return;
    }
    MoveAsideWhatIsNotAFile(folderFd.Get());
    // Only a regular file can be ours: SQLite would follow a link wherever it
    // points (and create a dangling link's target), and cannot use a folder
    // or a FIFO at all. Either way the name is freed for a new database.
    std::string unusable;
    OpenResult result = OpenResult::Damaged;
    if (const auto kind = posix::NotARegularFile(folderFd.Get(), fileName))
        unusable = "is " + *kind;
    else
        result = Open(unusable);
    if (result == OpenResult::Damaged) {
        KeepDamagedAside(folderFd.Get(), unusable);
        if (keptAside) result = Open(unusable);
    }
    if (result != OpenResult::Open) {
        Close();
        LogError("The preference store " + File().string() +
                 " is not available; preferences fall back to their defaults and are not saved");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::Close() {
    for (Statement* statement : {&getStatement, &putStatement, &deleteStatement, &beginStatement,
                                 &commitStatement, &rollbackStatement})
        statement->reset();
    // close_v2: statements still held by a caller's scope are finalised
    // later, and the connection goes with the last of them.
    if (database) sqlite3_close_v2(database);
    database = nullptr;
}

void SqlitePreferenceStore::LogFailure(std::string_view what) {
    LogError("Preference store " + File().string() + ": " + std::string(what) +
             " failed: " + (database ? sqlite3_errmsg(database) : "no database"));
}

bool SqlitePreferenceStore::Prepare(Statement& statement, std::string_view sql) {
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return code == SQLITE_OK;
}

bool SqlitePreferenceStore::Run(Statement& statement, std::string_view what) {
    ResetOnExit reset(statement.get());
    if (sqlite3_step(statement.get()) == SQLITE_DONE) return true;
    LogFailure(what);
    return false;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(std::string& unusable) {
    const auto failed = [&](std::string_view what, int code) {
        LogFailure(what);
        unusable = "was damaged";
        const OpenResult result = IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
        Close();
        return result;
    };
    const auto exec = [&](const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr); };

    const std::string path = File().string();
    // NOFOLLOW: a link put under the name after the check above is refused too.
    int code = sqlite3_open_v2(path.c_str(), &database,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) return failed("opening", code);
    sqlite3_extended_result_codes(database, 1);
    // Another instance of the app may hold the write lock for a moment.
    sqlite3_busy_timeout(database, 2000);

    // WAL syncs once per commit and never rewrites committed pages in place;
    // FULL makes that sync happen before the commit returns.
    if ((code = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return failed("selecting the journal", code);
    if ((code = exec("PRAGMA synchronous=FULL")) != SQLITE_OK)
        return failed("selecting synchronous=FULL", code);

    // A file that merely starts like a database can still be damaged inside;
    // finding out now is cheaper than failing on every later read.
    {
        Statement check;
        if (!Prepare(check, "PRAGMA quick_check"))
            return failed("checking the database", sqlite3_errcode(database));
        code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) return failed("checking the database", code);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            LogError("Preference store " + path + " is damaged: " + (verdict ? verdict : "no verdict"));
            unusable = "was damaged";
            check.reset();
            Close();
            return OpenResult::Damaged;
        }
    }
    // Another program's database (or an older layout of ours) would fail on
    // every Set; a fresh one keeps preferences working.
    switch (SchemaOf()) {
        case Schema::Ours:
        case Schema::Empty:
            break;
        case Schema::Other:
            LogError("Preference store " + path + " holds tables of another schema");
            unusable = "holds another schema";
            Close();
            return OpenResult::Damaged;
        case Schema::Unreadable:
            return failed("reading the schema", sqlite3_errcode(database));
    }

    if ((code = exec(std::string(CreateSchema).c_str())) != SQLITE_OK)
        return failed("creating the table", code);
    {
        Statement version;
        if (!Prepare(version, "PRAGMA user_version") || sqlite3_step(version.get()) != SQLITE_ROW)
            return failed("reading the schema version", sqlite3_errcode(database));
        const int stored = sqlite3_column_int(version.get(), 0);
        if (stored > SchemaVersion)
            LogWarning("Preference store " + path + " was written by a newer version (schema " +
                       std::to_string(stored) + "); using it as schema " + std::to_string(SchemaVersion));
        else if (stored < SchemaVersion) {
            version.reset();
            code = exec(("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
            if (code != SQLITE_OK) return failed("writing the schema version", code);
        }
    }

    const std::pair<Statement*, std::string_view> statements[] = {
        {&getStatement, "SELECT kind, value FROM preferences WHERE key = ?1"},
        {&putStatement, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&deleteStatement, "DELETE FROM preferences WHERE key = ?1"},
        {&beginStatement, "BEGIN IMMEDIATE"},
        {&commitStatement, "COMMIT"},
        {&rollbackStatement, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements)
        if (!Prepare(*statement, sql))
            return failed("preparing \"" + std::string(sql) + "\"", sqlite3_errcode(database));
    return OpenResult::Open;
}

SqlitePreferenceStore::Schema SqlitePreferenceStore::SchemaOf() {
    Statement objects;
    if (!Prepare(objects, "SELECT count(*) FROM sqlite_schema") || sqlite3_step(objects.get()) != SQLITE_ROW)
        return Schema::Unreadable;
    if (sqlite3_column_int(objects.get(), 0) == 0) return Schema::Empty;
    // The columns of our table, in order, with the key as the primary key:
    // other tables beside it are left alone (a later version may add some).
    Statement columns;
    if (!Prepare(columns, "SELECT name, pk FROM pragma_table_info('preferences') ORDER BY cid"))
        return Schema::Unreadable;
    constexpr std::pair<std::string_view, int> expected[] = {{"key", 1}, {"kind", 0}, {"value", 0}};
    for (const auto& [name, primaryKey] : expected) {
        if (sqlite3_step(columns.get()) != SQLITE_ROW) return Schema::Other;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        if (!text || name != text || sqlite3_column_int(columns.get(), 1) != primaryKey) return Schema::Other;
    }
    return sqlite3_step(columns.get()) == SQLITE_DONE ? Schema::Ours : Schema::Other;
}

void SqlitePreferenceStore::MoveAsideWhatIsNotAFile(int folderFd) {
    // A journal that is a link or a folder makes SQLite refuse the database;
    // it cannot hold anything of ours, so it goes aside on its own.
    for (const std::string_view suffix : CompanionSuffixes) {
        const std::string name = fileName + std::string(suffix);
        const auto kind = posix::NotARegularFile(folderFd, name);
        if (!kind) continue;
        int error = 0;
        if (const auto aside = posix::RenameAside(folderFd, name, std::chrono::system_clock::now(), error))
            LogError("The preference store's " + Quoted(name) + " in " + folder.string() + " is " + *kind +
                     "; kept it aside as " + Quoted(*aside));
        else
            LogError("The preference store's " + Quoted(name) + " in " + folder.string() + " is " + *kind +
                     " and could not be kept aside: " + posix::ErrnoText(error));
    }
}

void SqlitePreferenceStore::KeepDamagedAside(int folderFd, std::string_view unusable) {
    int error = 0;
    keptAside = posix::RenameAside(folderFd, fileName, std::chrono::system_clock::now(), error);
    if (!keptAside) {
        LogError("Could not keep the preference store " + File().string() + " aside (it " +
                 std::string(unusable) + "): " + posix::ErrnoText(error));
        return;
    }
    // The write-ahead log and the rollback journal belong to the damaged file:
    // keep them beside it, where SQLite looks for them if someone opens the
    // aside copy. The shared-memory index holds nothing that is not in them.
    for (const std::string_view suffix : {"-wal", "-journal"}) {
        const std::string from = fileName + std::string(suffix);
        const std::string to = *keptAside + std::string(suffix);
        if (::renameat(folderFd, from.c_str(), folderFd, to.c_str()) != 0 && errno != ENOENT)
            LogWarning("Could not move " + Quoted(from) +
                       " beside the damaged preference store: " + posix::ErrnoText(errno));
    }
    ::unlinkat(folderFd, (fileName + "-shm").c_str(), 0);
    posix::SyncFolder(folderFd);
    LogError("The preference store " + File().string() + " " + std::string(unusable) + "; kept it aside as " +
             Quoted(*keptAside) + " and started a new one");
}

std::optional<PreferenceValue> SqlitePreferenceStore::Get(std::string_view key) {
    if (!database) return std::nullopt;
    sqlite3_stmt* statement = getStatement.get();
    ResetOnExit reset(statement);
    if (sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        LogFailure("reading " + Quoted(key));
        return std::nullopt;
    }
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        LogFailure("reading " + Quoted(key));
        return std::nullopt;
    }
    const int kind = sqlite3_column_int(statement, 0);
    // Ask the type before reading: sqlite3_column_text would convert.
    const int type = sqlite3_column_type(statement, 1);
    if (kind == StringKind && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
    }
    if (kind == IntegerKind && type == SQLITE_INTEGER)
        return std::int64_t{sqlite3_column_int64(statement, 1)};
    if (kind == BytesKind && type == SQLITE_BLOB) {
        const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
        return size == 0 ? std::vector<std::byte>{} : std::vector<std::byte>(data, data + size);
    }
    LogWarning("Preference " + Quoted(key) + " in " + File().string() + " holds kind " +
               std::to_string(kind) + " with a value of SQLite type " + std::to_string(type) +
               "; answering the default");
    return std::nullopt;
}

bool SqlitePreferenceStore::Set(const std::vector<std::pair<std::string, PreferenceValue>>& entries) {
    if (!database) {
        LogError("Preference store " + File().string() + " is not available; nothing was saved");
        return false;
    }
    if (entries.empty()) return true;
    if (!Run(beginStatement, "starting a transaction")) return false;
    const auto rollBack = [&] {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(database)) Run(rollbackStatement, "rolling back");
        return false;
    };
    sqlite3_stmt* statement = putStatement.get();
    for (const auto& [key, value] : entries) {
        ResetOnExit reset(statement);
        if (sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
                SQLITE_OK ||
            sqlite3_bind_int(statement, 2, KindOf(value)) != SQLITE_OK ||
            BindValue(statement, 3, value) != SQLITE_OK || sqlite3_step(statement) != SQLITE_DONE) {
            LogFailure("setting " + Quoted(key));
            return rollBack();
        }
    }
    if (!Run(commitStatement, "committing")) return rollBack();
    return true;
}

bool SqlitePreferenceStore::Delete(std::string_view key) {
    if (!database) {
        LogError("Preference store " + File().string() + " is not available; nothing was deleted");
        return false;
    }
    ResetOnExit reset(deleteStatement.get());
    if (sqlite3_bind_text64(deleteStatement.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK ||
        sqlite3_step(deleteStatement.get()) != SQLITE_DONE) {
        LogFailure("deleting " + Quoted(key));
        return false;
    }
    return true;
}

}  // namespace platform
