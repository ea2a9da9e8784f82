// Things a user, another program or an attacker can leave under the names of
// the data folder, and what the storage services must do with them: never
// hang, never write outside the folder, keep the odd thing aside under a
// ".damaged-" name and go on saving under the real name.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/ForkedChild.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"
#include "support/TestBytes.h"

namespace {

namespace fs = std::filesystem;
using platform::FileSaveGameSerializer;
using platform::LoadStatus;
using platform::LogSeverity;
using platform::SqlitePreferenceStore;
using testsupport::Bytes;

constexpr std::string_view RecordNames[] = {"SaveData.dat", "vestiqora.acc"};

void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// Every entry below folder with its kind and, for regular files, a hash of
// its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string description = "kind " + std::to_string(int(entry.symlink_status().type()));
        if (entry.is_regular_file() && !entry.is_symlink()) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            description += ", bytes " + std::to_string(std::hash<std::string>{}(bytes));
        }
        entries[fs::relative(entry.path(), folder).string()] = description;
    }
    return entries;
}

struct Damage {
    std::string what;
    std::string name;  // what lies under this name is not ours
    std::function<void(const fs::path& data, const fs::path& outside)> make;
    std::string logged;    // the error line names it with these words
    fs::file_type keptAs;  // what the copy kept aside is
};

// Runs the services as a start of the app would, in a child so that a
// regression that hangs in open fails the test instead of blocking the run
// (the alarm is a watchdog, nothing is timed). 0 when every step worked.
int StartAndSave(const fs::path& data, const Damage& damage) {
    return platformtest::WaitForChild(platformtest::StartChild([&] {
        ::alarm(60);
        testsupport::PlatformLogCapture log;
        FileSaveGameSerializer serializer(data);
        for (const auto name : RecordNames)
            if (serializer.LoadRecord(name).status == LoadStatus::Damaged && !serializer.KeepAside(name))
                return 2;
        SqlitePreferenceStore preferences(data);
        if (!preferences.IsOpen()) return 3;
        for (const auto name : RecordNames)
            if (!serializer.StoreRecord(name, Bytes("saved again"))) return 4;
        if (!preferences.Set({{"Coin", std::int64_t{61}}})) return 5;
        if (!log.Contains(LogSeverity::Error, {damage.name, damage.logged})) return 6;
        return 0;
    }));
}

TEST(DamagedDataFolder, WhatIsNotOursIsKeptAsideAndNothingOutsideTheFolderIsTouched) {
    const auto fifo = [](std::string name) {
        return [name](const fs::path& data, const fs::path&) {
            ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0);
        };
    };
    const auto link = [](std::string name, std::string target) {
        return [name, target](const fs::path& data, const fs::path& outside) {
            fs::create_symlink(outside / target, data / name);
        };
    };
    const auto database = [](const char* sql) {
        return
            [sql](const fs::path& data, const fs::path&) { MakeDatabase(data / "preferences.sqlite", sql); };
    };
    const Damage damages[] = {
        {"SaveData.dat is a FIFO", "SaveData.dat", fifo("SaveData.dat"), "a FIFO", fs::file_type::fifo},
        {"vestiqora.acc is a FIFO", "vestiqora.acc", fifo("vestiqora.acc"), "a FIFO", fs::file_type::fifo},
        {"preferences.sqlite is a FIFO", "preferences.sqlite", fifo("preferences.sqlite"), "a FIFO",
         fs::file_type::fifo},
        {"preferences.sqlite links to a database outside", "preferences.sqlite",
         link("preferences.sqlite", "other.sqlite"), "a symbolic link", fs::file_type::symlink},
        {"preferences.sqlite is a dangling link", "preferences.sqlite",
         link("preferences.sqlite", "created-by-following"), "a symbolic link", fs::file_type::symlink},
        {"preferences.sqlite-wal is a dangling link", "preferences.sqlite-wal",
         link("preferences.sqlite-wal", "created-by-following"), "a symbolic link", fs::file_type::symlink},
        {"preferences.sqlite is a folder", "preferences.sqlite",
         [](const fs::path& data, const fs::path&) {
             fs::create_directories(data / "preferences.sqlite" / "inside");
         },
         "a folder", fs::file_type::directory},
        {"preferences.sqlite has a preferences table of another layout", "preferences.sqlite",
         database("CREATE TABLE preferences (name TEXT, value); INSERT INTO preferences VALUES ('Coin', 5)"),
         "another schema", fs::file_type::regular},
        {"preferences.sqlite is another program's database", "preferences.sqlite",
         database("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"), "another schema",
         fs::file_type::regular},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        testsupport::TempDir dir;
        const auto data = dir.Path() / "data";
        const auto outside = dir.Path() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        MakeDatabase(outside / "other.sqlite", "CREATE TABLE kept (x); INSERT INTO kept VALUES (1)");
        damage.make(data, outside);
        const auto before = Snapshot(outside);

        const int status = StartAndSave(data, damage);
        EXPECT_EQ(Snapshot(outside), before) << "nothing outside the data folder changed";
        // Reading the folder again after a hang would hang the test.
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ADD_FAILURE() << "starting and saving failed: " << platformtest::DescribeStatus(status);
            continue;
        }

        std::vector<fs::path> asides;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind(damage.name + ".damaged-", 0) == 0)
                asides.push_back(entry.path());
        EXPECT_EQ(asides.size(), 1u) << "the odd thing is kept, not deleted";
        if (!asides.empty()) {
            EXPECT_EQ(fs::symlink_status(asides[0]).type(), damage.keptAs);
        }

        FileSaveGameSerializer serializer(data);
        for (const auto name : RecordNames)
            EXPECT_EQ(serializer.LoadRecord(name).bytes, Bytes("saved again"));
        SqlitePreferenceStore preferences(data);
        EXPECT_FALSE(preferences.KeptAside());
        EXPECT_EQ(preferences.GetInt("Coin"), 61) << "preferences are saved again";
        EXPECT_EQ(fs::symlink_status(data / "preferences.sqlite").type(), fs::file_type::regular);
    }
}

}  // namespace
