#include <gtest/gtest.h>

#include "sandbox/IdNumber.h"

using hv::sandbox::IdNumber;

namespace {

// A 15-digit number is widened the standard way: "19" after the area code, then the
// check character of ISO 7064 MOD 11-2 (the national standard's own example first).
TEST(IdNumber, AnOldNumberIsWidenedToItsEighteenCharacters) {
    struct Case {
        const char* typed;
        const char* widened;
    } cases[] = {
        {"110105491231002", "11010519491231002X"},
        {"440301920708234", "440301199207082345"},
        {" 440301950101567\n", "44030119950101567X"},
        {"44030119950101567x", "44030119950101567X"},  // already wide: only capitalised
        {"4403019507015", "4403019507015"},             // no ID number: left as typed
        {"44030195010156A", "44030195010156A"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(IdNumber::widened(c.typed), c.widened) << c.typed;
}

// The check character only repeats the 17 before it: a wrong one names the same person.
TEST(IdNumber, OnePersonInEitherFormWhateverHerCheckCharacter) {
    struct Case {
        const char *one, *other;
        bool same;
    } cases[] = {
        {"440301920708234", "440301199207082345", true},   // the right check character
        {"440301199207082345", "440301920708234", true},
        {"440301931120345", "440301199311203456", true},   // a wrong one (0 is right)
        {"440301199311203456", "440301931120345", true},
        {"440301199311203450", "440301199311203456", true},  // both wide, one check wrong
        {"44030119950101567x", "440301950101567", true},     // a small x
        {"44030119950101567x", "44030119950101567X", true},
        {"44030119950101567x", "440301199501015670", true},
        {"440301920708235", "440301199207082345", false},  // another person's old number
        {"440301199207082445", "440301199207082345", false},  // another person, the same check
        {"440301931120346", "440301199311203456", false},
        {"44030119931120345A", "440301931120345", false},  // no ID number: meets only itself
        {"44030119931120345A", "44030119931120345A", true},
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IdNumber::same(c.one, c.other), c.same) << c.one << " / " << c.other;
}

}  // namespace
