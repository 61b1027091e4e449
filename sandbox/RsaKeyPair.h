#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace hv::sandbox {

// The server's RSA key pair, made fresh for each run (no key is ever stored). It is
// generated on first use rather than in the constructor: making a 2048-bit key costs
// more CPU than the whole start of the app, and most runs never log in.
class RsaKeyPair {
public:
    explicit RsaKeyPair(int bits = 2048);
    ~RsaKeyPair();
    RsaKeyPair(const RsaKeyPair&) = delete;
    RsaKeyPair& operator=(const RsaKeyPair&) = delete;

    // The public key as DER SubjectPublicKeyInfo in standard Base64 without line
    // breaks, the form "login/queryPk.action" hands out. Empty if generation failed.
    std::string publicKeyBase64() const;
    // Decrypts one PKCS#1 v1.5 block given in Base64; nothing when the text is not
    // Base64 or the block does not decrypt under this key.
    std::optional<std::string> decryptBase64(const std::string& ciphertext);
    // Makes the key pair now, for a run that is soon logged into (a first use meanwhile
    // waits for this one).
    void prepare() { key(); }

private:
    // Made on first use (a constant of the run, not a state a caller changes).
    EVP_PKEY* key() const;
    int bits_;
    mutable std::once_flag once_;
    mutable EVP_PKEY* key_ = nullptr;
};

}  // namespace hv::sandbox
