// Kills a child process in the middle of its saves, hundreds of times, and
// after each kill reopens the data folder as the next run of the app would:
// every save file and the preferences must read as either the content before
// the interrupted save or the content it was writing, never damaged, never a
// mix of two saves. Each save writes content derived from its sequence
// number, so the reader can tell which save it sees and rebuild what that
// save must have written, byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/ForkedChild.h"
#include "platform/storage/BackgroundSaveWriter.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileSaveGameSerializer;
using platform::LoadStatus;
using platform::PreferenceValue;
using platform::SqlitePreferenceStore;

enum Target { SaveDataFile, AccountFile, Preferences, TargetCount };
constexpr std::string_view FileNames[] = {"SaveData.dat", "vestiqora.acc"};

using Seqs = std::array<std::optional<int>, TargetCount>;

std::vector<std::byte> FileContent(Target target, int seq) {
    const std::string head = std::string(FileNames[target]) + " seq=" + std::to_string(seq) + ";";
    // Sizes change from save to save, so that a mix of two saves cannot pass
    // for either of them.
    const std::size_t size = target == SaveDataFile ? 2000 + (seq * 7919) % 3000 : 120 + (seq * 31) % 200;
    std::vector<std::byte> bytes(size);
    std::memcpy(bytes.data(), head.data(), head.size());
    std::mt19937 random(static_cast<unsigned>(seq * TargetCount + target));
    for (std::size_t at = head.size(); at < size; ++at) bytes[at] = static_cast<std::byte>(random());
    return bytes;
}

std::vector<std::pair<std::string, PreferenceValue>> PreferenceContent(int seq) {
    std::vector<std::byte> unlocked(40 + (seq * 13) % 400);
    std::mt19937 random(static_cast<unsigned>(seq));
    for (auto& byte : unlocked) byte = static_cast<std::byte>(random());
    return {{"UserID", "user-" + std::to_string(seq)},
            {"UserEMail", "player" + std::to_string(seq) + "@example.com"},
            {"Coin", std::int64_t{seq} * 10},
            {"UnlockedContents", std::move(unlocked)}};
}

std::optional<int> SeqAfter(std::string_view text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    int seq = 0;
    std::size_t at = prefix.size();
    if (at == text.size()) return std::nullopt;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) seq = seq * 10 + (text[at] - '0');
    return seq;
}

// The schedule of saves: which target save number seq writes.
using Schedule = Target (*)(int seq);

bool Perform(Schedule schedule, int seq, FileSaveGameSerializer& serializer, SqlitePreferenceStore& store) {
    const Target target = schedule(seq);
    if (target == Preferences) return store.Set(PreferenceContent(seq));
    return serializer.StoreRecord(FileNames[target], FileContent(target, seq));
}

// Reopens the folder and tells which save each target holds (nullopt: never
// saved). Damage, a mix or a partial batch fail the test.
Seqs Observe(const fs::path& folder) {
    Seqs seen;
    FileSaveGameSerializer serializer(folder);
    for (const Target target : {SaveDataFile, AccountFile}) {
        const auto load = serializer.LoadRecord(FileNames[target]);
        if (load.status == LoadStatus::Absent) continue;
        if (load.status == LoadStatus::Damaged) {
            ADD_FAILURE() << FileNames[target] << " is damaged: " << load.problem;
            continue;
        }
        const std::string_view text(reinterpret_cast<const char*>(load.bytes.data()), load.bytes.size());
        seen[target] = SeqAfter(text, std::string(FileNames[target]) + " seq=");
        if (!seen[target] || load.bytes != FileContent(target, *seen[target]))
            ADD_FAILURE() << FileNames[target] << " holds no single save's content";
    }

    SqlitePreferenceStore store(folder);
    if (store.KeptAside()) ADD_FAILURE() << "the preference database was damaged";
    const auto user = store.Get("UserID");
    if (!user) {
        for (const auto& [key, value] : PreferenceContent(0))
            if (store.Get(key)) ADD_FAILURE() << key << " is stored without UserID: part of a batch";
        return seen;
    }
    seen[Preferences] = SeqAfter(std::get<std::string>(*user), "user-");
    if (!seen[Preferences]) {
        ADD_FAILURE() << "UserID holds no save's content";
        return seen;
    }
    for (const auto& [key, value] : PreferenceContent(*seen[Preferences])) {
        const auto stored = store.Get(key);
        if (!stored || !(*stored == value))
            ADD_FAILURE() << key << " is not from the same batch as UserID " << std::get<std::string>(*user);
    }
    return seen;
}

// Everything but the save files and the database, e.g. a temporary file that
// reopening should have removed or a copy kept aside after damage.
std::vector<std::string> UnexpectedFiles(const fs::path& folder) {
    std::vector<std::string> unexpected;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name != FileNames[0] && name != FileNames[1] && name.rfind("preferences.sqlite", 0) != 0)
            unexpected.push_back(name);
        else if (name.find(".damaged-") != std::string::npos)
            unexpected.push_back(name);
    }
    return unexpected;
}

std::string Describe(const Seqs& seqs) {
    std::string text;
    for (const auto& seq : seqs) text += (seq ? std::to_string(*seq) : std::string("none")) + " ";
    return text;
}

class Pipe {
public:
    Pipe() {
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    }
    ~Pipe() {
        CloseReadEnd();
        CloseWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void CloseReadEnd() { Close(fds[0]); }
    void CloseWriteEnd() { Close(fds[1]); }

    // In the child: a whole message or nothing (messages are far below PIPE_BUF).
    bool Send(const void* data, std::size_t size) const {
        return ::write(fds[1], data, size) == ssize_t(size);
    }

    // In the parent: false at end of input or after timeout without a message.
    bool Receive(void* data, std::size_t size, int timeoutMs) const {
        pollfd poll{fds[0], POLLIN, 0};
        if (::poll(&poll, 1, timeoutMs) <= 0) return false;
        return ::read(fds[0], data, size) == ssize_t(size);
    }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fds[2] = {-1, -1};
};

constexpr int ReplyTimeoutMs = 20000;

void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    const int status = platformtest::WaitForChild(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << platformtest::DescribeStatus(status);
}

Target SavesInTurn(int seq) { return static_cast<Target>(seq % TargetCount); }

// Every step a store passes is a kill point: 12 consecutive points cover
// every step of two file stores, with a preference batch between them when
// the schedule puts one there.
TEST(CrashDuringSave, KilledAtEveryStepOfFileStores) {
    constexpr int Kills = 300;
    constexpr int StepsPerStore = int(FileSaveGameSerializer::StoreSteps.size());
    constexpr int RenamedStep = 4;
    static_assert(FileSaveGameSerializer::StoreSteps[RenamedStep] == "renamed");

    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    Seqs last;
    int start = 0;
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill) {
        const int killAt = 1 + kill % (2 * StepsPerStore);
        struct Report {
            int seq;
            int step;
        };
        Pipe pipe;
        const pid_t child = platformtest::StartChild([&] {
            pipe.CloseReadEnd();
            int hookCalls = 0;
            int seq = start;
            FileSaveGameSerializer serializer(dir.Path(), [&](std::string_view step) {
                if (++hookCalls != killAt) return;
                const auto index = std::find(FileSaveGameSerializer::StoreSteps.begin(),
                                             FileSaveGameSerializer::StoreSteps.end(), step) -
                                   FileSaveGameSerializer::StoreSteps.begin();
                const Report report{seq, int(index)};
                pipe.Send(&report, sizeof report);
                for (;;) ::pause();
            });
            SqlitePreferenceStore store(dir.Path());
            for (; seq < start + 10; ++seq)
                if (!Perform(&SavesInTurn, seq, serializer, store)) return 3;
            return 4;
        });
        pipe.CloseWriteEnd();
        Report report{};
        const bool reported = pipe.Receive(&report, sizeof report, ReplyTimeoutMs);
        KillAndReap(child);
        ASSERT_TRUE(reported) << "the child never reached kill point " << killAt;

        // Saves before the interrupted one returned: they must all be there.
        Seqs expected = last;
        for (int seq = start; seq < report.seq; ++seq) expected[SavesInTurn(seq)] = seq;
        if (report.step >= RenamedStep) expected[SavesInTurn(report.seq)] = report.seq;

        const Seqs seen = Observe(dir.Path());
        EXPECT_EQ(seen, expected) << "kill " << kill << " at step \""
                                  << FileSaveGameSerializer::StoreSteps[std::size_t(report.step)]
                                  << "\" of save " << report.seq << ": saw " << Describe(seen)
                                  << ", expected " << Describe(expected);
        EXPECT_EQ(UnexpectedFiles(dir.Path()), std::vector<std::string>{}) << "kill " << kill;
        last = seen;
        start = report.seq + 1;
    }
    EXPECT_EQ(log.Count(platform::LogSeverity::Error), 0u);
    EXPECT_TRUE(log.Contains(platform::LogSeverity::Warning, {"interrupted store"}))
        << "reopening cleaned up after the killed stores";
}

Target FilesInTurn(int seq) { return static_cast<Target>(seq % 2); }

// Between the background writer and the file serialiser, on the writer's
// thread: tells the step hook which save is being written and which were
// written last, and catches a write that goes back in time.
class WriteTap final : public platform::SaveGameSerializer {
public:
    explicit WriteTap(platform::SaveGameSerializer& file) : file(file) {}

    int current = -1;
    std::array<int, 2> lastWritten{-1, -1};
    bool reordered = false;

    bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) override {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const Target target = name == FileNames[SaveDataFile] ? SaveDataFile : AccountFile;
        current = SeqAfter(text, std::string(name) + " seq=").value_or(-1);
        reordered = reordered || current <= std::max(lastWritten[0], lastWritten[1]);
        if (!file.StoreRecord(name, bytes)) return false;
        lastWritten[target] = current;
        return true;
    }
    platform::RecordLoad LoadRecord(std::string_view name) override { return file.LoadRecord(name); }
    bool StoreImage(std::string_view name, const platform::ImageData& image) override {
        return file.StoreImage(name, image);
    }
    platform::ImageLoad LoadImage(std::string_view name) override { return file.LoadImage(name); }
    bool Exists(std::string_view name) override { return file.Exists(name); }
    bool Delete(std::string_view name) override { return file.Delete(name); }
    std::optional<std::string> KeepAside(std::string_view name) override { return file.KeepAside(name); }

private:
    platform::SaveGameSerializer& file;
};

// The app's saves go through the background writer, which the child fills
// as fast as it can: snapshots wait, newer ones replace them. A kill at any
// step of the writer's stores must leave every save it finished writing, the
// one it was writing only when that got past the rename, and never damage.
TEST(CrashDuringSave, KilledAtEveryStepOfBackgroundStores) {
    constexpr int Kills = 120;
    constexpr int StepsPerStore = int(FileSaveGameSerializer::StoreSteps.size());
    constexpr int RenamedStep = 4;

    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;
    Seqs last;
    int start = 0;
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill) {
        // Whatever the coalescing, the last snapshot of each file is written:
        // at least two stores, so every one of these points is reached.
        const int killAt = 1 + kill % (2 * StepsPerStore);
        struct Report {
            int seq;
            int step;
            std::array<int, 2> lastWritten;
            bool reordered;
        };
        Pipe pipe;
        const pid_t child = platformtest::StartChild([&] {
            pipe.CloseReadEnd();
            int hookCalls = 0;
            WriteTap* tap = nullptr;
            FileSaveGameSerializer file(dir.Path(), [&](std::string_view step) {
                if (++hookCalls != killAt) return;
                const auto index = std::find(FileSaveGameSerializer::StoreSteps.begin(),
                                             FileSaveGameSerializer::StoreSteps.end(), step) -
                                   FileSaveGameSerializer::StoreSteps.begin();
                const Report report{tap->current, int(index), tap->lastWritten, tap->reordered};
                pipe.Send(&report, sizeof report);
                for (;;) ::pause();
            });
            WriteTap writes(file);
            tap = &writes;
            platform::BackgroundSaveWriter writer(writes);
            for (int seq = start; seq < start + 10; ++seq)
                if (!writer.StoreRecord(FileNames[FilesInTurn(seq)], FileContent(FilesInTurn(seq), seq)))
                    return 3;
            return 4;
        });
        pipe.CloseWriteEnd();
        Report report{};
        const bool reported = pipe.Receive(&report, sizeof report, ReplyTimeoutMs);
        KillAndReap(child);
        ASSERT_TRUE(reported) << "the child never reached kill point " << killAt;
        EXPECT_FALSE(report.reordered) << "kill " << kill << ": a store was written after a newer one";

        Seqs expected = last;
        for (const Target target : {SaveDataFile, AccountFile})
            if (report.lastWritten[target] >= 0) expected[target] = report.lastWritten[target];
        if (report.step >= RenamedStep) expected[FilesInTurn(report.seq)] = report.seq;

        const Seqs seen = Observe(dir.Path());
        EXPECT_EQ(seen, expected) << "kill " << kill << " at step \""
                                  << FileSaveGameSerializer::StoreSteps[std::size_t(report.step)]
                                  << "\" of save " << report.seq << ": saw " << Describe(seen)
                                  << ", expected " << Describe(expected);
        EXPECT_EQ(UnexpectedFiles(dir.Path()), std::vector<std::string>{}) << "kill " << kill;
        last = seen;
        // Saves after the one being written were not written: their numbers
        // can be used again.
        start = report.seq + 1;
    }
    EXPECT_EQ(log.Count(platform::LogSeverity::Error), 0u);
}

Target MostlyPreferences(int seq) {
    if (seq % 4 != 3) return Preferences;
    return (seq / 4) % 2 ? AccountFile : SaveDataFile;
}

// SQLite's commit has no hook of ours: kill at random times while the child
// saves as fast as it can, three preference batches to one file store.
TEST(CrashDuringSave, KilledAtRandomTimesDuringPreferenceBatches) {
    constexpr int Kills = 200;
    const unsigned seed = 20261222;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    testsupport::PlatformLogCapture log;
    testsupport::TempDir dir;

    // Scale the kill times to this machine's saves, so that kills land
    // throughout the first few saves of each run rather than all before or
    // after them.
    std::chrono::microseconds perSave{};
    {
        testsupport::TempDir scratch;
        FileSaveGameSerializer serializer(scratch.Path());
        SqlitePreferenceStore store(scratch.Path());
        const auto began = std::chrono::steady_clock::now();
        for (int seq = 0; seq < 8; ++seq) ASSERT_TRUE(Perform(&MostlyPreferences, seq, serializer, store));
        perSave =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began) /
            8;
    }
    std::uniform_int_distribution<long> delay(0, std::clamp<long>(4 * perSave.count(), 200, 20000));

    Seqs last;
    int start = 0;
    int completedBeforeKill = 0;
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill) {
        Pipe pipe;
        const pid_t child = platformtest::StartChild([&] {
            pipe.CloseReadEnd();
            FileSaveGameSerializer serializer(dir.Path());
            SqlitePreferenceStore store(dir.Path());
            const int ready = -1;
            pipe.Send(&ready, sizeof ready);
            for (int seq = start; seq < start + 100000; ++seq) {
                if (!Perform(&MostlyPreferences, seq, serializer, store)) return 3;
                pipe.Send(&seq, sizeof seq);
            }
            return 4;
        });
        pipe.CloseWriteEnd();
        int ready = 0;
        const bool started = pipe.Receive(&ready, sizeof ready, ReplyTimeoutMs);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        KillAndReap(child);
        ASSERT_TRUE(started && ready == -1) << "the child did not start";

        int lastDone = start - 1;
        for (int done = 0; pipe.Receive(&done, sizeof done, 0);) lastDone = done;
        completedBeforeKill += lastDone >= start;

        // Saves that reported completion must be there; the one after them
        // was running and may or may not have reached its commit.
        Seqs older = last;
        for (int seq = start; seq <= lastDone; ++seq) older[MostlyPreferences(seq)] = seq;
        const int running = lastDone + 1;

        const Seqs seen = Observe(dir.Path());
        for (int target = 0; target < TargetCount; ++target) {
            const bool asBefore = seen[target] == older[target];
            const bool asRunning = MostlyPreferences(running) == target && seen[target] == running;
            EXPECT_TRUE(asBefore || asRunning)
                << "kill " << kill << " during save " << running << ": target " << target << " saw "
                << Describe(seen) << ", saves before the kill left " << Describe(older);
        }
        EXPECT_EQ(UnexpectedFiles(dir.Path()), std::vector<std::string>{}) << "kill " << kill;
        last = seen;
        start = running + 1;
    }
    EXPECT_EQ(log.Count(platform::LogSeverity::Error), 0u);
    RecordProperty("KillsAfterACompletedSave", completedBeforeKill);
}

}  // namespace
