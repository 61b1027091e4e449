/*
 * Checks the parts of the comment screens that need no server: the time shown for a comment, the
 * height of its row, and the limits of the input box. The input tests play the text view's part,
 * asking the delegate method before a change and reporting the change afterwards.
 */
#include <gtest/gtest.h>

#include "news/comments/HtmlDocMsgHeight.h"
#include "news/comments/CommentSendView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "tests/fixtures/AppFixture.h"

namespace {

// The seconds are cut, not rounded, so 23:59:41 stays 23:59. A missing time, a month of 13, a
// space in place of the T, or letters give an empty text.
TEST(HtmlDocMessage, TimesShowTheServerDigitsCutToMinutes) {
    EXPECT_EQ(HtmlDocMessage::shownTime("2016-06-02T23:59:41"), "2016-06-02 23:59");
    for (const char* bad : {"", "2016-06-02", "2016-13-02T10:00:00", "2016-06-02 10:00:00", "abcd-06-02T10:00:00"})
        EXPECT_EQ(HtmlDocMessage::shownTime(bad), "") << bad;
}

TEST(HtmlDocMsgHeight, RowHeightsWithAndWithoutReply) {
    // The message is shared and changed between cases, so a new height object is built for each
    // one.
    auto m = std::make_shared<HtmlDocMessage>();
    m->messageContent = "好";
    HtmlDocMsgHeight plain(m);
    EXPECT_EQ(plain.heightQuestion(), 21);
    EXPECT_EQ(plain.heightCell(), 58);
    EXPECT_EQ(plain.heightAnswer(), 0);

    m->replyContent = "";  // an empty reply is no reply
    EXPECT_EQ(HtmlDocMsgHeight(m).heightCell(), 58);
    m->replyContent = "謝謝";
    HtmlDocMsgHeight replied(m);
    EXPECT_EQ(replied.heightCell(), replied.heightQuestion() + replied.heightAnswer() + 103);
}

class CommentSendViewTest : public hv::test::AppFixture {
protected:
    std::shared_ptr<CommentSendView> input = CommentSendView::create(hv::Rect(0, 0, 375, 180));
    // Offers `text` as a paste at the end of the current text.
    void paste(const std::string& text) {
        // When the view refuses a change, it may already have put in the part that fits. The
        // helper therefore appends only on true; doing so regardless would break the limit.
        auto& tv = *input->textView();
        std::size_t end = hv::Text::utf16Length(tv.text());
        if (input->shouldChangeTextInRange(tv, hv::Range{end, 0}, text)) tv.setText(tv.text() + text);
    }
};

TEST_F(CommentSendViewTest, TextIsLimitedTo200UnitsWithoutSplittingCharacters) {
    paste(std::string(300, 'a'));
    EXPECT_EQ(input->textView()->text(), std::string(200, 'a'));
    paste("b");  // full: refused
    EXPECT_EQ(hv::Text::utf16Length(input->textView()->text()), 200u);

    // Setting the text directly skips the limit check and fixes the room left: 200 - 197 = 3
    // units.
    input->textView()->setText(std::string(197, 'a'));
    paste("中文😀😀");  // room 3: two Chinese characters, the emoji (2 units) does not fit
    EXPECT_EQ(input->textView()->text(), std::string(197, 'a') + "中文");
    input->textView()->setText(std::string(198, 'a'));
    paste("😀中");  // room 2: the whole emoji
    EXPECT_EQ(input->textView()->text(), std::string(198, 'a') + "😀");
}

TEST_F(CommentSendViewTest, SendButtonOnlyForTextThatIsNotBlank) {
    paste(" \n ");
    // The helper does not report changes, so this is called by hand to update the button.
    input->textViewDidChange(*input->textView());
    EXPECT_FALSE(input->sendBtn()->isEnabled());
    EXPECT_DOUBLE_EQ(input->sendBtn()->alpha(), 0.4);
    paste("x");
    input->textViewDidChange(*input->textView());
    EXPECT_TRUE(input->sendBtn()->isEnabled());
    EXPECT_DOUBLE_EQ(input->sendBtn()->alpha(), 1.0);
}

}  // namespace
