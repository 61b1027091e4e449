#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/SandboxCalls.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "union/cashgift/CashGiftFormViewController.h"

namespace hv::test {
namespace {

// The cash-gift form against the sandbox, whose clock is the test's: what the form shows
// before a save and what the server keeps are one figure.
class CashGiftSeniorityTest : public AppFixture {
protected:
    std::string previousZone_ = TimeZone::device().name();
    void TearDown() override { TimeZone::setDevice(previousZone_); }
    void SetUp() override {
        TimeZone::setDevice("Asia/Shanghai");
        // 1 June 2016, noon at the campus.
        clock().setWallNow(WallTime(std::chrono::seconds(1464753600)));
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        loginAs("A0001", sandbox_.issueSession("A0001"),
                Json{{"userName", "王小明"}, {"deptNo", "D100"}, {"empSex", "1"}, {"headSignDeptNo", "D100"}});
    }
    void pick(const std::shared_ptr<FormTextField>& field, int row) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("myPicker", row).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        form->view()->endEditing(true);
        settle();
    }
    void pickDay(const std::shared_ptr<FormTextField>& field, const std::string& day) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(form->myDatePicker());
        ASSERT_TRUE(driver().pickDate(form->myDatePicker(), day).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
    }

    hv::sandbox::Sandbox sandbox_;
    std::shared_ptr<CashGiftFormViewController> form;
    std::shared_ptr<Window> window;
};

// A0001 joined the group on 2012-07-15; married on 2016-05-20, 1,405 days later: 3.85
// years of 365 days, on the form and once saved alike.
TEST_F(CashGiftSeniorityTest, TheFormShowsTheSenioritySaved) {
    form = std::dynamic_pointer_cast<CashGiftFormViewController>(
        Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("giftsApplyDetail"));
    ASSERT_TRUE(form);
    form->setHasTap(false);
    auto base = std::make_shared<ViewController>();
    window = show(base);
    base->navigationController()->pushViewController(form, false);
    settle();
    // His marriage to the spouse HR names has its gift already (61001): that draft deleted,
    // the new one is his marriage's only gift.
    ASSERT_EQ(postToSandbox(sandbox_, "hr/cashgiftApply_deleteCashgiftApplyByBId.action", sandbox_.issueSession("A0001"),
                            Json{{"cashgiftApplyBId", 61001}})
                  .status,
              200);
    ASSERT_NO_FATAL_FAILURE(pick(form->giftType, 1));
    ASSERT_EQ(form->giftType->text(), "結婚");
    ASSERT_NO_FATAL_FAILURE(pick(form->spoIsGroupTxt, 1));
    ASSERT_NO_FATAL_FAILURE(pickDay(form->marrayDateTxt, "2016-05-20"));
    const std::string shown = form->seniority->text();
    EXPECT_EQ(shown, "3.85");
    // His photos of the certificate, a new group on the server: a group backs one record.
    auto panel = form->photoBigView();
    const std::string photos = uploadPicture(sandbox_, sandbox_.issueSession("A0001"));
    ASSERT_FALSE(photos.empty());
    panel->affixGroupNo = photos;
    panel->photoItem.assign(1, PhotoItem{});
    panel->myPhotoPoint = 1;
    form->changeBtnState();
    ASSERT_TRUE(driver().tap(form->saveBtn()).ok) << driver().screen();
    settle();
    ASSERT_FALSE(form->saveBtn()->isEnabled()) << driver().screen();  // saved
    EXPECT_EQ(form->seniority->text(), shown);
    const Json list = sandbox_.answerAs("A0001", "vlhb/hr/cashgiftApply_queryCashgiftApply.action", Json::object());
    ASSERT_FALSE(list.value("marryCashBs", Json::array()).empty());
    EXPECT_DOUBLE_EQ(list["marryCashBs"][0].value("applyJobAge", 0.0), 3.85);
}

}  // namespace
}  // namespace hv::test
