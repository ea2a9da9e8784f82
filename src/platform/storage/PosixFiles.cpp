/*
 * Wraps POSIX calls for moving files durably inside a folder and reports failures as errno values
 * or an empty result, leaving the logging to callers. RenameAside ties the parts together: it
 * tries numbered names from AsideName, moves the file with RenameNoReplace, then makes the move
 * durable with SyncFolder. Folder descriptors are borrowed, so the caller keeps them open
 * throughout.
 */
#include "platform/storage/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/storage/StorageNames.h"

namespace platform::posix {
void UniqueFd::Reset() {
    if (fd >= 0) ::close(fd);
    // Forgetting the number makes a repeated Reset harmless; otherwise the destructor could close
    // a descriptor that has since been reused.
    fd = -1;
}

int RenameNoReplace(int folderFd, const std::string& from, const std::string& to) {
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two errors are taken as lack of support and lead to the fallback; any other, EEXIST
    // included, is final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // Filesystems without RENAME_NOREPLACE: a hard link also refuses to
    // replace. Dying between the two calls leaves both names, which is safe:
    // the damaged file is simply kept aside once more.
    if (::linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) != 0) return errno;
    if (::unlinkat(folderFd, from.c_str(), 0) != 0) return errno;
    return 0;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string KindOfFile(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFLNK:
            return "a symbolic link";
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO";
        case S_IFSOCK:
            return "a socket";
        default:
            return "a device";
    }
}

std::optional<std::string> NotARegularFile(int folderFd, std::string_view name) {
    struct stat info {};
    // A failed lookup, such as a missing name, also gives nullopt, so nullopt does not prove that
    // a regular file exists.
    if (::fstatat(folderFd, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(info.st_mode))
        return std::nullopt;
    return KindOfFile(info.st_mode);
}

int SyncFolder(int folderFd) {
    while (::fsync(folderFd) != 0) {
        if (errno == EINTR) continue;
        return errno == EINVAL ? 0 : errno;
    }
    return 0;
}

std::optional<std::string> RenameAside(int folderFd, std::string_view name,
                                       std::chrono::system_clock::time_point now, int& error) {
    const std::string from(name);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string to = AsideName(name, now, attempt);
        error = RenameNoReplace(folderFd, from, to);
        // Only a taken name moves on: with attempts 1 and 2 occupied, the file gets the name for
        // 3.
        if (error == EEXIST) continue;
        if (error != 0) return std::nullopt;
        error = SyncFolder(folderFd);
        return to;
    }
    error = EEXIST;
    return std::nullopt;
}

}  // namespace platform::posix
