/*
 * Converts between text and numbers for the record mapper; parsing succeeds only when the whole
 * trimmed text is a number.
 */
#include "platform/foundation/Record.h"

#include <cstdio>
#include <cstdlib>

namespace hv::record_detail {

namespace {
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

bool parseInteger(std::string_view text, long long& out) {
    auto s = trimmed(text);
    // from_chars accepts a minus but no plus, so "+5" parses only because the sign is dropped
    // here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // For "12ab" from_chars stops after 12 without an error, and the end check rejects it; out
    // already holds 12 by then, so callers must go by the result.
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseDouble(std::string_view text, double& out) {
    auto s = trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string numberText(double v) {
    // Whole values take this path because the shortest form of 100000.0 from to_chars would be
    // 1e+05.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string();
}

}  // namespace hv::record_detail
