/*
 * Drives the share menu from the icon sheet to the delegate's report by tapping buttons on the
 * visible sheets and alerts. Presenting needs the key given to setAppKey. Choosing a target asks
 * the delegate first, then opens an alert whose buttons decide the outcome. The application and
 * the menu are shared instances, so the fixture resets them around the tests.
 */
#include "platform/services/ShareMenu.h"

#include <gtest/gtest.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"

namespace {

using hv::ShareMenu;
using State = hv::ShareResponse::State;

// Rewrites the text through the reference it is given, which lets a test tell whether the menu
// shares the delegate's version or the original "text".
struct Recorder : hv::ShareMenuDelegate {
    void willShareTo(const std::string& target, hv::ShareData& data) override {
        asked.push_back(target);
        data.text = "changed";
    }
    void didFinishShare(const hv::ShareResponse& r) override { responses.push_back(r); }
    std::vector<std::string> asked;
    std::vector<hv::ShareResponse> responses;
};

class ShareMenuTest : public ::testing::Test {
protected:
    ShareMenuTest() {
        hv::Application::shared().resetForTesting();
        // The reset drops the key, so setAppKey has to follow it.
        ShareMenu::shared().resetForTesting();
        ShareMenu::shared().setAppKey("key");
    }
    ~ShareMenuTest() override { hv::Application::shared().resetForTesting(); }

    bool present(const std::string& key = "key") {
        return ShareMenu::shared().presentSnsIconSheet(host, key, "text", "img", {ShareMenu::kSms, ShareMenu::kRenren},
                                                       recorder);
    }
    std::shared_ptr<hv::View> host = std::make_shared<hv::View>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ShareMenuTest, OtherKeyShowsNothing) {
    EXPECT_FALSE(present("other"));
    EXPECT_TRUE(hv::ActionSheet::visibleSheets().empty());
    ShareMenu::shared().resetForTesting();
    EXPECT_FALSE(present(""));
}

TEST_F(ShareMenuTest, EachEndingIsReportedWithItsCode) {
    struct Case {
        const char* button;  // on the target's stand-in screen
        State state;
        int code;
    } cases[] = {{"分享", State::Success, 200}, {"分享失败", State::Failure, 500}, {"取消", State::Cancel, 5005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // One recorder serves all three cases; without this the count of one below would fail from
        // the second case on.
        recorder->responses.clear();
        ASSERT_TRUE(present());
        // Buttons follow the order of the target list in present(): index 0 is SMS, index 1 is
        // Renren.
        hv::ActionSheet::visibleSheets().back()->tapButtonAtIndex(1);  // Renren
        auto alert = hv::AlertView::visibleAlerts().back();
        EXPECT_EQ(alert->message(), "changed");  // the delegate's change is what is shared
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            if (alert->buttonTitleAtIndex(i) == c.button) alert->tapButtonAtIndex(i);
        ASSERT_EQ(recorder->responses.size(), 1u);
        EXPECT_EQ(recorder->responses[0].state, c.state);
        EXPECT_EQ(recorder->responses[0].code, c.code);
        EXPECT_EQ(recorder->responses[0].target, ShareMenu::kRenren);
    }
}

TEST_F(ShareMenuTest, CancellingTheSheetSharesNothing) {
    ASSERT_TRUE(present());
    auto sheet = hv::ActionSheet::visibleSheets().back();
    // Cancelling here ends before a target is chosen, so willShareTo is not called, yet the
    // delegate still gets one response.
    sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
    EXPECT_TRUE(recorder->asked.empty());
    ASSERT_EQ(recorder->responses.size(), 1u);
    EXPECT_EQ(recorder->responses[0].state, State::Cancel);
}

}  // namespace
