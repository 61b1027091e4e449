#pragma once
#include <optional>
#include <string>
#include <string_view>

// Password encryption under the server's RSA public key ("pk" of
// "login/queryPk.action"): one PKCS#1 v1.5 block over the text's ISO Latin-1 bytes,
// returned as standard Base64. Stateless; every failure gives no result and no message.
//
// The key text is a PEM "PUBLIC KEY" block or its bare Base64 body; the DER inside
// must be an X.509 SubjectPublicKeyInfo of rsaEncryption (a bare PKCS#1 key is refused).
class RSA {
public:
    // Nothing for a character outside ISO Latin-1, a text too long for one block
    // (117 bytes for a 1024-bit key), an empty text or an unusable key.
    static std::optional<std::string> encryptString(std::string_view text, std::string_view publicKey);
    // The same over raw bytes.
    static std::optional<std::string> encryptData(std::string_view data, std::string_view publicKey);
    // The SubjectPublicKeyInfo DER bytes of a key text, when it holds an RSA key.
    static std::optional<std::string> addPublicKey(std::string_view publicKey);
    // The PKCS#1 RSAPublicKey inside a SubjectPublicKeyInfo DER; nothing when the
    // bytes are not an RSA SubjectPublicKeyInfo.
    static std::optional<std::string> stripPublicKeyHeader(std::string_view der);
};
