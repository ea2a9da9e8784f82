/*
 * Keeps records and PNG images as files in one folder, replacing a file only by renaming a
 * finished one over it. A store passes CheckName, gets a header or is encoded as PNG, and ends in
 * StoreAtomically; a load passes CheckName and ReadFile, then DecodeRecord or DecodePng. Files are
 * opened, renamed and removed relative to folderFd, which the constructor opens. A failed store is
 * logged and returned as false, while damage found in a file's contents goes back as the load's
 * problem.
 */
#include "platform/storage/FileSaveGameSerializer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/image/PngCodec.h"
#include "platform/log/PlatformLog.h"
#include "platform/storage/StorageNames.h"

namespace platform {

struct FileSaveGameSerializer::FileRead {
    LoadStatus status = LoadStatus::Absent;
    std::vector<std::byte> bytes;
    std::string problem;  // why the file could not be read when Damaged
};

namespace {

using posix::ErrnoText;
using posix::UniqueFd;

// Shared by StoreAtomically, which builds temporary names with it, and RemoveStaleTemporaries,
// which finds them again; the two must agree.
constexpr std::string_view TemporaryMark = ".tmp.";

std::uint32_t Crc32(std::span<const std::byte> bytes) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes a uInt length: feed it in pieces that fit.
    constexpr std::size_t Piece = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += Piece) {
        const auto length = static_cast<uInt>(std::min(Piece, bytes.size() - at));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), length);
    }
    return static_cast<std::uint32_t>(crc);
}

// Writes the lowest byte first whatever the machine's own order, so files can move between
// machines: 0x0102 as 32 bits becomes 02 01 00 00.
template <class T>
void PutLittleEndian(std::byte* out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

template <class T>
T GetLittleEndian(const std::byte* in) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(std::to_integer<unsigned>(in[i])) << (8 * i);
    return value;
}

// Layout: the magic at 0, the version at 4, the payload length at 8 and the payload's CRC-32 at
// 16. DecodeRecord reads the same offsets, so both must change together.
std::array<std::byte, FileSaveGameSerializer::HeaderSize> RecordHeader(std::span<const std::byte> payload) {
    std::array<std::byte, FileSaveGameSerializer::HeaderSize> header{};
    std::memcpy(header.data(), FileSaveGameSerializer::Magic.data(), FileSaveGameSerializer::Magic.size());
    PutLittleEndian<std::uint32_t>(header.data() + 4, FileSaveGameSerializer::FormatVersion);
    PutLittleEndian<std::uint64_t>(header.data() + 8, payload.size());
    PutLittleEndian<std::uint32_t>(header.data() + 16, Crc32(payload));
    return header;
}

// The payload of a record file, or why the file is not a good record.
RecordLoad DecodeRecord(std::vector<std::byte> file) {
    RecordLoad load;
    load.status = LoadStatus::Damaged;
    // Must come first: the reads at fixed offsets and the subtraction below rely on at least
    // HeaderSize bytes.
    if (file.size() < FileSaveGameSerializer::HeaderSize) {
        load.problem = "truncated: " + std::to_string(file.size()) + " bytes, shorter than the header";
        return load;
    }
    if (std::memcmp(file.data(), FileSaveGameSerializer::Magic.data(),
                    FileSaveGameSerializer::Magic.size()) != 0) {
        load.problem = "not a save record (wrong magic)";
        return load;
    }
    const auto version = GetLittleEndian<std::uint32_t>(file.data() + 4);
    if (version != FileSaveGameSerializer::FormatVersion) {
        load.problem = "unknown format version " + std::to_string(version);
        return load;
    }
    const auto length = GetLittleEndian<std::uint64_t>(file.data() + 8);
    const std::uint64_t held = file.size() - FileSaveGameSerializer::HeaderSize;
    // Equality catches both a cut-off file and extra bytes at the end: with 100 in the header and
    // 60 held, the record is damaged. The stored length is not used to size or index anything.
    if (length != held) {
        load.problem = "length mismatch: the header says " + std::to_string(length) +
                       " bytes, the file holds " + std::to_string(held);
        return load;
    }
    const std::span<const std::byte> payload(file.data() + FileSaveGameSerializer::HeaderSize, held);
    if (GetLittleEndian<std::uint32_t>(file.data() + 16) != Crc32(payload)) {
        load.problem = "checksum mismatch";
        return load;
    }
    load.status = LoadStatus::Ok;
    file.erase(file.begin(), file.begin() + FileSaveGameSerializer::HeaderSize);
    load.bytes = std::move(file);
    return load;
}

// Returns 0 or the errno of the failure. A write may take fewer bytes than asked: if it takes 4096
// of 10000, the loop goes on with the remaining 5904.
int WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

int SyncFile(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

std::string Quoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted.append(1, '"').append(name).append(1, '"');
    return quoted;
}

}  // namespace

// A folder that cannot be created or opened leaves folderFd invalid; the object still exists, and
// CheckName then refuses its operations with a log line.
FileSaveGameSerializer::FileSaveGameSerializer(std::filesystem::path folderPath, StepHook hook, Clock now)
    : folder(std::move(folderPath)), onStep(std::move(hook)), clock(std::move(now)) {
    if (!clock) clock = [] { return std::chrono::system_clock::now(); };
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        LogError("Cannot create the data folder " + folder.string() + ": " + error.message());
        return;
    }
    folderFd = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.Valid()) {
        LogError("Cannot open the data folder " + folder.string() + ": " + ErrnoText(errno));
        return;
    }
    RemoveStaleTemporaries();
}

// The public operations call this first, and the helpers rely on it: they use the name and
// folderFd without testing them again.
bool FileSaveGameSerializer::CheckName(std::string_view name, std::string_view action) const {
    if (!IsPlainFileName(name)) {
        LogError("Refused to " + std::string(action) + " " + Quoted(name) +
                 ": only plain file names inside the data folder are allowed");
        return false;
    }
    if (!folderFd.Valid()) {
        LogError("Cannot " + std::string(action) + " " + Quoted(name) + ": the data folder " +
                 folder.string() + " is not available");
        return false;
    }
    return true;
}

void FileSaveGameSerializer::Step(std::string_view step) const {
    if (onStep) onStep(step);
}

// The order carries the guarantee: the data is written and synced under a temporary name, then
// renamed over the target, then the folder is synced. Renaming before the file's fsync could leave
// the name pointing at an empty or partial file after a power loss. A reader sees the old file or
// the new one, since the rename replaces it in one step.
bool FileSaveGameSerializer::StoreAtomically(std::string_view name, std::span<const std::byte> head,
                                             std::span<const std::byte> body) {
    // Unique per process and per store, so that concurrent stores of the same
    // name never share a temporary file.
    static std::atomic<unsigned> storeCounter{0};
    const std::string target(name);
    // For "save.dat", process 1234 and the eighth store this gives ".save.dat.tmp.1234.7". The
    // temporary lies in the target's folder because a rename cannot cross filesystems.
    const std::string temporary = "." + target + std::string(TemporaryMark) + std::to_string(::getpid()) +
                                  "." + std::to_string(storeCounter.fetch_add(1));

    // Serves the steps up to the rename, while the target is still untouched. The error is passed
    // by value because unlinkat may change errno.
    const auto fail = [&](std::string_view what, int error) {
        ::unlinkat(folderFd.Get(), temporary.c_str(), 0);
        LogError("Could not store " + Quoted(name) + " in " + folder.string() + ": " + std::string(what) +
                 " failed: " + ErrnoText(error) + "; the previous file is intact");
        return false;
    };

    UniqueFd file(::openat(folderFd.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.Valid()) return fail("creating the temporary file", errno);
    Step(StoreSteps[0]);
    // The head and the body go out separately, which spares joining a large payload into one
    // buffer; for an image the head is empty.
    if (const int error = WriteAll(file.Get(), head); error != 0) return fail("write", error);
    if (const int error = WriteAll(file.Get(), body); error != 0) return fail("write", error);
    Step(StoreSteps[1]);
    if (const int error = SyncFile(file.Get()); error != 0) return fail("fsync", error);
    Step(StoreSteps[2]);
    // close can report a deferred write error (network filesystems); EINTR
    // still closes the descriptor on Linux and the data is already synced.
    if (::close(file.Release()) != 0 && errno != EINTR) return fail("close", errno);
    Step(StoreSteps[3]);
    if (::renameat(folderFd.Get(), temporary.c_str(), folderFd.Get(), target.c_str()) != 0)
        return fail("rename", errno);
    Step(StoreSteps[4]);
    // By now the new file has replaced the old one, so fail no longer fits: there is no temporary
    // to remove and no previous file to fall back on. The rename is a change to the folder, and
    // needs the folder's own fsync to last.
    if (const int error = posix::SyncFolder(folderFd.Get()); error != 0) {
        LogError("Could not store " + Quoted(name) + " in " + folder.string() +
                 ": fsync of the folder failed: " + ErrnoText(error) +
                 "; the new file is in place but may not survive a power loss");
        return false;
    }
    Step(StoreSteps[5]);
    return true;
}

bool FileSaveGameSerializer::StoreRecord(std::string_view name, std::span<const std::byte> bytes) {
    if (!CheckName(name, "store")) return false;
    const auto header = RecordHeader(bytes);
    return StoreAtomically(name, header, bytes);
}

bool FileSaveGameSerializer::StoreImage(std::string_view name, const ImageData& image) {
    if (!CheckName(name, "store")) return false;
    std::string problem;
    if (!IsStorableImage(image, problem)) {
        LogError("Could not store the image " + Quoted(name) + ": " + problem);
        return false;
    }
    const auto png = EncodePng(image, problem);
    if (!png) {
        LogError("Could not store the image " + Quoted(name) + ": PNG encoding failed: " + problem);
        return false;
    }
    return StoreAtomically(name, {}, *png);
}

// Answers Absent only when the name does not exist. Other failures give Damaged with a reason, so
// a caller can tell a missing save from one that cannot be read.
FileSaveGameSerializer::FileRead FileSaveGameSerializer::ReadFile(std::string_view name) const {
    FileRead read;
    const auto unreadable = [&](std::string problem) {
        read.status = LoadStatus::Damaged;
        read.problem = std::move(problem);
        LogError("Cannot read " + Quoted(name) + " in " + folder.string() + ": " + read.problem);
        return std::move(read);
    };
    // NOFOLLOW: every file we write is a regular file; a link cannot be ours.
    // NONBLOCK: opening a FIFO for reading waits for a writer that never
    // comes; with it the open returns and fstat tells what the name is. It
    // changes nothing for the reads of a regular file.
    UniqueFd file(
        ::openat(folderFd.Get(), std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.Valid()) {
        if (errno == ENOENT) return read;
        if (errno == ELOOP) return unreadable("not a regular file (" + posix::KindOfFile(S_IFLNK) + ")");
        return unreadable(ErrnoText(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return unreadable(ErrnoText(errno));
    // Checked on the open descriptor rather than by name, so the file tested is the one that is
    // read.
    if (!S_ISREG(info.st_mode))
        return unreadable("not a regular file (" + posix::KindOfFile(info.st_mode) + ")");
    if (static_cast<std::uint64_t>(info.st_size) > MaxFileSize)
        return unreadable("too large (" + std::to_string(info.st_size) + " bytes)");

    read.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // A 100-byte file is full after its first read, so the buffer grows to 4196; the next read
        // returns 0 and ends the loop, and the resize afterwards cuts it back to 100. An empty
        // file starts with this growth, since a read of length 0 could not tell the end.
        if (filled == read.bytes.size()) {
            // The file may have grown since fstat; keep reading to its end.
            if (read.bytes.size() >= MaxFileSize) return unreadable("too large");
            read.bytes.resize(read.bytes.size() + 4096);
        }
        const ssize_t got = ::read(file.Get(), read.bytes.data() + filled, read.bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return unreadable(ErrnoText(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    read.bytes.resize(filled);
    read.status = LoadStatus::Ok;
    return read;
}

RecordLoad FileSaveGameSerializer::LoadRecord(std::string_view name) {
    if (!CheckName(name, "load")) return {};
    auto read = ReadFile(name);
    if (read.status != LoadStatus::Ok) return {read.status, {}, std::move(read.problem)};
    return DecodeRecord(std::move(read.bytes));
}

ImageLoad FileSaveGameSerializer::LoadImage(std::string_view name) {
    if (!CheckName(name, "load")) return {};
    auto read = ReadFile(name);
    if (read.status != LoadStatus::Ok) return {read.status, {}, std::move(read.problem)};
    ImageLoad load;
    load.status = LoadStatus::Damaged;
    if (auto image = DecodePng(read.bytes, load.problem)) {
        load.status = LoadStatus::Ok;
        load.image = std::move(*image);
    }
    return load;
}

bool FileSaveGameSerializer::Exists(std::string_view name) {
    if (!CheckName(name, "look up")) return false;
    struct stat info {};
    // Looks at the name itself: a symbolic link is not followed and counts as not existing, in
    // line with ReadFile, which refuses links.
    if (::fstatat(folderFd.Get(), std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            LogWarning("Cannot look up " + Quoted(name) + " in " + folder.string() + ": " + ErrnoText(errno));
        return false;
    }
    return S_ISREG(info.st_mode);
}

bool FileSaveGameSerializer::Delete(std::string_view name) {
    if (!CheckName(name, "delete")) return false;
    if (::unlinkat(folderFd.Get(), std::string(name).c_str(), 0) != 0) {
        if (errno == ENOENT) return true;
        LogError("Could not delete " + Quoted(name) + " in " + folder.string() + ": " + ErrnoText(errno));
        return false;
    }
    // From here false means that the removal may not last, although the name is already gone.
    if (const int error = posix::SyncFolder(folderFd.Get()); error != 0) {
        LogError("Deleted " + Quoted(name) + " in " + folder.string() + ", but fsync of the folder failed: " +
                 ErrnoText(error) + "; the file may come back after a power loss");
        return false;
    }
    return true;
}

std::optional<std::string> FileSaveGameSerializer::KeepAside(std::string_view name) {
    if (!CheckName(name, "keep aside")) return std::nullopt;
    int error = 0;
    auto aside = posix::RenameAside(folderFd.Get(), name, clock(), error);
    if (!aside) {
        LogError("Could not keep " + Quoted(name) + " aside in " + folder.string() + ": " + ErrnoText(error));
        return std::nullopt;
    }
    // A name together with a non-zero error means the rename was done but not synced; the name is
    // still returned, as the file is now there.
    if (error != 0)
        LogWarning("Kept " + Quoted(name) + " aside as " + Quoted(*aside) +
                   ", but fsync of the folder failed: " + ErrnoText(error));
    return aside;
}

void FileSaveGameSerializer::RemoveStaleTemporaries() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The last mark counts, since the stored name may itself contain ".tmp.".
        const auto mark = name.rfind(TemporaryMark);
        if (name.front() != '.' || mark == std::string::npos) continue;
        // ".NAME.tmp.PID.N": a live process may still be writing it.
        const std::string rest = name.substr(mark + TemporaryMark.size());
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        // For "1234.7" strtol stops at the dot with 1234. Zero and negative numbers must not reach
        // kill, where they stand for process groups, and a number beyond pid_t would be cut to
        // some other process.
        if (end == rest.c_str() || *end != '.' || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it
        // is gone; EPERM, for one, means it runs under another user, so the file stays. Files with
        // our own number stay as well, since another serialiser in this process may be writing
        // them.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (::unlinkat(folderFd.Get(), name.c_str(), 0) == 0)
            LogWarning("Removed " + Quoted(name) + " in " + folder.string() +
                       ", left by an interrupted store");
    }
}

}  // namespace platform
