// What every save-game serialiser and preference store promises, run against
// the desktop implementations and against the fakes that the app tests use,
// so that the fakes cannot drift from the real services.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "platform/storage/BackgroundSaveWriter.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"
#include "support/TestBytes.h"

namespace {

using testsupport::Bytes;
using testsupport::FolderNames;
using testsupport::RandomBytes;
using testsupport::RandomImage;

using platform::ImageData;
using platform::LoadStatus;
using platform::LogSeverity;
using platform::PreferenceValue;

// ---------------------------------------------------------------- serialiser

struct FileSerializerEnv {
    // The folder comes first, because the serialiser is built from its path and has to be
    // destroyed before it.
    testsupport::TempDir dir;
    platform::FileSaveGameSerializer serializer{dir.Path()};
};
struct FakeSerializerEnv {
    testsupport::FakeSaveGameSerializer serializer;
};
// The writer the app saves through, over the desktop serialiser.
struct BackgroundSerializerEnv {
    testsupport::TempDir dir;
    platform::FileSaveGameSerializer file{dir.Path()};
    // Members are destroyed in reverse order, so the writer goes first, while the serialiser it
    // writes through and the folder still exist.
    platform::BackgroundSaveWriter serializer{file};
};

// Each typed test below runs once for every environment, with a new fixture each time. The tests
// reach the members through this-> because the base class depends on the template parameter.
template <class Env>
class SaveGameSerializerContract : public ::testing::Test {
protected:
    // Declared before the environment, so that the capture already runs while the serialiser is
    // built and still runs while it is destroyed.
    testsupport::PlatformLogCapture log;
    Env env;
    // Binding to the base class keeps the tests to the common interface. It has to follow env,
    // from which it is initialised.
    platform::SaveGameSerializer& serializer = env.serializer;
};

struct SerializerNames {
    template <class T>
    static std::string GetName(int) {
        // Only the type decides the name; the index that GoogleTest passes is not used. A further
        // environment needs its own branch here, or it would be reported as "Fake".
        if (std::is_same_v<T, FileSerializerEnv>) return "File";
        return std::is_same_v<T, BackgroundSerializerEnv> ? "Background" : "Fake";
    }
};
using SerializerEnvs = ::testing::Types<FileSerializerEnv, BackgroundSerializerEnv, FakeSerializerEnv>;
TYPED_TEST_SUITE(SaveGameSerializerContract, SerializerEnvs, SerializerNames);

TYPED_TEST(SaveGameSerializerContract, RecordsRoundTripAndEachStoreReplacesTheLast) {
    std::vector<std::byte> everyByteValue;
    // All 256 values, so that a serialiser which treats zero, line ends or high bytes specially is
    // found out.
    for (int value = 0; value < 256; ++value) everyByteValue.push_back(static_cast<std::byte>(value));
    const std::vector<std::byte> payloads[] = {
        {},
        Bytes("x"),
        everyByteValue,
        RandomBytes(64 * 1024, 1),
        Bytes("VQSV\x01"),  // looks like a header itself
    };
    for (const auto& payload : payloads) {
        // The same name is stored each time, and the payloads shrink as well as grow: after 64 KiB
        // come a few bytes, so a remainder of the longer record would show. The load follows at
        // once, so the background writer too must answer with the bytes just handed to it.
        ASSERT_TRUE(this->serializer.StoreRecord("SaveData.dat", payload));
        const auto load = this->serializer.LoadRecord("SaveData.dat");
        ASSERT_EQ(load.status, LoadStatus::Ok) << load.problem;
        EXPECT_EQ(load.bytes, payload) << payload.size() << " bytes";
    }
    ASSERT_TRUE(this->serializer.StoreRecord("vestiqora.acc", Bytes("account")));
    // Index 4 is the payload the loop stored last; writing the second name must not have touched
    // it.
    EXPECT_EQ(this->serializer.LoadRecord("SaveData.dat").bytes, payloads[4]) << "names are independent";
    EXPECT_TRUE(this->serializer.Exists("SaveData.dat"));
    EXPECT_EQ(this->log.Count(LogSeverity::Error), 0u);
}

TYPED_TEST(SaveGameSerializerContract, ANameNeverStoredIsAbsent) {
    EXPECT_EQ(this->serializer.LoadRecord("SaveData.dat").status, LoadStatus::Absent);
    EXPECT_EQ(this->serializer.LoadImage("thumb.png").status, LoadStatus::Absent);
    EXPECT_FALSE(this->serializer.Exists("SaveData.dat"));
    // Deleting asks only that the name be gone, so an absent one counts as success. KeepAside has
    // to return the name of a copy, so with nothing to move it fails and logs an error.
    EXPECT_TRUE(this->serializer.Delete("SaveData.dat")) << "the name is gone afterwards, as asked";
    EXPECT_FALSE(this->serializer.KeepAside("SaveData.dat"));
    EXPECT_TRUE(this->log.Contains(LogSeverity::Error, {"SaveData.dat"}));
}

TYPED_TEST(SaveGameSerializerContract, OnlyPlainFileNamesAreAccepted) {
    // The explicit length of 8 keeps the zero byte and what follows it; without it the string
    // would be the acceptable name "nul". The name of 201 characters is one over the longest
    // accepted below.
    const std::string refused[] = {"",
                                   ".",
                                   "..",
                                   "../SaveData.dat",
                                   "sub/SaveData.dat",
                                   "/tmp/x",
                                   ".hidden",
                                   "a..b",
                                   std::string("nul\0byte", 8),
                                   "trailing/",
                                   std::string(201, 'n')};
    for (const auto& name : refused) {
        SCOPED_TRACE("name \"" + name + "\"");
        // Cleared for each name, so that the count at the end belongs to the seven calls of this
        // round alone, one error for each.
        this->log.Clear();
        EXPECT_FALSE(this->serializer.StoreRecord(name, Bytes("data")));
        EXPECT_FALSE(this->serializer.StoreImage(name, RandomImage(1, 1, 2)));
        // A refused name loads as Absent, the same status as a name never stored; only the log
        // line tells them apart.
        EXPECT_EQ(this->serializer.LoadRecord(name).status, LoadStatus::Absent);
        EXPECT_EQ(this->serializer.LoadImage(name).status, LoadStatus::Absent);
        EXPECT_FALSE(this->serializer.Exists(name));
        EXPECT_FALSE(this->serializer.Delete(name));
        EXPECT_FALSE(this->serializer.KeepAside(name));
        EXPECT_EQ(this->log.Count(LogSeverity::Error), 7u) << "every refusal is logged";
    }
    // Spaces, non-ASCII letters and several single dots are allowed, while "a..b" above is not.
    // The last name has exactly the 200 bytes that are the upper limit.
    const std::string accepted[] = {"SaveData.dat", "vestiqora.acc", "slot 3.png",
                                    "名前.dat",     "a.b.c",         std::string(200, 'n')};
    for (const auto& name : accepted) {
        EXPECT_TRUE(this->serializer.StoreRecord(name, Bytes(name))) << name;
        EXPECT_EQ(this->serializer.LoadRecord(name).bytes, Bytes(name)) << name;
    }
}

TYPED_TEST(SaveGameSerializerContract, ImagesRoundTripPixelForPixel) {
    // Six RGBA pixels with alpha values at and near both ends. The pixel 1, 2, 3 with alpha 0
    // would lose its colour if the pixels were premultiplied or transparent ones cleared, so
    // neither may happen on the way.
    ImageData edges{3, 2, {0,   0, 0, 0,   255, 255, 255, 255, 1, 2, 3,   0,  //
                           255, 0, 0, 128, 0,   255, 0,   1,   0, 0, 255, 254}};
    // From a single pixel to a width of 257, which no longer fits in one byte; the odd sizes also
    // make swapped width and height show up.
    for (const auto& image : {edges, RandomImage(1, 1, 3), RandomImage(257, 3, 4), RandomImage(64, 64, 5)}) {
        ASSERT_TRUE(this->serializer.StoreImage("capture.png", image));
        const auto load = this->serializer.LoadImage("capture.png");
        ASSERT_EQ(load.status, LoadStatus::Ok) << load.problem;
        EXPECT_EQ(load.image.width, image.width);
        EXPECT_EQ(load.image.height, image.height);
        EXPECT_EQ(load.image.rgba, image.rgba) << image.width << "x" << image.height;
    }
}

TYPED_TEST(SaveGameSerializerContract, AnImageWhosePixelsDoNotMatchItsSizeIsRefused) {
    const auto kept = RandomImage(2, 2, 6);
    ASSERT_TRUE(this->serializer.StoreImage("capture.png", kept));
    // A 2x2 image needs 2 * 2 * 4 = 16 bytes, so 15 and 17 miss by one on either side. The empty
    // 0x0 image does agree with its own size and is refused all the same.
    const ImageData wrong[] = {{0, 0, {}},
                               {-1, 4, {}},
                               {2, 2, std::vector<std::uint8_t>(15)},
                               {2, 2, std::vector<std::uint8_t>(17)}};
    for (const auto& image : wrong) {
        this->log.Clear();
        EXPECT_FALSE(this->serializer.StoreImage("capture.png", image)) << image.width << "x" << image.height;
        EXPECT_EQ(this->log.Count(LogSeverity::Error), 1u);
    }
    // The refused images were all sent to the name that already held a good one, so this shows
    // that a refusal comes before the old content is touched.
    EXPECT_EQ(this->serializer.LoadImage("capture.png").image.rgba, kept.rgba);
}

TYPED_TEST(SaveGameSerializerContract, ARecordIsNotAnImageAndAnImageIsNotARecord) {
    ASSERT_TRUE(this->serializer.StoreRecord("SaveData.dat", Bytes("record")));
    ASSERT_TRUE(this->serializer.StoreImage("capture.png", RandomImage(4, 4, 7)));
    // Both names exist, so the answer is Damaged and not Absent: the content was found but is of
    // the other kind.
    EXPECT_EQ(this->serializer.LoadImage("SaveData.dat").status, LoadStatus::Damaged);
    const auto asRecord = this->serializer.LoadRecord("capture.png");
    EXPECT_EQ(asRecord.status, LoadStatus::Damaged);
    EXPECT_NE(asRecord.problem.find("magic"), std::string::npos) << asRecord.problem;
}

TYPED_TEST(SaveGameSerializerContract, KeepAsideMovesTheBytesAndFreesTheName) {
    const auto first = RandomBytes(3000, 8);
    const auto second = RandomBytes(100, 9);
    ASSERT_TRUE(this->serializer.StoreRecord("SaveData.dat", first));
    // KeepAside returns the new name, and that is the only way the caller learns where the bytes
    // went.
    const auto firstAside = this->serializer.KeepAside("SaveData.dat");
    ASSERT_TRUE(firstAside);
    EXPECT_EQ(firstAside->rfind("SaveData.dat.damaged-", 0), 0u) << *firstAside;
    EXPECT_FALSE(this->serializer.Exists("SaveData.dat"));
    EXPECT_EQ(this->serializer.LoadRecord("SaveData.dat").status, LoadStatus::Absent);

    // The name is free again, so a new record can be stored and set aside in turn. The two calls
    // come in quick succession, and the names must differ even then.
    ASSERT_TRUE(this->serializer.StoreRecord("SaveData.dat", second));
    const auto secondAside = this->serializer.KeepAside("SaveData.dat");
    ASSERT_TRUE(secondAside);
    EXPECT_NE(*secondAside, *firstAside) << "an earlier copy is never replaced";
    // The name of a copy is itself a valid name for the serialiser, so the old record can still be
    // loaded through the ordinary call.
    EXPECT_EQ(this->serializer.LoadRecord(*firstAside).bytes, first);
    EXPECT_EQ(this->serializer.LoadRecord(*secondAside).bytes, second);
}

TYPED_TEST(SaveGameSerializerContract, DeleteRemovesOnlyThatName) {
    ASSERT_TRUE(this->serializer.StoreRecord("SaveData.dat", Bytes("a")));
    ASSERT_TRUE(this->serializer.StoreRecord("vestiqora.acc", Bytes("b")));
    EXPECT_TRUE(this->serializer.Delete("SaveData.dat"));
    EXPECT_FALSE(this->serializer.Exists("SaveData.dat"));
    EXPECT_EQ(this->serializer.LoadRecord("SaveData.dat").status, LoadStatus::Absent);
    EXPECT_EQ(this->serializer.LoadRecord("vestiqora.acc").bytes, Bytes("b"));
}

// The fake's own switches, which app tests use to stand in for a full disk
// and a damaged file.
TEST(FakeSaveGameSerializer, FailedStoresKeepTheOldContentAndDamageFollowsTheFileAside) {
    testsupport::PlatformLogCapture log;
    testsupport::FakeSaveGameSerializer fake;
    ASSERT_TRUE(fake.StoreRecord("SaveData.dat", Bytes("old")));
    // While this switch is set, stores of both kinds fail and log one error each, and what was
    // stored earlier remains readable.
    fake.failStores = true;
    EXPECT_FALSE(fake.StoreRecord("SaveData.dat", Bytes("new")));
    EXPECT_FALSE(fake.StoreImage("capture.png", RandomImage(1, 1, 1)));
    EXPECT_EQ(log.Count(LogSeverity::Error), 2u);
    EXPECT_EQ(fake.LoadRecord("SaveData.dat").bytes, Bytes("old"));
    EXPECT_FALSE(fake.Exists("capture.png"));
    fake.failStores = false;

    fake.MarkDamaged("SaveData.dat");
    // Nothing was ever stored under this name; marking it is enough to make it exist as a damaged
    // file.
    fake.MarkDamaged("vestiqora.acc");
    EXPECT_EQ(fake.LoadRecord("SaveData.dat").status, LoadStatus::Damaged);
    EXPECT_TRUE(fake.Exists("vestiqora.acc")) << "a damaged file exists";
    const auto aside = fake.KeepAside("SaveData.dat");
    ASSERT_TRUE(aside);
    // The fake uses a fixed time stamp, so a test can compare the full name, where the contract
    // test above checks only the prefix.
    EXPECT_EQ(*aside, "SaveData.dat.damaged-20240101T000000Z");
    // The damage moves along with the content: the copy still loads as Damaged, while the original
    // name is Absent and not damaged.
    EXPECT_EQ(fake.LoadRecord(*aside).status, LoadStatus::Damaged);
    EXPECT_EQ(fake.LoadRecord("SaveData.dat").status, LoadStatus::Absent);
    ASSERT_TRUE(fake.StoreRecord("vestiqora.acc", Bytes("fresh")));
    EXPECT_EQ(fake.LoadRecord("vestiqora.acc").status, LoadStatus::Ok) << "a new store replaces the damage";
}

// ---------------------------------------------------------- preference store

struct SqliteStoreEnv {
    testsupport::TempDir dir;
    // Built from the folder's path, so the folder must be declared first; it then also outlives
    // the open database.
    platform::SqlitePreferenceStore store{dir.Path()};
};
struct FakeStoreEnv {
    testsupport::FakePreferenceStore store;
};

// The same arrangement as the serialiser fixture: the log capture surrounds the environment's
// lifetime, and the tests see only the PreferenceStore interface.
template <class Env>
class PreferenceStoreContract : public ::testing::Test {
protected:
    testsupport::PlatformLogCapture log;
    Env env;
    platform::PreferenceStore& store = env.store;
};

struct StoreNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, SqliteStoreEnv> ? "Sqlite" : "Fake";
    }
};
using StoreEnvs = ::testing::Types<SqliteStoreEnv, FakeStoreEnv>;
TYPED_TEST_SUITE(PreferenceStoreContract, StoreEnvs, StoreNames);

TYPED_TEST(PreferenceStoreContract, EveryKindOfValueRoundTripsExactly) {
    // Includes values that a store could easily confuse or cut short: an empty string beside empty
    // bytes, zero beside a single zero byte, both ends of the 64-bit range, and a zero byte inside
    // a value and inside a key. The explicit lengths, 3 and 12, carry the text past that zero
    // byte.
    const std::vector<std::pair<std::string, PreferenceValue>> entries = {
        {"empty", std::string()},
        {"UserID", std::string("user-42")},
        {"nul", std::string("a\0b", 3)},
        {"UserEMail", std::string("名前@example.com")},
        {"zero", std::int64_t{0}},
        {"Coin", std::int64_t{60}},
        {"negative", std::int64_t{-1}},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"no bytes", std::vector<std::byte>{}},
        {"zero byte", std::vector<std::byte>{std::byte{0}}},
        {"UnlockedContents", RandomBytes(1000, 10)},
        {std::string("key\0with nul", 12), std::string("kept apart from \"key\"")},
    };
    ASSERT_TRUE(this->store.Set(entries));
    for (const auto& [key, value] : entries) {
        const auto stored = this->store.Get(key);
        ASSERT_TRUE(stored) << key;
        // The index is the kind of value held, so an empty string that comes back as empty bytes
        // fails here.
        EXPECT_EQ(stored->index(), value.index()) << key;
        EXPECT_TRUE(*stored == value) << key;
    }
    // Had the key with the zero byte been cut at that byte, it would have been stored as "key" and
    // found here.
    EXPECT_FALSE(this->store.Get("key")) << "a key is compared with all its bytes";
    EXPECT_EQ(this->log.Count(LogSeverity::Error), 0u);
}

TYPED_TEST(PreferenceStoreContract, TypedReadsAnswerTheDefaultForMissingKeysAndOtherKinds) {
    ASSERT_TRUE(this->store.Set({{"Coin", std::int64_t{5}},
                                 {"UserID", std::string("someone")},
                                 {"UnlockedContents", Bytes("\x01\x02")}}));
    EXPECT_EQ(this->store.GetInt("Coin", 60), 5);
    EXPECT_EQ(this->store.GetInt("Missing", 60), 60);
    // A value of another kind is treated like a missing key: the text is not converted to a
    // number, and the default comes back.
    EXPECT_EQ(this->store.GetInt("UserID", 60), 60);
    EXPECT_EQ(this->store.GetInt("UnlockedContents", 60), 60);
    EXPECT_EQ(this->store.GetString("UserID", "none"), "someone");
    EXPECT_EQ(this->store.GetString("Coin", "none"), "none");
    // With no default given, a missing string reads as empty, so the caller cannot tell it from a
    // stored empty string; Get can.
    EXPECT_EQ(this->store.GetString("Missing"), "");
    EXPECT_EQ(this->store.GetBytes("UnlockedContents"), Bytes("\x01\x02"));
    EXPECT_TRUE(this->store.GetBytes("UserID").empty());
    EXPECT_TRUE(this->store.GetBytes("Missing").empty());
}

TYPED_TEST(PreferenceStoreContract, ASetReplacesValueAndKindAndTheLastEntryOfABatchWins) {
    // Entries apply in order, so the second one replaces the number 1 and its kind as well,
    // leaving only the text.
    ASSERT_TRUE(this->store.Set({{"Coin", std::int64_t{1}}, {"Coin", std::string("two")}}));
    EXPECT_EQ(this->store.GetString("Coin"), "two");
    ASSERT_TRUE(this->store.Set({{"Coin", Bytes("3")}}));
    EXPECT_EQ(this->store.GetBytes("Coin"), Bytes("3"));
    // The bytes hold the character 3, yet an integer read gives the default, here -1.
    EXPECT_EQ(this->store.GetInt("Coin", -1), -1);
    // An empty batch counts as a success, so callers need not check for one before calling Set.
    ASSERT_TRUE(this->store.Set({}));
    EXPECT_EQ(this->store.GetBytes("Coin"), Bytes("3")) << "an empty batch changes nothing";
}

TYPED_TEST(PreferenceStoreContract, DeleteRemovesOnlyThatKey) {
    ASSERT_TRUE(this->store.Set({{"UserID", std::string("a")}, {"Coin", std::int64_t{7}}}));
    EXPECT_TRUE(this->store.Delete("UserID"));
    EXPECT_FALSE(this->store.Get("UserID"));
    EXPECT_EQ(this->store.GetInt("Coin"), 7);
    EXPECT_TRUE(this->store.Delete("UserID")) << "the key is gone afterwards, as asked";
}

TEST(FakePreferenceStore, FailedWritesChangeNothing) {
    testsupport::PlatformLogCapture log;
    testsupport::FakePreferenceStore fake;
    ASSERT_TRUE(fake.Set({{"Coin", std::int64_t{60}}}));
    fake.failWrites = true;
    EXPECT_FALSE(fake.Set({{"Coin", std::int64_t{61}}, {"UserID", std::string("x")}}));
    EXPECT_FALSE(fake.Delete("Coin"));
    // One error for each failed call, not for each entry: the batch of two counts once and the
    // Delete once.
    EXPECT_EQ(log.Count(LogSeverity::Error), 2u);
    // Neither the new value 61 nor the failed Delete took effect, and the second entry of the
    // batch was not added either.
    EXPECT_EQ(fake.GetInt("Coin"), 60);
    EXPECT_FALSE(fake.Get("UserID"));
}

}  // namespace
