// Texts, colours and the device.
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/MixUtil.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Device.h"

namespace {

// Gives 0 to 15 for a hex digit of either case and -1 for another character, so callers test the
// sign first.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Scans one unsigned hex number at the start (optional "0x"); a number too large for
// 32 bits saturates, as the platform's scanner does.
std::optional<std::uint32_t> scanHex(std::string_view text) {
    // The prefix is dropped only when a hex digit follows it; a bare "0x" keeps its zero and reads
    // as 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0)
        text.remove_prefix(2);
    if (text.empty() || hexDigit(text[0]) < 0) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int d = hexDigit(c);
        if (d < 0) break;
        // Capping at each step keeps the next product within 64 bits, however long the text is.
        value = std::min<std::uint64_t>(value * 16 + d, 0xFFFFFFFFull);
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// Walks UTF-16 units, so a character beyond U+FFFF comes out as two groups. ASCII letters and
// digits stay as they are: "a é中" gives "a%20%e9%u4e2d". Empty text gives nothing instead of an
// empty string.
std::optional<std::string> MixUtil::escape(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    char buf[8];
    for (int32_t i = 0; i < units.length(); ++i) {
        char16_t c = units.charAt(i);
        if (c < 128 && std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(c);
        } else if (c <= 255) {
            std::snprintf(buf, sizeof buf, "%%%02x", static_cast<unsigned>(c));
            out += buf;
        } else {
            std::snprintf(buf, sizeof buf, "%%u%x", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

std::string MixUtil::md532(std::string_view text) { return hv::md5Hex(text); }

// Measures a width and doesn't read a number: it counts the non-zero bytes of the UTF-16 units and
// halves the sum, rounding up. "ab中" has 1 + 1 + 2 = 4 and gives 2; "abc" has 3 and also gives 2.
std::int32_t MixUtil::convertToInt(std::string_view text) {
    auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::int32_t bytes = 0;
    for (int32_t i = 0; i < units.length(); ++i) {
        char16_t c = units.charAt(i);
        bytes += (c & 0xFF) != 0;
        bytes += (c >> 8) != 0;
    }
    return (bytes + 1) / 2;
}

// "365898" gives 54, 88 and 152. Text that doesn't start with a hex number, such as one with a
// leading "#", gives black.
hv::Color MixUtil::colorFromHexRGB(std::string_view text) {
    auto value = scanHex(text);
    if (!value) return hv::Color::black();
    return hv::Color::rgb((*value >> 16) & 0xFF, (*value >> 8) & 0xFF, *value & 0xFF);
}

std::optional<std::string> MixUtil::macaddress() {
    std::string hex;
    for (char c : hv::Device::macAddress())
        if (hexDigit(c) >= 0) hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Separators were dropped above, so a full address leaves twelve digits, two for each of its
    // six bytes.
    if (hex.size() != 12) return std::nullopt;
    return hex;
}

std::string MixUtil::appendPathComponent(std::string_view base, std::string_view component) {
    // Noted before the slashes are stripped, since a base of "/" becomes empty and would then look
    // relative. "/docs/" with "/a/" gives "/docs/a", and "/" with "a" gives "/a".
    const bool rooted = !base.empty() && base.front() == '/';
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    while (!component.empty() && component.back() == '/') component.remove_suffix(1);
    if (base.empty() && rooted) return "/" + std::string(component);
    if (component.empty()) return std::string(base);
    if (base.empty()) return std::string(component);
    std::string out(base);
    out += '/';
    out += component;
    return out;
}

// Reads each pair by itself, so a bad pair counts as 0 and spares the others: "36zz98" gives 54, 0
// and 152. Text under six characters is black.
hv::Color colorWithHexString(std::string_view text) {
    if (text.size() < 6) return hv::Color::black();
    auto pair = [&](std::size_t at) { return static_cast<int>(scanHex(text.substr(at, 2)).value_or(0)); };
    return hv::Color::rgb(pair(0), pair(2), pair(4));
}
