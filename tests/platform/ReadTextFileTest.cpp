// Reading files from outside: only regular files, never waiting on a FIFO.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/ReadTextFile.h"
#include "support/TempDir.h"

namespace {

TEST(ReadTextFile, ReadsARegularFileAndRefusesEverythingElse) {
    testsupport::TempDir dir;
    dir.Write("text", "line 1\nline 2\n");
    dir.Write("empty", "");
    // One byte more than the limit of 100 that the loop passes in.
    dir.Write("big", std::string(101, 'x'));
    std::filesystem::create_directory(dir.Path() / "folder");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.Path() / "text", dir.Path() / "link");

    const struct {
        const char* path;
        std::optional<std::string> text;
        const char* error;
    } cases[] = {
        {"text", "line 1\nline 2\n", ""},
        {"link", "line 1\nline 2\n", ""},
        {"empty", "", ""},
        {"big", std::nullopt, "larger than 100 bytes"},
        {"folder", std::nullopt, "not a regular file"},
        {"fifo", std::nullopt, "not a regular file"},
        {"/dev/zero", std::nullopt, "not a regular file"},
        {"absent", std::nullopt, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // Joining a folder with an absolute path yields the absolute path, so "/dev/zero" means
        // the real device. An empty file gives an empty string, which differs from the nullopt of
        // a refusal.
        EXPECT_EQ(platform::ReadTextFile(dir.Path() / c.path, error, 100), c.text);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
