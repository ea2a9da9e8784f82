// Runs a piece of a test in a forked child process: for limits that cannot be
// undone (RLIMIT_FSIZE) and for processes that are killed on purpose. The
// child never returns into the test runner: it leaves through _exit with the
// body's result, so no test output or exit handler runs twice.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

namespace platformtest {

// Exit codes of a child whose body failed in a way the body did not report.
constexpr int ChildThrew = 101;

template <class Body>
pid_t StartChild(Body&& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int code = ChildThrew;
    try {
        code = body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "child: %s\n", error.what());
    } catch (...) {
    }
    std::fflush(stderr);
    ::_exit(code);
}

inline int WaitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

// The wait status of the finished body.
template <class Body>
int RunInChild(Body&& body) {
    return WaitForChild(StartChild(std::forward<Body>(body)));
}

inline std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace platformtest
