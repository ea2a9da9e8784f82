// The app's log front: Log (informational, dropped), LogWarning and LogError
// (written to the platform log), and Print, which goes to the platform log
// directly. Every line, dropped ones included, reaches the registered
// listeners, which is how tests and session scripts observe the log.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Where lines end up on the device: stderr on desktop.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Logger {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Platform log, informational level.
    static void Print(std::string_view message);

    // Replaces the platform log; nullptr restores stderr.
    static void SetSink(LogSink* sink);

    static std::uint64_t AddListener(Listener listener);
    static void RemoveListener(std::uint64_t id);

private:
    static void Dispatch(LogLevel level, std::string_view message, bool toSink);
};

// Collects every line written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
    std::uint64_t listenerId;
};

}  // namespace engine
