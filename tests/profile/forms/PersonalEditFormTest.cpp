/*
 * Exercises the identity change form from opening to save, submit and leaving, with a simulated
 * person on one side and canned server answers on the other. Set-up registers the login, HR's
 * record, two code tables and the save and state answers; opening then builds the form from an
 * optional stored application and fills the shared form, list, menu and window pointers. Tests
 * open fields, enter or pick values and put papers in the attachment panel, since saving needs
 * both a valid change and papers. Results are read from the buttons, marks, overlays, alerts,
 * recorded requests and the top screen.
 */
#include <gtest/gtest.h>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "profile/forms/PersonalEditViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

const char* kInfo = "hr/personalApply_queryPersonalInfo.action";
const char* kSave = "hr/personalApply_savePersonalApplys.action";
const char* kState = "hr/personalApply_updateInfoEditApplyState.action";

// The fields in their rows.
enum Field : std::size_t { Name, IdNumber, Address, EndDate, Nation, Registration };

// HR's side of every comparison: a value equal to one of these is refused as unchanged, and these
// are sent as the previous values. The end date carries a midnight time that the form does not
// show, and the empty registration type covers a field without a value.
Json employee() {
    return Json{{"empNo", "A0001"},           {"empName", "王小明"},
                {"idNumber", "440301199004121234"}, {"idCardAddress", "深圳市龍華區100號"},
                {"idCardEnddate", "2030-05-01T00:00:00"}, {"nation", "01"},
                {"registrationType", ""}};
}

// Holds two saved changes, nation 01 to 03 and the end date from 2030 to 2036, so those two fields
// open by themselves. Status and creator are parameters because together they decide whether the
// form may be edited. Department D300 and group G7 differ from the login's D100 and the helper's
// G1, which lets a test see which source was used.
Json storedApply(const std::string& status, const std::string& creater = "A0001") {
    return Json{{"personalInfoApplyBId", 601},
                {"personalInfoApplyHId", 701},
                {"personalInfoFormNo", "PI601"},
                {"empNo", "A0001"},
                {"creater", creater},
                {"createrName", "王小明"},
                {"personalInfoApplStatus", status},
                {"rejectReason", "照片不清晰"},
                {"applyType", "A"},
                {"applyDeptNo", "D300"},
                {"affixGroupNo", "G7"},
                {"changeFields",
                 {{{"personChangeFieldId", 1}, {"changedFieldNo", "NATION"}, {"changedFieldName", "民族"},
                   {"previousValue", "01"}, {"currentValue", "03"}},
                  {{"personChangeFieldId", 2}, {"changedFieldNo", "ID_CARD_ENDDATE"}, {"changedFieldName", "身份證結束日期"},
                   {"previousValue", "2030-05-01T00:00:00"}, {"currentValue", "2036-05-01T00:00:00"}}}}};
}

class PersonalEditFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        answer(kInfo, Json{{"emp", employee()}});
        // Row order matters to the picker tests: row 0 is the code HR already holds, 01, and row 1
        // is the one they change to, 03.
        answerCodeTable("HR_PERSON_CHANGE_FIELD", "NATION", {{"01", "漢族"}, {"03", "回族"}});
        answerCodeTable("PD_EMPLOYEE", "REGISTRATION_TYPE", {{"1", "城鎮戶口"}, {"2", "農村戶口"}});
        answer("hr/queryAffix.action", Json{{"fileInfoList", Json::array()}});
        // The header id 901 returns in the state requests, and the form number PI801 replaces the
        // placeholder on screen, so both show that this answer was read.
        answer(kSave, Json{{"personApplyB",
                            {{"personalInfoApplyBId", 801}, {"personalInfoApplyHId", 901}, {"personalInfoFormNo", "PI801"},
                             {"creater", "A0001"}, {"createrName", "王小明"}, {"empNo", "A0001"},
                             {"personalInfoApplStatus", "0"}, {"applyType", "A"}}}});
        answer(kState, Json{{"status", "0"}});
    }
    // Opened as the list and the message centre open it: by its identifier with the
    // stored application (none for a new one), over the list and the type menu.
    void open(const std::optional<Json>& apply) {
        // Without an application the form gets an empty object and starts a new one; with one, it
        // gets the stored record under its key.
        Json values = apply ? Json{{"onePersonalInfoA", *apply}} : Json::object();
        form = std::dynamic_pointer_cast<PersonalEditViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("personalEditVC", values));
        ASSERT_TRUE(form);
        list = std::make_shared<ViewController>();
        window = show(list);
        // Only a new application has the type menu beneath it, so leaving a stored one lands on
        // the list in one step.
        if (!apply) {
            menu = Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("personalEditType");
            ASSERT_TRUE(menu);
            list->navigationController()->pushViewController(menu, false);
        }
        list->navigationController()->pushViewController(form, false);
        settle();
    }
    void openField(Field f) {
        // The edit button is a toggle: calling this on a field that is already open closes it, and
        // the tests of rejected applications use it that way.
        ASSERT_TRUE(driver().tap(form->editButton(f)).ok) << driver().screen();
        settle();
    }
    // What a person types replaces what the field held.
    void enter(Field f, const std::string& text) {
        ASSERT_TRUE(driver().clear(form->entryField(f)).ok) << driver().screen();
        ASSERT_TRUE(driver().type(form->entryField(f), text).ok) << driver().screen();
        form->view()->endEditing(true);
        settle();
    }
    // Papers stored on the server in group G1.
    void storePhotos(int n) {
        // Fills the panel by hand in place of an upload. The number of slots and the count have to
        // agree, and the check comes last so that it sees the group and count just written.
        // Whatever group the panel held is overwritten with G1, so a test that looks at another
        // group must do so first.
        auto panel = form->photoBigView();
        panel->affixGroupNo = "G1";
        panel->photoItem.assign(std::size_t(n), PhotoItem{});
        panel->myPhotoPoint = n;
        form->btnCheck();
    }
    // The save and submit row is below the fold once fields are open: the person scrolls.
    ActionResult press(const std::string& title) {
        if (auto done = driver().tap(title); done.ok) return done;
        driver().nextPage(form->tableView());
        return driver().tap(title);
    }
    std::vector<std::shared_ptr<AlertView>> alerts() const { return AlertView::visibleAlerts(); }
    // A plain pointer for comparing with list.get(), menu.get() or form.get(); the window keeps
    // ownership.
    ViewController* top() const { return window->topViewController(); }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    // Held here so that a test can still read the form's labels after the form has been popped.
    std::shared_ptr<PersonalEditViewController> form;
    std::shared_ptr<ViewController> list, menu;
    std::shared_ptr<Window> window;
};

TEST_F(PersonalEditFormTest, NewApplicationSavesItsChangesThenWaitsForVerification) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    EXPECT_EQ(form->title(), "個人身份信息修改");
    EXPECT_EQ(form->formNo()->text(), "此項將由系統自動生成");
    EXPECT_EQ(form->creater()->text(), "A0001-王小明");
    EXPECT_EQ(form->formState()->text(), "開立");
    EXPECT_EQ(form->currentValue(Name)->text(), "王小明");
    EXPECT_EQ(form->currentValue(EndDate)->text(), "2030-05-01");
    EXPECT_EQ(form->currentValue(Nation)->text(), "漢族");
    EXPECT_EQ(form->currentValue(Registration)->text(), "暫無數據");
    EXPECT_FALSE(driver().tap("保存").ok);
    // The button cannot be tapped with nothing open, so the handler is called directly to reach
    // its message.
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "請至少修改一處");

    ASSERT_NO_FATAL_FAILURE(openField(Address));
    // The blanks around the address are deliberate: the saved value further down has none, so the
    // form trims what was typed.
    ASSERT_NO_FATAL_FAILURE(enter(Address, "  深圳市龍華區200號 "));
    EXPECT_EQ(form->entryField(Address)->rightImgName(), "check16");
    EXPECT_FALSE(form->saveBtn()->isEnabled());  // no papers yet
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "請上傳所需附件");
    storePhotos(1);
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());

    // The nation picker offers the table's rows; the held one is refused.
    ASSERT_NO_FATAL_FAILURE(openField(Nation));
    // Tapping the entry field brings up the picker sheet; the row is then chosen and confirmed as
    // separate steps.
    ASSERT_TRUE(driver().tap(form->entryField(Nation)).ok);
    ASSERT_TRUE(driver().pickRow("changePicker", 0).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(lastOverlay(), "修改值與原來值相同");
    EXPECT_EQ(form->entryField(Nation)->text(), "");
    // The sheet is still up after the refusal, so another row can be picked without tapping the
    // field again.
    ASSERT_TRUE(driver().pickRow("changePicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->entryField(Nation)->text(), "回族");

    ASSERT_TRUE(press("保存").ok) << driver().screen();
    settle();
    auto saves = sent(kSave);
    ASSERT_EQ(saves.size(), 1u);
    Json body = saves[0].json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    Json apply = body["personApplyB"];
    EXPECT_EQ(apply["creater"], "A0001");
    EXPECT_EQ(apply["createrName"], "王小明");
    EXPECT_EQ(apply["empNo"], "A0001");
    EXPECT_EQ(apply["applyType"], "A");
    EXPECT_EQ(apply["personalInfoApplStatus"], "0");
    EXPECT_EQ(apply["affixGroupNo"], "G1");
    // Collected address first, codes for the coded field, HR's values as the previous ones.
    EXPECT_EQ(apply["changeFields"],
              (Json{{{"changedFieldNo", "ID_CARD_ADDRESS"}, {"changedFieldName", "身份證地址"},
                     {"currentValue", "深圳市龍華區200號"}, {"previousValue", "深圳市龍華區100號"}},
                    {{"changedFieldNo", "NATION"}, {"changedFieldName", "民族"}, {"currentValue", "03"},
                     {"previousValue", "01"}}}));
    // A save is two requests: the application first, then a state request with the header id from
    // its answer, here 901 with status 0.
    EXPECT_EQ(sent(kState).at(0).json(), (Json{{"personalInfoApplyHId", 901}, {"status", "0"}}));
    EXPECT_EQ(lastOverlay(), "保存成功");
    EXPECT_EQ(form->formNo()->text(), "PI801");
    // Once saved, the entry equals the stored value, so its mark goes away, save turns off and
    // submit turns on.
    EXPECT_EQ(form->entryField(Address)->rightImgName(), "");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    // Changed after the save, which has used up the status 0 answer. The returned status sets the
    // state label and makes the form read-only, and the message becomes the alert's title.
    answer(kState, Json{{"status", "V"}, {"msg", "請到一站式服務中心驗證"}});
    ASSERT_TRUE(press("提交").ok);
    settle();
    EXPECT_EQ(sent(kSave).size(), 1u);  // a submit sends no save
    EXPECT_EQ(sent(kState).back().json(), (Json{{"personalInfoApplyHId", 901}, {"status", "V"}}));
    EXPECT_EQ(form->formState()->text(), "待驗證");
    EXPECT_TRUE(form->isReadOnly());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back()->title(), "請到一站式服務中心驗證");
    // Checked while the alert is still up; the form goes back only after the alert is confirmed.
    EXPECT_FALSE(driver().tap(form->editButton(Name)).ok);
    ASSERT_TRUE(driver().tapAlertButton("確定").ok);
    settle();
    EXPECT_EQ(top(), list.get());  // past the type menu
}

// After a save in the same screen the form compares with what it saved: submit is
// offered and leaving asks nothing; before, leaving with entries asks.
TEST_F(PersonalEditFormTest, AfterASaveTheFormComparesWithWhatItSaved) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(openField(Name));
    ASSERT_NO_FATAL_FAILURE(enter(Name, "王曉明"));
    storePhotos(2);
    // This is the form's leave action. With an unsaved entry it asks first, and choosing to go on
    // editing keeps the form on top.
    form->alertViewShowWithSender();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back()->title(), "是否放棄編輯內容？");
    ASSERT_TRUE(driver().tapAlertButton("繼續編輯").ok);
    EXPECT_EQ(top(), form.get());

    ASSERT_TRUE(press("保存").ok);
    settle();
    EXPECT_TRUE(form->submitBtn()->isEnabled());
    // The message differs from the one for a form with no field open: here a field is open but
    // equals what was saved.
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "請修改後再保存");
    // A value other than the saved one turns the pair of buttons round: save comes on, and submit
    // goes off until the new value is saved.
    ASSERT_NO_FATAL_FAILURE(enter(Name, "王大明"));
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    form->submitBtnClick();
    EXPECT_EQ(lastOverlay(), "請保存後再提交");
    // Typing the saved name again brings submit back, though HR's record still says 王小明. The
    // comparison is therefore with the last save.
    ASSERT_NO_FATAL_FAILURE(enter(Name, "王曉明"));
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    // Shown again (back from a login), it opens with what it saved.
    auto nav = form->navigationController();
    // Covering the form with an empty screen and popping that makes the form appear again, which
    // is when it loads its data anew.
    nav->pushViewController(std::make_shared<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(form->isOpen(Name));
    EXPECT_EQ(form->entryField(Name)->text(), "王曉明");
    EXPECT_EQ(form->formNo()->text(), "PI801");
    EXPECT_EQ(sent("hr/queryAffix.action").back().json().value()["affixGroupNo"], "G1");
    // The canned attachment answer is an empty list, so the papers are put back before submit is
    // expected to be on.
    storePhotos(2);
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    form->alertViewShowWithSender();
    settle();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(top(), list.get());
    // The papers belong to a saved application now, so leaving must not delete them.
    EXPECT_TRUE(sent("hr/deletePermissionImgs.action").empty());
}

TEST_F(PersonalEditFormTest, ADoubleTapOnSaveFilesOneApplication) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(openField(Name));
    ASSERT_NO_FATAL_FAILURE(enter(Name, "王曉明"));
    storePhotos(1);
    // There is no settle between the two presses, so the first save is still unanswered when the
    // second one comes.
    ASSERT_TRUE(press("保存").ok);
    EXPECT_FALSE(press("保存").ok);  // off while the save is under way
    settle();
    EXPECT_EQ(sent(kSave).size(), 1u);
}

TEST_F(PersonalEditFormTest, AFailedSaveChangesNothingAndMaySaveAgain) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(openField(Name));
    ASSERT_NO_FATAL_FAILURE(enter(Name, "王曉明"));
    storePhotos(1);
    // Overrides the set-up's good answer with status 551; the text under errormessage is what the
    // overlay shows.
    answer(kSave, Json{{"errormessage", "系統繁忙"}}, 551);
    ASSERT_TRUE(press("保存").ok);
    settle();
    EXPECT_EQ(lastOverlay(), "系統繁忙");
    // The state request follows only a successful save, and the number stays the placeholder
    // because no answer supplied one.
    EXPECT_TRUE(sent(kState).empty());
    EXPECT_EQ(form->formNo()->text(), "此項將由系統自動生成");
    EXPECT_TRUE(form->saveBtn()->isEnabled());
}

// The end date is the campus day the picker showed, on a device in any zone at any hour,
// and it is sent at midnight in the server's form.
TEST_F(PersonalEditFormTest, APickedEndDateIsTheDayThePickerShowed) {
    // The body runs once for each device moment and opens a fresh form each time, so the checks
    // after the loop work on the form of the last round.
    onEachPickingDevice(clock(), "2016-05-19", [&](const DeviceMoment& moment) {
        // From 16:00 GMT on, the campus is a day ahead.
        const bool campusAhead = moment.gmtHour >= 16;
        // Both limits count from the campus day. At 16:00 GMT on 2016-05-19 the campus has reached
        // 2016-05-20, so the range runs from 2016-04-20 to 2066-05-20; an hour earlier both ends
        // are one day less.
        const std::string latest = campusAhead ? "2066-05-20" : "2066-05-19";
        const std::string earliest = campusAhead ? "2016-04-20" : "2016-04-19";
        ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
        ASSERT_NO_FATAL_FAILURE(openField(EndDate));
        ASSERT_TRUE(driver().tap(form->entryField(EndDate)).ok);
        auto picker = form->pickerSheet()->datePicker();
        ASSERT_TRUE(picker);
        // This is HR's own end date, so confirming it is refused and the field stays empty while
        // the sheet remains open for the next picks.
        ASSERT_TRUE(driver().pickDate(picker, "2030-05-01").ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        EXPECT_EQ(lastOverlay(), "修改值與原來值相同");
        EXPECT_EQ(form->entryField(EndDate)->text(), "");
        // One month back and fifty years ahead at most.
        EXPECT_EQ(driver().pickDate(picker, "2016-03-19").message, "the picker goes no further: it shows " + earliest);
        // A pick beyond the range fails, and the message names the day where the picker stopped,
        // which gives the limit itself.
        EXPECT_EQ(driver().pickDate(picker, "2070-01-01").message, "the picker goes no further: it shows " + latest);
        ASSERT_TRUE(driver().pickDate(picker, "2031-06-01").ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        settle();
        EXPECT_EQ(form->entryField(EndDate)->text(), "2031-06-01");
        storePhotos(1);
        ASSERT_TRUE(press("保存").ok);
        settle();
        ASSERT_FALSE(sent(kSave).empty());
        Json change = sent(kSave).back().json().value()["personApplyB"]["changeFields"][0];
        // The day must be the one picked, with no shift from the device's zone, and the time is
        // fixed at midnight.
        EXPECT_EQ(change["currentValue"], "2031-06-01T00:00:00");
        EXPECT_EQ(change["previousValue"], "2030-05-01T00:00:00");
    });
    // A field empty in HR's record is sent as an empty previous value.
    ASSERT_NO_FATAL_FAILURE(openField(Registration));
    ASSERT_TRUE(driver().tap(form->entryField(Registration)).ok);
    ASSERT_TRUE(driver().pickRow("changePicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    ASSERT_TRUE(press("保存").ok);
    settle();
    Json second = sent(kSave).back().json().value()["personApplyB"]["changeFields"];
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1], (Json{{"changedFieldNo", "REGISTRATION_TYPE"}, {"changedFieldName", "戶口類型"},
                               {"currentValue", "2"}, {"previousValue", ""}}));
}

TEST_F(PersonalEditFormTest, TypedValuesAreCheckedWhenEditingEnds) {
    struct Case {
        Field field;
        std::string text;
        bool accepted;
    };
    std::string address50, address51, name51;
    // Built in a loop because the string constructor that repeats a character repeats a single
    // byte, while this one takes several. The limits of 50 and 51 are counted in characters.
    for (int i = 0; i < 50; ++i) address50 += "路";
    address51 = address50 + "路";
    for (int i = 0; i < 51; ++i) name51 += "明";
    // ID numbers pass with 15 digits, or with 18 places whose last may be a digit or X in either
    // case; 16 places fail. The same first seventeen digits pass with X, x or 5 at the end, so
    // only the shape is tested. Addresses pass from 2 to 50 characters, and HR's own value fails
    // for each field.
    const Case cases[] = {
        {Name, "王曉明", true},         {Name, "王", false},          {Name, "Wang", false},
        {Name, "王小明", false},        {Name, name51, false},        {Name, "王2", false},
        {IdNumber, "440301900412123", true},   {IdNumber, "44030119900412123X", true},
        {IdNumber, "44030119900412123x", true}, {IdNumber, "440301199004121235", true},
        {IdNumber, "4403011990041212", false},  {IdNumber, "44030119900412123A", false},
        {IdNumber, "440301199004121234", false},
        {Address, "深", false},         {Address, "深圳", true},      {Address, address50, true},
        {Address, address51, false},    {Address, "深圳市龍華區100號", false},
    };
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    for (Field f : {Name, IdNumber, Address}) ASSERT_NO_FATAL_FAILURE(openField(f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No valid value is put back between cases, since only the mark of the field just edited
        // is read.
        ASSERT_NO_FATAL_FAILURE(enter(c.field, c.text));
        EXPECT_EQ(form->entryField(c.field)->rightImgName(), c.accepted ? "check16" : "wrong16");
    }
}

// A rejected address keeps its text and mark and stops save and submit with the field's
// hint, after the name and ID-number checks.
TEST_F(PersonalEditFormTest, ARejectedAddressStopsTheSaveWithItsHint) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    for (Field f : {Name, IdNumber, Address}) ASSERT_NO_FATAL_FAILURE(openField(f));
    ASSERT_NO_FATAL_FAILURE(enter(Name, "Wang"));
    ASSERT_NO_FATAL_FAILURE(enter(IdNumber, "440301199004121235"));
    ASSERT_NO_FATAL_FAILURE(enter(Address, "深"));
    // With papers present, a missing attachment cannot be what keeps save off, so the address is
    // left as the cause.
    storePhotos(1);
    EXPECT_EQ(form->entryField(Address)->text(), "深");
    EXPECT_EQ(form->entryField(Address)->rightImgName(), "wrong16");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    // Name and address are both wrong here and only the name's message comes up; the address hint
    // appears once the name is corrected.
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "姓名只能是漢字或字母，請重新填寫");
    ASSERT_NO_FATAL_FAILURE(enter(Name, "王曉明"));
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "由2～50個字組成,且不能與原來值相同");
    // Submit runs the same field checks before it looks at whether the form is saved, so it gives
    // the same hint.
    form->submitBtnClick();
    EXPECT_EQ(lastOverlay(), "由2～50個字組成,且不能與原來值相同");
    EXPECT_TRUE(sent(kSave).empty());
    ASSERT_NO_FATAL_FAILURE(enter(Address, "深圳市龍華區200號"));
    EXPECT_TRUE(form->saveBtn()->isEnabled());

    // An open field left empty is named.
    ASSERT_NO_FATAL_FAILURE(openField(EndDate));
    form->saveBtnClick();
    EXPECT_EQ(lastOverlay(), "身份證結束日期處於編輯狀態不能為空");
}

TEST_F(PersonalEditFormTest, ARejectedApplicationReopensWithItsSavedChangesAndSendsOnlyWhatIsOpen) {
    // Status X is editable for its creator. The reject reason is shown in brackets after the
    // state, and the fields with saved changes are open from the start.
    ASSERT_NO_FATAL_FAILURE(open(storedApply("X")));
    EXPECT_EQ(form->formNo()->text(), "PI601");
    EXPECT_EQ(form->formState()->text(), "駁回(照片不清晰)");
    ASSERT_TRUE(form->isOpen(Nation));
    ASSERT_TRUE(form->isOpen(EndDate));
    EXPECT_FALSE(form->isOpen(Name));
    // The open fields' arrows point up (and say so by their tag), the closed ones' down.
    struct Mark {
        Field field;
        const char* image;
        int tag;
    };
    for (const Mark& m : {Mark{Nation, "arrow_up", 6666}, Mark{EndDate, "arrow_up", 6666}, Mark{Name, "arrow_down", 5555}}) {
        const auto& button = form->editButton(m.field);
        // Fatal, because the next line dereferences the image.
        ASSERT_TRUE(button->currentImage()) << m.image;
        EXPECT_EQ(button->currentImage()->name(), m.image) << int(m.field);
        EXPECT_EQ(button->tag(), m.tag) << int(m.field);
    }
    EXPECT_EQ(form->entryField(Nation)->text(), "回族");  // the code's text once the table is in
    EXPECT_EQ(form->entryField(EndDate)->text(), "2036-05-01");
    EXPECT_EQ(sent("hr/queryAffix.action").at(0).json().value()["affixGroupNo"], "G7");
    // Has to follow the check for G7 above, since the helper sets the panel's group to G1.
    storePhotos(1);
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    // Closing one of the two saved fields is a change: only the open one is saved.
    ASSERT_NO_FATAL_FAILURE(openField(EndDate));
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    ASSERT_TRUE(press("保存").ok);
    settle();
    Json body = sent(kSave).at(0).json().value();
    // The department comes from the stored application, not from the login, which has D100.
    EXPECT_EQ(body["deptNo"], "D300");
    EXPECT_EQ(body["personApplyB"]["personalInfoApplyBId"], 601);
    // The application was loaded with status X; saving it again sends it as open, status 0.
    EXPECT_EQ(body["personApplyB"]["personalInfoApplStatus"], "0");
    EXPECT_EQ(body["personApplyB"]["changeFields"],
              (Json{{{"changedFieldNo", "NATION"}, {"changedFieldName", "民族"}, {"currentValue", "03"},
                     {"previousValue", "01"}}}));

    // Closing every field leaves nothing to save or submit.
    ASSERT_NO_FATAL_FAILURE(openField(Nation));
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
}

TEST_F(PersonalEditFormTest, ClosedStatesAndOtherPeoplesApplicationsAreReadOnly) {
    struct Case {
        const char* status;
        const char* creater;
        const char* stateText;
    };
    // Four rows close the form by status although the user created it. The fifth has the open
    // status but another creator, so ownership alone closes it. The last has a status without a
    // text: the label stays empty and the form is read-only.
    const Case cases[] = {{"1", "A0001", "確認"}, {"3", "A0001", "作業中"}, {"4", "A0001", "結案"},
                          {"V", "A0001", "待驗證"}, {"0", "A0002", "開立"}, {"Q", "A0001", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_NO_FATAL_FAILURE(open(storedApply(c.status, c.creater)));
        EXPECT_EQ(form->formState()->text(), c.stateText);
        EXPECT_TRUE(form->isReadOnly());
        EXPECT_FALSE(driver().tap(form->editButton(Name)).ok);
        EXPECT_FALSE(press("保存").ok);
        EXPECT_FALSE(form->photoBigView()->isEdit());
        // Nothing can have been edited, so leaving asks nothing; there is no type menu below a
        // stored application, and the list comes up at once.
        form->alertViewShowWithSender();
        settle();
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(top(), list.get());
    }
}

TEST_F(PersonalEditFormTest, TheFieldBeingTypedInStaysAboveTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    for (Field f : {Name, IdNumber, Address}) ASSERT_NO_FATAL_FAILURE(openField(f));
    ASSERT_TRUE(driver().tap(form->entryField(Name)).ok);
    EXPECT_EQ(form->tableView()->contentOffset().y, 0);  // high enough already
    form->view()->endEditing(true);
    ASSERT_TRUE(driver().tap(form->entryField(Address)).ok);
    // Lets the scroll finish before positions are measured.
    driver().advance(1);
    // Takes the point 40 below the field's top as its lower edge and converts it to window
    // coordinates, so that it can be compared with the screen height less the keyboard.
    const double bottom = form->entryField(Address)->convertPointToView({0, 40}, nullptr).y;
    EXPECT_GT(form->tableView()->contentOffset().y, 0);
    EXPECT_LE(bottom + Keyboard::height(), Screen::mainSize().height);
    form->view()->endEditing(true);
    driver().advance(1);
    // The scroll lasts only while typing: once editing ends, the table is back at its top.
    EXPECT_EQ(form->tableView()->contentOffset().y, 0);
}

TEST_F(PersonalEditFormTest, AbandoningANeverSavedApplicationRemovesItsPapers) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    // An open field counts as an edit even while empty, so leaving asks before it discards
    // anything.
    ASSERT_NO_FATAL_FAILURE(openField(Address));
    storePhotos(2);
    answer("hr/deletePermissionImgs.action", Json{{"success", true}});
    form->alertViewShowWithSender();
    ASSERT_TRUE(driver().tapAlertButton("放棄").ok);
    settle();
    // One request removes the whole group, whatever the number of papers: two were stored here.
    ASSERT_EQ(sent("hr/deletePermissionImgs.action").size(), 1u);
    // Giving up goes back a single screen, to the type menu, whereas leaving after a save or
    // submit goes past it to the list.
    EXPECT_EQ(top(), menu.get());
}

}  // namespace
}  // namespace hv::test
