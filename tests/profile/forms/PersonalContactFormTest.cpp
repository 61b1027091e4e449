/*
 * Drives the contact change form through simulated taps and typing against canned server answers,
 * then checks the field marks, overlay texts, request bodies and the screen left on top. Set-up
 * logs in and registers the answers; each test then puts the form over a plain list controller,
 * which fills the shared form, list and window pointers that the other helpers read. A test opens
 * a field with its edit button before typing in it, and saves before it submits, because the
 * submit request carries the header id from the save's answer.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "profile/forms/PersonalContactViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/fields/FormTextField.h"

namespace hv::test {
namespace {

const char* kContactSave = "hr/personalApply_savePersonalApplys.action";
const char* kContactState = "hr/personalApply_updateInfoEditApplyState.action";

// The values go straight to the form as row indexes, so their order must stay that of the form's
// rows.
enum ContactField : std::size_t { EmergencyName, EmergencyTel, Qq, WeChat };

class PersonalContactFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        // HR's record fills every field but WeChat, so the tests have both old values that must be
        // refused as unchanged and one empty previous value.
        answer("hr/personalApply_queryPersonalInfo.action",
               Json{{"emp",
                     {{"empNo", "A0001"}, {"emergencyPersonName", "王大明"}, {"EMERGENCY_PERSON_TEL", "13900001111"},
                      {"qqNo", "10001001"}, {"weChatNo", ""}}}});
        answer(kContactSave, Json{{"personApplyB",
                                   {{"personalInfoApplyHId", 902}, {"personalInfoFormNo", "PI802"},
                                    {"creater", "A0001"}, {"createrName", "王小明"}, {"empNo", "A0001"},
                                    {"personalInfoApplStatus", "0"}, {"applyType", "B"}}}});
        answer(kContactState, Json{{"status", "0"}});
    }
    // A new application, opened from the type menu over the list.
    void openNew() {
        // The push order matters: with the list at the bottom and the type menu between it and the
        // form, a test can tell a return to the list from a single step back.
        list = std::make_shared<ViewController>();
        window = show(list);
        auto board = Storyboard::storyboardWithName("Service");
        auto menu = board->instantiateViewControllerWithIdentifier("personalEditType");
        form = std::dynamic_pointer_cast<PersonalContactViewController>(
            board->instantiateViewControllerWithIdentifier("personalContactVC", Json::object()));
        // A fatal assertion only leaves the helper it stands in, so callers wrap these helpers in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(menu && form);
        list->navigationController()->pushViewController(menu, false);
        list->navigationController()->pushViewController(form, false);
        settle();
    }
    void openField(ContactField f) {
        ASSERT_TRUE(driver().tap(form->editButton(f)).ok) << driver().screen();
        settle();
    }
    void enter(ContactField f, const std::string& text) {
        ASSERT_TRUE(driver().clear(form->entryField(f)).ok) << driver().screen();
        ASSERT_TRUE(driver().type(form->entryField(f), text).ok) << driver().screen();
        // The field's rule runs when editing ends, so without this line the mark and the save
        // button would not yet reflect the new text.
        form->view()->endEditing(true);
        settle();
    }
    ActionResult press(const std::string& title) {
        // A failed first tap is not reported: the table moves one page and the second result is
        // returned. A button that is off therefore still costs a scroll.
        if (auto done = driver().tap(title); done.ok) return done;
        driver().nextPage(form->tableView());
        return driver().tap(title);
    }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    std::shared_ptr<PersonalContactViewController> form;
    std::shared_ptr<ViewController> list;
    std::shared_ptr<Window> window;
};

TEST_F(PersonalContactFormTest, EachFieldIsCheckedByItsOwnRuleWhenEditingEnds) {
    struct Case {
        ContactField field;
        std::string text;
        bool accepted;
    };
    // Lengths sit on both sides of the limits: WeChat ids of 4 and 5 characters, then 20 and 21,
    // and QQ numbers of 10 and 11 digits. The last WeChat text has five characters, so it fails
    // for its script and not its length.
    const Case cases[] = {
        {EmergencyName, "王", false},       {EmergencyName, "王二", true},      {EmergencyName, "Wang", false},
        {EmergencyName, "王大明", false},  // HR's own value is no change
        {EmergencyTel, "13812345678", true}, {EmergencyTel, "013812345678", true}, {EmergencyTel, "17012345678", false},
        {EmergencyTel, "010-12345678", true}, {EmergencyTel, "01012345678", true}, {EmergencyTel, "0371-1234567", true},
        {EmergencyTel, "010-02345678", false}, {EmergencyTel, "010 12345678", false},
        {EmergencyTel, "13900001111", false},
        {Qq, "12345", true},   {Qq, "01234", false}, {Qq, "1234567890", true}, {Qq, "12345678901", false},
        {Qq, "12345a", false}, {Qq, "10001001", false},
        {WeChat, "ab_1", false}, {WeChat, "ab_12", true}, {WeChat, std::string(20, 'w'), true},
        {WeChat, std::string(21, 'w'), false}, {WeChat, "ab-123", false}, {WeChat, "微信號碼五", false},
    };
    ASSERT_NO_FATAL_FAILURE(openNew());
    for (ContactField f : {EmergencyName, EmergencyTel, Qq, WeChat}) ASSERT_NO_FATAL_FAILURE(openField(f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(enter(c.field, c.text));
        EXPECT_EQ(form->entryField(c.field)->rightImgName(), c.accepted ? "check16" : "wrong16");
        // Nothing is asked of the button after an accepted value, because another open field may
        // still be empty and hold it off.
        if (!c.accepted) EXPECT_FALSE(form->saveBtn()->isEnabled());
        // Leaves a well-formed value that differs from HR's, so a rejected entry does not linger
        // into the next case.
        ASSERT_NO_FATAL_FAILURE(enter(c.field, c.field == WeChat ? "wx_00001" : c.field == Qq ? "20002" : c.field == EmergencyTel ? "13812345678" : "李四"));
    }
}

// No papers: the change is saved with the user's department and no attachment group,
// submitted as confirmed at once, and the screen goes back past the type menu.
TEST_F(PersonalContactFormTest, ANewChangeIsSavedWithoutPapersAndConfirmedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openNew());
    EXPECT_EQ(form->title(), "聯繫方式修改");
    EXPECT_EQ(form->currentValue(WeChat)->text(), "暫無數據");
    ASSERT_NO_FATAL_FAILURE(openField(Qq));
    ASSERT_NO_FATAL_FAILURE(openField(WeChat));
    ASSERT_NO_FATAL_FAILURE(enter(Qq, "20002"));
    // Calls the handler directly, which checks the message whatever the button's state.
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "微信號碼處於編輯狀態不能為空");
    ASSERT_NO_FATAL_FAILURE(enter(WeChat, "wx_new01"));
    ASSERT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(driver().tap("添加附件").ok);  // nothing to attach
    ASSERT_TRUE(press("保存").ok) << driver().screen();
    settle();
    Json body = sent(kContactSave).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    EXPECT_EQ(body["personApplyB"]["applyType"], "B");
    // The default makes a missing key and an empty string pass alike.
    EXPECT_EQ(body["personApplyB"].value("affixGroupNo", std::string()), "");
    EXPECT_EQ(body["personApplyB"]["changeFields"],
              (Json{{{"changedFieldNo", "QQ_NO"}, {"changedFieldName", "QQ號"}, {"currentValue", "20002"},
                     {"previousValue", "10001001"}},
                    {{"changedFieldNo", "WE_CHAT_NO"}, {"changedFieldName", "微信號"}, {"currentValue", "wx_new01"},
                     {"previousValue", ""}}}));
    ASSERT_TRUE(form->submitBtn()->isEnabled());

    // Replaced only after the save has settled, so the status 1 answer can belong to the submit
    // alone.
    answer(kContactState, Json{{"status", "1"}});
    ASSERT_TRUE(press("提交").ok);
    settle();
    EXPECT_EQ(sent(kContactState).back().json(), (Json{{"personalInfoApplyHId", 902}, {"status", "1"}}));
    EXPECT_EQ(form->formState()->text(), "確認");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(lastOverlay(), "提交成功");
    EXPECT_EQ(window->topViewController(), list.get());
}

// While HR works on a change its edit buttons stay tappable and say why nothing opens; a
// confirmed one's are simply off. Neither shows the save and submit buttons.
TEST_F(PersonalContactFormTest, OnlyAChangeInWorkAnswersItsEditButtons) {
    for (const auto& [status, answers] : {std::pair<std::string, bool>{"1", false}, {"3", true}}) {
        list = std::make_shared<ViewController>();
        window = show(list);
        // The creator is the logged-in user, so the status alone decides what the form allows.
        form = std::dynamic_pointer_cast<PersonalContactViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier(
                "personalContactVC",
                Json{{"onePersonalInfo",
                      {{"personalInfoApplyBId", 77}, {"personalInfoApplyHId", 177}, {"creater", "A0001"},
                       {"createrName", "王小明"}, {"personalInfoApplStatus", status}, {"applyType", "B"},
                       {"changeFields", Json::array({Json{{"changedFieldNo", "QQ_NO"}, {"currentValue", "20002"}}})}}}}));
        ASSERT_TRUE(form);
        list->navigationController()->pushViewController(form, false);
        settle();
        EXPECT_FALSE(driver().tap("保存").ok) << status;
        EXPECT_EQ(driver().tap(form->editButton(Qq)).ok, answers) << status;
        settle();
        // Status 1 runs first, before any overlay has been shown, so an empty string here means
        // the tap stayed silent.
        EXPECT_EQ(lastOverlay(), answers ? "只有表單狀態為開立或駁回時可修改" : "") << status;
        EXPECT_FALSE(driver().type(form->entryField(Qq), "3").ok) << status;
        EXPECT_TRUE(sent(kContactSave).empty());
    }
}

// At rest only what acts is numbered: a value's row opens its change, the heading's rows
// do nothing; while something is typed, a tap on the heading ends the typing.
TEST_F(PersonalContactFormTest, TheHeadingTakesATapOnlyToEndTheTyping) {
    ASSERT_NO_FATAL_FAILURE(openNew());
    std::string screen = driver().screen();
    // The newline directly before the label shows that the row has no number, while the QQ row
    // further down follows the closing bracket of one.
    EXPECT_NE(screen.find("\n表單編號: · 此項將由系統自動生成"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\n表單狀態: · 開立"), std::string::npos) << screen;
    EXPECT_NE(screen.find("] QQ號碼 · 10001001"), std::string::npos) << screen;
    EXPECT_FALSE(driver().tap("表單狀態").ok);

    ASSERT_NO_FATAL_FAILURE(openField(Qq));
    // Types through the driver and not through enter, which would end the editing that the heading
    // tap has to end.
    ASSERT_TRUE(driver().type(form->entryField(Qq), "20002").ok) << driver().screen();
    EXPECT_TRUE(form->entryField(Qq)->isEditing());
    auto tapped = driver().tap("表單狀態");
    EXPECT_TRUE(tapped.ok) << tapped.message << "\n" << driver().screen();
    EXPECT_FALSE(form->entryField(Qq)->isEditing());
}

}  // namespace
}  // namespace hv::test
