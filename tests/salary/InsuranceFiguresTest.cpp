/*
 * Checks the pure formatting and layout rules behind the insurance pages, without any screen or
 * server. Accounts are built from JSON, passed to the static functions of InsuranceFigures, and
 * the returned texts or heights are compared with tables. The insurance code picks the number
 * format, while a layout tag picks the page height.
 */
#include "salary/insurance/InsuranceFigures.h"

#include <gtest/gtest.h>

#include "platform/foundation/Record.h"
#include "salary/insurance/Insurance.h"

namespace hv::test {
namespace {

// Going through JSON keeps an absent field distinct from a zero. Code "C" shows this: a balance of
// 0 gives "0", no balance gives blank text.
Insurance account(const Json& fields) { return recordFromJson<Insurance>(fields); }

TEST(InsuranceFiguresTest, EachInsuranceWritesItsFiguresInItsOwnFormat) {
    // The fractions are chosen to tell the formats apart. The base 2925.456 becomes "2925.5" for
    // "A", "2925.46" for "B" and "D", and "2925" for "C" and "F".
    const Json full = {{"basmon", 2925.456}, {"balance", 27614.56}, {"inddeal", 234.5}, {"codeal", 468.0},
                       {"ceSort", "在職職工"}};
    struct Case {
        const char* code;
        Json fields;
        const char *base, *personal, *monthly, *company;
    } cases[] = {
        {"A", full, "2925.5", "27614.6", "234.5", "468.0"},
        {"A", Json::object(), "0.0", "", "0.0", "0.0"},  // only an absent balance is blank
        {"B", full, "2925.46", "", "234.50", "468.00"},
        {"B", Json{{"inddeal", 0.5}}, "0.00", "", "0.50", "0.00"},
        {"B", Json::object(), "0.00", "", "", "0.00"},
        {"C", full, "2925", "27614", "234", "468"},
        {"C", Json::object(), "", "", "", ""},
        {"C", Json{{"balance", 0}}, "", "0", "", ""},
        {"D", full, "2925.46", "", "234.50", "468.00"},
        {"D", Json{{"inddeal", 0.5}}, "0.00", "", "0.50", "0.00"},  // a payment under 1 is shown
        {"D", Json{{"inddeal", 0}}, "0.00", "", "", "0.00"},
        {"D", Json::object(), "0.00", "", "", "0.00"},
        {"F", full, "2925", "在職職工", "234", "468"},
        {"F", Json::object(), "0", "", "0", "0"},
        {"X", full, "", "", "", ""},
    };
    // Whole-number formats cut the fraction instead of rounding: 27614.56 is "27614" for "C" but
    // "27614.6" for "A". An unknown code leaves all four texts blank.
    for (const auto& c : cases) {
        auto t = InsuranceFigures::of(c.code, account(c.fields));
        SCOPED_TRACE(std::string(c.code) + " " + c.fields.dump());
        EXPECT_EQ(t.base, c.base);
        EXPECT_EQ(t.personal, c.personal);
        EXPECT_EQ(t.monthly, c.monthly);
        EXPECT_EQ(t.company, c.company);
        // For "F" the personal field holds the participant type instead of an amount, so it alone
        // brings its own caption.
        EXPECT_EQ(t.personalCaption.has_value(), std::string(c.code) == "F");
    }
}

TEST(InsuranceFiguresTest, StateTextAndYearlyAmounts) {
    // A missing state reads as not insured. The abnormal note depends on ynAbnor being "Y": a
    // stored phenomenon is ignored under "N", and "Y" without one prints 無.
    struct State {
        Json fields;
        const char* text;
    } states[] = {{Json::object(), "不在保"},
                  {Json{{"insState", "0"}, {"ynAbnor", "Y"}}, "不在保 異常:無;"},
                  {Json{{"insState", "1"}, {"ynAbnor", "Y"}, {"abnorPhen", "斷繳"}}, "在保 異常:斷繳;"},
                  {Json{{"insState", "1"}, {"ynAbnor", "N"}, {"abnorPhen", "斷繳"}}, "在保"}};
    for (const auto& s : states) EXPECT_EQ(InsuranceFigures::stateText(account(s.fields)), s.text) << s.fields.dump();

    // Yearly amounts follow the same formats per code, so 168.9 is "168" for "C". An unknown code
    // yields no value at all, not an empty string.
    struct Year {
        const char* code;
        double amount;
        std::optional<std::string> text;
    } years[] = {{"A", 1404.04, "1404.0"}, {"B", 87.6, "87.60"}, {"D", 3, "3.00"},
                 {"C", 168.9, "168"},      {"F", 1755, "1755"},  {"Z", 1, std::nullopt}};
    for (const auto& y : years) {
        InsPayHistory h;
        h.inssort = y.code;
        h.yearBalance = y.amount;
        EXPECT_EQ(InsuranceFigures::yearlyMoney(h), y.text) << y.code;
    }
}

TEST(InsuranceFiguresTest, PageHeightByLayoutPoliciesAndYears) {
    // Each policy adds 45 and each year 44. Having no policies takes a further 45 off, and having
    // no years adds 44. For tag 1001, two policies and three years give 471 + 90 + 132 = 693, and
    // none of either gives 471 - 45 + 44 = 470. An unknown tag has no height.
    struct Case {
        int tag;
        std::size_t policies, years;
        std::optional<double> height;
    } cases[] = {{1001, 2, 3, 471 + 90 + 132}, {1001, 2, 0, 515 + 90}, {1001, 0, 3, 426 + 132}, {1001, 0, 0, 470},
                 {1002, 1, 1, 431 + 45 + 44},  {1002, 1, 0, 475 + 45}, {1002, 0, 1, 386 + 44},  {1002, 0, 0, 430},
                 {1003, 1, 2, 401 + 45 + 88},  {1003, 3, 0, 445 + 135}, {1003, 0, 2, 356 + 88}, {1003, 0, 0, 400},
                 {0, 1, 1, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(InsuranceFigures::viewHeight(c.tag, c.policies, c.years), c.height)
            << c.tag << " P=" << c.policies << " H=" << c.years;
}

}  // namespace
}  // namespace hv::test
