/*
 * Keeps one P-256 key in a PEM file and signs JWTs with it. The constructor makes the file if it
 * is missing, then loads the key from disk in either case. Sign and Trusted use the same key and
 * the same constants for issuer, audience and key id, so the verifier given Trusted() can match
 * what Sign writes.
 */
#include "server/auth/DevIssuer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "server/auth/Base64Url.h"

namespace vestiqora::server {

namespace {

// Written under a name of its own with mode 0600 from the start (never
// readable by others, not even for a moment), then linked into place: a
// server starting at the same time on the same folder either wins or finds
// the other's whole key.
void WritePrivateFileOnce(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".new." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + temporary.string());
    // A short write counts as failure. The fsync comes before the link, so the final name is not
    // given to data still waiting to reach the disk.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link() refuses to replace an existing file, where a rename would overwrite it. EEXIST
    // therefore means another process placed its key first, and that counts as success.
    const bool linked = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    std::filesystem::remove(temporary);
    if (!linked) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::filesystem::path DevIssuer::KeyFile(const std::filesystem::path& folder) {
    return folder / "dev-issuer-key.pem";
}

DevIssuer::DevIssuer(const std::filesystem::path& folder) {
    const auto path = KeyFile(folder);
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(folder);
        const KeyHandle fresh = GenerateEcKey();
        const std::string pem = fresh ? PrivateKeyPem(fresh) : "";
        if (pem.empty()) throw std::runtime_error("cannot make the development issuer's key");
        WritePrivateFileOnce(path, pem);
    }
    // Read back even after making a key: if another server won the race, the file holds its key
    // and not the fresh one.
    key_ = ReadPrivateKeyPem(ReadFile(path));
    if (!key_ || !KeyFits(key_, SignatureAlgorithm::ES256)) {
        throw std::runtime_error("cannot read the development issuer's key " + path.string());
    }
}

std::string DevIssuer::Sign(const std::string& subject, const std::string& provider, int64_t now,
                            int64_t lifetime) const {
    const nlohmann::json header = {{"alg", "ES256"}, {"typ", "JWT"}, {"kid", kKeyId}};
    nlohmann::json claims = {{"iss", kIssuer}, {"aud", kAudience},      {"iat", now},
                             {"nbf", now},     {"exp", now + lifetime}, {"provider", provider}};
    // Mirrors the verifier, which takes the account from "sub" for Apple and from "email" for the
    // others.
    claims[provider == "apple" ? "sub" : "email"] = subject;
    if (provider != "apple") claims["sub"] = subject;
    const auto dump = [](const nlohmann::json& j) {
        // Invalid UTF-8 in the subject or provider is replaced; the default handler would throw.
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    const std::string signingInput = EncodeBase64Url(dump(header)) + "." + EncodeBase64Url(dump(claims));
    return signingInput + "." + EncodeBase64Url(SignEs256(key_, signingInput));
}

// The empty provider makes the verifier read it from the token's "provider" claim, so one issuer
// can stand for several providers.
TrustedIssuer DevIssuer::Trusted() const { return TrustedIssuer{kIssuer, {kAudience}, "", {{kKeyId, key_}}}; }

}  // namespace vestiqora::server
