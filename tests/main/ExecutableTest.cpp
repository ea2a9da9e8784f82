// The vestiqora executable itself, started as a user would start it: what
// the process does before and around the runner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace {

// Under RLIMIT_FSIZE a write past the limit raises SIGXFSZ, which kills the
// process by default. The app must ignore it, so that the store fails with
// EFBIG and reports that in the log.
TEST(Executable, AFileSizeLimitFailsTheStoresWithALogLineInsteadOfKillingTheApp) {
    testsupport::TempDir dir;
    const auto data = dir.Path() / "data";
    const auto output = dir.Path() / "output.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const rlimit limit{1000, 1000};
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(120);
        const std::string dataDir = data.string();
        const char* arguments[] = {VQ_APP_EXECUTABLE, "--headless",    "--frames", "3",
                                   "--data-dir",      dataDir.c_str(), nullptr};
        ::execv(VQ_APP_EXECUTABLE, const_cast<char* const*>(arguments));
        ::_exit(121);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::ifstream in(output);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    // The preference database is the first file that outgrows the limit.
    EXPECT_NE(log.find("E Preference store " + (data / "preferences.sqlite").string()), std::string::npos)
        << log;
    EXPECT_NE(log.find("preferences fall back to their defaults and are not saved"), std::string::npos)
        << log;
}

}  // namespace
