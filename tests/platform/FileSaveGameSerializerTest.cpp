/*
 * Checks how records and images are stored in a folder, loaded again and protected against damage.
 * A store writes a temporary file and renames it over the real name, so a store that fails leaves
 * the previous file. A load checks what it finds and reports damage without touching the file;
 * KeepAside then moves the file to another name and frees the real one for the next store. Opening
 * a folder clears out temporaries whose process has died. To cause damage, the tests change the
 * files directly, behind the serializer's back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/ForkedChild.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"
#include "support/TestBytes.h"

namespace {

using testsupport::Bytes;
using testsupport::FolderNames;
using testsupport::RandomBytes;
using testsupport::RandomImage;

namespace fs = std::filesystem;
using platform::FileSaveGameSerializer;
using platform::ImageData;
using platform::LoadStatus;
using platform::LogSeverity;

// A file that cannot be opened gives an empty result and no error, so callers that need content
// check the size first.
std::vector<std::byte> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Bytes(text);
}

// Truncating matters when the damaged version is shorter: otherwise the tail of the old file would
// remain and hide the damage.
void WriteBytes(const fs::path& file, std::span<const std::byte> bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(FileSaveGameSerializer, ARecordFileIsTheHeaderFollowedByThePayload) {
    testsupport::TempDir dir;
    FileSaveGameSerializer serializer(dir.Path());
    ASSERT_TRUE(serializer.StoreRecord("SaveData.dat", Bytes("123456789")));
    // 0xCBF43926 is the published CRC-32 check value of "123456789".
    // clang-format off
    const unsigned char expected[] = {
        'V', 'Q', 'S', 'V',                          // magic
        1, 0, 0, 0,                                  // version
        9, 0, 0, 0, 0, 0, 0, 0,                      // payload length
        0x26, 0x39, 0xF4, 0xCB,                      // CRC-32
        '1', '2', '3', '4', '5', '6', '7', '8', '9', // payload
    };
    // clang-format on
    const auto file = ReadBytes(dir.Path() / "SaveData.dat");
    // The size is asserted first because memcmp would read past the end of a shorter file. It
    // comes to 20 bytes of header and 9 of payload.
    ASSERT_EQ(file.size(), sizeof expected);
    // This also pins the byte order: numbers are stored lowest byte first, so the checksum
    // 0xCBF43926 lies on disk as 26 39 F4 CB.
    EXPECT_EQ(std::memcmp(file.data(), expected, sizeof expected), 0);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"SaveData.dat"})
        << "no temporary file is left";
}

TEST(FileSaveGameSerializer, EveryKindOfDamageIsReportedAndTheFileLeftAsItWas) {
    const auto payload = RandomBytes(1000, 1);
    const std::size_t size = FileSaveGameSerializer::HeaderSize + payload.size();
    struct Damage {
        std::string what;
        std::function<void(std::vector<std::byte>&)> apply;
        // Only a part of the message; the check searches for it in the full text.
        std::string problem;
    };
    const auto truncateTo = [](std::size_t length) {
        return [length](std::vector<std::byte>& file) { file.resize(length); };
    };
    // Flips one bit, worth 16 in the byte. On the version byte this turns 1 into 1 ^ 16 = 17, the
    // number the message is expected to name.
    const auto flip = [](std::size_t at) {
        return [at](std::vector<std::byte>& file) { file[at] ^= std::byte{0x10}; };
    };
    // Fewer bytes than a header are truncated; from a full header on, a wrong size is a length
    // mismatch. Flipping byte 8 makes the stated length 1016 instead of 1000. Flipping byte 15
    // adds 2^60, so the length has to be compared with the file's size before it is used to
    // reserve memory.
    const Damage damages[] = {
        {"empty file", truncateTo(0), "truncated"},
        {"cut inside the magic", truncateTo(3), "truncated"},
        {"cut inside the header", truncateTo(FileSaveGameSerializer::HeaderSize - 1), "truncated"},
        {"header only", truncateTo(FileSaveGameSerializer::HeaderSize), "length mismatch"},
        {"cut after one payload byte", truncateTo(FileSaveGameSerializer::HeaderSize + 1), "length mismatch"},
        {"cut halfway", truncateTo(size / 2), "length mismatch"},
        {"last byte missing", truncateTo(size - 1), "length mismatch"},
        {"a byte too many", [](auto& file) { file.push_back(std::byte{0}); }, "length mismatch"},
        {"magic flipped", flip(0), "wrong magic"},
        {"other magic", [](auto& file) { std::memcpy(file.data(), "PK\x03\x04", 4); }, "wrong magic"},
        {"version flipped", flip(4), "unknown format version 17"},
        {"version 2", [](auto& file) { file[4] = std::byte{2}; }, "unknown format version 2"},
        {"length flipped", flip(8), "length mismatch"},
        {"length's top byte flipped", flip(15), "length mismatch"},
        {"checksum flipped", flip(16), "checksum mismatch"},
        {"first payload byte flipped", flip(FileSaveGameSerializer::HeaderSize), "checksum mismatch"},
        {"middle payload byte flipped", flip(size / 2), "checksum mismatch"},
        {"last payload byte flipped", flip(size - 1), "checksum mismatch"},
    };
    testsupport::TempDir dir;
    FileSaveGameSerializer serializer(dir.Path());
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Storing again replaces the file damaged in the previous round, so each case starts from
        // a sound one.
        ASSERT_TRUE(serializer.StoreRecord("SaveData.dat", payload));
        auto file = ReadBytes(dir.Path() / "SaveData.dat");
        ASSERT_EQ(file.size(), size);
        damage.apply(file);
        WriteBytes(dir.Path() / "SaveData.dat", file);

        const auto load = serializer.LoadRecord("SaveData.dat");
        EXPECT_EQ(load.status, LoadStatus::Damaged);
        EXPECT_NE(load.problem.find(damage.problem), std::string::npos) << load.problem;
        // Nothing of the payload is handed out, even where only its last byte is wrong.
        EXPECT_TRUE(load.bytes.empty());
        EXPECT_EQ(ReadBytes(dir.Path() / "SaveData.dat"), file) << "loading never rewrites a file";
    }
}

TEST(FileSaveGameSerializer, SomethingOtherThanAFileUnderTheNameIsDamaged) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    FileSaveGameSerializer serializer(dir.Path());
    ASSERT_TRUE(serializer.StoreRecord("real.dat", Bytes("content")));
    fs::create_directory(dir.Path() / "folder.dat");
    // The target is a sound record in the same folder, so the link is refused for being a link and
    // not for what it leads to.
    fs::create_symlink(dir.Path() / "real.dat", dir.Path() / "link.dat");
    for (const auto* name : {"folder.dat", "link.dat"}) {
        // Damaged, not Absent, tells the caller that something occupies the name and has to be
        // moved aside. Exists answers only for regular files.
        EXPECT_EQ(serializer.LoadRecord(name).status, LoadStatus::Damaged) << name;
        EXPECT_FALSE(serializer.Exists(name)) << name;
    }
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"folder.dat", "not a regular file"}));
}

TEST(FileSaveGameSerializer, APngThatDoesNotDecodeIsDamaged) {
    testsupport::TempDir dir;
    FileSaveGameSerializer serializer(dir.Path());
    // Random pixels do not compress: the image data fills most of the file.
    ASSERT_TRUE(serializer.StoreImage("capture.png", RandomImage(32, 32, 2)));
    const auto good = ReadBytes(dir.Path() / "capture.png");
    // The pixels take 32 * 32 * 4 = 4096 bytes uncompressed. A larger file shows that they were
    // not squeezed, so its middle lies in the image data, as the cases below assume.
    ASSERT_GT(good.size(), 4096u);
    // A PNG starts with an 8-byte signature, and its header chunk ends at byte 33. Length 20
    // therefore cuts that chunk, and byte 18 belongs to the width. The end chunk takes 12 bytes,
    // so dropping 20 also removes the last 8 bytes before it.
    const std::pair<std::string, std::function<void(std::vector<std::byte>&)>> damages[] = {
        {"empty", [](auto& file) { file.clear(); }},
        {"signature only", [](auto& file) { file.resize(8); }},
        {"cut inside the header chunk", [](auto& file) { file.resize(20); }},
        {"cut in the image data", [](auto& file) { file.resize(file.size() / 2); }},
        {"cut before the end chunk", [](auto& file) { file.resize(file.size() - 20); }},
        {"signature flipped", [](auto& file) { file[1] ^= std::byte{1}; }},
        {"header chunk flipped", [](auto& file) { file[18] ^= std::byte{1}; }},
        {"image data flipped", [](auto& file) { file[file.size() / 2] ^= std::byte{1}; }},
        {"a record instead", [](auto& file) { file = Bytes("VQSV\x01\0\0\0"); }},
    };
    for (const auto& [what, apply] : damages) {
        // Each case works on its own copy, so that damage does not add up from one to the next.
        auto file = good;
        apply(file);
        WriteBytes(dir.Path() / "capture.png", file);
        const auto load = serializer.LoadImage("capture.png");
        EXPECT_EQ(load.status, LoadStatus::Damaged) << what;
        EXPECT_FALSE(load.problem.empty()) << what;
    }
}

TEST(FileSaveGameSerializer, KeptAsideNamesCarryTheUtcTimeAndACounterWhenTaken) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    using namespace std::chrono;
    // The name has whole seconds only: 21:09:04.750 becomes 210904, with the fraction dropped.
    const auto when =
        sys_days{year{2026} / 12 / 22} + hours{21} + minutes{9} + seconds{4} + milliseconds{750};
    // The clock stands still, so the three rounds ask for the same name and the counter has to
    // separate them. The empty second argument is the step callback, not needed here.
    FileSaveGameSerializer serializer(dir.Path(), {}, [when] { return when; });
    std::vector<std::string> asides;
    for (unsigned round = 0; round < 3; ++round) {
        // The content differs in each round, in length as well, so a copy that overwrote an
        // earlier one would not pass unnoticed.
        ASSERT_TRUE(serializer.StoreRecord("vestiqora.acc", RandomBytes(50 + round, round)));
        const auto raw = ReadBytes(dir.Path() / "vestiqora.acc");
        // The record is intact: KeepAside moves whatever has the name and does not ask whether it
        // is damaged. It returns the new name relative to the folder.
        const auto aside = serializer.KeepAside("vestiqora.acc");
        ASSERT_TRUE(aside);
        EXPECT_EQ(ReadBytes(dir.Path() / *aside), raw) << "the bytes are kept as they were";
        asides.push_back(*aside);
    }
    EXPECT_EQ(asides, (std::vector<std::string>{"vestiqora.acc.damaged-20261222T210904Z",
                                                "vestiqora.acc.damaged-20261222T210904Z-2",
                                                "vestiqora.acc.damaged-20261222T210904Z-3"}));
    EXPECT_FALSE(fs::exists(dir.Path() / "vestiqora.acc"));
    EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

// RLIMIT_FSIZE makes writes fail with EFBIG even for root, whom permission
// bits do not stop; the limit cannot be raised again, hence the child.
TEST(FileSaveGameSerializer, AStoreThatCannotBeWrittenLeavesThePreviousFileIntact) {
    testsupport::TempDir dir;
    const auto oldRecord = RandomBytes(1500, 3);
    const auto oldImage = RandomImage(8, 8, 4);
    {
        // Both files are stored before the child sets its limit, and this serializer is gone
        // before the child starts.
        FileSaveGameSerializer serializer(dir.Path());
        ASSERT_TRUE(serializer.StoreRecord("SaveData.dat", oldRecord));
        ASSERT_TRUE(serializer.StoreImage("capture.png", oldImage));
    }
    // A failed expectation in the child would not reach this process, so each step has its own
    // exit code and the status tells which one failed.
    const int status = platformtest::RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // By default SIGXFSZ would kill the child at the limit; with the signal ignored, the write
        // returns an error that the serializer can report. Soft and hard limit are both 4096
        // bytes.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        testsupport::PlatformLogCapture log;
        FileSaveGameSerializer serializer(dir.Path());
        if (serializer.StoreRecord("SaveData.dat", RandomBytes(100000, 5))) return 3;
        if (!log.Contains(LogSeverity::Error, {"SaveData.dat", dir.Path().string(), "File too large"}))
            return 4;
        // 128 * 128 * 4 = 65536 bytes of random pixels hardly shrink, so the PNG also goes far
        // beyond the limit.
        if (serializer.StoreImage("capture.png", RandomImage(128, 128, 6))) return 5;
        if (!log.Contains(LogSeverity::Error, {"capture.png", "File too large"})) return 6;
        // Small stores still fit under the limit: the failure was the write, not the serialiser.
        if (!serializer.StoreRecord("small.dat", Bytes("fits"))) return 7;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << platformtest::DescribeStatus(status);

    // Back in the parent, which has no limit, a new serializer reads what the child left behind.
    FileSaveGameSerializer serializer(dir.Path());
    EXPECT_EQ(serializer.LoadRecord("SaveData.dat").bytes, oldRecord);
    EXPECT_EQ(serializer.LoadImage("capture.png").image.rgba, oldImage.rgba);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"SaveData.dat", "capture.png", "small.dat"}))
        << "the temporary files are removed";
}

TEST(FileSaveGameSerializer, AFailedRenameRemovesTheTemporaryAndStopsTheSteps) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    std::vector<std::string> steps;
    FileSaveGameSerializer serializer(dir.Path(), [&](std::string_view step) { steps.emplace_back(step); });
    ASSERT_TRUE(serializer.StoreRecord("SaveData.dat", Bytes("x")));
    // A store that succeeds reports the full list of steps, in order.
    EXPECT_EQ(steps, std::vector<std::string>(FileSaveGameSerializer::StoreSteps.begin(),
                                              FileSaveGameSerializer::StoreSteps.end()));

    // A folder in the way: rename cannot replace it.
    fs::create_directories(dir.Path() / "vestiqora.acc" / "inside");
    // Forgets the steps of the first store, so that the list below belongs to the failing one
    // alone.
    steps.clear();
    EXPECT_FALSE(serializer.StoreRecord("vestiqora.acc", Bytes("y")));
    // A step is reported once it is done. The data was written, synced and closed, but the rename
    // failed, so nothing follows.
    EXPECT_EQ(steps, (std::vector<std::string>{"opened", "written", "synced", "closed"}));
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"vestiqora.acc", "rename"}));
    // The folder in the way keeps its content: the store does not clear the name by force.
    EXPECT_TRUE(fs::exists(dir.Path() / "vestiqora.acc" / "inside"));
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"SaveData.dat", "vestiqora.acc"}));
}

TEST(FileSaveGameSerializer, OpeningTheFolderRemovesOnlyTemporariesOfDeadProcesses) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    const pid_t dead = platformtest::StartChild([] { return 0; });
    // Waiting is needed for more than the exit code. Until it is reaped, an ended child keeps its
    // pid and would still look like a running process.
    platformtest::WaitForChild(dead);
    const std::string deadTemporary = ".SaveData.dat.tmp." + std::to_string(dead) + ".0";
    // Our own process is alive, so this could be a store in progress and has to stay.
    const std::string ours = ".SaveData.dat.tmp." + std::to_string(::getpid()) + ".3";
    const std::string init = ".vestiqora.acc.tmp.1.0";  // pid 1 always runs
    // The last name contains .tmp. and a number but lacks the leading dot and the rest of the
    // pattern, so it is somebody else's file and is kept.
    for (const auto& name : {deadTemporary, ours, init, std::string("notes.tmp.5")})
        dir.Write(name, "partial");

    FileSaveGameSerializer serializer(dir.Path());
    const auto names = FolderNames(dir.Path());
    EXPECT_EQ(std::count(names.begin(), names.end(), deadTemporary), 0);
    EXPECT_EQ(names, (std::vector<std::string>{ours, init, "notes.tmp.5"}));
    EXPECT_TRUE(log.Contains(LogSeverity::Warning, {deadTemporary, "interrupted store"}));
}

TEST(FileSaveGameSerializer, TheFolderIsCreatedAndAnUnusableOneFailsEveryCall) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    {
        // Neither folder exists yet, so the missing parent has to be created as well.
        FileSaveGameSerializer serializer(dir.Path() / "a" / "b");
        EXPECT_TRUE(serializer.StoreRecord("SaveData.dat", Bytes("x")));
        EXPECT_TRUE(fs::is_regular_file(dir.Path() / "a" / "b" / "SaveData.dat"));
    }
    dir.Write("file", "not a folder");
    // The path leads through a regular file, so the folder cannot be created, not even by root.
    // The constructor only logs this; the calls below then fail through their return values.
    FileSaveGameSerializer serializer(dir.Path() / "file" / "data");
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"data folder"}));
    EXPECT_FALSE(serializer.StoreRecord("SaveData.dat", Bytes("x")));
    EXPECT_FALSE(serializer.StoreImage("capture.png", RandomImage(1, 1, 1)));
    // Absent and not Damaged: there is no file to move aside, and a caller can go on as on a first
    // start.
    EXPECT_EQ(serializer.LoadRecord("SaveData.dat").status, LoadStatus::Absent);
    EXPECT_FALSE(serializer.KeepAside("SaveData.dat"));
}

TEST(FileSaveGameSerializer, RefusedNamesCreateNothingOutsideTheFolder) {
    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    // The data folder lies one level below the temporary one, so a file that escaped through ../
    // would land where the check below sees it.
    FileSaveGameSerializer serializer(dir.Path() / "data");
    EXPECT_FALSE(serializer.StoreRecord("../escaped.dat", Bytes("x")));
    EXPECT_FALSE(serializer.StoreImage("../escaped.png", RandomImage(1, 1, 1)));
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"../escaped.dat", "plain file names"}));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"data"});
    // The name is refused before anything is opened, so no temporary file is left inside the
    // folder either.
    EXPECT_TRUE(FolderNames(dir.Path() / "data").empty());
}

}  // namespace
