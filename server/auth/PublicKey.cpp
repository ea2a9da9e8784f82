/*
 * Builds, stores and uses signature keys through OpenSSL. ReadKeySet decodes published keys and
 * sends them through RsaKey or EcKey to FromParams; VerifySignature and SignEs256 then work on the
 * resulting handles. JWTs carry an ES256 signature as two fixed-width numbers while OpenSSL works
 * with DER, so each direction converts. Failures come back as a null handle, an empty string,
 * false or nullopt.
 */
#include "server/auth/PublicKey.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <vector>

#include "codec/Json.h"
#include "server/auth/Base64Url.h"

namespace vestiqora::server {

namespace {

// Bytes in one P-256 coordinate and in each of r and s: 256 / 8 = 32, which makes a raw signature
// 64 bytes.
constexpr size_t kEs256Half = 32;

// The free function is part of the type, so these pointers need no deleter argument when they are
// made.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Signature = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Takes over the caller's reference; the key is freed when the last copy of the handle goes.
KeyHandle Own(EVP_PKEY* key) { return key ? KeyHandle(key, EVP_PKEY_free) : KeyHandle(); }

// Reads the bytes as an unsigned big-endian number, the form RSA members of a JSON Web Key have.
Bignum NumberOf(const std::string& bytes) {
    return Bignum(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), nullptr));
}

KeyHandle FromParams(const char* type, OSSL_PARAM_BLD* builder) {
    // The builder refers to the pushed values without copying them until this call, so the
    // callers' numbers and point buffer must still be alive here.
    Params params(OSSL_PARAM_BLD_to_param(builder));
    KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr));
    EVP_PKEY* key = nullptr;
    // EVP_PKEY_PUBLIC_KEY imports the public part alone: the key can verify but not sign.
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) {
        return nullptr;
    }
    return Own(key);
}

KeyHandle RsaKey(const std::string& n, const std::string& e) {
    const Bignum modulus = NumberOf(n), exponent = NumberOf(e);
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!modulus || !exponent || !builder ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get())) {
        return nullptr;
    }
    return FromParams("RSA", builder.get());
}

KeyHandle EcKey(const std::string& x, const std::string& y) {
    // Both coordinates must have their full width, leading zeros included, or the border between x
    // and y in the joined point would shift.
    if (x.size() != kEs256Half || y.size() != kEs256Half) return nullptr;
    // The byte 0x04 marks an uncompressed point, giving 1 + 32 + 32 = 65 bytes.
    std::string point = "\x04" + x + y;
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!builder ||
        !OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
        !OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(),
                                          point.size())) {
        return nullptr;
    }
    return FromParams("EC", builder.get());
}

// A missing member and one of another type both read as empty, so damaged keys need no exception
// handling.
std::string Member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The DER form OpenSSL verifies, from the raw r || s of a JWT.
std::optional<std::string> DerFromRaw(std::string_view raw) {
    if (raw.size() != 2 * kEs256Half) return std::nullopt;
    Signature sig(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.data()), kEs256Half, nullptr);
    BIGNUM* s =
        BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.data()) + kEs256Half, kEs256Half, nullptr);
    // On success set0 hands r and s over to sig, which frees them from then on. Until that point
    // they must be freed by hand; BN_free accepts null.
    if (!sig || !r || !s || !ECDSA_SIG_set0(sig.get(), r, s)) {
        BN_free(r);
        BN_free(s);
        return std::nullopt;
    }
    unsigned char* der = nullptr;
    // With der null, OpenSSL allocates the buffer itself, hence the OPENSSL_free below. The length
    // varies, since DER drops leading zeros and adds a zero byte before a number whose top bit is
    // set.
    const int length = i2d_ECDSA_SIG(sig.get(), &der);
    if (length <= 0) return std::nullopt;
    std::string out(reinterpret_cast<char*>(der), size_t(length));
    OPENSSL_free(der);
    return out;
}

}  // namespace

std::optional<SignatureAlgorithm> AlgorithmNamed(std::string_view name) {
    if (name == "RS256") return SignatureAlgorithm::RS256;
    if (name == "ES256") return SignatureAlgorithm::ES256;
    return std::nullopt;
}

bool KeyFits(const KeyHandle& key, SignatureAlgorithm algorithm) {
    if (!key) return false;
    if (algorithm == SignatureAlgorithm::RS256) return EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_RSA;
    char group[64] = {};
    size_t length = 0;
    // The key type alone does not settle it: an EC key may lie on another curve, such as P-384.
    // OpenSSL reports P-256 under the name prime256v1.
    return EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_EC &&
           EVP_PKEY_get_utf8_string_param(key.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                          &length) &&
           std::string_view(group) == "prime256v1";
}

bool VerifySignature(const KeyHandle& key, SignatureAlgorithm algorithm, std::string_view data,
                     std::string_view signature) {
    // The algorithm name comes from the token, so it must agree with the key's own kind before the
    // key is used.
    if (!KeyFits(key, algorithm)) return false;
    std::string der;
    if (algorithm == SignatureAlgorithm::ES256) {
        const auto converted = DerFromRaw(signature);
        if (!converted) return false;
        der = *converted;
        // The view now points into der, which is declared outside this block so that it outlives
        // the check below.
        signature = der;
    }
    DigestContext context(EVP_MD_CTX_new());
    // OpenSSL returns 1 for a valid signature, but 0 or a negative number otherwise, so the result
    // is compared with 1 and not taken as true.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

std::optional<std::map<std::string, KeyHandle>> ReadKeySet(std::string_view json, std::string& error) {
    const auto doc = codec::ParseJson(json, error);
    if (!doc) return std::nullopt;
    if (!doc->is_object() || !doc->contains("keys") || !(*doc)["keys"].is_array()) {
        error = "not a key set (no \"keys\" list)";
        return std::nullopt;
    }
    std::map<std::string, KeyHandle> keys;
    for (const auto& jwk : (*doc)["keys"]) {
        if (!jwk.is_object()) continue;
        const std::string type = Member(jwk, "kty");
        KeyHandle key;
        if (type == "RSA") {
            const auto n = DecodeBase64Url(Member(jwk, "n")), e = DecodeBase64Url(Member(jwk, "e"));
            if (n && e) key = RsaKey(*n, *e);
        } else if (type == "EC" && Member(jwk, "crv") == "P-256") {
            const auto x = DecodeBase64Url(Member(jwk, "x")), y = DecodeBase64Url(Member(jwk, "y"));
            if (x && y) key = EcKey(*x, *y);
        }
        // Keys that could not be built are dropped, and a set without usable keys yields an empty
        // map, not an error. With a repeated "kid" the later key wins; a key without one is stored
        // under "".
        if (key) keys[Member(jwk, "kid")] = key;
    }
    return keys;
}

KeyHandle GenerateEcKey() { return Own(EVP_EC_gen("P-256")); }

std::string PrivateKeyPem(const KeyHandle& key) {
    Bio bio(BIO_new(BIO_s_mem()));
    // No cipher is passed, so the PEM is unencrypted and its secrecy rests on where the caller
    // keeps it.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return "";
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO and is gone when bio is destroyed, hence the copy.
    return std::string(data, size_t(length));
}

KeyHandle ReadPrivateKeyPem(std::string_view pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    return bio ? Own(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)) : nullptr;
}

std::string SignEs256(const KeyHandle& key, std::string_view data) {
    DigestContext context(EVP_MD_CTX_new());
    size_t length = 0;
    // The call with a null buffer asks for the largest possible signature size. The second call
    // sets length to the size really written, which can be smaller.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        return "";
    }
    std::vector<unsigned char> der(length);
    if (EVP_DigestSign(context.get(), der.data(), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
        return "";
    }
    const unsigned char* cursor = der.data();
    Signature sig(d2i_ECDSA_SIG(nullptr, &cursor, long(length)));
    if (!sig) return "";
    const BIGNUM *r = nullptr, *s = nullptr;
    // r and s still belong to sig and must not be freed here.
    ECDSA_SIG_get0(sig.get(), &r, &s);
    std::string raw(2 * kEs256Half, '\0');
    // Padding keeps each number at 32 bytes. An r that fits in 31 gets a leading zero; without it
    // s would not start at byte 32, where DerFromRaw looks for it.
    BN_bn2binpad(r, reinterpret_cast<unsigned char*>(raw.data()), kEs256Half);
    BN_bn2binpad(s, reinterpret_cast<unsigned char*>(raw.data()) + kEs256Half, kEs256Half);
    return raw;
}

}  // namespace vestiqora::server
