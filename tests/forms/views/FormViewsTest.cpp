/*
 * Checks a form's header view and state bar through the texts and frames they end up with. The
 * state bar tests work out the expected text height with a measuring call at the label's own width
 * and derive the positions from it, so no font height is written down. One bar is given several
 * states in turn, because each call has to lay it out afresh.
 */
#include <gtest/gtest.h>

#include "forms/model/LeaveApplication.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "forms/views/FormStateViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace {

// The 125 taken off here must match the label width expected below; at another width the text
// would wrap elsewhere and the heights would differ.
double textHeight(const std::string& text) {
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(13), hv::Screen::mainSize().width - 125).height;
}

TEST(FormHeaderView, ShowsTheHeadOrWhatIsMissing) {
    auto view = FormHeaderView::formHeaderView();
    LeaveApplication leave;
    leave.applyEmpNo = "A0001";  // no name: the applicant is unknown
    leave.empNo = "A0001";
    leave.empName = "王小明";
    leave.mobilePhoneNo = "13812345678";
    view->viewWithFormHeader(leave);
    EXPECT_EQ(view->formNoLabel->text(), "此項將由系統自動生成");
    EXPECT_EQ(view->createrLabel->text(), "暫無信息");
    EXPECT_EQ(view->userLabel->text(), "A0001-王小明");
    EXPECT_EQ(view->telLabel->text(), "13812345678");
    EXPECT_EQ(view->weChatLabel->text(), "暫無信息");

    leave.setLeaveFormNo("LA20161200");
    view->viewWithFormHeader(leave);
    EXPECT_EQ(view->formNoLabel->text(), "LA20161200");
    EXPECT_EQ(view->frame().width(), hv::Screen::mainSize().width);
}

struct Recorder : FormStateViewDelegate {
    int taps = 0;
    void signStateBtnClick() override { ++taps; }
};

TEST(FormStateView, MeasuresItselfWithAndWithoutTheHistoryButton) {
    double sw = hv::Screen::mainSize().width;
    auto bar = FormStateView::formStateView();

    bar->viewWithFormState("S", "簽核中", true);
    double h = textHeight("簽核中");
    EXPECT_EQ(bar->selfHeight(), h + 58);
    EXPECT_EQ(bar->frame().height(), h + 58);
    EXPECT_EQ(bar->formStateLabel()->frame(), hv::Rect(117, 8, sw - 125, h));
    EXPECT_EQ(bar->formStateLabel()->textAlignment(), hv::TextAlignment::Right);
    ASSERT_TRUE(bar->signStateBtn());
    EXPECT_FALSE(bar->signStateBtn()->isHidden());
    // With the button, a text of height h starts at 8, a line lies at h + 17, the button covers h
    // + 20 to h + 50, and the second line at h + 52 leaves 6 up to the total of h + 58.
    EXPECT_EQ(bar->signStateBtn()->frame(), hv::Rect(0, h + 20, sw, 30));
    EXPECT_EQ(bar->lineView1()->frame().y(), h + 17);
    EXPECT_EQ(bar->lineView()->frame().y(), h + 52);

    // Back in the open state (the same form on another record): no button.
    bar->viewWithFormState("0", "開立", true);
    // Without the button the height falls by 35, from h + 58 to h + 23; the button object stays
    // and is just hidden.
    EXPECT_EQ(bar->selfHeight(), textHeight("開立") + 23);
    EXPECT_TRUE(bar->signStateBtn()->isHidden());

    auto plain = FormStateView::formStateView();
    plain->viewWithFormState("", "", false);
    // An empty text still gets a label 21 high, so the total is 21 + 23 = 44.
    EXPECT_EQ(plain->formStateLabel()->frame().height(), 21);
    EXPECT_EQ(plain->selfHeight(), 44);
    EXPECT_FALSE(plain->signStateBtn());
}

TEST(FormStateView, LongReasonWrapsAndTheButtonFollowsIt) {
    auto bar = FormStateView::formStateView();
    bar->viewWithFormState("S", "簽核中", true);
    std::string rejected = "駁回(" + std::string("請補附醫院開具的病歷及診斷證明，並由部門主管簽字確認後重新提交") + ")";
    double h = textHeight(rejected);
    ASSERT_GT(h, textHeight("簽核中"));  // several lines
    bar->viewWithFormState("X", rejected, true);
    EXPECT_EQ(bar->selfHeight(), h + 58);
    EXPECT_EQ(bar->signStateBtn()->frame().y(), h + 20);  // below the text, not over it
}

TEST(FormStateView, HistoryButtonTellsTheDelegateWhenThereIsOne) {
    auto bar = FormStateView::formStateView();
    bar->viewWithFormState("S", "簽核中", true);
    bar->signStateBtn()->handleTap();  // no delegate: nothing happens
    auto recorder = std::make_shared<Recorder>();
    bar->setDelegate(recorder);
    bar->signStateBtn()->handleTap();
    EXPECT_EQ(recorder->taps, 1);
}

}  // namespace
