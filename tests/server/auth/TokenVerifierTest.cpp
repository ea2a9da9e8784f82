/*
 * Checks which tokens TokenVerifier accepts and which reason it gives for refusing the others. A
 * Provider holds new RSA and EC keys: KeySet publishes the public halves as JSON, ReadKeySet turns
 * them into the keys handed to Trust, and Token signs with the private halves, so a test can spoil
 * one thing at a time. The current time is an argument of Verify, which lets the tests move it
 * freely. The last test repeats the round with DevIssuer, whose key is kept in a file.
 */
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/auth/Base64Url.h"
#include "server/auth/DevIssuer.h"
#include "server/auth/PublicKey.h"
#include "server/auth/TokenVerifier.h"
#include "support/TempDir.h"

namespace vestiqora::server {
namespace {

// Claim times are offsets from this fixed second. The cases below rely on a tolerance of 60
// seconds at both ends of a token's life.
constexpr int64_t kNow = 1'800'000'000;

std::string Url(const std::string& bytes) { return EncodeBase64Url(bytes); }

// The parameter's big-endian bytes, left-padded to width when one is given:
// a key set carries P-256 coordinates at their full 32 bytes, also when the
// number starts with a zero byte (one key in 256).
std::string BigNumberParam(const KeyHandle& key, const char* name, int width = 0) {
    // A null pointer makes OpenSSL allocate the number, which is why it is freed below. With width
    // 0 the result has no leading zeros, so the usual RSA exponent 65537 gives the three bytes 01
    // 00 01; a 31-byte coordinate at width 32 gets one zero byte in front.
    BIGNUM* n = nullptr;
    EVP_PKEY_get_bn_param(key.get(), name, &n);
    std::string bytes(size_t(width > 0 ? width : BN_num_bytes(n)), '\0');
    BN_bn2binpad(n, reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
    BN_free(n);
    return bytes;
}

// Signs in two calls: the first, without a buffer, only reports the room needed (256 bytes for a
// 2048-bit key), and the second writes the signature and sets the length really used. No padding
// is chosen, so RSA's default PKCS #1 v1.5 applies, as RS256 requires.
std::string SignRs256(const KeyHandle& key, const std::string& data) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t length = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key.get());
    EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                   data.size());
    std::string signature(length, '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(context);
    return signature.substr(0, length);
}

// A provider's keys and the tokens it would sign.
struct Provider {
    KeyHandle rsa{EVP_RSA_gen(2048), EVP_PKEY_free};
    KeyHandle ec = GenerateEcKey();

    // The public halves of both keys, plus a symmetric "oct" entry that ReadKeySet is expected to
    // leave out. The key ids r1, e1 and s1 are what token headers refer to.
    std::string KeySet() const {
        const nlohmann::json set = {{"keys",
                                     {{{"kty", "RSA"},
                                       {"kid", "r1"},
                                       {"alg", "RS256"},
                                       {"n", Url(BigNumberParam(rsa, OSSL_PKEY_PARAM_RSA_N))},
                                       {"e", Url(BigNumberParam(rsa, OSSL_PKEY_PARAM_RSA_E))}},
                                      {{"kty", "EC"},
                                       {"kid", "e1"},
                                       {"crv", "P-256"},
                                       {"x", Url(BigNumberParam(ec, OSSL_PKEY_PARAM_EC_PUB_X, 32))},
                                       {"y", Url(BigNumberParam(ec, OSSL_PKEY_PARAM_EC_PUB_Y, 32))}},
                                      {{"kty", "oct"}, {"kid", "s1"}, {"k", "c2VjcmV0"}}}}};
        return set.dump();
    }

    // Claims that pass at kNow. Each call builds a new object, so a test can change or erase a
    // claim without affecting others.
    static nlohmann::json Claims() {
        return {{"iss", "https://accounts.example"},
                {"aud", "app-client"},
                {"email", "dana@example.com"},
                {"sub", "1234"},
                {"exp", kNow + 600},
                {"nbf", kNow - 5}};
    }

    // The signature covers the encoded text "header.payload". The key follows alg and not kid, and
    // anything but RS256 is signed with the EC key, which lets tests build headers that contradict
    // their signature.
    std::string Token(const nlohmann::json& header, const nlohmann::json& claims) const {
        const std::string input = Url(header.dump()) + "." + Url(claims.dump());
        const std::string alg = header.value("alg", "");
        const std::string signature = alg == "RS256" ? SignRs256(rsa, input) : SignEs256(ec, input);
        return input + "." + Url(signature);
    }
};

class TokenVerifierTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto keys = ReadKeySet(provider.KeySet(), error);
        ASSERT_TRUE(keys.has_value()) << error;
        EXPECT_EQ(keys->size(), 2u) << "the symmetric key is not taken";
        // The tokens' audience stands second in the list, so a comparison with the first entry
        // alone would fail.
        verifier.Trust({"https://accounts.example", {"other-client", "app-client"}, "google", *keys});
    }

    Provider provider;
    TokenVerifier verifier;
};

TEST_F(TokenVerifierTest, AcceptsSignedTokensOfBothAlgorithms) {
    for (const char* alg : {"RS256", "ES256"}) {
        const nlohmann::json header = {{"alg", alg}, {"kid", std::string(alg) == "RS256" ? "r1" : "e1"}};
        std::string why;
        const auto account = verifier.Verify(provider.Token(header, Provider::Claims()), kNow, why);
        ASSERT_TRUE(account.has_value()) << alg << ": " << why;
        EXPECT_EQ(account->accountKey, "dana@example.com.g");
    }
}

// One verifier sees the same token five times, so an answer kept from an earlier use must not skip
// the time checks. With nbf at +100 and exp at +600, +660 is still within the 60 seconds, +661 is
// too late, and +39 is 61 seconds too early.
TEST_F(TokenVerifierTest, ARememberedTokenStillExpiresAndStartsOnTime) {
    auto claims = Provider::Claims();
    claims["nbf"] = kNow + 100;
    const std::string token = provider.Token({{"alg", "ES256"}, {"kid", "e1"}}, claims);
    const struct {
        int64_t now;
        const char* why;  // nullptr: accepted
    } uses[] = {
        {kNow + 50, nullptr},    {kNow + 50, nullptr},         {kNow + 660, nullptr},
        {kNow + 661, "expired"}, {kNow + 39, "not yet valid"},
    };
    for (const auto& use : uses) {
        std::string why;
        const auto account = verifier.Verify(token, use.now, why);
        EXPECT_EQ(account.has_value(), use.why == nullptr) << use.now - kNow;
        if (use.why) {
            EXPECT_EQ(why, use.why);
        }
    }
}

TEST_F(TokenVerifierTest, RefusesWhatIsNotAValidTokenOfATrustedIssuer) {
    const nlohmann::json es = {{"alg", "ES256"}, {"kid", "e1"}};
    // Replaces one claim in an otherwise valid set, so that claim alone causes the refusal.
    const auto with = [](const char* name, nlohmann::json value) {
        auto claims = Provider::Claims();
        claims[name] = std::move(value);
        return claims;
    };
    auto noEmail = Provider::Claims();
    noEmail.erase("email");
    const std::string good = provider.Token(es, Provider::Claims());
    const std::string otherPayload = Url(with("email", "eve@example.com").dump());
    // Joins the header up to the first dot, the other payload, and the last dot with the original
    // signature. That signature is genuine but covers dana's claims, not eve's.
    const std::string swapped =
        good.substr(0, good.find('.') + 1) + otherPayload + good.substr(good.rfind('.'));
    // Built by hand because Provider::Token always adds a signature; the final dot leaves the
    // third part empty.
    const std::string unsignedToken = Url(R"({"alg":"none"})") + "." + Url(Provider::Claims().dump()) + ".";
    const struct {
        const char* name;
        std::string token;
        const char* why;
    } cases[] = {
        {"expired", provider.Token(es, with("exp", kNow - 61)), "expired"},
        {"no expiry",
         provider.Token(es,
                        [] {
                            auto c = Provider::Claims();
                            c.erase("exp");
                            return c;
                        }()),
         "expired"},
        {"not yet valid", provider.Token(es, with("nbf", kNow + 61)), "not yet valid"},
        {"other audience", provider.Token(es, with("aud", "someone-else")), "audience not trusted"},
        {"other issuer", provider.Token(es, with("iss", "https://evil.example")), "issuer not trusted"},
        {"payload swapped", swapped, "bad signature"},
        {"alg none", unsignedToken, "algorithm not accepted"},
        {"HS256", provider.Token({{"alg", "HS256"}, {"kid", "s1"}}, Provider::Claims()),
         "algorithm not accepted"},
        {"RS key for ES", provider.Token({{"alg", "ES256"}, {"kid", "r1"}}, Provider::Claims()),
         "bad signature"},
        {"unknown key", provider.Token({{"alg", "ES256"}, {"kid", "e9"}}, Provider::Claims()), "unknown key"},
        {"no e-mail", provider.Token(es, noEmail), "no account in token"},
        {"not a JWT", "abc.def", "not a JWT"},
        {"four parts", good + ".x", "not a JWT"},
        {"padded Base64", good + "=", "damaged token"},
        {"empty", "", "no token"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(verifier.Verify(c.token, kNow, why).has_value()) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    std::string why;
    // The counterpart of the "expired" row: 59 seconds past the expiry still passes, 61 does not.
    EXPECT_TRUE(verifier.Verify(provider.Token(es, with("exp", kNow - 59)), kNow, why)) << "within the skew";
    EXPECT_TRUE(verifier.Verify(provider.Token(es, with("aud", nlohmann::json::array({"x", "app-client"}))),
                                kNow, why))
        << "one of several audiences";
}

TEST(DevIssuer, KeepsItsKeyPrivateAndSignsForEachProvider) {
    testsupport::TempDir dir;
    const DevIssuer first(dir.Path());
    struct stat info {};
    ASSERT_EQ(::stat(DevIssuer::KeyFile(dir.Path()).c_str(), &info), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write the key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second start reads the same key: tokens of the first stay valid.
    const DevIssuer second(dir.Path());
    TokenVerifier verifier;
    verifier.Trust(second.Trusted());
    // One e-mail under two providers gives two separate accounts, told apart by the suffix. The
    // Apple subject is not an e-mail address.
    const struct {
        const char* subject;
        const char* provider;
        const char* key;
    } cases[] = {
        {"erin@example.com", "google", "erin@example.com.g"},
        {"erin@example.com", "facebook", "erin@example.com.fb"},
        {"001234.abcd", "apple", "001234.abcd.app"},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto account = verifier.Verify(first.Sign(c.subject, c.provider, kNow), kNow + 100, why);
        ASSERT_TRUE(account.has_value()) << c.provider << ": " << why;
        EXPECT_EQ(account->accountKey, c.key);
    }
    std::string why;
    EXPECT_FALSE(verifier.Verify(first.Sign("x@y.z", "myspace", kNow), kNow, why));
    EXPECT_EQ(why, "unknown provider");
    // 61 seconds past the lifetime is one more than the tolerance allows.
    EXPECT_FALSE(
        verifier.Verify(first.Sign("x@y.z", "google", kNow), kNow + DevIssuer::kLifetimeSeconds + 61, why));

    testsupport::TempDir otherDir;
    TokenVerifier other;
    // The reason is "bad signature", not "issuer not trusted" or "unknown key": two dev issuers
    // agree in name and key id, and only the key itself tells them apart.
    other.Trust(DevIssuer(otherDir.Path()).Trusted());
    EXPECT_FALSE(other.Verify(first.Sign("x@y.z", "google", kNow), kNow, why)) << "another server's dev key";
    EXPECT_EQ(why, "bad signature");
}

}  // namespace
}  // namespace vestiqora::server
