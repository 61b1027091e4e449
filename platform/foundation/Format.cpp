/*
 * Expands a printf-style text against an array of typed arguments. `formatArgs` goes through the
 * text once, copying ordinary bytes and reading each "%" sequence into a `Placeholder`; arguments
 * are used up from left to right, a "*" taking its own before the value. `FormatArg` then converts
 * what it holds to the kind the conversion asks for, so a mismatch gives a converted value where C
 * varargs would be undefined. Numbers are printed by `snprintf`, text and characters by
 * `appendText`.
 */
#include "platform/foundation/Format.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/foundation/IcuSupport.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Text.h"

namespace hv {

long long FormatArg::asSigned() const {
    switch (kind_) {
        case Kind::Signed:
        case Kind::Bool: return signed_;
        case Kind::Unsigned: return static_cast<long long>(unsigned_);
        case Kind::Double:
            if (!std::isfinite(double_)) return 0;
            // Converting a double outside the range of `long long` is undefined, so values are
            // clamped from 9.2e18, a little below the true limit of about 9.223e18.
            if (double_ >= 9.2e18) return std::numeric_limits<long long>::max();
            if (double_ <= -9.2e18) return std::numeric_limits<long long>::min();
            return static_cast<long long>(double_);
        case Kind::Text: {
            long long n = 0;
            double d = 0;
            // Integers are tried first because a double cannot hold every 64-bit value exactly.
            // Text that reads only as a double goes through the Double case, with its clamping and
            // its cut toward zero.
            if (record_detail::parseInteger(text_, n)) return n;
            if (record_detail::parseDouble(text_, d)) return FormatArg(d).asSigned();
            return 0;
        }
        case Kind::Null: break;
    }
    return 0;
}

unsigned long long FormatArg::asUnsigned() const {
    if (kind_ == Kind::Unsigned) return unsigned_;
    // Negative values wrap modulo 2^64: -1 becomes 18446744073709551615. Unsigned arguments return
    // above, so their upper half does not pass through a signed type.
    return static_cast<unsigned long long>(asSigned());
}

double FormatArg::asDouble() const {
    switch (kind_) {
        case Kind::Double: return double_;
        case Kind::Signed:
        case Kind::Bool: return static_cast<double>(signed_);
        case Kind::Unsigned: return static_cast<double>(unsigned_);
        case Kind::Text: {
            double d = 0;
            return record_detail::parseDouble(text_, d) ? d : 0;
        }
        case Kind::Null: break;
    }
    return 0;
}

std::string FormatArg::asText() const {
    switch (kind_) {
        case Kind::Text: return std::string(text_);
        case Kind::Signed:
        // A bool is kept in `signed_`, so it shows as "1" or "0".
        case Kind::Bool: return std::to_string(signed_);
        case Kind::Unsigned: return std::to_string(unsigned_);
        case Kind::Double: return record_detail::numberText(double_);
        case Kind::Null: break;
    }
    return "(null)";
}

namespace {

struct Placeholder {
    std::string flags;
    // -1 stands for "not given", which for the precision must differ from 0: "%.0s" prints no
    // text, "%s" all of it.
    int width = -1;
    int precision = -1;
    std::string length;
    char conversion = 0;
};

void appendCharacter(std::string& out, long long codePoint) {
    // Surrogates and values beyond U+10FFFF are not characters that UTF-8 can encode, so U+FFFD
    // takes their place.
    UChar32 c = (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
                    ? 0xFFFD
                    : static_cast<UChar32>(codePoint);
    out += icu_support::utf8(icu::UnicodeString(c));
}

// Text with precision (a cut, at whole characters) and width (spaces, counted in UTF-16).
void appendText(std::string& out, const Placeholder& ph, std::string text) {
    // The cut comes before the measuring, so padding fits the shortened text: "abcdef" under
    // "%5.3s" gives two spaces and "abc". Of the flags, only "-" matters for text.
    if (ph.precision >= 0) text = Text::truncateUtf16(text, static_cast<std::size_t>(ph.precision));
    std::size_t length = Text::utf16Length(text);
    std::string pad;
    if (ph.width > 0 && length < static_cast<std::size_t>(ph.width))
        pad.assign(static_cast<std::size_t>(ph.width) - length, ' ');
    bool left = ph.flags.find('-') != std::string::npos;
    out += left ? text + pad : pad + text;
}

// Numbers go through the C library with a rebuilt, fully typed placeholder.
template <class T>
void appendNumber(std::string& out, const Placeholder& ph, const char* length, char conversion, T value) {
    // The length written in the text is left out and the caller's `length` used, because it must
    // match the type T that `snprintf` reads: "%hd" reaches it as "%lld" with a `long long`.
    std::string cFormat = "%" + ph.flags;
    if (ph.width >= 0) cFormat += std::to_string(ph.width);
    if (ph.precision >= 0) cFormat += "." + std::to_string(ph.precision);
    cFormat += length;
    cFormat += conversion;
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, cFormat.c_str(), value);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    // `snprintf` returned the full length needed, so a second pass prints into a string of that
    // size. A result of 200 characters takes 201 bytes, the last for the terminating zero, which
    // the resize drops.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), cFormat.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    out += big;
}

// Applies the "hh" and "h" lengths, which `appendNumber` no longer sees: 300 under "%hhd" becomes
// 44. Other lengths keep all 64 bits, so "%d" shows 5000000000 in full.
long long narrowSigned(long long v, const std::string& length) {
    if (length == "hh") return static_cast<signed char>(v);
    if (length == "h") return static_cast<short>(v);
    return v;
}

unsigned long long narrowUnsigned(unsigned long long v, const std::string& length) {
    if (length == "hh") return static_cast<unsigned char>(v);
    if (length == "h") return static_cast<unsigned short>(v);
    return v;
}

}  // namespace

std::string formatArgs(std::string_view fmt, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(fmt.size() + 16 * count);
    std::size_t next = 0;
    // Gives null once the arguments run out; the conversions below test for that and print
    // nothing.
    auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };

    std::size_t i = 0;
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        std::size_t start = i++;
        Placeholder ph;
        while (i < fmt.size() && std::string_view("-+ #0'").find(fmt[i]) != std::string_view::npos) {
            // The grouping flag is read but not passed on, so "%'d" prints as "%d" does.
            if (fmt[i] != '\'') ph.flags += fmt[i];
            ++i;
        }
        auto readNumber = [&](int& target) {
            if (i < fmt.size() && fmt[i] == '*') {
                ++i;
                const FormatArg* a = take();
                long long v = a ? a->asSigned() : 0;
                // The address tells which field is being read. A negative "*" width means
                // left-aligned, so -8 becomes the flag "-" and width 8; a negative precision
                // counts as not given.
                if (&target == &ph.width && v < 0) {
                    ph.flags += '-';
                    v = -v;
                }
                // The limit of 4096 bounds how much padding or how many digits an argument can ask
                // for.
                target = v < 0 ? -1 : static_cast<int>(std::min<long long>(v, 4096));
                return;
            }
            if (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                // Limited after each digit, so a long run cannot overflow: "99999" goes 9, 99,
                // 999, 4096, 4096.
                long long v = 0;
                while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') v = std::min<long long>(v * 10 + (fmt[i++] - '0'), 4096);
                target = static_cast<int>(v);
            }
        };
        readNumber(ph.width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            // A dot with no number after it means precision 0, so "%.f" shows 2.7 as "3".
            ph.precision = 0;
            readNumber(ph.precision);
        }
        while (i < fmt.size() && std::string_view("hlqLztj").find(fmt[i]) != std::string_view::npos) ph.length += fmt[i++];
        if (i >= fmt.size()) {  // a lone "%..." at the end stays as written
            out.append(fmt.substr(start));
            break;
        }
        ph.conversion = fmt[i++];

        switch (ph.conversion) {
            case '%': out += '%'; break;
            case '@':
            case 's':
            case 'S':
                if (const FormatArg* a = take()) appendText(out, ph, a->asText());
                break;
            case 'd':
            case 'i':
            case 'D':
                if (const FormatArg* a = take())
                    appendNumber(out, ph, "ll", 'd', narrowSigned(a->asSigned(), ph.length));
                break;
            case 'u':
            case 'U':
            case 'x':
            case 'X':
            case 'o':
            case 'O': {
                // "U" and "O" are other spellings of "u" and "o", while "X" must stay as it is
                // because it selects upper-case digits.
                char conv = ph.conversion == 'U' ? 'u' : ph.conversion == 'O' ? 'o' : ph.conversion;
                if (const FormatArg* a = take())
                    appendNumber(out, ph, "ll", conv, narrowUnsigned(a->asUnsigned(), ph.length));
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (const FormatArg* a = take()) appendNumber(out, ph, "", ph.conversion, a->asDouble());
                break;
            case 'c':
            case 'C':
                if (const FormatArg* a = take()) {
                    std::string ch;
                    appendCharacter(ch, a->asSigned());
                    // Precision would cut the character away under "%.0c", so just the width and
                    // flags are kept.
                    Placeholder plain = ph;
                    plain.precision = -1;
                    appendText(out, plain, ch);
                }
                break;
            // "%y" comes out as "%y" and takes no argument for itself.
            default:  // not a placeholder: keep it as written
                out.append(fmt.substr(start, i - start));
                break;
        }
    }
    return out;
}

}  // namespace hv
