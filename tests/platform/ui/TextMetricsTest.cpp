#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

using namespace hv;

namespace {
struct TextMetricsOnScreen : ::testing::Test {
    void TearDown() override { Screen::resetForTesting(); }
};
const std::string kCjk45 = [] {
    std::string s;
    for (int i = 0; i < 15; ++i) s += "最新資";
    return s;
}();
}  // namespace

// 45 full-width characters of 14 points in a screen-wide label with 15-point margins:
// 20, 24 and 27 characters fit a line at the three widths.
TEST_F(TextMetricsOnScreen, HeightOfWrappedTextDependsOnScreenWidth) {
    struct Case { double screenWidth; std::size_t lines; double height; };
    for (auto c : {Case{320, 3, 51}, Case{375, 2, 34}, Case{414, 2, 34}}) {
        Screen::setMainSize(c.screenWidth, 568);
        double width = Screen::bounds().width() - 30;
        SCOPED_TRACE(c.screenWidth);
        EXPECT_EQ(TextMetrics::lineCount(kCjk45, Font::systemFontOfSize(14), width), c.lines);
        EXPECT_EQ(TextMetrics::sizeOfText(kCjk45, Font::systemFontOfSize(14), width).height, c.height);
    }
}

TEST(TextMetrics, WrapsAtSpacesBreaksLongWordsAndHonoursNewlines) {
    Font f = Font::systemFontOfSize(10);  // letters 5.5, space 3, wide 10, other 6
    struct Case { std::string text; double width; std::vector<std::string> lines; };
    std::vector<Case> cases = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 40, {"hello", "world"}},        // the word moves whole
        {"abcdefghij", 30, {"abcde", "fghij"}},         // too wide for any line
        {"a\nb", 0, {"a", "b"}},
        {"ab最新", 25, {"ab最", "新"}},                  // wide characters break anywhere
        {"", 100, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextMetrics::wrap(c.text, f, c.width), c.lines);
    }
    EXPECT_EQ(TextMetrics::widthOfLine("hello world", f), 58);
    EXPECT_EQ(TextMetrics::widthOfLine("😀,", f), 16);
    EXPECT_EQ(f.lineHeight(), 12);
    EXPECT_EQ(Font::systemFontOfSize(17).lineHeight(), 21);
}

TEST(TextMetrics, LabelHonoursLineLimitAndAttributedSpacing) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFontOfSize(10));
    label->setText("hello world again");
    EXPECT_EQ(label->sizeThatFits({40, 0}), (Size{89, 12}));  // one line never wraps
    label->setNumberOfLines(0);
    EXPECT_EQ(label->sizeThatFits({40, 0}), (Size{28, 36}));
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({40, 0}).height, 24);

    AttributedText text("hello world again");
    TextAttributes big, spaced;
    big.fontSize = 20;
    spaced.lineSpacing = 4;
    text.addAttributes({0, 5}, big);
    text.addAttributes({0, 17}, spaced);
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "hello world again");
    // Measured in the largest font (20 points: 11-point letters, 24-point lines), each
    // 55-point word takes its own line at 60 points: 3 x 24 + 2 x 4.
    EXPECT_EQ(label->sizeThatFits({60, 0}).height, 80);
    label->setText("plain");
    EXPECT_FALSE(label->attributedText().has_value());
}
