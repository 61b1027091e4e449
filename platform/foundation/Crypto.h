#pragma once
// Digests, Base64, random bytes and RSA public-key encryption (OpenSSL). Byte
// strings are held in std::string.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// 32 lower-case hex digits.
std::string md5Hex(std::string_view bytes);
// 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// PBKDF2-HMAC-SHA256 of `password` with `salt` over `iterations` rounds, `length`
// bytes as lower-case hex (empty on failure). For secrets that must be slow to guess.
std::string pbkdf2Sha256Hex(std::string_view password, std::string_view salt, unsigned iterations,
                            std::size_t length = 32);

// Standard Base64 (RFC 4648 alphabet, with padding, no line breaks).
std::string base64Encode(std::string_view bytes);
// White space is skipped and padding may be left out; any other character outside
// the alphabet, or a bad length or padding, gives nothing.
std::optional<std::string> base64Decode(std::string_view text);

// `count` bytes from the system's secure random source (empty on failure).
std::string randomBytes(std::size_t count);

// Encrypts `plain` in one RSA block with PKCS#1 v1.5 padding and returns the cipher
// bytes in Base64. The key is PEM text ("PUBLIC KEY" or "RSA PUBLIC KEY") or the bare
// Base64 of its DER (SubjectPublicKeyInfo, else PKCS#1 RSAPublicKey; white space
// inside is allowed). Nothing for an unreadable or non-RSA key, or a `plain` longer
// than the key size less 11 bytes.
std::optional<std::string> rsaEncryptBase64(std::string_view plain, std::string_view publicKeyText);

}  // namespace hv
