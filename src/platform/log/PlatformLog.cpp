#include "platform/log/PlatformLog.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

// Atomic because background services (HTTP, encoders) log from their own
// threads while a test may be swapping the handler.
std::atomic<LogHandler> handlerInUse{nullptr};

void WriteToStderr(LogSeverity severity, std::string_view message) {
    std::fprintf(stderr, "%s %.*s\n", severity == LogSeverity::Error ? "E" : "W",
                 static_cast<int>(message.size()), message.data());
}

void Dispatch(LogSeverity severity, std::string_view message) {
    const LogHandler handler = handlerInUse.load(std::memory_order_acquire);
    (handler ? handler : WriteToStderr)(severity, message);
}

}  // namespace

LogHandler SetLogHandler(LogHandler handler) {
    return handlerInUse.exchange(handler, std::memory_order_acq_rel);
}

void LogError(std::string_view message) { Dispatch(LogSeverity::Error, message); }
void LogWarning(std::string_view message) { Dispatch(LogSeverity::Warning, message); }

}  // namespace platform
