/*
 * Sends each message to one sink and to any number of listeners, with all shared state behind a
 * single lock. The public log calls differ only in level and in whether the sink is used, and all
 * end in Dispatch. LogCapture is a listener that stores messages for later queries, registered for
 * as long as it lives.
 */
#include "engine/runtime/Logger.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        const char* tag = level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "%s %.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
};

struct LogState {
    // Recursive: a listener may itself log.
    std::recursive_mutex mutex;
    StderrSink stderrSink;
    LogSink* sink = &stderrSink;
    std::map<std::uint64_t, Logger::Listener> listeners;
    std::uint64_t nextId = 1;
};

// Built on first use, so logging also works while other static objects are being initialised.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

// Reaches the listeners only; Print has the same level but writes to the sink as well.
void Logger::Log(std::string_view message) { Dispatch(LogLevel::Info, message, false); }
void Logger::LogWarning(std::string_view message) { Dispatch(LogLevel::Warning, message, true); }
void Logger::LogError(std::string_view message) { Dispatch(LogLevel::Error, message, true); }
void Logger::Print(std::string_view message) { Dispatch(LogLevel::Info, message, true); }

// The sink is borrowed and must live until it is replaced. Null brings back stderr.
void Logger::SetSink(LogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = sink ? sink : &state.stderrSink;
}

std::uint64_t Logger::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const auto id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

// Dispatch holds the same lock while it calls listeners, so once this returns no other thread is
// still inside the removed one. An unknown id is ignored.
void Logger::RemoveListener(std::uint64_t id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

void Logger::Dispatch(LogLevel level, std::string_view message, bool toSink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (toSink) state.sink->Write(level, message);
    // Ids only grow and the map is sorted by them, so listeners are called in the order they were
    // added.
    for (auto& [id, listener] : state.listeners) listener(level, message);
}

LogCapture::LogCapture()
    : listenerId(Logger::AddListener([this](LogLevel level, std::string_view text) {
          // The capture has its own lock because queries do not take the logger's. The text is
          // copied, as the view may not outlast the call.
          std::lock_guard lock(mutex);
          lines.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Logger::RemoveListener(listenerId); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// An empty text matches as soon as one line is stored.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex);
    for (const auto& line : lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    for (const auto& line : lines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace engine
