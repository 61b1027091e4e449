#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv::test {

// An RSA key pair made for one test: the public half in the form the server hands
// out ("pk": Base64 DER SubjectPublicKeyInfo), the private half to decrypt what the
// app sent.
class TestKeyPair {
public:
    explicit TestKeyPair(int bits = 1024);
    ~TestKeyPair();
    TestKeyPair(const TestKeyPair&) = delete;
    TestKeyPair& operator=(const TestKeyPair&) = delete;

    const std::string& publicKeyBase64() const { return publicKey_; }
    // One PKCS#1 v1.5 block in Base64; nothing when it does not decrypt.
    std::optional<std::string> decryptBase64(const std::string& ciphertext) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
    std::string publicKey_;
};

}  // namespace hv::test
