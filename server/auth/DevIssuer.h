// The development issuer: the stand-in of a real provider's sign-in for the
// desktop app and the tests, as auth emulators do. It signs ES256 tokens for
// any e-mail and provider with a key made at first use and kept (mode 0600)
// in the server's data folder. Only ever enabled on a loopback address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "server/auth/TokenVerifier.h"

namespace vestiqora::server {

class DevIssuer {
public:
    static constexpr const char* kIssuer = "vestiqora-dev-issuer";
    static constexpr const char* kAudience = "vestiqora-dev";
    static constexpr const char* kKeyId = "dev-1";
    static constexpr int64_t kLifetimeSeconds = 3600;

    // Reads the key in folder, making it first if there is none; throws
    // std::runtime_error when it can do neither.
    explicit DevIssuer(const std::filesystem::path& folder);

    static std::filesystem::path KeyFile(const std::filesystem::path& folder);

    // A token for the account: subject is the e-mail (Google, Facebook) or
    // the user id (Apple).
    std::string Sign(const std::string& subject, const std::string& provider, int64_t now,
                     int64_t lifetime = kLifetimeSeconds) const;

    // The issuer entry that makes the verifier accept these tokens.
    TrustedIssuer Trusted() const;

private:
    KeyHandle key_;
};

}  // namespace vestiqora::server
