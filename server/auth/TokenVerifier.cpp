/*
 * Checks JWTs against the trusted issuers and turns an accepted one into an account key. Verify
 * first looks in a sharded memory of accepted tokens; on a miss VerifySigned does the full check,
 * and a success is remembered with its time limits. mutex_ guards the issuers and each shard's own
 * mutex guards its tokens. The shard lock is released before VerifySigned runs, so the two are not
 * held together and signature checks do not block a shard.
 */
#include "server/auth/TokenVerifier.h"

#include <algorithm>
#include <mutex>

#include "codec/Json.h"
#include "server/auth/Base64Url.h"

namespace vestiqora::server {

namespace {

// Far above any provider's token, far below what could cost real work.
constexpr size_t kMaxTokenLength = 8192;

std::optional<nlohmann::json> JsonPart(std::string_view part) {
    const auto text = DecodeBase64Url(part);
    if (!text) return std::nullopt;
    std::string error;
    auto doc = codec::ParseJson(*text, error, 8);
    if (!doc || !doc->is_object()) return std::nullopt;
    return doc;
}

std::string StringClaim(const nlohmann::json& claims, const char* name) {
    const auto found = claims.find(name);
    return found != claims.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The bounds keep the conversion to int64_t and later sums with the clock skew far from overflow.
// Fractions are cut off: 1700000000.9 gives 1700000000.
std::optional<int64_t> TimeClaim(const nlohmann::json& claims, const char* name) {
    const auto found = claims.find(name);
    if (found == claims.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (value < 0 || value > 1e12) return std::nullopt;
    return int64_t(value);
}

// "aud" may be one string or a list; in a list, one trusted entry is enough.
bool AudienceFits(const nlohmann::json& claims, const std::vector<std::string>& audiences) {
    const auto found = claims.find("aud");
    if (found == claims.end()) return false;
    const auto trusted = [&audiences](const nlohmann::json& aud) {
        return aud.is_string() &&
               std::find(audiences.begin(), audiences.end(), aud.get<std::string>()) != audiences.end();
    };
    if (found->is_array()) return std::any_of(found->begin(), found->end(), trusted);
    return trusted(*found);
}

}  // namespace

std::string AccountKeySuffix(std::string_view provider) {
    if (provider == "google") return ".g";
    if (provider == "facebook") return ".fb";
    if (provider == "apple") return ".app";
    return "";
}

void TokenVerifier::Trust(TrustedIssuer issuer) {
    std::unique_lock lock(mutex_);
    issuers_.push_back(std::move(issuer));
}

std::optional<VerifiedAccount> TokenVerifier::Verify(std::string_view token, int64_t now,
                                                     std::string& why) const {
    int64_t notBefore = 0, expires = 0;
    // Empty and oversized tokens skip the memory, so they are neither hashed nor stored;
    // VerifySigned supplies the reason for refusal.
    if (token.empty() || token.size() > kMaxTokenLength)
        return VerifySigned(token, now, why, notBefore, expires);
    Shard& shard = remembered_[std::hash<std::string_view>{}(token) % kShards];
    {
        std::shared_lock lock(shard.mutex);
        // The hash picks the shard, but the lookup compares the whole token, so a hash collision
        // cannot return another account.
        const auto found = shard.tokens.find(std::string(token));
        if (found != shard.tokens.end()) {
            const Remembered& r = found->second;
            // A remembered signature stays good but the time does not, so both limits are tested
            // again with the same comparisons as in VerifySigned.
            if (now > r.expires + kClockSkewSeconds) {
                why = "expired";
                return std::nullopt;
            }
            if (now + kClockSkewSeconds < r.notBefore) {
                why = "not yet valid";
                return std::nullopt;
            }
            return r.account;
        }
    }
    auto account = VerifySigned(token, now, why, notBefore, expires);
    // Refusals are not remembered, so a token turned down before its issuer was added can pass
    // later.
    if (account) {
        std::unique_lock lock(shard.mutex);
        // A full shard is emptied at once; the cost is one more full check for each token that
        // comes back.
        if (shard.tokens.size() >= kTokensPerShard) shard.tokens.clear();
        shard.tokens.emplace(std::string(token), Remembered{*account, notBefore, expires});
    }
    return account;
}

std::optional<VerifiedAccount> TokenVerifier::VerifySigned(std::string_view token, int64_t now,
                                                           std::string& why, int64_t& notBefore,
                                                           int64_t& expires) const {
    const auto refuse = [&why](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    if (token.empty()) return refuse("no token");
    if (token.size() > kMaxTokenLength) return refuse("token too long");
    const size_t dot1 = token.find('.');
    // Exactly two dots are required. In "a.b.c" they are at 1 and 3, so the claims are the one
    // character from position 2.
    const size_t dot2 = dot1 == std::string_view::npos ? dot1 : token.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos) {
        return refuse("not a JWT");
    }
    const auto header = JsonPart(token.substr(0, dot1));
    const auto claims = JsonPart(token.substr(dot1 + 1, dot2 - dot1 - 1));
    const auto signature = DecodeBase64Url(token.substr(dot2 + 1));
    if (!header || !claims || !signature) return refuse("damaged token");
    const auto algorithm = AlgorithmNamed(StringClaim(*header, "alg"));
    if (!algorithm) return refuse("algorithm not accepted");

    // Held until return because issuer points into issuers_, and a push_back in Trust could move
    // the entries.
    std::shared_lock lock(mutex_);
    const std::string iss = StringClaim(*claims, "iss");
    const auto issuer = std::find_if(issuers_.begin(), issuers_.end(), [&iss](const TrustedIssuer& i) {
        // Without the empty test, a token lacking "iss" would match an issuer configured with an
        // empty name.
        return !iss.empty() && i.issuer == iss;
    });
    if (issuer == issuers_.end()) return refuse("issuer not trusted");
    KeyHandle key;
    const std::string kid = StringClaim(*header, "kid");
    // A token without "kid" is accepted if the issuer has a single key, as there is no choice to
    // make. A "kid" that is given but not found gets no such fallback.
    if (const auto found = issuer->keys.find(kid); found != issuer->keys.end()) {
        key = found->second;
    } else if (kid.empty() && issuer->keys.size() == 1) {
        key = issuer->keys.begin()->second;
    }
    if (!key) return refuse("unknown key");
    // The signature covers the first two parts as encoded, with the dot between them. Until this
    // passes, the claims serve just to find the issuer.
    if (!VerifySignature(key, *algorithm, token.substr(0, dot2), *signature)) return refuse("bad signature");
    if (!AudienceFits(*claims, issuer->audiences)) return refuse("audience not trusted");
    const auto exp = TimeClaim(*claims, "exp");
    // "exp" is required, while "nbf" may be absent; an "nbf" that is present but unreadable still
    // refuses the token.
    if (!exp || now > *exp + kClockSkewSeconds) return refuse("expired");
    notBefore = 0;
    if (claims->contains("nbf")) {
        const auto nbf = TimeClaim(*claims, "nbf");
        if (!nbf || now + kClockSkewSeconds < *nbf) return refuse("not yet valid");
        notBefore = *nbf;
    }
    expires = *exp;
    // A provider set in the configuration wins over the claim, so such an issuer's tokens cannot
    // name another provider.
    const std::string provider =
        issuer->provider.empty() ? StringClaim(*claims, "provider") : issuer->provider;
    const std::string suffix = AccountKeySuffix(provider);
    if (suffix.empty()) return refuse("unknown provider");
    // Google and Facebook keys are the e-mail, Apple's the user id.
    std::string subject = provider == "apple" ? StringClaim(*claims, "sub") : StringClaim(*claims, "email");
    if (subject.empty()) return refuse("no account in token");
    return VerifiedAccount{subject + suffix, provider};
}

}  // namespace vestiqora::server
