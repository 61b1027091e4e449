#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Character sets that texts are converted to and from.
enum class TextEncoding { UTF8, Latin1, GB18030 };

// Text helpers over UTF-8 strings that count and cut the way the phone's strings
// do: lengths and ranges in UTF-16 code units, cuts at composed characters.
// Invalid UTF-8 is read as U+FFFD.
class Text {
public:
    static std::size_t utf16Length(std::string_view text);

    // The user-perceived characters (grapheme clusters): an emoji with its modifiers
    // or a letter with its combining marks is one entry.
    static std::vector<std::string> composedCharacters(std::string_view text);
    // The longest prefix of whole composed characters whose UTF-16 length is at most `limit`.
    static std::string truncateUtf16(std::string_view text, std::size_t limit);
    // The longest prefix of at most `bytes` bytes that ends between characters: a field
    // cut to a byte count (a date's first ten) never ends in part of a character.
    static std::string_view leadingBytes(std::string_view text, std::size_t bytes);

    // The text in the UTF-16 range [location, location + length), clamped to the text.
    static std::string substringUtf16(std::string_view text, std::size_t location, std::size_t length);
    // The text with the UTF-16 range (clamped) replaced by `replacement`.
    static std::string replaceUtf16(std::string_view text, std::size_t location, std::size_t length,
                                    std::string_view replacement);

    // Without Unicode white space and line breaks at both ends.
    static std::string trim(std::string_view text);
    // The text safe to print on a terminal: control characters (C0 but line feed and
    // tab, DEL, and C1) written visibly as "\x1b" or "\u009b", so text from a
    // server cannot move the cursor, recolour or retitle the terminal.
    static std::string visibleControls(std::string_view text);
    // Whether `needle` occurs in `haystack` ignoring case and diacritics ("É" finds "e").
    // An empty needle is found nowhere.
    static bool containsInsensitive(std::string_view haystack, std::string_view needle);

    // Conversions; nothing when a character has no place in the target set or the
    // bytes are not valid in the source set.
    static std::optional<std::string> encode(std::string_view text, TextEncoding encoding);
    static std::optional<std::string> decode(std::string_view bytes, TextEncoding encoding);
    static std::optional<std::string> toGB18030(std::string_view text) { return encode(text, TextEncoding::GB18030); }
    static std::optional<std::string> fromGB18030(std::string_view bytes) { return decode(bytes, TextEncoding::GB18030); }
    static std::optional<std::string> toLatin1(std::string_view text) { return encode(text, TextEncoding::Latin1); }
    static std::optional<std::string> fromLatin1(std::string_view bytes) { return decode(bytes, TextEncoding::Latin1); }

    // Percent-escapes a value for a URL query or form body: the text is converted to
    // `encoding` and every byte other than ASCII letters, digits and "-._~" becomes
    // "%XX" (so "+", "/" and "=" of a Base64 text are escaped). Nothing when the text
    // does not fit the encoding.
    static std::optional<std::string> percentEscape(std::string_view text, TextEncoding encoding = TextEncoding::UTF8);
};

}  // namespace hv
