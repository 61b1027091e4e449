/*
 * Checks the marital status form: which rows it shows, which spouse values it accepts, and what it
 * saves. The held state is a parameter of openNew, which builds a new window and form on each
 * call, so a test can go through several states. Rows and refusals depend on both the held state
 * and the one picked since, and the tests tell the two apart by the overlay messages. The spouse
 * look-up has its own answer, which affects the mark on the work number but not the save.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "profile/forms/PersonalIsMarryViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

const char* kMarrySave = "hr/personalApply_savePersonalApplys.action";
using F = PersonalIsMarryViewController::Field;

class PersonalIsMarryFormTest : public AppFixture {
protected:
    void SetUp() override {
        // The name, number and sex given here matter later: the employee's own name and number are
        // refused as the spouse's, and the look-up request carries sex "1".
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}, {"empSex", "1"}});
        answer(kMarrySave, Json{{"personApplyB",
                                 {{"personalInfoApplyHId", 904}, {"personalInfoFormNo", "PI804"}, {"creater", "A0001"},
                                  {"createrName", "王小明"}, {"empNo", "A0001"}, {"personalInfoApplStatus", "0"},
                                  {"applyType", "C"}}}});
        answer("hr/personalApply_updateInfoEditApplyState.action", Json{{"status", "0"}});
        // By default the look-up finds nobody, since the object has no "emp"; a test that wants a
        // hit replaces this answer.
        answer(PersonalIsMarryViewController::kSpouseLookUpPath, Json::object());
    }
    // A new application of an employee whose record holds `married` ("1", "0" or "").
    void openNew(const std::string& married) {
        // Set before the form is built, so each opening loads its own state. Only a married record
        // has a spouse name, 陳美玲; the spouse's ID and work numbers are empty in every case.
        answer("hr/personalApply_queryPersonalInfo.action",
               Json{{"emp",
                     {{"empNo", "A0001"}, {"isMarried", married}, {"partnerName", married == "1" ? "陳美玲" : ""},
                      {"partnerIdNumber", ""}, {"partnerEmpNo", ""}}}});
        window = show(std::make_shared<ViewController>());
        form = std::dynamic_pointer_cast<PersonalIsMarryViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("personalIsMarryVC",
                                                                                              Json::object()));
        ASSERT_TRUE(form);
        window->topViewController()->navigationController()->pushViewController(form, false);
        settle();
    }
    // The order is state, name, ID number, work number; the expected vectors below rely on it.
    std::vector<bool> rowsShown() const {
        return {form->showsRowOf(F::Married), form->showsRowOf(F::SpouseName), form->showsRowOf(F::SpouseId),
                form->showsRowOf(F::SpouseWorkNo)};
    }
    void openField(F f) {
        ASSERT_TRUE(driver().tap(form->editButton(f)).ok) << driver().screen();
        settle();
    }
    // Picks row 0 ("已婚") or 1 ("未婚") and confirms.
    void pickState(std::size_t row) {
        ASSERT_TRUE(driver().tap(form->entryField(F::Married)).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("changePicker", row).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok);
        settle();
    }
    void enter(F f, const std::string& text) {
        ASSERT_TRUE(driver().clear(form->entryField(f)).ok) << driver().screen();
        ASSERT_TRUE(driver().type(form->entryField(f), text).ok) << driver().screen();
        form->view()->endEditing(true);
        settle();
    }
    // Puts one stored photo in group G5 straight into the panel, then has btnCheck run on the
    // finished state.
    void storePhotos() {
        auto panel = form->photoBigView();
        panel->affixGroupNo = "G5";
        panel->photoItem.assign(1, PhotoItem{});
        panel->myPhotoPoint = 1;
        form->btnCheck();
    }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    std::shared_ptr<PersonalIsMarryViewController> form;
    std::shared_ptr<Window> window;
};

TEST_F(PersonalIsMarryFormTest, RowsFollowTheHeldStateAndThePickedOne) {
    ASSERT_NO_FATAL_FAILURE(openNew("0"));
    EXPECT_EQ(rowsShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(form->currentValue(F::Married)->text(), "未婚");
    ASSERT_NO_FATAL_FAILURE(openField(F::Married));
    // Row 1 equals the held "0", so the refusal speaks of the original value. The later refusal of
    // row 0 compares with the entry instead and names the state.
    ASSERT_NO_FATAL_FAILURE(pickState(1));
    EXPECT_EQ(lastOverlay(), "所修改值與原值相同");
    ASSERT_NO_FATAL_FAILURE(pickState(0));
    EXPECT_EQ(form->entryField(F::Married)->text(), "已婚");
    EXPECT_EQ(rowsShown(), (std::vector<bool>{true, true, true, true}));
    // Picking again what is entered names it.
    ASSERT_NO_FATAL_FAILURE(pickState(0));
    EXPECT_EQ(lastOverlay(), "已經為已婚不用修改");

    ASSERT_NO_FATAL_FAILURE(openNew(""));
    // With no state on record the spouse rows are shown, but the spouse name cannot be edited
    // until 已婚 is picked, as the next steps show.
    EXPECT_EQ(rowsShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(form->currentValue(F::Married)->text(), "暫無數據");
    // No spouse data while the state is not, and is not becoming, married.
    ASSERT_NO_FATAL_FAILURE(openField(F::SpouseName));
    // Passes either when the tap is refused or when it goes through without giving the field the
    // focus.
    EXPECT_FALSE(driver().tap(form->entryField(F::SpouseName)).ok && form->entryField(F::SpouseName)->isFirstResponder());
    EXPECT_EQ(lastOverlay(), "婚否信息不為已婚或未修改為已婚");
}

// Picking 未婚 takes the spouse entries out of what is saved, and picking it again is
// refused by its own name.
TEST_F(PersonalIsMarryFormTest, UnmarriedSavesNoSpouseEntries) {
    ASSERT_NO_FATAL_FAILURE(openNew("1"));
    EXPECT_EQ(rowsShown(), (std::vector<bool>{true, true, true, true}));
    ASSERT_NO_FATAL_FAILURE(openField(F::SpouseName));
    // Entered while the state is still married, so that there is a spouse value for the later pick
    // to remove.
    ASSERT_NO_FATAL_FAILURE(enter(F::SpouseName, "李四"));
    ASSERT_NO_FATAL_FAILURE(openField(F::Married));
    ASSERT_NO_FATAL_FAILURE(pickState(1));
    EXPECT_EQ(rowsShown(), (std::vector<bool>{true, false, false, false}));
    // The record holds "1", so 未婚 differs from the original; this second pick is refused only
    // because it is already entered.
    ASSERT_NO_FATAL_FAILURE(pickState(1));
    EXPECT_EQ(lastOverlay(), "已經為未婚不用修改");
    storePhotos();
    ASSERT_TRUE(form->saveBtn()->isEnabled());
    form->saveBtnClick();
    settle();
    // 李四 was typed but does not appear: the state is the single change, sent as the code "0"
    // against "1".
    EXPECT_EQ(sent(kMarrySave).at(0).json().value()["personApplyB"]["changeFields"],
              (Json{{{"changedFieldNo", "IS_MARRIED"}, {"changedFieldName", "婚否"}, {"currentValue", "0"},
                     {"previousValue", "1"}}}));
}

TEST_F(PersonalIsMarryFormTest, SpouseValuesAreCheckedAndHrsOwnIsNeverSaved) {
    struct Case {
        F field;
        std::string text;
        bool accepted;
    };
    // Names need two Chinese characters or more than two letters, judging by 李 and Al, and may not
    // be the employee's own. ID numbers pass with 15 digits, or with 17 and a final x, but not
    // with 16. A work number passes as one letter and six digits, in lower case too.
    const Case cases[] = {
        {F::SpouseName, "李小紅", true},  {F::SpouseName, "Alice", true},  {F::SpouseName, "李", false},
        {F::SpouseName, "Al", false},     {F::SpouseName, "12ab", false},  {F::SpouseName, "王小明", false},
        {F::SpouseName, "陳美玲", false},  // HR's value
        {F::SpouseId, "440301199105061", true}, {F::SpouseId, "44030119910506123x", true},
        {F::SpouseId, "4403011991050612", false},
        {F::SpouseWorkNo, "a123456", true}, {F::SpouseWorkNo, "A0001", false}, {F::SpouseWorkNo, "AB12345", false},
    };
    ASSERT_NO_FATAL_FAILURE(openNew("1"));
    for (F f : {F::SpouseName, F::SpouseId, F::SpouseWorkNo}) ASSERT_NO_FATAL_FAILURE(openField(f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(enter(c.field, c.text));
        // An accepted work number is left out because its mark comes from the look-up, which here
        // finds nobody and would show "wrong16" for a well-formed number.
        if (c.field != F::SpouseWorkNo || !c.accepted)
            EXPECT_EQ(form->entryField(c.field)->rightImgName(), c.accepted ? "check16" : "wrong16");
    }
    // HR's own name, entered after an accepted one, is rejected and stops the save.
    ASSERT_NO_FATAL_FAILURE(enter(F::SpouseName, "李小紅"));
    ASSERT_NO_FATAL_FAILURE(enter(F::SpouseName, "陳美玲"));
    storePhotos();
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    // Called directly although the button is disabled: the handler must refuse by itself and say
    // why.
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "配偶姓名只能是漢字或字母，請重新填寫");
    EXPECT_TRUE(sent(kMarrySave).empty());
}

// The look-up marks the number and never stops the save.
TEST_F(PersonalIsMarryFormTest, TheSpouseLookUpOnlyMarksTheNumber) {
    ASSERT_NO_FATAL_FAILURE(openNew("1"));
    ASSERT_NO_FATAL_FAILURE(openField(F::SpouseWorkNo));
    ASSERT_NO_FATAL_FAILURE(enter(F::SpouseWorkNo, "b123456"));
    // The typed b123456 is sent with a capital letter.
    EXPECT_EQ(sent(PersonalIsMarryViewController::kSpouseLookUpPath).back().json(),
              (Json{{"empNo", "B123456"}, {"sex", "1"}}));
    EXPECT_EQ(form->entryField(F::SpouseWorkNo)->rightImgName(), "wrong16");
    storePhotos();
    // The number is marked wrong, yet the save stays enabled.
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    // With an "emp" in the answer, the next entry looks up again and gets the good mark.
    answer(PersonalIsMarryViewController::kSpouseLookUpPath, Json{{"emp", {{"empName", "陳美玲"}}}});
    ASSERT_NO_FATAL_FAILURE(enter(F::SpouseWorkNo, "B654321"));
    EXPECT_EQ(form->entryField(F::SpouseWorkNo)->rightImgName(), "check16");
}

// Without papers the save says which are missing, also when HR holds no state.
TEST_F(PersonalIsMarryFormTest, ASaveWithoutPapersNamesThem) {
    // Row 0, 已婚, asks for the marriage certificate and row 1, 未婚, for the divorce certificate.
    const std::pair<std::size_t, const char*> cases[] = {{0, "請上傳結婚証照片"}, {1, "請上傳離婚證照片"}};
    for (const auto& [row, message] : cases) {
        // The empty state makes both rows a real change; with "1" or "0" held, one of them would
        // be refused as unchanged.
        ASSERT_NO_FATAL_FAILURE(openNew(""));
        ASSERT_NO_FATAL_FAILURE(openField(F::Married));
        ASSERT_NO_FATAL_FAILURE(pickState(row));
        form->saveBtnClick();
        EXPECT_EQ(lastOverlay(), message);
    }
    EXPECT_TRUE(sent(kMarrySave).empty());
}

}  // namespace
}  // namespace hv::test
