/*
 * Edits and saves a seeded member's profile against a running sandbox server instead of canned
 * answers. The path goes from the member's own page through its card into the editor, and from
 * there to a save. The record is read from the server before and after, so the test judges what
 * was stored and not only what the screen shows. The sandbox has to be started and a session
 * issued before the page is shown, because the page and the direct reads depend on both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AppDelegate.h"
#include "matchmaking/member/MeetingPerInfoCell.h"
#include "matchmaking/profile/MeetingMineDetailInfoTableViewController.h"
#include "matchmaking/profile/MeetingMineTableViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/SandboxCalls.h"

namespace hv::test {
namespace {

using Editor = MeetingMineDetailInfoTableViewController;

// A seeded member edits her own profile on the sandbox's shipped data, as she finds it:
// A0006 (a woman, id 101), single.
class SeededProfileEditorTest : public AppFixture {
protected:
    // The base address is set only after the start, because it is built from the running sandbox's
    // origin.
    void SetUp() override {
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
    }
    // Her own page, and the editor its card opens.
    std::shared_ptr<Editor> openOwnEditor(const std::string& userNo, const std::string& sex) {
        // Kept in the fixture because ownOnServer() reads with the same session as the app.
        token_ = sandbox_.issueSession(userNo);
        loginAs(userNo, token_, Json{{"empSex", sex}, {"deptNo", "D100"}});
        auto page = std::make_shared<MeetingMineTableViewController>();
        nav_ = std::make_shared<NavigationController>(page);
        window_ = show(nav_);
        settle();
        auto card = std::dynamic_pointer_cast<MeetingPerInfoCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        if (!card || !driver().tap(card->changeInfoBtn).ok) return nullptr;
        settle();
        return std::dynamic_pointer_cast<Editor>(nav_->topViewController());
    }
    // Asks the server directly, past the app's own screens and records. openOwnEditor() must have
    // run first, since it sets token_.
    Json ownOnServer(const std::string& userNo) {
        auto answer = postToSandbox(sandbox_, "hr/dating_queryMemberByEmpNo.action", token_, Json{{"empNo", userNo}});
        return parseJson(answer.body).value_or(Json())["datingMember"];
    }

    hv::sandbox::Sandbox sandbox_;
    std::string token_;
    std::shared_ptr<NavigationController> nav_;
    std::shared_ptr<Window> window_;
};

TEST_F(SeededProfileEditorTest, ASeededMemberChangesOnlyHerLoveDeclarationAndSavesIt) {
    auto editor = openOwnEditor("A0006", "0");
    ASSERT_TRUE(editor) << driver().screen();
    const Json before = ownOnServer("A0006");
    ASSERT_TRUE(driver().tap("編輯").ok) << driver().screen();
    // No hint in edit mode means the seeded profile already has its photo and fields, so one
    // changed text is enough to allow the save.
    EXPECT_EQ(driver().screen().find("保存前請補全"), std::string::npos) << driver().screen();
    for (const auto& [field, shown] : {std::pair{"bloodType", "A型"}, {"constellation", "雙子座"},
                                       {"incomeRange", "3000-5000"}})
        EXPECT_EQ(driver().find<TextField>(field)->text(), shown) << field;

    auto view = driver().find<TextView>("loveDeclaration");
    ASSERT_TRUE(view);
    view->setText("");
    ASSERT_TRUE(driver().tap(view).ok) << driver().screen();
    ASSERT_TRUE(driver().type(view, "一生一世一雙人。").ok) << driver().screen();
    view->resignFirstResponder();
    ASSERT_TRUE(driver().tap(editor->saveButton()).ok) << driver().screen();
    settle();
    EXPECT_GT(std::ranges::count(overlayTexts(), std::string("保存成功！")), 0) << driver().screen();

    const Json after = ownOnServer("A0006");
    EXPECT_EQ(after["loveDeclaration"], "一生一世一雙人。");
    // A key absent from both answers compares as null with null, so only a real difference fails.
    for (const char* key : {"bloodType", "bloodTypeName", "constellation", "constellationName", "incomeRange",
                            "incomeRangeName", "height", "weChatNo", "qqNo", "intresting", "partnerRequirment",
                            "isPersonalPublic", "imgGroupNo", "imgList"})
        EXPECT_EQ(after.value(key, Json()), before.value(key, Json())) << key;
}

}  // namespace
}  // namespace hv::test
