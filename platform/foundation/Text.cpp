/*
 * Measures, cuts, trims, searches and converts UTF-8 text with ICU. Methods that count or cut in
 * UTF-16 units turn the bytes into a UnicodeString, work on indices into it and convert the result
 * back; leadingBytes and trim stay on the bytes. Ordinary reading is lenient with ill-formed
 * input, while encode and decode go through strictUnicode or a stopping converter, so a conversion
 * fails instead of altering the text. percentEscape builds on encode, and composedCharacters and
 * truncateUtf16 share one grapheme iterator per thread.
 */
#include "platform/foundation/Text.h"

#include "platform/core/VisibleControls.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "platform/foundation/IcuSupport.h"

namespace hv {

using icu_support::unicode;
using icu_support::utf8;

namespace {

// One grapheme iterator per thread: building one loads break rules.
icu::BreakIterator* graphemes(const icu::UnicodeString& text) {
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // The initializer runs once per thread, so a failed build stays null for that thread and
        // callers give an empty result.
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    // ICU's iterator refers to the string instead of copying it: the caller keeps it alive and
    // unchanged while iterating, and a second call on the same thread ends the use of the first
    // text.
    if (it) it->setText(text);
    return it.get();
}

// UTF-8 to UTF-16 that refuses ill-formed input instead of substituting.
std::optional<icu::UnicodeString> strictUnicode(std::string_view text) {
    if (text.empty()) return icu::UnicodeString();
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Without a buffer this pass only counts the UTF-16 units needed, so the overflow error is the
    // expected outcome; any other error means ill-formed input.
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    // ICU functions return at once when the status already holds an error, so the expected
    // overflow must be cleared before the second pass.
    status = U_ZERO_ERROR;
    icu::UnicodeString out;
    UChar* buffer = out.getBuffer(length);
    u_strFromUTF8(buffer, length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    // getBuffer leaves the string locked until releaseBuffer, which is why this runs on failure
    // too, with a length of 0.
    out.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

const char* converterName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Latin1: return "ISO-8859-1";
        case TextEncoding::GB18030: return "GB18030";
        case TextEncoding::UTF8: break;
    }
    return "UTF-8";
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first character (or byte sequence) it cannot map.
Converter strictConverter(TextEncoding encoding) {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open(converterName(encoding), &status));
    if (U_FAILURE(status)) return nullptr;
    // ICU's default callbacks put in a substitute character and report success; stopping turns an
    // unmappable character into an error that encode and decode can see.
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return conv;
}

// Location is clamped first so that size - location cannot wrap, and length is compared with the
// remainder so that location + length is never computed. With a total of 5, (3, 10) becomes (3, 2)
// and (9, 1) becomes (5, 0). Both results then fit the int32_t casts of the callers.
void clampRange(int32_t total, std::size_t& location, std::size_t& length) {
    std::size_t size = static_cast<std::size_t>(total);
    if (location > size) location = size;
    if (length > size - location) length = size - location;
}

// Folds case, decomposes, then drops the non-spacing marks: "É" becomes "é", then "e" with U+0301,
// then "e". If the normalizer fails, the text is only case-folded. Indices into the result do not
// correspond to the source, so it serves only to tell whether something occurs.
icu::UnicodeString foldedForSearch(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString source = unicode(text);
    source.foldCase();
    if (U_FAILURE(status)) return source;
    icu::UnicodeString decomposed = nfd->normalize(source, status);
    if (U_FAILURE(status)) return source;
    icu::UnicodeString out;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
        // A character above U+FFFF takes two units, and stepping by its length keeps a surrogate
        // pair from being read twice.
        i += U16_LENGTH(c);
    }
    return out;
}

}  // namespace

std::size_t Text::utf16Length(std::string_view text) {
    return static_cast<std::size_t>(unicode(text).length());
}

// Cuts the text between each pair of neighbouring boundaries. For an empty text the first next()
// is already DONE, so the list is empty.
std::vector<std::string> Text::composedCharacters(std::string_view text) {
    std::vector<std::string> out;
    icu::UnicodeString source = unicode(text);
    icu::BreakIterator* it = graphemes(source);
    if (!it) return out;
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(utf8(source.tempSubString(start, end - start)));
    return out;
}

// preceding() looks strictly before its index, hence limit + 1. For "e" with a combining acute
// accent and a limit of 1, the boundaries are 0 and 2, so preceding(2) gives 0 and the result is
// empty, not a bare "e".
std::string Text::truncateUtf16(std::string_view text, std::size_t limit) {
    icu::UnicodeString source = unicode(text);
    // Past this line limit is below the length, so limit + 1 fits an int32_t and is still a
    // position in the text.
    if (static_cast<std::size_t>(source.length()) <= limit) return utf8(source);
    icu::BreakIterator* it = graphemes(source);
    if (!it) return {};
    // The last boundary at or before the limit.
    int32_t cut = it->preceding(static_cast<int32_t>(limit) + 1);
    if (cut == icu::BreakIterator::DONE) cut = 0;
    return utf8(source.tempSubString(0, cut));
}

// Returns a view into the caller's bytes, so it lives no longer than they do. For "é" (C3 A9) and
// 1 byte, text[1] is a later byte, so the cut moves to 0.
std::string_view Text::leadingBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // A UTF-8 character's later bytes are 10xxxxxx: the cut moves back to its first.
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string Text::substringUtf16(std::string_view text, std::size_t location, std::size_t length) {
    icu::UnicodeString source = unicode(text);
    clampRange(source.length(), location, length);
    return utf8(source.tempSubString(static_cast<int32_t>(location), static_cast<int32_t>(length)));
}

std::string Text::replaceUtf16(std::string_view text, std::size_t location, std::size_t length,
                               std::string_view replacement) {
    icu::UnicodeString source = unicode(text);
    clampRange(source.length(), location, length);
    // A length of 0 inserts, and a location past the end appends: "abc" with location 9 and "d"
    // gives "abcd".
    source.replace(static_cast<int32_t>(location), static_cast<int32_t>(length), unicode(replacement));
    return utf8(source);
}

std::string Text::visibleControls(std::string_view text) { return hv::visibleControls(text); }

// Reads the bytes in place from both ends. An ill-formed sequence gives a negative c, which ends
// the trimming on that side, so such bytes are kept as they are.
std::string Text::trim(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    int32_t end = length;
    // Going back no further than begin makes an all-space text come out empty.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

bool Text::containsInsensitive(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return false;
    icu::UnicodeString n = foldedForSearch(needle);
    // A needle of combining marks alone folds to nothing and is treated like an empty one.
    if (n.isEmpty()) return false;
    return foldedForSearch(haystack).indexOf(n) >= 0;
}

std::optional<std::string> Text::encode(std::string_view text, TextEncoding encoding) {
    auto source = strictUnicode(text);
    if (!source) return std::nullopt;
    // UTF-8 to UTF-8 needs only the validity check above; the bytes go back unchanged.
    if (encoding == TextEncoding::UTF8) return std::string(text);
    Converter conv = strictConverter(encoding);
    if (!conv) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Counts the bytes first; a character missing from the target set already fails here with an
    // error other than overflow.
    int32_t size = ucnv_fromUChars(conv.get(), nullptr, 0, source->getBuffer(), source->length(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    // The buffer holds exactly the converted bytes, leaving no room for a terminating NUL, which
    // ICU reports as a mere warning.
    ucnv_fromUChars(conv.get(), out.data(), size, source->getBuffer(), source->length(), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
    return out;
}

// The reverse of encode: UTF-8 is only validated, other sets are measured, converted to UTF-16 and
// then written as UTF-8.
std::optional<std::string> Text::decode(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) {
        if (!strictUnicode(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    Converter conv = strictConverter(encoding);
    if (!conv) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    int32_t size = ucnv_toUChars(conv.get(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString out;
    UChar* buffer = out.getBuffer(size);
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    ucnv_toUChars(conv.get(), buffer, size, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    out.releaseBuffer(U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING ? 0 : size);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
    return utf8(out);
}

// Escapes the converted bytes, not the characters: "é" gives "%C3%A9" in UTF-8 but "%E9" in
// Latin-1. A space becomes "%20", not "+".
std::optional<std::string> Text::percentEscape(std::string_view text, TextEncoding encoding) {
    auto bytes = encode(text, encoding);
    if (!bytes) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes->size() * 3);
    for (unsigned char c : *bytes) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace hv
