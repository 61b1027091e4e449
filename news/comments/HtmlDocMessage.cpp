#include "news/comments/HtmlDocMessage.h"

#include <cctype>

namespace {

// The number at [pos, pos + len) when every character there is a digit.
int digitsAt(const std::string& s, std::size_t pos, std::size_t len) {
    int n = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

}  // namespace

std::string HtmlDocMessage::shownTime(const std::string& t) {
    // Read and written in the same zero-offset zone, so the digits pass unchanged
    // once the text is known to be a time.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return "";
    int month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2), hour = digitsAt(t, 11, 2), minute = digitsAt(t, 14, 2);
    if (digitsAt(t, 0, 4) < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || digitsAt(t, 17, 2) < 0 || digitsAt(t, 17, 2) > 59)
        return "";
    return t.substr(0, 10) + " " + t.substr(11, 5);
}
