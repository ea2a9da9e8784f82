/*
 * Fetches the clipboard text by trying command-line tools in turn. Text picks the tools whose
 * display variable is set and whose program is on the PATH; Run starts one, collects its output
 * through a pipe and waits for it to exit. A tool that fails or prints nothing gives way to the
 * next one.
 */
#include "platform/pasteboard/DesktopPasteboard.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/links/DesktopOpener.h"

extern char** environ;

namespace platform {
namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The tool's standard output, or nullopt when it did not run or failed.
std::optional<std::string> Run(const std::string& program, std::vector<const char*> arguments) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the tool; only the copy that dup2 makes on its
    // standard output stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string text;
    if (started == 0) {
        std::array<char, 4096> buffer;
        // Ends at end of file, which can come only because the parent's own write end was closed
        // above.
        while (true) {
            const auto got = ::read(pipeFds[0], buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            // Past the limit the output is still read but dropped, so a tool with more to write
            // does not block on a full pipe. One read can overshoot: 65,000 bytes plus 4,096 make
            // 69,096, cut back to 65,536 below.
            if (text.size() < DesktopPasteboard::kMaxBytes)
                text.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    ::close(pipeFds[0]);
    if (started != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    if (text.size() > DesktopPasteboard::kMaxBytes) text.resize(DesktopPasteboard::kMaxBytes);
    return text;
}

}  // namespace

std::optional<std::string> DesktopPasteboard::Text() {
    const char* path = std::getenv("PATH");
    const std::string_view folders = path ? path : "/usr/bin:/bin";
    struct Tool {
        const char* display;
        const char* program;
        std::vector<const char*> arguments;
    };
    const Tool tools[] = {{"WAYLAND_DISPLAY", "wl-paste", {"--no-newline"}},
                          {"DISPLAY", "xclip", {"-selection", "clipboard", "-o"}},
                          {"DISPLAY", "xsel", {"--clipboard", "--output"}}};
    for (const auto& tool : tools) {
        if (!Set(tool.display)) continue;
        const auto program = DesktopOpener::FindProgram(tool.program, folders);
        if (!program) continue;
        if (auto text = Run(program->string(), tool.arguments); text && !text->empty()) return text;
    }
    return std::nullopt;
}

}  // namespace platform
