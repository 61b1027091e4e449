/*
 * Checks how a password becomes one base64 RSA block, using key pairs that the tests hold
 * themselves. A text goes through encryptString() with the public key, and the pair's private half
 * reads it back, which proves the bytes inside the block although the output differs each time.
 * Refused input comes back as an empty optional, so results are asserted before they are
 * dereferenced.
 */
#include "core/RSA.h"

#include <gtest/gtest.h>

#include "platform/foundation/Crypto.h"
#include "tests/fixtures/TestKeyPair.h"

using hv::test::TestKeyPair;

namespace {

// The server's key as a PEM block with 64-character lines and CR LF breaks.
std::string pemOf(const std::string& base64) {
    std::string pem = "-----BEGIN PUBLIC KEY-----\r\n";
    for (std::size_t i = 0; i < base64.size(); i += 64) pem += base64.substr(i, 64) + "\r\n";
    return pem + "-----END PUBLIC KEY-----\r\n";
}

const TestKeyPair& key1024() {
    static TestKeyPair key(1024);
    return key;
}

}  // namespace

TEST(RSA, PemAndBareBodyGiveTheSameKeyAndDecryptableOutput) {
    const auto& key = key1024();
    for (const std::string& text : {key.publicKeyBase64(), pemOf(key.publicKeyBase64()),
                                    "  " + key.publicKeyBase64().substr(0, 30) + "\n\t" + key.publicKeyBase64().substr(30)}) {
        auto cipher = RSA::encryptString("pa55 wörd", text);
        ASSERT_TRUE(cipher) << text;
        // A 1024-bit key gives a block of 128 bytes, and base64 writes 4 characters for each group
        // of up to 3 bytes: 43 * 4 = 172.
        EXPECT_EQ(cipher->size(), 172u);
        // The block carries the ISO Latin-1 bytes, not UTF-8.
        EXPECT_EQ(key.decryptBase64(*cipher), std::string("pa55 w\xF6rd"));
    }
    EXPECT_EQ(RSA::addPublicKey(key.publicKeyBase64()), RSA::addPublicKey(pemOf(key.publicKeyBase64())));
}

TEST(RSA, OneBlockAtMostAndRandomPadding) {
    const auto& key = key1024();
    // PKCS#1 v1.5 padding takes at least 11 of the 128 bytes, which leaves 117 for the text; one
    // byte more is refused, not split into a second block.
    EXPECT_TRUE(RSA::encryptString(std::string(117, 'a'), key.publicKeyBase64()));
    EXPECT_FALSE(RSA::encryptString(std::string(118, 'a'), key.publicKeyBase64()));
    auto first = RSA::encryptString("secret", key.publicKeyBase64());
    auto second = RSA::encryptString("secret", key.publicKeyBase64());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

TEST(RSA, RefusesWhatCannotBeEncrypted) {
    const auto& key = key1024();
    std::string der = *hv::base64Decode(key.publicKeyBase64());
    auto pkcs1 = RSA::stripPublicKeyHeader(der);
    ASSERT_TRUE(pkcs1);
    // The bare key is the valid one with its outer header taken off. The truncated one ends after
    // 40 bytes, well before the length its first bytes announce.
    struct Case {
        const char* name;
        std::string text;
        std::string key;
    } cases[] = {
        {"chinese character", "密碼123", key.publicKeyBase64()},
        {"emoji", "pass\xF0\x9F\x98\x80", key.publicKeyBase64()},
        {"empty password", "", key.publicKeyBase64()},
        {"empty key", "secret", ""},
        {"not base64", "secret", "!!!!"},
        {"bare PKCS#1 key", "secret", hv::base64Encode(*pkcs1)},
        {"truncated key", "secret", hv::base64Encode(der.substr(0, 40))},
    };
    for (const auto& c : cases) EXPECT_FALSE(RSA::encryptString(c.text, c.key)) << c.name;
}

TEST(RSA, ReadsLongFormLengthsOfBothSizes) {
    // A 2048-bit key's SubjectPublicKeyInfo spells its lengths with two bytes.
    TestKeyPair key2048(2048);
    std::string der = *hv::base64Decode(key2048.publicKeyBase64());
    // 0x82 says that two length bytes follow; a 1024-bit key gets by with one, so the larger key
    // is needed to take this path.
    ASSERT_EQ(static_cast<unsigned char>(der[1]), 0x82);
    auto body = RSA::stripPublicKeyHeader(der);
    ASSERT_TRUE(body);
    EXPECT_EQ(static_cast<unsigned char>((*body)[0]), 0x30);
    EXPECT_EQ(der.substr(der.size() - body->size()), *body);
    auto cipher = RSA::encryptString("secret", key2048.publicKeyBase64());
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 344u);
    EXPECT_EQ(key2048.decryptBase64(*cipher), "secret");
    EXPECT_FALSE(RSA::stripPublicKeyHeader(""));
    // Only the first tag changes, from SEQUENCE (0x30) to SET (0x31).
    EXPECT_FALSE(RSA::stripPublicKeyHeader(std::string("\x31") + der.substr(1)));
}
