// The platform layer's own log hook. Platform code sits below the engine and
// cannot call its Logger, so it writes here; the host points the hook at the
// engine's log once at start. Until then, and after SetLogHandler(nullptr),
// lines go to stderr.
#pragma once

#include <string_view>

namespace platform {

enum class LogSeverity { Warning, Error };

using LogHandler = void (*)(LogSeverity severity, std::string_view message);

// Returns the handler it replaces (nullptr when stderr was in use), so that a
// test can put the previous one back. Safe to call while other threads log.
LogHandler SetLogHandler(LogHandler handler);

void LogError(std::string_view message);
void LogWarning(std::string_view message);

}  // namespace platform
