// Who a request comes from: the sign-in provider's ID token (a JWT in
// "Authorization: Bearer"), verified against the issuers this server trusts.
// The account key is derived from the verified claims, never taken from a
// request body.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/auth/PublicKey.h"

namespace vestiqora::server {

// One issuer whose tokens are trusted. provider names the sign-in provider
// ("google", "facebook", "apple"); empty means the token names it in its
// "provider" claim, which only the server's own development issuer may do.
struct TrustedIssuer {
    std::string issuer;
    std::vector<std::string> audiences;
    std::string provider;
    std::map<std::string, KeyHandle> keys;
};

struct VerifiedAccount {
    std::string accountKey;
    std::string provider;
};

// The account key's suffix for a provider (".g", ".fb", ".app"); "" for an
// unknown provider.
std::string AccountKeySuffix(std::string_view provider);

class TokenVerifier {
public:
    // Tolerated clock difference for exp and nbf.
    static constexpr int64_t kClockSkewSeconds = 60;

    void Trust(TrustedIssuer issuer);

    // The account of a valid token at time now (Unix seconds); nullopt with
    // why set (for the server's log) otherwise.
    std::optional<VerifiedAccount> Verify(std::string_view token, int64_t now, std::string& why) const;

private:
    // A token that verified once is remembered with its time window: the app
    // sends the same token with every request for its lifetime, and the
    // signature check is most of a request's cost. Only the exact text is
    // found again, and its exp and nbf are checked on every use.
    struct Remembered {
        VerifiedAccount account;
        int64_t notBefore;
        int64_t expires;
    };
    struct Shard {
        std::shared_mutex mutex;
        std::unordered_map<std::string, Remembered> tokens;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kTokensPerShard = 4096;

    std::optional<VerifiedAccount> VerifySigned(std::string_view token, int64_t now, std::string& why,
                                                int64_t& notBefore, int64_t& expires) const;

    mutable std::shared_mutex mutex_;
    std::vector<TrustedIssuer> issuers_;
    mutable std::array<Shard, kShards> remembered_;
};

}  // namespace vestiqora::server
