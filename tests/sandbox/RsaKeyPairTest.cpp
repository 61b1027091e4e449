#include <gtest/gtest.h>

#include "platform/foundation/Crypto.h"
#include "sandbox/RsaKeyPair.h"

using namespace hv;
using namespace hv::sandbox;

TEST(RsaKeyPair, DecryptsWhatTheClientEncryptsUnderItsPublicKey) {
    RsaKeyPair keys;
    std::string pk = keys.publicKeyBase64();
    ASSERT_FALSE(pk.empty());
    EXPECT_EQ(pk.find('\n'), std::string::npos);
    EXPECT_EQ(pk, keys.publicKeyBase64());  // one key for the whole run

    for (std::string password : {std::string("demo1234"), std::string("p\xe4ss w0rd"), std::string(245, 'x')}) {
        auto cipher = rsaEncryptBase64(password, pk);
        ASSERT_TRUE(cipher) << password.size();
        EXPECT_EQ(cipher->size(), 344u);  // one 2048-bit block in Base64
        EXPECT_EQ(keys.decryptBase64(*cipher), password);
    }

    // Not Base64, and a block made under another key, give nothing.
    EXPECT_FALSE(keys.decryptBase64("***"));
    RsaKeyPair other;
    auto foreign = rsaEncryptBase64("demo1234", other.publicKeyBase64());
    ASSERT_TRUE(foreign);
    EXPECT_NE(keys.decryptBase64(*foreign), std::optional<std::string>("demo1234"));
}
