#include "platform/core/VisibleControls.h"

namespace hv {

namespace {

// Whether `text` holds a bidirectional embedding, override or isolate control (U+202A
// to U+202E, U+2066 to U+2069) at `i`: one of them reorders the rest of the line, so a
// name could show as another.
bool isBidiControlAt(std::string_view text, std::size_t i) {
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xe2) return false;
    auto second = static_cast<unsigned char>(text[i + 1]), third = static_cast<unsigned char>(text[i + 2]);
    return (second == 0x80 && third >= 0xaa && third <= 0xae) || (second == 0x81 && third >= 0xa6 && third <= 0xa9);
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
