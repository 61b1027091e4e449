#include "sandbox/mall/OrderFigures.h"

#include <charconv>
#include <cstdio>

namespace hv::sandbox {

std::optional<long long> wholeNumberIn(const Json& value) {
    const std::string text = jsonAsText(value);
    long long n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::string yuanFromCents(long long cents) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld.%02lld", cents / 100, cents % 100);
    return buffer;
}

}  // namespace hv::sandbox
