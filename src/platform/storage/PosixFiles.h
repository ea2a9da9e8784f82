// Small POSIX helpers behind the file-backed storage services: an owned file
// descriptor, errno texts, syncing a folder and renaming a file aside without
// replacing anything. Internal to src/platform.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform::posix {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd = other.Release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
    void Reset();

private:
    int fd = -1;
};

std::string ErrnoText(int error);

// Renames from to to in the folder, failing with EEXIST (returned, like any
// other errno) instead of replacing an existing to; 0 on success.
int RenameNoReplace(int folderFd, const std::string& from, const std::string& to);

// What a name holds when it is not a regular file, for log lines ("a
// symbolic link", "a folder", "a FIFO"...). Not following links: a link is
// reported as one, whatever it points at.
std::optional<std::string> NotARegularFile(int folderFd, std::string_view name);
// The same words for a mode that fstat gave.
std::string KindOfFile(unsigned mode);

// 0, or the errno of the failed fsync. Filesystems that cannot sync a folder
// at all (EINVAL) count as synced: there is nothing more we could do there.
int SyncFolder(int folderFd);

// Renames name to the first free AsideName(name, now, attempt) in the same
// folder, never replacing an existing file, then syncs the folder. The new
// name, or nullopt with error set to the errno of the failure. When only the
// folder sync failed, the new name comes back with error set: the file has
// moved, but the move may not survive a power loss.
std::optional<std::string> RenameAside(int folderFd, std::string_view name,
                                       std::chrono::system_clock::time_point now, int& error);

}  // namespace platform::posix
