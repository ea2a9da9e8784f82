// How the server is started: the command line, and the configuration file
// for what does not fit on one (the trusted sign-in issuers).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vestiqora::server {

// A trusted issuer as configured: its public keys are the provider's JSON Web
// Key Set, saved to keysFile.
struct IssuerSetting {
    std::string issuer;
    std::string provider;
    std::vector<std::string> audiences;
    std::filesystem::path keysFile;
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 7070;
    std::filesystem::path dataDir;  // $XDG_DATA_HOME/vestiqora-server by default
    std::string db;                 // postgresql://... or an SQLite file; dataDir/accounts.sqlite by default
    bool devAuth = false;
    int threads = 16;
    std::string publicBaseUri;  // what /ipinfo hands out; http://HOST:PORT by default
    std::vector<IssuerSetting> issuers;
    bool help = false;
};

const char* ServerUsage();

// The options of argv; nullopt with error set for a bad command line or
// configuration file.
std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error);

bool IsLoopback(const std::string& host);

}  // namespace vestiqora::server
