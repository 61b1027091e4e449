/*
 * Tests the bank card application form, from its input rules up to whole sessions driven as a
 * person would. The rules are called directly, while the form tests log in, register the employee,
 * code table and old card replies and open the form with a stored record or with empty values.
 * Status and creator decide whether it can be edited; valid fields, three photos and a change
 * decide whether it can be saved. Changed data must be saved before it can be submitted. The tests
 * read the buttons, the fields and the requests sent.
 */
#include "salary/bankcard/BankCardDetailTableViewController.h"

#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "salary/bankcard/BankCardNotesTableViewController.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"

namespace hv::test {
namespace {

using BcForm = BankCardDetailTableViewController;

// A card number has exactly 16 or 19 digits and nothing else, not even spaces; a name has 2 to 20
// Chinese characters. The rows sit on both sides of these limits, and each text goes through both
// checks, so a valid card number is also shown not to pass as a name.
TEST(BankCardFormChecksTest, CardNumbersAndHolderNames) {
    struct Case {
        const char* text;
        bool card, name;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"6217000010012345", true, false},     // 16 digits
             {"6217000010012345678", true, false},  // 19 digits
             {"621700001001234", false, false},     // 15
             {"62170000100123456", false, false},   // 17
             {"621700001001234567", false, false},  // 18
             {"62170000100123456789", false, false},
             {"6217 0000 1001 2345", false, false},
             {"62170000100123ab", false, false},
             {"王", false, false},
             {"王小", false, true},
             {"王小明王小明王小明王小明王小明王小明王小", false, true},    // 20
             {"王小明王小明王小明王小明王小明王小明王小明", false, false},  // 21
             {"Wang", false, false},
         }) {
        EXPECT_EQ(BcForm::isBankCardNo(c.text), c.card) << c.text;
        // The length counts characters, not bytes: the name of 20 characters takes 60 bytes in
        // UTF-8 and still passes.
        EXPECT_EQ(BcForm::isChinese(c.text), c.name) << c.text;
    }
}

TEST(BankCardFormChecksTest, TheReplacedCardIsTheOneOpenedLast) {
    BankCardInfo older{1, "A0001", "BOC", "111", "2015-01-01T00:00:00", "", "甲", "0", "中國銀行"};
    BankCardInfo newer{2, "A0001", "ICBC", "222", "2019-01-01T00:00:00", "", "乙", "1", "中國工商銀行"};
    // The same two cards are given in both orders, so the result depends on the open date and not
    // on the position: 2019 wins over 2015 each time.
    EXPECT_EQ(BcForm::replacedCard({newer, older})->cardNo, "222");
    EXPECT_EQ(BcForm::replacedCard({older, newer})->cardNo, "222");
    // Without old cards there is no result, so a caller has to test it before using the card.
    EXPECT_FALSE(BcForm::replacedCard({}));
}

TEST(BankCardFormChecksTest, CreationValuesGiveTheRecord) {
    Json record{{"debitCardApplyHId", 7}, {"debitCardFormNo", "DC7"}};
    // The record is accepted in two shapes, bare or wrapped in oneBankCardApply. An empty object
    // gives no record, and that is how a new application is opened.
    EXPECT_EQ(BcForm::applyFromValues(record)->formNo, "DC7");
    EXPECT_EQ(BcForm::applyFromValues(Json{{"oneBankCardApply", record}})->debitCardApplyHId, 7);
    EXPECT_FALSE(BcForm::applyFromValues(Json::object()));
}

TEST(BankCardNotesTest, BankRowsComeFromTheDataFile) {
    auto notes = BankCardNotesTableViewController::loadNotes();
    // The size is asserted because the rows are then indexed up to 6. Each row is checked by a
    // different field, so shifted rows as well as exchanged columns would show.
    ASSERT_EQ(notes.size(), 7u);
    EXPECT_EQ(notes[4].bankName, "招商銀行");
    EXPECT_EQ(notes[5].pwd, "482957");
    EXPECT_EQ(notes[6].bankSerTel, "95566");
}

class BankCardFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        // The phone and WeChat numbers are left empty on purpose, so that the form has to show a
        // placeholder that must not reach the save.
        answer("hr/personalApply_queryPersonalInfo.action",
               Json{{"emp", {{"mobilePhone", ""}, {"weChatNo", ""}, {"corporation", "C01"}}}});
        // The first table turns C01 into the company's name. The second is looked up by that same
        // C01 and lists the company's banks, which become the rows of the picker.
        answerCodeTable("PD_EMPLOYEE", "CORPORATION", {{"C01", "園區第一公司"}});
        answerCodeTable("HR_EMP_DEBIT_CARD_INFO", "C01", {{"01", "中國建設銀行"}, {"02", "招商銀行"}});
        // The newer card is listed first, so a form that simply took the last entry would show the
        // wrong one.
        answer("hr/DebitCardApply_queryOldCards.action",
               Json{{"empDebitCardInfo",
                     Json::array({{{"cardNo", "6222024000001234567"}, {"bankName", "中國工商銀行"},
                                   {"accountName", "王小明"}, {"openAccountDate", "2019-03-01T00:00:00"}},
                                  {{"cardNo", "6013820000009876543"}, {"bankName", "中國銀行"},
                                   {"accountName", "王小明"}, {"openAccountDate", "2015-07-12T00:00:00"}}})}});
        // The id 88 and the number DC88 appear nowhere else, so finding them in the header and in
        // the submit proves that the form took over the reply.
        Json saved{{"debitCardApplyHId", 88}, {"debitCardFormNo", "DC88"}, {"creater", "A0001"},
                   {"createrName", "王小明"}, {"currentBankCardNo", "6217000010012345678"},
                   {"currentBankName", "中國建設銀行"}, {"currentBankCardOwner", "王小明"},
                   {"debitCardApplyStatus", "0"}, {"affixGroupNo", "G1"}};
        answer("hr/DebitCardApply_insertDebitCard.action", Json{{"debitB", saved}});
        answer("hr/DebitCardApply_updateDebitCardState.action", Json{{"success", true}});
    }
    void open(const Json& values) {
        // The values are handed over at creation, before the view is shown. Form, base screen and
        // window are made anew, so a test may open several forms in turn.
        form = std::dynamic_pointer_cast<BcForm>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("bankCardDetailTVC", values));
        ASSERT_TRUE(form);
        auto base = std::make_shared<ViewController>();
        window = show(base);
        base->navigationController()->pushViewController(form, false);
        settle();
    }
    void type(const std::shared_ptr<FormTextField>& field, const std::string& text) {
        // The focus has to be taken first, so that ending the editing really leaves this field and
        // its check runs.
        ASSERT_TRUE(field->becomeFirstResponder());
        field->setText(text);
        form->view()->endEditing(true);
        settle();
    }
    // A tap on a form button the way a person makes it (the list scrolls to it first).
    ActionResult press(const std::shared_ptr<Button>& button) {
        auto result = driver().tap(button);
        settle();
        return result;
    }
    // Puts n blank photos into the panel without an upload. n must not be negative, as it is
    // converted to an unsigned size.
    void storePhotos(int n) {
        auto panel = form->photoBigView();
        panel->affixGroupNo = "G1";
        panel->photoItem.assign(std::size_t(n), PhotoItem{});
        panel->myPhotoPoint = n;
        // The panel's members were written directly, so the form is told to work out its buttons
        // again; this has to come after all three assignments.
        form->changeBtnState();
    }
    void fillValid() {
        ASSERT_NO_FATAL_FAILURE(type(form->curBankCardNo, "6217000010012345678"));
        // The bank field opens the picker of the banks the code table offers.
        ASSERT_TRUE(driver().tap(form->curBankCardName).ok) << driver().screen();
        // Row 0 is 中國建設銀行, the first entry of the C01 table, and the save is later expected to
        // carry that name.
        ASSERT_TRUE(driver().pickRow("myPicker", 0).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        ASSERT_NO_FATAL_FAILURE(type(form->curBankCardUser, "王小明"));
    }
    std::shared_ptr<BcForm> form;
    std::shared_ptr<Window> window;
};

// A new form is dated the campus day it is opened on, on a device in any zone, also in
// the hours when the day in the device's zone is still the one before.
TEST_F(BankCardFormTest, ANewApplicationIsDatedTheDayItIsOpenedOnCampus) {
    onEachPickingDevice(clock(), "2016-05-19", [&](const DeviceMoment& moment) {
        ASSERT_NO_FATAL_FAILURE(open(Json::object()));
        // The campus is eight hours ahead of GMT, so its day changes at 16:00 GMT. At 15:00 on 19
        // May it is 23:00 there and still the 19th; at 16:00 the 20th begins. The zone of the
        // device plays no part in the expected value.
        const std::string today = moment.gmtHour >= 16 ? "2016-05-20" : "2016-05-19";
        EXPECT_EQ(form->applyDate->text(), today);
        // The text of the field and the screen as the user sees it are checked separately, since a
        // right value might still not be displayed.
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find(today), std::string::npos) << shown;
    });
}

// The form's rows and the notes page are there to read: only their fields and buttons
// are offered.
TEST_F(BankCardFormTest, RowsToReadAreNotOfferedAsTaps) {
    ASSERT_NO_FATAL_FAILURE(open(Json::object()));
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();
    // An empty list of tappable rows would also result from a blank screen, so a label that must
    // be there is looked for too. The notes page gets the same double check below.
    EXPECT_NE(driver().screen().find("所屬公司:"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("銀行卡變更申請注意事項說明").ok) << driver().screen();
    settle();
    EXPECT_NE(driver().screen().find("初始密碼:"), std::string::npos) << driver().screen();
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();
}

TEST_F(BankCardFormTest, NewApplicationNeedsThreePhotosSavesTheShownCardAndNoPlaceholders) {
    ASSERT_NO_FATAL_FAILURE(open(Json::object()));
    EXPECT_EQ(form->preBankCardNo->text(), "6222024000001234567");  // the card opened last, not the last listed
    // The employee reply holds an empty phone number, and the header shows this text in its place.
    EXPECT_EQ(form->formHeaderView()->telLabel->text(), "暫無數據");
    EXPECT_EQ(form->corporationLabel->text(), "園區第一公司");
    ASSERT_NO_FATAL_FAILURE(fillValid());
    EXPECT_TRUE(form->isBankNo());
    EXPECT_TRUE(form->isBankUser());
    // All the fields are valid by now, so the photo count is what keeps save off, and two is one
    // short.
    storePhotos(2);
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(press(form->saveBtn()).ok);  // two photos: save stays off
    EXPECT_TRUE(sent("hr/DebitCardApply_insertDebitCard.action").empty());

    storePhotos(3);
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    // Nothing has been stored yet, so there is no application id to submit and the button waits
    // for the save.
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    auto saving = press(form->saveBtn());
    ASSERT_TRUE(saving.ok) << saving.message << "\n" << driver().screen();
    auto inserts = sent("hr/DebitCardApply_insertDebitCard.action");
    ASSERT_EQ(inserts.size(), 1u);
    Json body = bodyOf(inserts[0]);
    ASSERT_TRUE(body.contains("debitB")) << body.dump();
    EXPECT_EQ(body["deptNo"], "D100");
    Json debit = body["debitB"];
    EXPECT_EQ(jsonText(debit, "mobilePhoneNo"), "");  // never the placeholder shown
    EXPECT_EQ(jsonText(debit, "weChatNo"), "");
    // The previous card was never typed; number and bank name both come from the old card that the
    // form chose.
    EXPECT_EQ(debit["previousBankCardNo"], "6222024000001234567");
    EXPECT_EQ(debit["previousBankName"], "中國工商銀行");
    EXPECT_EQ(debit["currentBankName"], "中國建設銀行");
    EXPECT_EQ(debit["debitCardApplyStatus"], "0");
    EXPECT_EQ(debit["affixGroupNo"], "G1");
    EXPECT_EQ(overlayTexts().back(), "新增信息成功");
    EXPECT_EQ(form->formHeaderView()->formNoLabel->text(), "DC88");
    // After the save the fields equal the stored record, so the two buttons change places: nothing
    // is left to save, and the application can be submitted.
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    auto submitting = press(form->submitBtn());
    ASSERT_TRUE(submitting.ok) << submitting.message << "\n" << driver().screen();
    auto states = sent("hr/DebitCardApply_updateDebitCardState.action");
    ASSERT_EQ(states.size(), 1u);
    // The id comes from the insert reply. The save sent status 0, and the submit moves the
    // application on to state 1.
    EXPECT_EQ(bodyOf(states[0])["debitCardApplyHId"], 88);
    EXPECT_EQ(bodyOf(states[0])["state"], "1");
    EXPECT_EQ(overlayTexts().back(), "提交成功");
}

TEST_F(BankCardFormTest, ACardEqualToTheReplacedOneFailsAndNothingIncompleteIsSubmitted) {
    ASSERT_NO_FATAL_FAILURE(open(Json::object()));
    // The number has 19 digits and thus a valid form, so isBankNo() fails here because it is the
    // card being replaced.
    ASSERT_NO_FATAL_FAILURE(type(form->curBankCardNo, "6222024000001234567"));
    EXPECT_FALSE(form->isBankNo());
    EXPECT_FALSE(press(form->submitBtn()).ok);  // nothing saved yet: submit is off
    EXPECT_FALSE(press(form->saveBtn()).ok);
    EXPECT_TRUE(sent("hr/DebitCardApply_insertDebitCard.action").empty());
    EXPECT_TRUE(sent("hr/DebitCardApply_updateDebitCardState.action").empty());
}

TEST_F(BankCardFormTest, TheRightToEditFollowsTheStatusCode) {
    struct Case {
        const char *status, *desc, *creater;
        bool editable;
    };
    // Editing needs two things at once: a status of X, 0 or empty, and the logged-in user as
    // creator. Codes 1, 3 and 4 are refused even to the creator, and the last row has the open
    // status 0 but belongs to A0002.
    for (const Case& c : std::initializer_list<Case>{
             {"X", "駁回(照片不清晰)", "A0001", true},
             {"0", "", "A0001", true},  // a notice's record brings no state text
             {"", "", "A0001", true},
             {"1", "開立", "A0001", false},  // the text does not grant the right, the code does
             {"3", "作業中", "A0001", false},
             {"4", "結案", "A0001", false},
             {"0", "開立", "A0002", false},
         }) {
        Json record{{"debitCardApplyHId", 5},          {"debitCardFormNo", "DC5"}, {"creater", c.creater},
                    {"createrName", "王小明"},          {"debitCardApplyStatus", c.status},
                    {"debitCardApplyStatusDesc", c.desc}, {"currentBankCardNo", "6217000010012345678"}};
        ASSERT_NO_FATAL_FAILURE(open(Json{{"oneBankCardApply", record}}));
        EXPECT_EQ(form->rightBarItem()->isEnabled(), c.editable) << c.status << " " << c.creater;
        EXPECT_EQ(form->btnCellShown(), c.editable) << c.status;
        // Even with the right to edit, the form opens for viewing, so the field is disabled in
        // each case until the edit button is tapped.
        EXPECT_FALSE(form->curBankCardNo->isEnabled());
    }
}

TEST_F(BankCardFormTest, AStoredApplicationMustChangeToSaveAndBeSavedToSubmit) {
    Json record{{"debitCardApplyHId", 5},           {"debitCardFormNo", "DC5"},
                {"creater", "A0001"},               {"createrName", "王小明"},
                {"debitCardApplyStatus", "X"},      {"rejectReason", "照片不清晰"},
                {"currentBankCardNo", "6217000010012345678"}, {"currentBankName", "中國建設銀行"},
                {"currentBankCardOwner", "王小明"},  {"previousBankCardNo", "6222024000001234567"}};
    // Here the record is passed bare, while the test above wraps it in oneBankCardApply; both ways
    // must fill the form.
    ASSERT_NO_FATAL_FAILURE(open(record));
    // The record brings no state text, so the form puts it together from the code X and the reject
    // reason.
    EXPECT_EQ(form->formStateView()->formStateLabel()->text(), "駁回(照片不清晰)");
    storePhotos(3);
    // Three photos are enough in number but do not turn save on by themselves, as the form is
    // still in view mode and no field has been changed.
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());  // saved and unchanged: submit at once
    EXPECT_FALSE(press(form->saveBtn()).ok);

    ASSERT_TRUE(driver().tap("編輯").ok);
    // The number has 16 digits and differs from both the stored and the replaced card, so it
    // counts as a valid change and swaps the two buttons.
    ASSERT_NO_FATAL_FAILURE(type(form->curBankCardNo, "6225880123456789"));
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    EXPECT_FALSE(press(form->submitBtn()).ok);  // changed: save first
    EXPECT_TRUE(sent("hr/DebitCardApply_updateDebitCard.action").empty());
    EXPECT_TRUE(sent("hr/DebitCardApply_updateDebitCardState.action").empty());
}

// The form as a person uses it on a rejected application: the stored card fills the
// fields, an emptied required field keeps save off, leaving with a change asks first and
// "放棄" brings the stored card back, and what is saved is what the fields show.
TEST_F(BankCardFormTest, APersonChangesARejectedApplicationAndSavesWhatTheySee) {
    Json record{{"debitCardApplyHId", 5},           {"debitCardFormNo", "DC5"},
                {"creater", "A0001"},               {"createrName", "王小明"},
                {"debitCardApplyStatus", "X"},      {"createDate", "2019-05-06T10:20:30"},
                {"currentBankCardNo", "6217000010012345678"}, {"currentBankName", "中國建設銀行"},
                {"currentBankCardOwner", "王小明"},  {"previousBankCardNo", "6222024000001234567"}};
    ASSERT_NO_FATAL_FAILURE(open(record));
    EXPECT_EQ(form->curBankCardNo->text(), "6217000010012345678");
    // The time 10:20:30 is dropped for display. The save can therefore send no more than the day,
    // which comes back with 00:00:00 at the end of this test.
    EXPECT_EQ(form->applyDate->text(), "2019-05-06");
    storePhotos(3);
    EXPECT_FALSE(driver().type("curBankCardUser", "李").ok);  // view mode: the field refuses
    ASSERT_TRUE(driver().tap("編輯").ok);

    // A required field emptied: save stays off, and saving anyway names the field.
    ASSERT_TRUE(driver().clear("curBankCardUser").ok);
    // Return ends the editing, so that the emptied field is judged before the button is read.
    ASSERT_TRUE(driver().pressReturn("curBankCardUser").ok);
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(press(form->saveBtn()).ok);
    EXPECT_TRUE(sent("hr/DebitCardApply_updateDebitCard.action").empty());

    // Leaving with a change asks; "放棄" shows the stored card again.
    ASSERT_TRUE(driver().tap("取消").ok);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), "是否放棄編輯內容？");
    ASSERT_TRUE(driver().tapAlertButton("放棄").ok);
    // The name was emptied above, so its return shows that the fields were filled again from the
    // stored record. The form is also back in view mode, which is why the edit button is tapped
    // once more below.
    EXPECT_EQ(form->curBankCardUser->text(), "王小明");
    EXPECT_FALSE(form->curBankCardUser->isEnabled());

    // The picker offers the company's two banks only.
    ASSERT_TRUE(driver().tap("編輯").ok);
    ASSERT_TRUE(driver().tap("curBankCardName").ok);
    // Rows count from 0, so two banks are rows 0 and 1, and picking row 2 must be refused.
    EXPECT_FALSE(driver().pickRow("myPicker", 2).ok);
    ASSERT_TRUE(driver().pickRow("myPicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(form->curBankCardName->text(), "招商銀行");
    ASSERT_TRUE(driver().clear("curBankCardUser").ok);
    ASSERT_TRUE(driver().type("curBankCardUser", "李美麗").ok);
    ASSERT_TRUE(driver().pressReturn("curBankCardUser").ok);
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());

    // The reply repeats the stored record with the two edited values, as a server would after
    // storing them. It has to be registered before save is pressed.
    Json saved = record;
    saved["currentBankName"] = "招商銀行";
    saved["currentBankCardOwner"] = "李美麗";
    answer("hr/DebitCardApply_updateDebitCard.action", Json{{"debitB", saved}});
    auto saving = press(form->saveBtn());
    ASSERT_TRUE(saving.ok) << saving.message << "\n" << driver().screen();
    auto updates = sent("hr/DebitCardApply_updateDebitCard.action");
    ASSERT_EQ(updates.size(), 1u);
    Json body = bodyOf(updates[0]);
    EXPECT_FALSE(body.contains("deptNo"));  // only a new application names the department
    Json debit = body["debitB"];
    // The card number was not touched and is sent all the same, so an update carries the whole
    // application and not just the changed fields.
    EXPECT_EQ(debit["currentBankCardNo"], "6217000010012345678");
    EXPECT_EQ(debit["currentBankName"], "招商銀行");
    EXPECT_EQ(debit["currentBankCardOwner"], "李美麗");
    EXPECT_EQ(debit["previousBankCardNo"], "6222024000001234567");
    EXPECT_EQ(debit["createDate"], "2019-05-06T00:00:00");  // the shown day, in the server's form
    // The application was opened with the rejected status X; saving sends 0 instead, which makes
    // it an open application that can be submitted again.
    EXPECT_EQ(debit["debitCardApplyStatus"], "0");
    EXPECT_EQ(overlayTexts().back(), "修改成功");
    EXPECT_TRUE(form->submitBtn()->isEnabled());
}

}  // namespace
}  // namespace hv::test
