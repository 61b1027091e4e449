#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// Numbers from outside (a server's answer, a file) become counts, lengths and scores
// here: a mapped value may be anything its type holds, so converting or adding them
// must not be undefined or wrap.
namespace hv {

template <class I>
concept CheckedInteger = std::is_integral_v<I> && !std::is_same_v<I, bool>;

// A double truncated toward zero that fits I; NaN, infinities and values beyond I's
// range are refused.
template <CheckedInteger I>
std::optional<I> checkedInteger(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);  // an exact power of two
    const double low = std::is_signed_v<I> ? -limit : 0.0;
    d = std::trunc(d);
    if (!(d >= low && d < limit)) return std::nullopt;
    return static_cast<I>(d);
}

// The same held within I's range: beyond it gives the nearer end, NaN gives `ifNaN`.
template <CheckedInteger I>
I clampedInteger(double d, I ifNaN = 0) {
    if (std::isnan(d)) return ifNaN;
    if (auto v = checkedInteger<I>(d)) return *v;
    return d < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

// A whole number of another width held within I's range.
template <CheckedInteger I, CheckedInteger N>
constexpr I clampedInteger(N n) {
    if (std::in_range<I>(n)) return static_cast<I>(n);
    return std::cmp_less(n, 0) ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

template <CheckedInteger I>
constexpr I saturatingAdd(I a, I b) {
    I sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <CheckedInteger I>
constexpr I saturatingSubtract(I a, I b) {
    I difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <CheckedInteger I>
constexpr I saturatingMultiply(I a, I b) {
    I product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

// Whole units per part, rounded up (pages of a list, say), for any non-negative count.
template <CheckedInteger I>
constexpr I ceilingDivide(I count, I per) {
    if (count <= 0 || per <= 0) return 0;
    return count / per + (count % per != 0 ? 1 : 0);
}

}  // namespace hv
