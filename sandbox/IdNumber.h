#pragma once
#include <string>
#include <string_view>

namespace hv::sandbox {

// A resident ID number, which names one person in either of its forms: the old 15 digits
// or the 18 of today. The server matches people by the first 17 characters of the
// 18-character form, the check character being only worked out from them.
class IdNumber {
public:
    // The 18-character form of a typed number, blanks cut and a final "x" in capitals: a
    // 15-digit number is widened the standard way (the century "19" after its six-digit
    // area code, then the check character of ISO 7064 MOD 11-2); any other text is only
    // cut and capitalised, so that it meets nothing but itself.
    static std::string widened(std::string_view text);
    // Whether two typed numbers name one person, whatever check character either ends in;
    // an empty one names nobody.
    static bool same(std::string_view one, std::string_view other);
    // The check character of the first 17 digits of an 18-character number.
    static char checkCharacter(std::string_view seventeenDigits);
};

}  // namespace hv::sandbox
