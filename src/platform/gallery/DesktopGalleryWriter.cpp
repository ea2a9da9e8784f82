/*
 * Saves pictures and media into an album folder under the user's pictures folder. The three save
 * methods check the names, then hand Publish a function that writes the content to a descriptor.
 * Publish runs it on a temporary file, syncs that and renames it into place, so a half-written
 * file does not appear under its final name. The low-level helpers report errors as errno values
 * with 0 for success; the save methods log the reason and return nullopt.
 */
#include "platform/gallery/DesktopGalleryWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <span>
#include <vector>

#include "platform/image/FastPngEncoder.h"
#include "platform/log/PlatformLog.h"
#include "platform/storage/PosixFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using posix::ErrnoText;
using posix::UniqueFd;

// Names never carry a folder: a caller's name cannot point outside the album.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// An unset variable and an empty one look the same to callers, so both fall through to the next
// choice.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path HomeFolder() {
    const auto home = EnvironmentValue("HOME");
    return home.empty() ? fs::path(".") : fs::path(home);
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; empty when absent.
fs::path UserDirsPictures() {
    const auto config = EnvironmentValue("XDG_CONFIG_HOME");
    const fs::path file = (config.empty() ? HomeFolder() / ".config" : fs::path(config)) / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The first line that starts with the key decides; commented lines start with '#' and do
        // not match. A missing file yields no lines and so an empty path.
        if (!line.starts_with(kKey)) continue;
        std::string value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // For "$HOME/Pictures" substr(5) leaves "/Pictures". relative_path drops the leading
        // slash; without that, the path operator would take the right side as absolute and discard
        // the home folder.
        if (value.starts_with("$HOME")) return HomeFolder() / fs::path(value.substr(5)).relative_path();
        return value.empty() ? fs::path() : fs::path(value);
    }
    return {};
}

// write may take fewer bytes than asked: if it takes 4 of 10, the span shrinks to the other 6 and
// the loop goes on. Returns 0 once all is written, else errno; an interrupted call is retried.
int WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Copies through a 1 MiB heap buffer until read reports the end. The result is 0 or the errno of
// whichever open, read or write failed.
int CopyFile(int fd, const fs::path& source) {
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) return errno;
    std::vector<std::byte> buffer(1 << 20);
    while (true) {
        const auto got = ::read(in.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        // Passes on just the bytes this read filled; the rest of the buffer may hold data from an
        // earlier round.
        if (const int error = WriteAll(fd, std::span(buffer).first(static_cast<std::size_t>(got))))
            return error;
    }
}

// The process id separates running programs and the atomic counter separates calls within one, as
// in ".vq-4321-0.part" and then ".vq-4321-1.part".
std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    return ".vq-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part";
}

// The first attempt is the plain name, later ones carry their number: "cat.png", "cat 2.png", "cat
// 3.png".
std::string Candidate(std::string_view base, std::string_view extension, int attempt) {
    std::string name(base);
    if (attempt > 1) name += " " + std::to_string(attempt);
    return name + std::string(extension);
}

// Writes the content into a temporary file of the album's folder, syncs it
// and renames it to the first free name; the new file's path.
std::optional<std::string> Publish(const fs::path& folder, std::string_view base, std::string_view extension,
                                   const std::function<int(int fd)>& write) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        LogError("Gallery: cannot save " + std::string(base) + std::string(extension) + " into " +
                 folder.string() + ": " + why);
        return std::nullopt;
    };
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) return fail(made.message());
    // The later steps work relative to this descriptor, so the temporary file and its final name
    // stay in one folder even if the path is changed meanwhile. One folder also keeps the rename
    // within one file system.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return fail(ErrnoText(errno));
    const std::string temporary = TemporaryName();
    int error = 0;
    {
        // O_EXCL refuses a name that already exists rather than writing into another's file. On
        // failure nothing was created, so returning here leaves nothing to remove.
        UniqueFd out(::openat(dir.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!out.Valid()) return fail(ErrnoText(errno));
        error = write(out.Get());
        // Syncing before the rename puts the content on disk before the final name points to it.
        // The block's end then closes the file.
        if (!error && ::fsync(out.Get()) != 0) error = errno;
    }
    // A write or sync error skips this loop and goes straight to removing the temporary file.
    for (int attempt = 1; !error; ++attempt) {
        const std::string name = Candidate(base, extension, attempt);
        error = posix::RenameNoReplace(dir.Get(), temporary, name);
        // A taken name clears the error and tries the next number. At attempt 100000 EEXIST stands
        // and ends the loop as a failure.
        if (error == EEXIST && attempt < 100000) {
            error = 0;
            continue;
        }
        if (error) break;
        // The rename changes the folder, not the file, so the folder needs its own sync.
        posix::SyncFolder(dir.Get());
        return (folder / name).string();
    }
    ::unlinkat(dir.Get(), temporary.c_str(), 0);
    return fail(ErrnoText(error));
}

}  // namespace

DesktopGalleryWriter::DesktopGalleryWriter(std::filesystem::path folder)
    : picturesFolder(std::move(folder)) {}

// The first non-empty choice wins: the setting, the environment variable, the user-dirs file, then
// Pictures in the home folder. $HOME is expanded just for the value from the file.
std::filesystem::path DesktopGalleryWriter::PicturesFolder(std::string_view setting) {
    if (!setting.empty()) return fs::path(setting);
    if (auto xdg = EnvironmentValue("XDG_PICTURES_DIR"); !xdg.empty()) return xdg;
    if (auto fromFile = UserDirsPictures(); !fromFile.empty()) return fromFile;
    return HomeFolder() / "Pictures";
}

// The requested format and the number after it are ignored: the desktop writes PNG and adds ".png"
// itself. Encoding comes before Publish, so a picture that cannot be encoded creates no folder or
// file.
std::optional<std::string> DesktopGalleryWriter::SaveImage(const RgbPixels& image, std::string_view album,
                                                           std::string_view fileName, ImageFormat, int) {
    if (!PlainName(album) || !PlainName(fileName)) {
        LogError("Gallery: refused the album or file name \"" + std::string(album) + "/" +
                 std::string(fileName) + "\"");
        return std::nullopt;
    }
    std::string problem;
    const auto png = EncodePngFast(image, problem);
    if (!png) {
        LogError("Gallery: cannot encode " + std::string(fileName) + ": " + problem);
        return std::nullopt;
    }
    return Publish(picturesFolder / album, fileName, ".png", [&](int fd) { return WriteAll(fd, *png); });
}

std::optional<std::string> DesktopGalleryWriter::SaveFile(std::span<const std::byte> bytes,
                                                          std::string_view album, std::string_view fileName,
                                                          std::string_view extension) {
    // Checks the joined name, since the parts can pass alone and fail together: "." and "." make
    // "..". A slash in the extension is caught too.
    if (!PlainName(album) || !PlainName(std::string(fileName) + std::string(extension))) {
        LogError("Gallery: refused the album or file name \"" + std::string(album) + "/" +
                 std::string(fileName) + std::string(extension) + "\"");
        return std::nullopt;
    }
    return Publish(picturesFolder / album, fileName, extension, [&](int fd) { return WriteAll(fd, bytes); });
}

// Copies the content and leaves the existing file where it is; the last argument is ignored. The
// source is opened once the temporary file exists, so a missing source surfaces as a write error
// and Publish removes the temporary file.
std::optional<std::string> DesktopGalleryWriter::CopyMedia(const std::filesystem::path& existing,
                                                           std::string_view album, std::string_view fileName,
                                                           std::string_view extension, bool) {
    if (!PlainName(album) || !PlainName(std::string(fileName) + std::string(extension))) {
        LogError("Gallery: refused the album or file name \"" + std::string(album) + "/" +
                 std::string(fileName) + std::string(extension) + "\"");
        return std::nullopt;
    }
    return Publish(picturesFolder / album, fileName, extension,
                   [&](int fd) { return CopyFile(fd, existing); });
}

}  // namespace platform
