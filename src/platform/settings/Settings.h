// The app's settings: built-in defaults, then a settings file, then the
// environment (VESTIQORA_ + the key in upper case), then the command line;
// each later source overrides the earlier ones. Values are strings.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Settings {
public:
    // The defaults, harmless on any machine (loopback addresses, no secrets).
    static Settings Defaults();

    // Reads a JSON object of key to string; false after logging on failure.
    bool MergeFile(const std::filesystem::path& file);
    // Reads VESTIQORA_<KEY> for every key that has a default.
    void MergeEnvironment();
    void Set(std::string key, std::string value) { values[std::move(key)] = std::move(value); }

    std::optional<std::string> Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;

    // $XDG_CONFIG_HOME/vestiqora/settings.json, or ~/.config/...
    static std::filesystem::path DefaultFile();
    // $XDG_DATA_HOME/vestiqora, or ~/.local/share/vestiqora
    static std::filesystem::path DefaultDataFolder();

private:
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace platform
