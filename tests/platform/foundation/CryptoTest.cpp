/*
 * Checks RSA encryption, digests, Base64 and random bytes through their results. For RSA, OpenSSL
 * makes a fresh key pair, the helpers write its public half in several encodings, and the output
 * of rsaEncryptBase64 is turned back into text with the private half. The remaining tests compare
 * against fixed vectors or sizes and share no state.
 */
#include <gtest/gtest.h>

#include <memory>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "platform/foundation/Crypto.h"

using namespace hv;

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// With a null pointer passed in, i2d_PUBKEY allocates the buffer itself and returns its length.
// The bytes are copied into the string before OPENSSL_free releases them.
std::string spkiDer(EVP_PKEY* key) {
    unsigned char* out = nullptr;
    int n = i2d_PUBKEY(key, &out);
    std::string der(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
    OPENSSL_free(out);
    return der;
}

// For an RSA key this gives the bare PKCS#1 structure, modulus and exponent, without the algorithm
// identifier that spkiDer includes.
std::string pkcs1Der(EVP_PKEY* key) {
    unsigned char* out = nullptr;
    int n = i2d_PublicKey(key, &out);
    std::string der(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
    OPENSSL_free(out);
    return der;
}

std::string pem(const std::string& label, const std::string& der) {
    std::string b64 = base64Encode(der);
    std::string out = "-----BEGIN " + label + "-----\n";
    for (std::size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\n";
    return out + "-----END " + label + "-----\n";
}

std::optional<std::string> decrypt(EVP_PKEY* key, const std::string& base64) {
    auto cipher = base64Decode(base64);
    if (!cipher) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY_decrypt_init(ctx.get());
    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING);
    // EVP_PKEY_decrypt reads size as the buffer's capacity and writes back the real length. The
    // padding makes the plain text shorter than the cipher text, so the string is cut afterwards.
    std::string plain(cipher->size(), '\0');
    std::size_t size = plain.size();
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &size,
                         reinterpret_cast<const unsigned char*>(cipher->data()), cipher->size()) != 1)
        return std::nullopt;
    plain.resize(size);
    return plain;
}

}  // namespace

TEST(CryptoTest, RsaOutputDecryptsWithTheMatchingPrivateKeyInEveryKeyForm) {
    for (unsigned bits : {1024u, 2048u}) {  // 2048 puts the SubjectPublicKeyInfo length in two bytes
        SCOPED_TRACE(bits);
        Pkey key(EVP_RSA_gen(bits));
        ASSERT_TRUE(key);
        const std::string spki = spkiDer(key.get());
        const std::string oneLine = base64Encode(spki);
        std::string spaced;
        // A break of CR, LF, tab and space follows characters 50, 100 and so on, so the key reader
        // has to skip more than plain newlines.
        for (std::size_t i = 0; i < oneLine.size(); ++i) spaced += oneLine[i] + std::string(i % 50 == 49 ? "\r\n\t " : "");
        const std::string forms[] = {pem("PUBLIC KEY", spki), pem("RSA PUBLIC KEY", pkcs1Der(key.get())), oneLine, spaced,
                                     base64Encode(pkcs1Der(key.get()))};
        const std::size_t block = bits / 8;
        for (const auto& form : forms) {
            SCOPED_TRACE(form.substr(0, 40));
            const std::string password = "Secret+/=é";
            auto out = rsaEncryptBase64(password, form);
            ASSERT_TRUE(out.has_value());
            // One RSA block is as long as the modulus. For 1024 bits that is 128 bytes, giving 4 *
            // 43 = 172 Base64 characters; 2048 bits give 344.
            EXPECT_EQ(out->size(), 4 * ((block + 2) / 3));
            EXPECT_EQ(decrypt(key.get(), *out), password);
            // The padding is random, so the same text never gives the same output.
            EXPECT_NE(rsaEncryptBase64(password, form), out);

            // PKCS#1 v1.5 padding needs at least 11 bytes, which leaves 117 bytes of text for 1024
            // bits and 245 for 2048. One byte more must be refused, not split.
            const std::string longest(block - 11, 'x');
            auto atLimit = rsaEncryptBase64(longest, form);
            ASSERT_TRUE(atLimit.has_value());
            EXPECT_EQ(decrypt(key.get(), *atLimit), longest);
            EXPECT_FALSE(rsaEncryptBase64(longest + "x", form).has_value());
        }
    }
}

TEST(CryptoTest, RsaRefusesKeysItCannotUse) {
    Pkey ec(EVP_EC_gen("P-256"));
    ASSERT_TRUE(ec);
    // "QUJD" is valid Base64 but decodes to "ABC", which is no key. The EC key is well formed yet
    // of the wrong kind, and the last text has no END line.
    for (const std::string& bad : {std::string(), std::string("not a key"), std::string("QUJD"),
                                   pem("PUBLIC KEY", "garbage"), pem("PUBLIC KEY", spkiDer(ec.get())),
                                   std::string("-----BEGIN PUBLIC KEY-----\nMIGf")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rsaEncryptBase64("pw", bad).has_value());
    }
}

TEST(CryptoTest, DigestVectors) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("123456"), "e10adc3949ba59abbe56e057f20f883e");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CryptoTest, Base64Table) {
    const std::pair<std::string, std::string> pairs[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const auto& [raw, text] : pairs) {
        EXPECT_EQ(base64Encode(raw), text);
        EXPECT_EQ(base64Decode(text), raw);
    }
    EXPECT_EQ(base64Decode("Zm9v\nYmFy\r\n"), "foobar");
    // Missing padding is accepted: two characters carry 12 bits, enough for one byte.
    EXPECT_EQ(base64Decode("Zg"), "f");
    // A lone last character holds only 6 bits, so "Z" and "Zm9vY" fail. The others have misplaced
    // or surplus padding, a foreign character, or the URL-safe alphabet.
    for (const char* bad : {"Z", "Zg=a", "Zm9v!", "Zg===", "Zm9vY", "Zm8==", "-_8="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64Decode(bad).has_value());
    }
}

TEST(CryptoTest, RandomBytes) {
    auto a = randomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, randomBytes(32));
    EXPECT_TRUE(randomBytes(0).empty());
}
