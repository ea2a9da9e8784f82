/*
 * Keeps the settings in one map where a later write to a key replaces the earlier value, so the
 * order of calls decides which source wins. Start from Defaults, then merge the file, then the
 * environment: MergeEnvironment looks only at keys already in the map, including those a file
 * added. XdgFolder supplies the base folder for both the settings file and the data.
 */
#include "platform/settings/Settings.h"

#include <cctype>
#include <cstdlib>

#include "codec/Json.h"
#include "platform/files/ReadTextFile.h"

namespace platform {
namespace {

// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME=/home/user, the data base
// is /home/user/.local/share; without HOME it is relative to the working directory.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value && *value) return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallbackBelowHome;
}

}  // namespace

Settings Settings::Defaults() {
    Settings s;
    s.Set("data_dir", DefaultDataFolder().string());
    s.Set("platform", "android");
    s.Set("network", "auto");
    s.Set("support_address", "support@vestiqora.invalid");
    s.Set("store_package_id", "com.vestiqora.app");
    // The game server: plain http only ever to this machine, see CurlHttpClient.
    s.Set("server_base_uri", "http://127.0.0.1:7070");
    s.Set("server_discovery_uri", "http://127.0.0.1:7070/ipinfo");
    s.Set("server_placeholder_user_id", "00000000000000000000000000000000");
    s.Set("server_connect_timeout_ms", "10000");
    s.Set("server_request_timeout_ms", "30000");
    // Sign-in: empty asks the game server's development issuer
    // (server_base_uri + "/dev/token"); the real providers' ids are empty
    // until configured.
    s.Set("signin_token_uri", "");
    s.Set("signin_delay_ms", "0");
    s.Set("signin_failure", "none");
    s.Set("signin_google_web_client_id", "");
    s.Set("attribution_dev_key", "");
    return s;
}

bool Settings::MergeFile(const std::filesystem::path& file, std::string& error) {
    const auto text = ReadTextFile(file, error, kMaxFileBytes);
    return text && MergeText(*text, error);
}

bool Settings::MergeText(std::string_view text, std::string& error) {
    const auto parsed = vestiqora::codec::ParseJson(text, error);
    if (!parsed) {
        error = "not valid JSON (" + error + ")";
        return false;
    }
    if (!parsed->is_object()) {
        error = "not a JSON object of settings";
        return false;
    }
    // A JSON 5000 is stored as "5000" and true as "true"; keys the text does not name keep their
    // values.
    for (const auto& [key, value] : parsed->items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

void Settings::MergeEnvironment() {
    for (auto& [key, value] : values) {
        std::string variable = "VESTIQORA_";
        for (char c : key) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Only an unset variable is skipped: VESTIQORA_NETWORK set to nothing replaces "auto" with
        // an empty string.
        if (const char* env = std::getenv(variable.c_str()); env) value = env;
    }
}

std::optional<std::string> Settings::Find(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    auto found = Find(key);
    // The fallback serves a missing key only; a key stored as empty gives back the empty string.
    return found ? *found : std::string(fallback);
}

std::filesystem::path Settings::DefaultFile() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") / "vestiqora" / "settings.json";
}

std::filesystem::path Settings::DefaultDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") / "vestiqora";
}

}  // namespace platform
