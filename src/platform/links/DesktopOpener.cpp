/*
 * Starts xdg-open with a target as its one argument, provided a display is set and the program is
 * found on PATH. Each child started is counted in one shared Running and collected by a detached
 * thread, which lowers the count when the child ends. WaitForOpeners blocks on that count, so it
 * can last as long as the slowest opener.
 */
#include "platform/links/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log/PlatformLog.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kOpener = "xdg-open";

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value) return true;
    return false;
}

std::string_view EnvironmentPath() {
    const char* value = std::getenv("PATH");
    return value ? value : "";
}

// Openers started and not yet collected.
struct Running {
    std::mutex mutex;
    std::condition_variable finished;
    int count = 0;
};

Running& Openers() {
    static Running running;
    return running;
}

// The opener may wait for the program it starts; a thread of its own
// collects it so that no child is left behind and the frame never waits.
void ReapInBackground(pid_t child) {
    {
        // Counted before the thread starts, so a WaitForOpeners call made right after Open can't
        // miss this child.
        std::lock_guard lock(Openers().mutex);
        ++Openers().count;
    }
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated; any other result ends it. The
        // exit status isn't used.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard lock(Openers().mutex);
        --Openers().count;
        Openers().finished.notify_all();
    }).detach();
}

bool Spawn(const std::filesystem::path& program, std::string_view target) {
    std::string programText = program.string();
    std::string targetText(target);
    // The argument array needs writable, NUL-terminated strings, hence the copies, and a null
    // pointer at its end. No shell is involved, so spaces or quotes in the target don't split it.
    std::vector<char*> argv{programText.data(), targetText.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error number rather than setting errno, so the message is built from
    // the result.
    const int error = ::posix_spawn(&child, programText.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        LogWarning("Cannot start " + programText + ": " +
                   std::error_code(error, std::generic_category()).message() + ": " + targetText);
        return false;
    }
    ReapInBackground(child);
    return true;
}

}  // namespace

// True means that the opener was started, not that it managed to open the target.
bool DesktopOpener::Open(std::string_view target) {
    if (!HasDisplay()) return false;
    const auto opener = FindProgram(kOpener, EnvironmentPath());
    return opener && Spawn(*opener, target);
}

void DesktopOpener::WaitForOpeners() {
    std::unique_lock lock(Openers().mutex);
    Openers().finished.wait(lock, [] { return Openers().count == 0; });
}

// Tries the folders in order and takes the first match. "/usr/bin::/bin" gives /usr/bin, an empty
// entry that is skipped, then /bin; after the last colon the path becomes empty and the loop ends.
std::optional<std::filesystem::path> DesktopOpener::FindProgram(std::string_view program,
                                                                std::string_view path) {
    while (!path.empty()) {
        const auto colon = path.find(':');
        const auto folder = path.substr(0, colon);
        path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
        if (folder.empty()) continue;
        auto candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

}  // namespace platform
