/*
 * Checks that log lines reach an installed handler with their severity, and that without one they
 * go to stderr behind an "E " or "W " prefix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/PlatformLog.h"

namespace {

// Shared at file level because the handler is a plain function and can carry no state; each use
// clears it first.
std::vector<std::string> seen;

void Remember(platform::LogSeverity severity, std::string_view message) {
    seen.push_back((severity == platform::LogSeverity::Error ? "E " : "W ") + std::string(message));
}

TEST(PlatformLog, LinesGoToTheInstalledHandlerAndOtherwiseToStderr) {
    seen.clear();
    const auto before = platform::SetLogHandler(&Remember);
    platform::LogError("disk full");
    platform::LogWarning("slow disk");
    EXPECT_EQ(seen, (std::vector<std::string>{"E disk full", "W slow disk"}));
    EXPECT_EQ(platform::SetLogHandler(nullptr), &Remember) << "the replaced handler comes back";

    testing::internal::CaptureStderr();
    platform::LogError("to stderr");
    platform::LogWarning("also");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "E to stderr\nW also\n");
    // Still two, so the removed handler saw neither stderr line.
    EXPECT_EQ(seen.size(), 2u);
    platform::SetLogHandler(before);
}

}  // namespace
