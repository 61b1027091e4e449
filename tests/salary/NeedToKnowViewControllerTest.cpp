/*
 * Follows the payslip notice from loading its HTML page to the user's consent and on to the
 * payslip. The notice, the consent and the payslip's start date each have their own server reply,
 * so the steps can fail separately. Consent has to be recorded by the server before the payslip
 * opens.
 */
#include "salary/payslip/NeedToKnowViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "salary/payslip/SalaryViewController.h"
#include "tests/salary/SalaryTestSupport.h"

namespace hv::test {
namespace {

class NoticeTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0003");
        notice = std::dynamic_pointer_cast<NeedToKnowViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("needToKnowVC"));
        ASSERT_TRUE(notice);
    }
    std::shared_ptr<NeedToKnowViewController> notice;
};

TEST_F(NoticeTest, AgreeingRecordsConsentAndOpensThePayslipThatReturnsPastTheNotice) {
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/wagepubnotice.html", 200,
                    "<html><body><p>電子薪資單須知</p></body></html>", "text/html");
    // The payslip asks for its start date once it opens, so this reply must be ready before
    // consent succeeds.
    answer(SalaryViewController::kStartDatePath, Json::object(), 200, "GET");
    // The first attempt fails with status 500. The reply's own message "x" is not shown; the user
    // sees the general text instead.
    answer(NeedToKnowViewController::kAgreePath, Json{{"errormessage", "x"}}, 500);
    auto root = std::make_shared<ViewController>();
    show(root);
    root->navigationController()->pushViewController(notice, false);
    settle();
    EXPECT_EQ(server().requests("/vlhb/resources/download/pubnotice/html/wagepubnotice.html").size(), 1u);

    ASSERT_TRUE(driver().tap("我已閱讀並同意使用").ok) << driver().screen();
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
    EXPECT_EQ(root->navigationController()->topViewController(), notice);  // the notice stays

    // Replaces the failing reply for the same path, so a second tap on the same button can
    // succeed.
    answer(NeedToKnowViewController::kAgreePath, Json{{"success", true}});
    ASSERT_TRUE(driver().tap("我已閱讀並同意使用").ok) << driver().screen();
    settle();
    // The failed attempt was recorded too, so the last request is the one to inspect.
    EXPECT_EQ(bodyOf(sent(NeedToKnowViewController::kAgreePath).back()), (Json{{"isAgree", "Y"}}));
    auto payslip = std::dynamic_pointer_cast<SalaryViewController>(root->navigationController()->topViewController());
    ASSERT_TRUE(payslip);
    // This flag tells the payslip that it was reached through the notice.
    EXPECT_TRUE(payslip->fromNeedToKnow);
    // No home page on the stack: back goes one level, to the notice.
    ASSERT_TRUE(driver().tap("返回").ok) << driver().screen();  // the payslip's own back button
    settle();
    EXPECT_EQ(root->navigationController()->topViewController(), notice);
}

TEST_F(NoticeTest, WithoutNetworkThePageStaysEmpty) {
    setNetwork(0);
    show(notice);
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力！"});
    // The check covers every path, so not even the notice page was requested.
    EXPECT_TRUE(server().requests().empty());
}

}  // namespace
}  // namespace hv::test
