// Reads a whole file that came from outside the program (settings, session
// scripts, content): only a regular file is read, opening never waits on a
// FIFO or a device, and a size cap keeps a runaway file out of memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Far above any settings file, script or layout we ship.
inline constexpr std::size_t kMaxTextFileBytes = 64u << 20;

// The file's bytes, or nullopt with error set to why it could not be read
// ("not a regular file", "larger than N bytes", or the system's reason).
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t maxBytes = kMaxTextFileBytes);

}  // namespace platform
