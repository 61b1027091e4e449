/*
 * Drives the education change form by its visible controls and checks what it shows, refuses and
 * sends. The fixture logs in and sets the server's answers, openNew puts the form on a navigation
 * stack, and each test then opens fields, enters or picks values, stores a certificate and saves.
 * The results are read from the entry marks, from the overlay messages and from the request bodies
 * that sent() returns. A field has to be opened before it is entered, and the answers must be set
 * before the form loads.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "profile/forms/PersonalEducationViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

const char* kEducationSave = "hr/personalApply_savePersonalApplys.action";
const char* kEducationState = "hr/personalApply_updateInfoEditApplyState.action";

// Unscoped on purpose of use: the values convert to the indexes that editButton, currentValue and
// entryField take, so their order must match the form's fields.
enum EducationField : std::size_t { Degree, College, Profession, GraduateDate };

class PersonalEducationFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        // Each held value serves a check: code "04" must be shown by its table name, the empty
        // profession as the no-data text, and the date without its time.
        answer("hr/personalApply_queryPersonalInfo.action",
               Json{{"emp",
                     {{"empNo", "A0001"}, {"degress", "04"}, {"college", "深圳大學"}, {"profession", ""},
                      {"graduateDate", "2012-07-01T00:00:00"}}}});
        // The picker rows follow this order from 0, so row 1 is "04", the held degree, and row 2
        // is "05".
        answerCodeTable("HR_PERSON_CHANGE_FIELD", "DEGRESS", {{"03", "大專"}, {"04", "本科"}, {"05", "碩士"}});
        answer("hr/queryAffix.action", Json{{"fileInfoList", Json::array()}});
        // The id 903 given here has to come back in the later state request.
        answer(kEducationSave, Json{{"personApplyB",
                                     {{"personalInfoApplyHId", 903}, {"personalInfoFormNo", "PI803"},
                                      {"creater", "A0001"}, {"createrName", "王小明"}, {"empNo", "A0001"},
                                      {"personalInfoApplStatus", "0"}, {"applyType", "D"}}}});
        answer(kEducationState, Json{{"status", "0"}});
    }
    // Puts the form above a menu and a plain controller, so that a test can tell leaving the form
    // from returning to the bottom. An ASSERT in a helper ends only the helper, which is why tests
    // wrap these calls in ASSERT_NO_FATAL_FAILURE.
    void openNew() {
        list = std::make_shared<ViewController>();
        window = show(list);
        auto board = Storyboard::storyboardWithName("Service");
        auto menu = board->instantiateViewControllerWithIdentifier("personalEditType");
        form = std::dynamic_pointer_cast<PersonalEducationViewController>(
            board->instantiateViewControllerWithIdentifier("personalEducationVC", Json::object()));
        ASSERT_TRUE(menu && form);
        list->navigationController()->pushViewController(menu, false);
        list->navigationController()->pushViewController(form, false);
        settle();
    }
    void openField(EducationField f) {
        ASSERT_TRUE(driver().tap(form->editButton(f)).ok) << driver().screen();
        settle();
    }
    // Clears first because the cases reuse one field; ending the editing completes the entry
    // before its mark or text is read.
    void enter(EducationField f, const std::string& text) {
        ASSERT_TRUE(driver().clear(form->entryField(f)).ok) << driver().screen();
        ASSERT_TRUE(driver().type(form->entryField(f), text).ok) << driver().screen();
        form->view()->endEditing(true);
        settle();
    }
    // The certificate's photo stored on the server in group G3.
    void storeCertificate() {
        // Fills the panel by hand, without an upload. btnCheck comes last so that it sees the
        // group number, the one item and the count together.
        auto panel = form->photoBigView();
        panel->affixGroupNo = "G3";
        panel->photoItem.assign(1, PhotoItem{});
        panel->myPhotoPoint = 1;
        form->btnCheck();
    }
    // Tries the button where the table stands and, if that fails, pages down once and returns the
    // second try's result.
    ActionResult press(const std::string& title) {
        if (auto done = driver().tap(title); done.ok) return done;
        driver().nextPage(form->tableView());
        return driver().tap(title);
    }
    // The empty string for no overlay lets a comparison fail normally, where back() on an empty
    // vector would be undefined.
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    std::shared_ptr<PersonalEducationViewController> form;
    std::shared_ptr<ViewController> list;
    std::shared_ptr<Window> window;
};

TEST_F(PersonalEducationFormTest, SchoolAndMajorMustBeNewChineseNames) {
    struct Case {
        EducationField field;
        std::string text;
        bool accepted;
    };
    // The refusals cover a single character, Latin letters, the college already held, a digit
    // after Chinese characters, and entries that are empty or only blanks.
    const Case cases[] = {
        {College, "清華大學", true}, {College, "清", false}, {College, "MIT", false},
        {College, "深圳大學", false}, {College, std::string() + "大學" + "2", false},
        {College, " 北京大學\n", true},  // checked trimmed
        {College, "   ", false},
        {Profession, "軟件工程", true}, {Profession, "", false},
    };
    ASSERT_NO_FATAL_FAILURE(openNew());
    ASSERT_NO_FATAL_FAILURE(openField(College));
    ASSERT_NO_FATAL_FAILURE(openField(Profession));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(enter(c.field, c.text));
        EXPECT_EQ(form->entryField(c.field)->rightImgName(), c.accepted ? "check16" : "wrong16");
    }
}

// The degree comes from its table and goes as its code; the graduation date is a past
// day sent as it is shown; the submitted change names the graduation certificate.
TEST_F(PersonalEducationFormTest, ANewChangeSendsTheDegreeCodeAndAPastDayAndWaitsForTheCertificate) {
    ASSERT_NO_FATAL_FAILURE(openNew());
    EXPECT_EQ(form->title(), "學歷信息修改");
    EXPECT_EQ(form->currentValue(Degree)->text(), "本科");
    EXPECT_EQ(form->currentValue(Profession)->text(), "暫無數據");
    EXPECT_EQ(form->currentValue(GraduateDate)->text(), "2012-07-01");

    ASSERT_NO_FATAL_FAILURE(openField(Degree));
    ASSERT_TRUE(driver().tap(form->entryField(Degree)).ok);
    // Row 1 is the degree already held. The refusal leaves the picker open, so row 2 is picked
    // below without tapping the field again.
    ASSERT_TRUE(driver().pickRow("changePicker", 1).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(lastOverlay(), "所選值不能與原值相同");
    ASSERT_TRUE(driver().pickRow("changePicker", 2).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->entryField(Degree)->text(), "碩士");

    ASSERT_NO_FATAL_FAILURE(openField(GraduateDate));
    ASSERT_TRUE(driver().tap(form->entryField(GraduateDate)).ok);
    auto picker = form->pickerSheet()->datePicker();
    ASSERT_TRUE(picker);
    // The record holds 2012-07-01T00:00:00, yet picking the plain day counts as the same value:
    // the time part plays no role.
    ASSERT_TRUE(driver().pickDate(picker, "2012-07-01").ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(lastOverlay(), "所選值不能與原值相同");
    // Years back, as graduations are.
    ASSERT_TRUE(driver().pickDate(picker, "2015-06-30").ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->entryField(GraduateDate)->text(), "2015-06-30");

    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "請上傳所需附件");
    storeCertificate();
    ASSERT_TRUE(press("保存").ok) << driver().screen();
    settle();
    // The first save ever sent must carry G3, which also shows that the attempt without a
    // certificate sent nothing.
    Json body = sent(kEducationSave).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    EXPECT_EQ(body["personApplyB"]["applyType"], "D");
    EXPECT_EQ(body["personApplyB"]["affixGroupNo"], "G3");
    // Only the two changed fields go out. The previous date keeps the time part as the server gave
    // it, while the new one is the bare day.
    EXPECT_EQ(body["personApplyB"]["changeFields"],
              (Json{{{"changedFieldNo", "DEGRESS"}, {"changedFieldName", "學歷"}, {"currentValue", "05"},
                     {"previousValue", "04"}},
                    {{"changedFieldNo", "GRADUATE_DATE"}, {"changedFieldName", "畢業日期"},
                     {"currentValue", "2015-06-30"}, {"previousValue", "2012-07-01T00:00:00"}}}));

    // Replaces the "0" answer from SetUp, and must do so before the submit is pressed.
    answer(kEducationState, Json{{"status", "V"}, {"msg", "請攜帶戶籍證明"}});
    ASSERT_TRUE(press("提交").ok);
    settle();
    EXPECT_EQ(sent(kEducationState).back().json(), (Json{{"personalInfoApplyHId", 903}, {"status", "V"}}));
    EXPECT_EQ(form->formState()->text(), "待驗證");
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // The server's msg names a different paper, so this text shows that the alert's wording does
    // not come from that msg.
    EXPECT_EQ(alerts.back()->title(),
              "您好，您所修改的個人信息需驗證附件原件，請3個工作日內攜帶您的畢業證原件至一站式服務中心驗證後為您作業!");
    ASSERT_TRUE(driver().tapAlertButton("確定").ok);
    settle();
    // Confirming the alert takes both the form and the menu off the stack.
    EXPECT_EQ(window->topViewController(), list.get());
}

// The school and the major are checked trimmed but go as they were typed.
TEST_F(PersonalEducationFormTest, ASchoolNameWithBlanksPassesAndIsSentAsTyped) {
    ASSERT_NO_FATAL_FAILURE(openNew());
    ASSERT_NO_FATAL_FAILURE(openField(College));
    ASSERT_NO_FATAL_FAILURE(enter(College, "  北京大學 "));
    EXPECT_EQ(form->entryField(College)->rightImgName(), "check16");
    EXPECT_EQ(form->entryField(College)->text(), "  北京大學 ");
    storeCertificate();
    ASSERT_TRUE(press("保存").ok) << driver().screen();
    settle();
    // Stops the test here if no save went out, before at(0) is asked for a request that does not
    // exist.
    ASSERT_FALSE(sent(kEducationSave).empty());
    Json body = sent(kEducationSave).at(0).json().value_or(Json());
    EXPECT_EQ(body["personApplyB"]["changeFields"],
              (Json{{{"changedFieldNo", "COLLEGE"}, {"changedFieldName", "學校名稱"}, {"currentValue", "  北京大學 "},
                     {"previousValue", "深圳大學"}}}));
}

}  // namespace
}  // namespace hv::test
