/*
 * Checks a multi-line form field whose height follows its text. A refit measures the wrapped text,
 * resizes the text view, centres the caption beside it and moves the underline to the bottom.
 * Placeholder and error message are single labels that are reused or replaced rather than stacked.
 * Expected numbers are text lines of 16 plus 16 of padding, with 1 more for the underline in the
 * total height.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "ui/fields/FormTextView.h"

namespace {

// On a 375-pt screen with a 100-pt caption the text wraps at 375 - 100 - 46 = 229 pt;
// 13 pt text has 16-pt lines.
class FormTextViewTest : public ::testing::Test {
protected:
    // Comes before the view, so the clock exists while the view is built and outlives it.
    hv::ManualClockScope clock;
    std::shared_ptr<FormTextView> view = std::make_shared<FormTextView>(hv::Rect(8, 0, 359, 31));

    // Returns text that wraps to exactly n lines at a width of 229: 17 characters take 221, and an
    // 18th would need 234.
    static std::string lines(int n) {
        // 17 full-width characters (221 pt at 13 pt) fill one line.
        std::string one;
        for (int i = 0; i < 17; ++i) one += "請";
        std::string text;
        for (int i = 0; i < n; ++i) text += one;
        return text;
    }
};

TEST_F(FormTextViewTest, BuildsCaptionTextViewAndUnderline) {
    EXPECT_EQ(view->leftLabel()->frame(), hv::Rect(0, 0, 100, 30));
    // The text view starts 20 after the caption and is 375 - 136 = 239 wide.
    EXPECT_EQ(view->textView()->frame(), hv::Rect(120, 0, 375 - 136, 30));
    EXPECT_EQ(view->textView()->font().size, 13);
    EXPECT_FALSE(view->textView()->isScrollEnabled());
    EXPECT_EQ(view->lineView()->frame(), hv::Rect(0, 30, 359, 1));
}

TEST_F(FormTextViewTest, RefitGrowsWithTheTextShrinksAgainAndIgnoresShortText) {
    view->textView()->setText("假");  // one 16-pt line: more than 14, so it refits
    view->setTextViewSize();
    EXPECT_EQ(view->textViewHeight(), 16 + 16 + 1);

    view->textView()->setText(lines(3));
    view->setTextViewSize();
    EXPECT_EQ(view->textView()->frame().height(), 3 * 16 + 16);
    // The caption is 30 high and centred in 64, which puts it at y 17.
    EXPECT_EQ(view->leftLabel()->frame().y(), (64 - 30) * 0.5);
    EXPECT_EQ(view->lineView()->frame().y(), 64);
    EXPECT_EQ(view->textViewHeight(), 65);

    view->textView()->setText(lines(1));
    view->setTextViewSize();
    EXPECT_EQ(view->textViewHeight(), 16 + 16 + 1);

    // A text at most 14 pt high (10 pt text: 12-pt lines) keeps the last layout.
    view->setTextViewFont(hv::Font::systemFontOfSize(10));
    view->textView()->setText("短");
    view->setTextViewSize();
    // 33 is left from the one-line layout above; a refit with 12-pt lines would have given 12 + 16
    // + 1 = 29.
    EXPECT_EQ(view->textViewHeight(), 33);
}

TEST_F(FormTextViewTest, LabelFrameCentresTheCaptionAgainstTheText) {
    view->textView()->setText(lines(2));
    view->setPlaceholderText("請輸入");
    // The given y of 99 is replaced by the centred one, (48 - 20) / 2 = 14. No refit is asked for
    // here, so setting the frame has to lay out the text as well.
    view->setLabelFrame({0, 99, 80, 20});
    double W = 375 - 80 - 46;  // 249: two lines still
    EXPECT_EQ(view->textView()->frame(), hv::Rect(96, 0, W + 16, 48));
    EXPECT_EQ(view->leftLabel()->frame(), hv::Rect(0, 14, 80, 20));
    EXPECT_EQ(view->lineView()->frame().y(), 48);
    EXPECT_EQ(view->textViewHeight(), 49);
    // The placeholder is 10 narrower than the text view: 265 - 10 = 255.
    EXPECT_EQ(view->placehoderLabel()->frame().width(), W + 16 - 10);
}

TEST_F(FormTextViewTest, PlaceholderIsOneLabelAndOnlyTheHostShowsOrHidesIt) {
    view->setPlaceholderText("請輸入請假事由");
    auto label = view->placehoderLabel();
    view->setPlaceholderText("請輸入原因");
    EXPECT_EQ(view->placehoderLabel(), label);
    EXPECT_EQ(label->text(), "請輸入原因");
    std::size_t inside = 0;
    for (auto& sub : view->textView()->subviews()) inside += dynamic_cast<hv::Label*>(sub.get()) != nullptr;
    EXPECT_EQ(inside, 1u);

    // Typing leaves the placeholder visible, so the host has to hide and show it as the text
    // changes.
    view->textView()->becomeFirstResponder();
    view->textView()->typeText("病假");
    EXPECT_FALSE(label->isHidden());
    view->placehoderHidden();
    EXPECT_TRUE(label->isHidden());
    view->placehoderShow();
    EXPECT_FALSE(label->isHidden());
}

TEST_F(FormTextViewTest, MessageMovesTheUnderlineAndIsReplacedNotStacked) {
    view->textView()->setText("假");
    // With no host view given, the message label goes into this view itself.
    view->hvTextAlertTextShow("由至少2位漢字組成", nullptr);
    view->hvTextAlertTextShow("由至少2位漢字組成", nullptr);
    auto shown = view->alertTextLabel();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->superview(), view.get());
    EXPECT_EQ(shown->font().size, 10);
    // The text needs 16 + 16 = 32, and the message adds 20 above the underline.
    EXPECT_EQ(view->lineView()->frame().y(), 16 + 16 + 20);

    view->hvTextAlertTextShow("請填寫", nullptr);
    EXPECT_EQ(shown->superview(), nullptr);
    view->hvTextAlertTextHidden();
    EXPECT_FALSE(view->alertTextLabel());
    // Hiding takes the 20 away again and puts the underline directly under the text.
    EXPECT_EQ(view->lineView()->frame().y(), 16 + 16);
}

}  // namespace
