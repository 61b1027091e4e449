#include <gtest/gtest.h>

#include <string>

#include "ui/forms/FieldRule.h"

namespace {

// Lengths count UTF-16 units as typed: a Chinese character one, an emoji two, spaces too.
TEST(FieldRuleTest, ALengthRangeCountsUtf16UnitsAsTyped) {
    std::string twoHundred;
    for (int i = 0; i < 100; ++i) twoHundred += "請假";
    const FieldRule rule = FieldRule::lengthWithin(2, 200, "");
    const struct {
        std::string text;
        bool passes;
    } cases[] = {
        {"假", false}, {"請假", true}, {"😀", true}, {" 假", true}, {"", false},
        {twoHundred, true}, {twoHundred + "由", false}, {twoHundred.substr(3) + "😀", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rule.passes(c.text), c.passes) << c.text;
}

}  // namespace
