// Which log calls reach the platform log and which only the listeners.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Logger.h"

namespace {

using engine::Logger;
using engine::LogLevel;

// Checks where log lines go: to a platform sink, to captures that listen, or to both. This sink
// records what it is given, and the fixture installs it for the length of one test. The
// parameterized test makes one call per case and compares the sink with a capture. The remaining
// tests cover a capture's lifetime, its filters and its use across threads.
class RecordingSink final : public engine::LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override {
        // The view is only sure to be valid during the call, so the text is copied.
        lines.push_back({level, std::string(line)});
    }
    std::vector<Line> lines;
};

// One logging function with the level it should report and whether its line should get to the
// sink. The name becomes the test's suffix.
struct LogCase {
    const char* name;
    void (*log)(std::string_view);
    LogLevel level;
    bool reachesSink;
};

class LoggerTest : public ::testing::TestWithParam<LogCase> {
protected:
    LoggerTest() { Logger::SetSink(&sink); }
    // Runs before the sink member is destroyed, so the logger is not left pointing at a dead
    // object.
    ~LoggerTest() override { Logger::SetSink(nullptr); }

    RecordingSink sink;
};

TEST_P(LoggerTest, EveryLineReachesTheListenersAndOnlyLoggedOnesTheSink) {
    const auto& c = GetParam();
    engine::LogCapture capture;
    c.log("something happened");

    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_EQ(lines[0].text, "something happened");
    if (c.reachesSink) {
        ASSERT_EQ(sink.lines.size(), 1u);
        EXPECT_EQ(sink.lines[0].level, c.level);
        EXPECT_EQ(sink.lines[0].text, "something happened");
    } else {
        // Only the Log case comes here: its line is captured but kept from the sink.
        EXPECT_TRUE(sink.lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, LoggerTest,
                         ::testing::Values(LogCase{"Log", &Logger::Log, LogLevel::Info, false},
                                           LogCase{"Print", &Logger::Print, LogLevel::Info, true},
                                           LogCase{"LogWarning", &Logger::LogWarning, LogLevel::Warning,
                                                   true},
                                           LogCase{"LogError", &Logger::LogError, LogLevel::Error, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(LogCaptureTest, CollectsOnlyWhileItLivesAndFiltersByLevel) {
    Logger::Log("before");
    std::vector<std::string> errors;
    {
        engine::LogCapture capture;
        Logger::Log("info line");
        Logger::LogError("error line");
        // Copied out before Clear, so the result can still be checked once the capture is gone.
        errors = capture.Texts(LogLevel::Error);
        EXPECT_TRUE(capture.Contains("info"));
        // The line exists, but at Info level, so a search among errors must miss it.
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "info"));
        EXPECT_FALSE(capture.Contains("before"));
        capture.Clear();
        EXPECT_TRUE(capture.Lines().empty());
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"error line"}));

    // A new capture starts empty: the lines logged earlier do not count.
    engine::LogCapture later;
    Logger::Log("after");
    EXPECT_EQ(later.Lines().size(), 1u);
}

TEST(LogCaptureTest, CollectsLinesLoggedFromOtherThreads) {
    engine::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) Logger::Log("thread " + std::to_string(t));
        });
    // All threads must have finished before counting: 4 threads with 50 lines each give 200, so a
    // lost line would show.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(capture.Lines().size(), 200u);
}

}  // namespace
