#include "platform/links/DesktopLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// The opener may wait for the browser; a thread of its own collects it so
// that no child is left behind and the frame never waits.
void ReapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// The link is one argument of its own: no shell ever reads it.
bool Spawn(const std::filesystem::path& program, std::string_view url) {
    std::string programText = program.string();
    std::string urlText(url);
    std::vector<char*> argv{programText.data(), urlText.data(), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawn(&child, programText.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        LogWarning("Open link: cannot start " + programText + ": " +
                   std::error_code(error, std::generic_category()).message() + ": " + urlText);
        return false;
    }
    ReapInBackground(child);
    return true;
}

}  // namespace

std::optional<std::filesystem::path> DesktopLinkOpener::FindProgram(std::string_view program,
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

void DesktopLinkOpener::OpenURL(std::string_view url) {
    if (HasDisplay())
        if (auto opener = FindProgram(kOpener, EnvironmentPath()); opener && Spawn(*opener, url)) return;
    LogWarning("Open link: " + std::string(url));
}

}  // namespace platform
