/*
 * Drives alerts and action sheets from code and checks button numbering, delegate calls and text
 * fields. A recording delegate turns each callback it logs into one line of text, so a test can
 * compare the whole sequence after a tap. A view has to be shown before a tap counts, and a tap
 * that lands also closes it. The lists of visible alerts and sheets are static, so a view left up
 * by one test would be counted by the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace hv {
namespace {

// One object serves both views. Its alert overrides would hide the sheet versions of the same
// names, so the using lines bring those back into scope. The sheet's dismiss callbacks are not
// logged, which is why a sheet tap leaves a single entry.
struct Listener : AlertViewDelegate, ActionSheetDelegate {
    using ActionSheetDelegate::didDismissWithButtonIndex;
    using ActionSheetDelegate::willDismissWithButtonIndex;
    std::vector<std::string> calls;
    void clickedButtonAtIndex(AlertView& a, int i) override { add("clicked", a.title(), i); }
    void willDismissWithButtonIndex(AlertView& a, int i) override { add("willDismiss", a.title(), i); }
    void didDismissWithButtonIndex(AlertView& a, int i) override {
        add("didDismiss", a.title(), i);
        visibleAtDidDismiss = a.isVisible();
    }
    void clickedButtonAtIndex(ActionSheet& s, int i) override { add("clicked", s.title(), i); }
    void add(const char* what, const std::string& title, int i) {
        calls.push_back(std::string(what) + " " + title + " " + std::to_string(i));
    }
    // Starts true so that the check for false passes only if the didDismiss callback really ran
    // and found the alert already closed.
    bool visibleAtDidDismiss = true;
};

TEST(AlertView, ButtonTapReachesDelegateInOrderAndCloses) {
    auto listener = std::make_shared<Listener>();
    // The cancel title takes index 0 and the other titles follow, so "重試" is button 1.
    auto alert = std::make_shared<AlertView>("短信服務", "状态码：1", listener, "確定", std::vector<std::string>{"重試"});
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_FALSE(alert->tapButtonAtIndex(1));  // not shown yet
    alert->show();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);

    EXPECT_FALSE(alert->tapButtonAtIndex(2));  // no such button
    EXPECT_TRUE(alert->tapButtonAtIndex(1));
    // Comparing the full list also proves that the two refused taps above reached no callback.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"clicked 短信服務 1", "willDismiss 短信服務 1",
                                                         "didDismiss 短信服務 1"}));
    EXPECT_FALSE(listener->visibleAtDidDismiss);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST(AlertView, ClosureFormAndProgrammaticDismiss) {
    std::vector<int> tapped;
    // An empty cancel title creates no button, so the cancel index is -1 and "確定" moves down to
    // index 0.
    auto alert = std::make_shared<AlertView>("此模塊正在開發中", "", "", std::vector<std::string>{"確定"},
                                             [&](AlertView&, int i) { tapped.push_back(i); });
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    alert->show();
    EXPECT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_EQ(tapped, std::vector<int>{0});

    // Dismissing by program closes without a click.
    alert->show();
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(tapped, std::vector<int>{0});
    EXPECT_FALSE(alert->isVisible());
}

TEST(AlertView, InputStylesProvideTheirFields) {
    auto alert = std::make_shared<AlertView>("t", "m", "OK", std::vector<std::string>{}, nullptr);
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
    alert->setAlertViewStyle(AlertView::Style::LoginAndPasswordInput);
    ASSERT_TRUE(alert->textFieldAtIndex(0) && alert->textFieldAtIndex(1));
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
    EXPECT_EQ(alert->textFieldAtIndex(2), nullptr);
    // Changing the style replaces the fields: index 0 was the plain login field and is now secure,
    // and index 1 is gone.
    alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
}

TEST(ActionSheet, DestructiveFirstCancelLast) {
    auto listener = std::make_shared<Listener>();
    auto sheet = std::make_shared<ActionSheet>("圖片", listener, "取消", "刪除", std::vector<std::string>{"拍照"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "拍照");
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    // The new button takes index 2 and pushes cancel to 3, so a cancel index read before an add is
    // stale afterwards.
    EXPECT_EQ(sheet->addButtonWithTitle("相冊"), 2);  // added before the cancel button
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);

    sheet->showInView(std::make_shared<View>());
    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1u);
    EXPECT_TRUE(sheet->tapButtonAtIndex(2));
    EXPECT_EQ(listener->calls, std::vector<std::string>{"clicked 圖片 2"});
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

}  // namespace
}  // namespace hv
