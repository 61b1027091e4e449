/*
 * Wraps OpenSSL's digests, key derivation, random source and RSA, with a Base64 decoder of its
 * own. For RSA, the key text is stripped of its PEM markers, Base64-decoded and parsed as DER,
 * then the encrypted block goes out through base64Encode. Failures come back as an empty string or
 * nullopt, and the OpenSSL objects are held by owning pointers so that early returns release them.
 */
#include "platform/foundation/Crypto.h"

#include <array>
#include <climits>
#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace hv {

namespace {

std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

std::string digestHex(const EVP_MD* md, std::string_view bytes) {
    // Large enough for any OpenSSL digest; `size` receives the real length, 16 bytes for MD5 and
    // 32 for SHA-256.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr) != 1) return {};
    return hex(out, size);
}

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

// The Base64 body of a PEM block (any label), or the whole text when it has no
// PEM markers.
std::string_view pemBody(std::string_view text) {
    auto begin = text.find("-----BEGIN ");
    if (begin == std::string_view::npos) return text;
    // The opening marker is 11 characters long; searching past it finds the dashes that close the
    // label, not the ones that open it.
    auto bodyStart = text.find("-----", begin + 11);
    if (bodyStart == std::string_view::npos) return {};
    bodyStart += 5;
    auto end = text.find("-----END ", bodyStart);
    // A block without its end marker gives an empty body, which readPublicKey refuses.
    if (end == std::string_view::npos) return {};
    return text.substr(bodyStart, end - bodyStart);
}

Pkey readPublicKey(std::string_view keyText) {
    auto der = base64Decode(pemBody(keyText));
    if (!der || der->empty()) return nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(der->data());
    // The parser takes the address of `p` and may move it, so a copy of the data pointer is passed
    // and set back before the second attempt.
    Pkey key(d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size())));
    if (!key) {
        p = reinterpret_cast<const unsigned char*>(der->data());
        // The bare PKCS#1 form does not name its algorithm, so the key type has to be given.
        key.reset(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(der->size())));
    }
    // A failed attempt leaves entries on the thread's OpenSSL error queue; clear them
    // so that they are not blamed on the next caller's operation.
    ERR_clear_error();
    // SubjectPublicKeyInfo can also carry other kinds of key, such as elliptic curve ones.
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) return nullptr;
    return key;
}

}  // namespace

std::string md5Hex(std::string_view bytes) { return digestHex(EVP_md5(), bytes); }
std::string sha256Hex(std::string_view bytes) { return digestHex(EVP_sha256(), bytes); }

std::string pbkdf2Sha256Hex(std::string_view password, std::string_view salt, unsigned iterations,
                            std::size_t length) {
    // OpenSSL takes the iteration count as an int, hence the upper bound; the output is limited to
    // 1024 bytes, or 2048 hex digits.
    if (iterations == 0 || iterations > static_cast<unsigned>(INT_MAX) || length == 0 || length > 1024) return {};
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return hex(reinterpret_cast<const unsigned char*>(out.data()), length);
}

std::string base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Four characters for each started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. Five bytes need 8 + 1; the resize below drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    static const std::array<signed char, 256> kValue = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        return t;
    }();
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    std::size_t symbols = 0;
    std::size_t padding = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            ++padding;
            continue;
        }
        int v = kValue[static_cast<unsigned char>(ch)];
        if (v < 0 || padding > 0) return std::nullopt;  // not Base64, or data after padding
        // Only the lowest `bits` bits are still pending; older ones shift out of the top unused.
        // For "TQ", 19 and 16 give 1232 in 12 bits; shifting right by 4 yields 77, the letter M,
        // and the last four bits are dropped.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // A single left-over symbol carries six bits, too few for a byte; two or three are accepted
    // without padding.
    if (symbols % 4 == 1) return std::nullopt;
    // Padding, once present, must complete a group of four: "TQ==" passes, "TQ=" does not.
    if (padding > 0 && (symbols + padding) % 4 != 0) return std::nullopt;
    // Catches text such as "====", which passes the check above.
    if (padding > 2) return std::nullopt;
    return out;
}

std::string randomBytes(std::size_t count) {
    std::string out(count, '\0');
    // Zero bytes asked for gives the same empty string as a failure.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) return {};
    return out;
}

std::optional<std::string> rsaEncryptBase64(std::string_view plain, std::string_view publicKeyText) {
    Pkey key = readPublicKey(publicKeyText);
    if (!key) return std::nullopt;
    int blockSize = EVP_PKEY_get_size(key.get());
    // PKCS#1 v1.5 padding takes at least 11 bytes of the block: a 2048-bit key has 256-byte blocks
    // and takes up to 245 bytes.
    if (blockSize <= 11 || plain.size() > static_cast<std::size_t>(blockSize - 11)) return std::nullopt;

    PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    std::string cipher(static_cast<std::size_t>(blockSize), '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    std::size_t size = cipher.size();
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &size,
                         reinterpret_cast<const unsigned char*>(plain.data()), plain.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    cipher.resize(size);
    return base64Encode(cipher);
}

}  // namespace hv
