/*
 * Makes one RSA key pair on demand, hands out its public half as Base64 and decrypts Base64 blocks
 * with its private half. Both paths fetch the key through one once-guarded step, so threads racing
 * for it wait and then share the same pointer. A failed generation is final for the object: later
 * calls see null and return an empty result.
 */
#include "sandbox/RsaKeyPair.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"

namespace hv::sandbox {

RsaKeyPair::RsaKeyPair(int bits) : bits_(bits) {}

RsaKeyPair::~RsaKeyPair() { EVP_PKEY_free(key_); }

EVP_PKEY* RsaKeyPair::key() const {
    std::call_once(once_, [this] {
        key_ = EVP_RSA_gen(static_cast<unsigned>(bits_));
        if (!key_) HV_LOG("sandbox: could not generate the RSA key pair");
    });
    return key_;
}

std::string RsaKeyPair::publicKeyBase64() const {
    EVP_PKEY* k = key();
    if (!k) return {};
    unsigned char* der = nullptr;
    // Because der starts as null, OpenSSL allocates the buffer itself, and it must be released
    // with OPENSSL_free.
    int length = i2d_PUBKEY(k, &der);
    if (length <= 0) return {};
    std::string out = base64Encode(std::string_view(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length)));
    OPENSSL_free(der);
    return out;
}

std::optional<std::string> RsaKeyPair::decryptBase64(const std::string& ciphertext) {
    EVP_PKEY* k = key();
    auto cipher = base64Decode(ciphertext);
    if (!k || !cipher) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(k, nullptr),
                                                                   &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return std::nullopt;
    std::size_t length = 0;
    auto in = reinterpret_cast<const unsigned char*>(cipher->data());
    // Without an output buffer this call only reports the room needed, 256 bytes for a 2048-bit
    // key; the second call sets the true length.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, in, cipher->size()) <= 0) return std::nullopt;
    std::string plain(length, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, in,
                         cipher->size()) <= 0)
        return std::nullopt;
    plain.resize(length);
    return plain;
}

}  // namespace hv::sandbox
