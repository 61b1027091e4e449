#include "platform/core/VisibleControls.h"

namespace hv {

namespace {

// Whether `text` holds a bidirectional control at `i`: an embedding, override or isolate
// (U+202A to U+202E, U+2066 to U+2069) or a mark (U+200E, U+200F), three bytes long. One
// of them reorders the rest of the line or the characters about it, so a name could
// show as another.
bool isBidiControlAt(std::string_view text, std::size_t i) {
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xe2) return false;
    auto second = static_cast<unsigned char>(text[i + 1]), third = static_cast<unsigned char>(text[i + 2]);
    return (second == 0x80 && ((third >= 0xaa && third <= 0xae) || third == 0x8e || third == 0x8f)) ||
           (second == 0x81 && third >= 0xa6 && third <= 0xa9);
}

// The Arabic letter mark (U+061C), the one bidirectional control of two bytes.
bool isArabicLetterMarkAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xd8 &&
           static_cast<unsigned char>(text[i + 1]) == 0x9c;
}

}  // namespace

std::string visibleControls(std::string_view text, bool lineBreaks) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool kept = lineBreaks && (c == '\n' || c == '\t');
        if ((c < 0x20 && !kept) || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            auto next = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += hex[next >> 4];
            out += hex[next & 15];
        } else if (isArabicLetterMarkAt(text, i)) {
            out += "\\u061c";
            ++i;
        } else if (isBidiControlAt(text, i)) {
            const unsigned codePoint = ((static_cast<unsigned char>(text[i + 1]) & 0x3fu) << 6 |
                                        (static_cast<unsigned char>(text[i + 2]) & 0x3fu)) | 0x2000u;
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(codePoint >> shift) & 15];
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace hv
