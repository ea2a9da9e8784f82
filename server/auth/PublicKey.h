// Signature keys of token issuers (OpenSSL), and the two JWT signature forms
// the server trusts: RS256 (RSA PKCS#1 v1.5, SHA-256) and ES256 (ECDSA P-256,
// SHA-256, the signature as raw r || s).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace vestiqora::server {

using KeyHandle = std::shared_ptr<EVP_PKEY>;

enum class SignatureAlgorithm { RS256, ES256 };

std::optional<SignatureAlgorithm> AlgorithmNamed(std::string_view name);

// Whether the key is of the kind the algorithm needs (RSA; EC on P-256).
bool KeyFits(const KeyHandle& key, SignatureAlgorithm algorithm);

bool VerifySignature(const KeyHandle& key, SignatureAlgorithm algorithm, std::string_view data,
                     std::string_view signature);

// A JSON Web Key Set as the providers publish it: "kid" to key. Keys of other
// kinds are skipped; nullopt with error when the text is not a key set.
std::optional<std::map<std::string, KeyHandle>> ReadKeySet(std::string_view json, std::string& error);

// A new P-256 key pair, its private key as PEM, and reading that PEM back.
KeyHandle GenerateEcKey();
std::string PrivateKeyPem(const KeyHandle& key);
KeyHandle ReadPrivateKeyPem(std::string_view pem);

// ES256 signature (raw r || s) of data.
std::string SignEs256(const KeyHandle& key, std::string_view data);

}  // namespace vestiqora::server
