#include "platform/core/VisibleControls.h"

namespace hv {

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
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace hv
