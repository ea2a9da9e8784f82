// Collects the platform log's lines while it lives, then puts the previous
// handler back. One at a time: the platform hook is a plain function pointer.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/PlatformLog.h"

namespace testsupport {

class PlatformLogCapture {
public:
    struct Line {
        platform::LogSeverity severity;
        std::string text;
    };

    PlatformLogCapture() {
        std::lock_guard lock(Mutex());
        Lines().clear();
        previous = platform::SetLogHandler(&Record);
    }
    ~PlatformLogCapture() { platform::SetLogHandler(previous); }
    PlatformLogCapture(const PlatformLogCapture&) = delete;
    PlatformLogCapture& operator=(const PlatformLogCapture&) = delete;

    std::vector<Line> Captured() const {
        std::lock_guard lock(Mutex());
        return Lines();
    }
    // Whether a line of this severity contains every one of the fragments.
    bool Contains(platform::LogSeverity severity, std::initializer_list<std::string_view> fragments) const {
        for (const auto& line : Captured()) {
            if (line.severity != severity) continue;
            bool all = true;
            for (const auto fragment : fragments) all = all && line.text.find(fragment) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::size_t Count(platform::LogSeverity severity) const {
        std::size_t count = 0;
        for (const auto& line : Captured()) count += line.severity == severity;
        return count;
    }
    void Clear() {
        std::lock_guard lock(Mutex());
        Lines().clear();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<Line>& Lines() {
        static std::vector<Line> lines;
        return lines;
    }
    static void Record(platform::LogSeverity severity, std::string_view text) {
        std::lock_guard lock(Mutex());
        Lines().push_back({severity, std::string(text)});
    }

    platform::LogHandler previous = nullptr;
};

}  // namespace testsupport
