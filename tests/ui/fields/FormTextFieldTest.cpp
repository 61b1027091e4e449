/*
 * Checks a form field with a caption on the left, an icon on the right, an underline and an error
 * message. The message label is added to the cell that holds the field, not to the field itself,
 * so the tests count labels in that cell to find leftovers. Showing a message lowers the underline
 * and hiding it brings the underline back to a place worked out from the caption's font.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/fields/FormTextField.h"

namespace {

// A 44-pt field in a cell; the caption's sample text is 17 pt high at 14 pt, so the
// underline rests at 17 + (44 - 17 - 1) / 2 + 5 = 35.
class FormTextFieldTest : public ::testing::Test {
protected:
    // Declared first, so the clock is in place before the views are built and is destroyed after
    // them.
    hv::ManualClockScope clock;
    std::shared_ptr<hv::View> cell = std::make_shared<hv::View>(hv::Rect(0, 0, 375, 60));
    std::shared_ptr<FormTextField> field = std::make_shared<FormTextField>(hv::Rect(8, 10, 359, 44));

    FormTextFieldTest() { cell->addSubview(field); }
    // The screen size is shared by the whole process, and one test changes it; without the reset,
    // later tests would compute with that width.
    ~FormTextFieldTest() override { hv::Screen::resetForTesting(); }

    // Counts direct children only, so the field's own caption is not mistaken for a message.
    std::size_t labelsIn(const hv::View& v) const {
        std::size_t n = 0;
        for (auto& sub : v.subviews()) n += dynamic_cast<hv::Label*>(sub.get()) != nullptr;
        return n;
    }
};

TEST_F(FormTextFieldTest, BuildsCaptionIconAndUnderline) {
    EXPECT_EQ(field->font().size, 13);
    EXPECT_EQ(field->textAlignment(), hv::TextAlignment::Right);
    ASSERT_TRUE(field->leftLabel());
    EXPECT_EQ(field->leftLabel()->frame(), hv::Rect(0, 0, 130, 44));
    EXPECT_EQ(field->leftLabel()->font().size, 14);
    EXPECT_EQ(field->leftViewMode(), hv::TextFieldViewMode::Always);
    EXPECT_EQ(field->rightView(), field->rightImgView());
    EXPECT_EQ(field->rightImgView()->frame(), hv::Rect(5, 0, 15, 16));
    EXPECT_EQ(field->lineView()->frame(), hv::Rect(0, 35, 375 - 16, 1));

    field->setLeftText("工號");
    EXPECT_EQ(field->leftLabel()->text(), "工號");
}

TEST_F(FormTextFieldTest, UnderlineFollowsTheScreenWidth) {
    hv::Screen::setMainSize(320, 568);
    // Built after the size change, so the underline is 320 - 16 = 304 long, even though the field
    // is 300 wide.
    FormTextField narrow(hv::Rect(0, 0, 300, 44));
    EXPECT_EQ(narrow.lineView()->frame().width(), 304);
}

TEST_F(FormTextFieldTest, MessageShowsOnceReplacesAndHidesWithoutLeftovers) {
    field->hvTextAlertTextShow("必須填寫收貨人", cell);
    field->hvTextAlertTextShow("必須填寫收貨人", cell);
    EXPECT_EQ(labelsIn(*cell), 1u);
    // Keeps the first label alive, so its removal from the cell can be checked after the next
    // message replaces it.
    auto first = field->alertTextLabel();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textColor(), hv::Color::red());
    EXPECT_EQ(first->font().size, 11);
    // 11 pt text is 14 pt high: it drops by (44 - 14 - 1) / 2 below the field's top.
    EXPECT_EQ(first->frame(), hv::Rect(8, 10 + 14.5, 359, 44));
    // The underline makes room for the message by moving from 35 to 43.
    EXPECT_EQ(field->lineView()->frame().y(), 43);

    field->hvTextAlertTextShow("聯繫電話超長", cell);
    EXPECT_EQ(labelsIn(*cell), 1u);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(field->alertTextLabel()->text(), "聯繫電話超長");

    field->hvTextAlertTextHidden();
    EXPECT_EQ(labelsIn(*cell), 0u);
    EXPECT_FALSE(field->alertTextLabel());
    EXPECT_EQ(field->lineView()->frame().y(), 35);
}

TEST_F(FormTextFieldTest, HidingWithNoMessageOnlyRestsTheUnderline) {
    field->setLeftLabelFont(hv::Font::systemFontOfSize(20));  // sample text 24 pt high
    field->hvTextAlertTextHidden();
    // The resting place follows the new caption font: 24 + 9.5 + 5 = 38.5.
    EXPECT_EQ(field->lineView()->frame().y(), 24 + (44 - 24 - 1) * 0.5 + 5);
    EXPECT_EQ(labelsIn(*cell), 0u);
}

TEST_F(FormTextFieldTest, EmptyIconNameHidesTheIconAndANameShowsANewOne) {
    field->setRightImgName("arrowRight");
    auto first = field->rightImgView();
    EXPECT_EQ(first->frame(), hv::Rect(5, 0, 15, 16));
    EXPECT_EQ(first->image()->name(), "arrowRight");

    field->setRightImgName("");
    // The icon is hidden by an empty frame while the view mode stays Always, so a later name needs
    // no change of mode.
    EXPECT_EQ(field->rightImgView()->frame(), hv::Rect());
    EXPECT_EQ(field->rightViewMode(), hv::TextFieldViewMode::Always);

    field->setRightImgName("calendar");
    // The old view is still held by first, so a different pointer proves that a new one was made.
    // The field's right view must then be the new one.
    EXPECT_NE(field->rightImgView(), first);
    EXPECT_EQ(field->rightView(), field->rightImgView());
    EXPECT_EQ(field->rightImgView()->frame(), hv::Rect(5, 0, 15, 16));
    EXPECT_EQ(field->rightImgView()->image()->name(), "calendar");
}

}  // namespace
