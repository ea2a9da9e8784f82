/*
 * Turns argv into a ServerOptions value in two stages. The loop over the arguments records each
 * setting and remembers the configuration path; after it, the configuration file is read,
 * --dev-auth is checked against the final host, and empty paths get their defaults. The order of
 * different options on the command line therefore does not matter. Helpers report failure by their
 * return value, and the reason reaches the caller in error.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "codec/Json.h"

namespace vestiqora::server {

namespace {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, here and for HOME below. With neither, the
    // folder is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "vestiqora-server";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/vestiqora-server";
}

bool ParseListen(std::string_view value, ServerOptions& options) {
    // The last colon splits host from port, so an IPv6 address keeps its own: "[::1]:7070" gives
    // "[::1]" and "7070". A colon at position 0 means an empty host and is refused.
    const size_t colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string host(value.substr(0, colon));
    // "[::1]" becomes "::1", the spelling IsLoopback compares with.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string port(value.substr(colon + 1));
    // With digits alone and five at most, std::stoi cannot throw: the largest value is 99999,
    // which the range check at the end turns down.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    options.host = host;
    options.port = std::stoi(port);
    return options.port <= 65535;
}

bool ReadConfig(const std::filesystem::path& file, ServerOptions& options, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto doc = codec::ParseJson(text.str(), error);
    if (!doc || !doc->is_object()) {
        // The right-hand side is built before the assignment, so the parser's message in error
        // survives behind the file name.
        error = file.string() + ": " + (doc ? "not a JSON object" : error);
        return false;
    }
    try {
        // A missing "issuers" member means an empty list. Inside an entry all four members are
        // required: at() throws on a missing one and get() on a wrong type, and the handler below
        // turns either into error.
        for (const auto& entry : doc->value("issuers", nlohmann::json::array())) {
            IssuerSetting issuer{entry.at("issuer").get<std::string>(),
                                 entry.at("provider").get<std::string>(),
                                 entry.at("audiences").get<std::vector<std::string>>(),
                                 entry.at("keys_file").get<std::string>()};
            // Relative key files are taken from the configuration file's folder, not the working
            // directory: "keys/a.json" in /etc/v/server.json becomes /etc/v/keys/a.json.
            if (issuer.keysFile.is_relative()) issuer.keysFile = file.parent_path() / issuer.keysFile;
            options.issuers.push_back(std::move(issuer));
        }
    } catch (const std::exception& e) {
        error = file.string() + ": issuers: " + e.what();
        return false;
    }
    return true;
}

}  // namespace

const char* ServerUsage() {
    return "Usage: vestiqora-server [options]\n"
           "  --listen HOST:PORT   address to listen on (default 127.0.0.1:7070; port 0 picks a free one)\n"
           "  --db WHERE           postgresql://... or an SQLite file (default DATA/accounts.sqlite)\n"
           "  --data-dir DIR       data folder (default $XDG_DATA_HOME/vestiqora-server)\n"
           "  --config FILE        configuration file: the trusted sign-in issuers (see docs/server.md)\n"
           "  --dev-auth           run the development token issuer (POST /dev/token); loopback only\n"
           "  --threads N          request threads (default 16)\n"
           "  --public-uri URI     the base address /ipinfo hands out (default http://HOST:PORT)\n"
           "  --help               this text\n";
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error) {
    ServerOptions options;
    std::optional<std::filesystem::path> config;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Advances i past the value, so the loop does not read it as an option. Whatever follows
        // is taken as it stands: "--db --help" sets db to "--help".
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--dev-auth") {
            options.devAuth = true;
        } else if (arg == "--listen" || arg == "--db" || arg == "--data-dir" || arg == "--config" ||
                   arg == "--threads" || arg == "--public-uri") {
            v = value();
            if (!v) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            if (arg == "--listen" && !ParseListen(*v, options)) {
                error = "--listen needs HOST:PORT, not " + *v;
                return std::nullopt;
            }
            if (arg == "--db") options.db = *v;
            if (arg == "--data-dir") options.dataDir = *v;
            if (arg == "--config") config = *v;
            if (arg == "--public-uri") options.publicBaseUri = *v;
            if (arg == "--threads") {
                // atoi gives 0 for text that does not start with a number, which the lower bound
                // refuses.
                options.threads = std::atoi(v->c_str());
                if (options.threads < 1 || options.threads > 1024) {
                    error = "--threads needs a number from 1 to 1024";
                    return std::nullopt;
                }
            }
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    // Help returns before the configuration is read or defaults are filled in, so dataDir and db
    // may still be empty here.
    if (options.help) return options;
    if (config && !ReadConfig(*config, options, error)) return std::nullopt;
    if (options.devAuth && !IsLoopback(options.host)) {
        error = "--dev-auth is refused unless the server listens on a loopback address";
        return std::nullopt;
    }
    // The folder must be settled first because the default database lies in it: --data-dir /srv/v
    // gives /srv/v/accounts.sqlite.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.db.empty()) options.db = (options.dataDir / "accounts.sqlite").string();
    return options;
}

}  // namespace vestiqora::server
