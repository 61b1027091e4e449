/*
 * Makes an RSA key with OpenSSL, exports the public half as text and uses the private half to undo
 * an encryption. Failures do not throw: a key that could not be made leaves the public text empty,
 * and decryption then returns nothing.
 */
#include "tests/app/support/TestKeyPair.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "platform/foundation/Crypto.h"

namespace hv::test {

// Owns the OpenSSL key. EVP_PKEY_free accepts null, so a failed generation needs no special case.
struct TestKeyPair::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

TestKeyPair::TestKeyPair(int bits) : key_(std::make_unique<Key>()) {
    key_->pkey = EVP_RSA_gen(static_cast<unsigned>(bits));
    if (!key_->pkey) return;
    unsigned char* der = nullptr;
    // With a null pointer passed in, i2d_PUBKEY allocates the buffer itself, which is why
    // OPENSSL_free has to release it.
    int length = i2d_PUBKEY(key_->pkey, &der);
    if (length > 0) publicKey_ = base64Encode(std::string(reinterpret_cast<char*>(der), std::size_t(length)));
    OPENSSL_free(der);
}

// Defaulted here because unique_ptr needs the complete Key type to delete it.
TestKeyPair::~TestKeyPair() = default;

std::optional<std::string> TestKeyPair::decryptBase64(const std::string& ciphertext) const {
    auto cipher = base64Decode(ciphertext);
    if (!cipher || !key_->pkey) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key_->pkey, nullptr),
                                                                   &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return std::nullopt;
    auto* in = reinterpret_cast<const unsigned char*>(cipher->data());
    std::size_t length = 0;
    // The first call only reports the largest possible size, 128 bytes for a 1024-bit key. The
    // second stores the real length, and the string is cut to it.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, in, cipher->size()) <= 0) return std::nullopt;
    std::string plain(length, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, in, cipher->size()) <= 0)
        return std::nullopt;
    plain.resize(length);
    return plain;
}

}  // namespace hv::test
