/*
 * Runs the SQLite preference store against real files in temporary folders. Stores are closed by
 * leaving a scope and then opened again, so that what is read back comes from disk. Other tests
 * make a write fail partway, put foreign or damaged bytes where the database belongs, or give a
 * location that cannot be opened. A damaged file is renamed and replaced by an empty database,
 * while a store that cannot open answers defaults and refuses writes, with an error logged in both
 * cases.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/ForkedChild.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"
#include "support/TestBytes.h"

namespace {

using testsupport::Bytes;
using testsupport::FolderNames;
using testsupport::RandomBytes;
using testsupport::RandomImage;

namespace fs = std::filesystem;
using platform::LogSeverity;
using platform::SqlitePreferenceStore;

// Binary mode and stream iterators keep each byte, zeros and line ends included, so the result can
// be compared with the original content.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SqlitePreferenceStore, ValuesSurviveReopening) {
    testsupport::TempDir dir;
    const auto blob = RandomBytes(5000, 1);
    {
        SqlitePreferenceStore store(dir.Path());
        ASSERT_TRUE(store.IsOpen());
        ASSERT_TRUE(store.Set({{"UserID", std::string("user-1")}, {"Coin", std::int64_t{60}}}));
        // Coin is written a second time, so the reopened store must show 75 and not the 60 of the
        // first batch.
        ASSERT_TRUE(store.Set({{"UnlockedContents", blob}, {"Coin", std::int64_t{75}}}));
        ASSERT_TRUE(store.Delete("UserID"));
    }
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "preferences.sqlite"));
    SqlitePreferenceStore store(dir.Path());
    EXPECT_FALSE(store.Get("UserID"));
    EXPECT_EQ(store.GetInt("Coin"), 75);
    EXPECT_EQ(store.GetBytes("UnlockedContents"), blob);
    EXPECT_FALSE(store.KeptAside());
}

// A batch too large for RLIMIT_FSIZE fails while it is being written: none of
// its entries may stay, and the store must go on working afterwards.
TEST(SqlitePreferenceStore, ABatchThatFailsHalfwayChangesNothing) {
    testsupport::TempDir dir;
    {
        SqlitePreferenceStore store(dir.Path());
        ASSERT_TRUE(store.Set({{"UserID", std::string("old")}, {"Coin", std::int64_t{1}}}));
    }
    // The file size limit and the signal setting apply to the whole process, so they are set in a
    // child and cannot affect later tests. The child's exit code, 2 to 7, tells which step failed.
    const int status = platformtest::RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is 256 KiB and the blob below is 1 MiB, so the batch cannot fit. With SIGXFSZ
        // ignored, the write past the limit returns an error instead of killing the child.
        const rlimit limit{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        testsupport::PlatformLogCapture log;
        SqlitePreferenceStore store(dir.Path());
        if (!store.IsOpen()) return 3;
        if (store.Set({{"UserID", std::string("new")},
                       {"Coin", std::int64_t{2}},
                       {"UnlockedContents", RandomBytes(1 << 20, 2)}}))
            return 4;
        if (!log.Contains(LogSeverity::Error, {"preferences.sqlite"})) return 5;
        // Both small entries precede the large one in the batch, so old values here show that the
        // part already applied was rolled back.
        if (store.GetString("UserID") != "old" || store.GetInt("Coin") != 1) return 6;
        if (!store.Set({{"Coin", std::int64_t{3}}})) return 7;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << platformtest::DescribeStatus(status);

    SqlitePreferenceStore store(dir.Path());
    EXPECT_EQ(store.GetString("UserID"), "old");
    EXPECT_EQ(store.GetInt("Coin"), 3) << "the later small batch was committed";
    EXPECT_FALSE(store.Get("UnlockedContents"));
}

TEST(SqlitePreferenceStore, AFileThatIsNotADatabaseIsKeptAsideAndAFreshOneStarted) {
    // The explicit lengths keep the zero bytes, at which a plain C string would end. In the last
    // case 16 header bytes and 4080 filler bytes make 4096.
    const std::pair<std::string, std::string> files[] = {
        {"text", "Coin=60\nUserID=someone\n"},
        {"random bytes",
         [] {
             const auto bytes = RandomBytes(8192, 3);
             return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
         }()},
        {"a save record", std::string("VQSV\x01\0\0\0\x02\0\0\0\0\0\0\0\0\0\0\0hi", 22)},
        {"a database header over garbage", std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a')},
    };
    for (const auto& [what, content] : files) {
        SCOPED_TRACE(what);
        testsupport::PlatformLogCapture log;
        testsupport::TempDir dir;
        dir.Write("preferences.sqlite", content);
        {
            SqlitePreferenceStore store(dir.Path());
            ASSERT_TRUE(store.IsOpen());
            ASSERT_TRUE(store.KeptAside());
            // A result of 0 from rfind with start position 0 means that the name begins with this
            // prefix.
            EXPECT_EQ(store.KeptAside()->rfind("preferences.sqlite.damaged-", 0), 0u) << *store.KeptAside();
            EXPECT_EQ(ReadText(dir.Path() / *store.KeptAside()), content) << "the old bytes are kept";
            EXPECT_TRUE(log.Contains(LogSeverity::Error, {"preferences.sqlite", "kept it aside"}));
            // The fresh database has no Coin, so this 60 is the default passed in.
            EXPECT_EQ(store.GetInt("Coin", 60), 60);
            ASSERT_TRUE(store.Set({{"Coin", std::int64_t{61}}}));
        }
        SqlitePreferenceStore reopened(dir.Path());
        EXPECT_FALSE(reopened.KeptAside()) << "the fresh database is a good one";
        EXPECT_EQ(reopened.GetInt("Coin"), 61);
        // The database and the copy kept aside make two names. SQLite may also have its -wal and
        // -shm files there while the store is open, and each one present adds 1, giving at most 4.
        EXPECT_EQ(FolderNames(dir.Path()).size(), 2u + fs::exists(dir.Path() / "preferences.sqlite-wal") +
                                                      fs::exists(dir.Path() / "preferences.sqlite-shm"));
    }
}

TEST(SqlitePreferenceStore, ADatabaseDamagedInsideIsKeptAside) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    {
        SqlitePreferenceStore store(dir.Path());
        std::vector<std::pair<std::string, platform::PreferenceValue>> entries;
        // 400 values of 100 bytes are 40000 bytes, which by themselves exceed the 8 * 4096 = 32768
        // that the size check below asks for.
        for (int key = 0; key < 400; ++key)
            entries.emplace_back("key " + std::to_string(key), RandomBytes(100, key));
        ASSERT_TRUE(store.Set(entries));
    }
    // Closing the last connection folds the log into the file; damage a page
    // of the table in the middle of it.
    ASSERT_FALSE(fs::exists(dir.Path() / "preferences.sqlite-wal"));
    const auto size = fs::file_size(dir.Path() / "preferences.sqlite");
    ASSERT_GT(size, 8 * 4096u);
    {
        // Opening for both reading and writing leaves the existing content in place; output mode
        // alone would truncate the file.
        std::fstream file(dir.Path() / "preferences.sqlite", std::ios::binary | std::ios::in | std::ios::out);
        // The integer division rounds the middle down to the start of a page: a file of 45056
        // bytes has its half at 22528, which becomes 5 * 4096 = 20480.
        file.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        const std::string garbage(4096, '\x7f');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    SqlitePreferenceStore store(dir.Path());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.KeptAside());
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"preferences.sqlite", "damaged"}));
    // The whole file is set aside, so entries on undamaged pages are gone from the new store as
    // well.
    EXPECT_FALSE(store.Get("key 1"));
    EXPECT_TRUE(store.Set({{"key 1", std::int64_t{1}}}));
}

TEST(SqlitePreferenceStore, AStoreThatCannotOpenAnswersDefaultsAndRefusesWrites) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    dir.Write("file", "not a folder");
    // The first folder would have to lie beneath a regular file; the second case has a usable
    // folder but a name that leads out of it.
    for (const auto& [folder, name] :
         {std::pair{dir.Path() / "file" / "data", std::string("preferences.sqlite")},
          std::pair{dir.Path(), std::string("../preferences.sqlite")}}) {
        SCOPED_TRACE(name);
        log.Clear();
        SqlitePreferenceStore store(folder, name);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
        EXPECT_FALSE(store.Get("Coin"));
        EXPECT_EQ(store.GetInt("Coin", 60), 60);
        EXPECT_FALSE(store.Set({{"Coin", std::int64_t{1}}}));
        EXPECT_FALSE(store.Delete("Coin"));
        // One error from opening plus one each from Set and Delete; the reads in between add none.
        EXPECT_EQ(log.Count(LogSeverity::Error), 3u) << "each refused write is logged";
    }
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "preferences.sqlite"));
}

}  // namespace
