// The app's settings: built-in defaults, then a settings file, then the
// environment (VESTIQORA_ + the key in upper case), then the command line;
// each later source overrides the earlier ones. Values are strings.
#pragma once

#include <cstddef>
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

    // A settings file is small; anything bigger is not one.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Reads a JSON object of key to value (a value that is not a string is
    // kept as its JSON text); false with error set to why, changing nothing.
    bool MergeFile(const std::filesystem::path& file, std::string& error);
    // The same for the file's text.
    bool MergeText(std::string_view text, std::string& error);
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
