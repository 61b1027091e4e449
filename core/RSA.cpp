/*
 * Encrypts a short text under a server key in one chain: the text becomes Latin-1 bytes, the key
 * text is cut to its Base64 body and decoded, and the platform call gets both. The header check is
 * a gate here: the inner key it yields is dropped and the full DER goes on. A step that fails ends
 * the chain with nothing.
 */
#include "core/RSA.h"

#include <array>
#include <cstdint>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"

namespace {

constexpr std::string_view kBeginMarker = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kEndMarker = "-----END PUBLIC KEY-----";

// AlgorithmIdentifier of rsaEncryption with NULL parameters.
constexpr std::array<std::uint8_t, 15> kRsaAlgorithm = {0x30, 0x0d, 0x06, 0x09, 0x2a, 0x86, 0x48, 0x86,
                                                        0xf7, 0x0d, 0x01, 0x01, 0x01, 0x05, 0x00};

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}

}  // namespace

std::optional<std::string> RSA::encryptString(std::string_view text, std::string_view publicKey) {
    auto bytes = hv::Text::toLatin1(text);
    if (!bytes) return std::nullopt;
    return encryptData(*bytes, publicKey);
}

std::optional<std::string> RSA::encryptData(std::string_view data, std::string_view publicKey) {
    if (data.empty() || publicKey.empty()) return std::nullopt;
    auto der = addPublicKey(publicKey);
    if (!der) return std::nullopt;
    // The platform call refuses data longer than the block allows (modulus less 11).
    return hv::rsaEncryptBase64(data, hv::base64Encode(*der));
}

std::optional<std::string> RSA::addPublicKey(std::string_view publicKey) {
    std::string_view body = publicKey;
    auto begin = body.find(kBeginMarker);
    auto end = body.find(kEndMarker);
    // Without both markers in this order the whole text is the body, which lets a bare Base64 key
    // through.
    if (begin != std::string_view::npos && end != std::string_view::npos && end > begin)
        body = body.substr(begin + kBeginMarker.size(), end - begin - kBeginMarker.size());
    std::string base64;
    for (char c : body)
        if (isBase64Char(c)) base64 += c;
    auto der = hv::base64Decode(base64);
    if (!der || !stripPublicKeyHeader(*der)) return std::nullopt;
    return der;
}

std::optional<std::string> RSA::stripPublicKeyHeader(std::string_view der) {
    auto at = [&der](std::size_t i) { return static_cast<std::uint8_t>(der[i]); };
    if (der.size() < 2 || at(0) != 0x30) return std::nullopt;
    // A long-form length byte counts the length bytes after it: 0x82 means two more, so the
    // contents start at 130 - 126 = 4.
    std::size_t index = at(1) > 0x80 ? std::size_t(at(1)) - 126 : 2;
    if (index + kRsaAlgorithm.size() + 2 > der.size()) return std::nullopt;
    for (std::size_t k = 0; k < kRsaAlgorithm.size(); ++k)
        if (at(index + k) != kRsaAlgorithm[k]) return std::nullopt;
    std::size_t start = index;
    index += kRsaAlgorithm.size();
    if (at(index) != 0x03) return std::nullopt;  // BIT STRING
    std::uint8_t length = at(index + 1);
    // 17 is the 15 algorithm bytes plus the tag and first length byte. With start 4 and length
    // 0x82 the unused-bits byte sits at 4 + 17 + 2 = 23 and the key begins at 24.
    index = start + 17 + (length > 0x80 ? std::size_t(length) - 0x80 : 0);
    if (index >= der.size() || at(index) != 0) return std::nullopt;  // unused bits
    std::string key(der.substr(index + 1));
    if (key.empty()) return std::nullopt;
    return key;
}
