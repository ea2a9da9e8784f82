/*
 * Reads a regular file into a string under a size cap, working on one open descriptor from the
 * checks to the last byte. A failure returns nullopt with the reason in error.
 */
#include "platform/files/ReadTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {
namespace {

std::string SystemText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Closes the descriptor on each way out of the read, early returns included.
struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = SystemText(errno);
        return std::nullopt;
    }
    const FdCloser closer{fd};
    struct stat status {};
    // Asks the open descriptor, not the path, so the answer holds for the very file read below
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0) {
        error = SystemText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return tooLarge();
    std::string text;
    // The size may change while we read: read to the end, never past the cap.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = SystemText(errno);
            return std::nullopt;
        }
        if (got == 0) return text;
        // Checked before appending, so text stays within the cap: with maxBytes 10, ten bytes pass
        // and an eleventh fails.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge();
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace platform
