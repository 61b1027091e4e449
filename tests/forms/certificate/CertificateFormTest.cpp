#include <gtest/gtest.h>

#include "forms/certificate/CertificateApplyDetailTableViewController.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "ui/attachments/AttachmentPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

const char* kCerPersonal = "hr/personalApply_queryPersonalInfo.action";
const char* kCerInsert = "hr/certificateApply_insertCashgiftApply.action";
const char* kCerUpdate = "hr/certificateApply_updateCertificateApply.action";
const char* kCerState = "hr/certificateApply_updateCertificateApplyHState.action";

Json marriageRecord(const std::string& status) {
    return Json{{"certificateApplyBId", 9008},      {"certificateApplyHId", 9508},
                {"certificateFormNo", "MB1"},       {"applyEmpNo", "A0001"},
                {"applyEmpName", "王小明"},          {"empNo", "A0001"},
                {"certificateApplyStatus", status}, {"certificateType", "1"},
                {"certificateTypeDesc", "婚育證明"}, {"certificateReason", "辦理一孩證件使用"},
                {"marryCondition", "C"},            {"registDate", "2015-05-20T00:00:00"},
                {"partnerName", "陳美玲"},           {"partnerSex", "0"},
                {"partnerIdNumber", "440301199001011234"}, {"partnerDepartment", "園區醫院"}};
}

class CertificateFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        answer(kCerPersonal, Json{{"emp", {{"mobilePhone", "13812345678"}, {"corporation", "C01"}}}});
        answerCodeTable("HR_CERTIFICATE_APPLY_B", "CERTIFICATE_TYPE", {{"1", "婚育證明"}, {"2", "在職證明"}});
        answerCodeTable("HR_CERTIFICATE_APPLY_B", "CERTIFICATE_REASON", {{"1", "辦理一孩證件使用"}, {"2", "辦理二孩證件使用"}});
        answerCodeTable("PD_EMPLOYEE", "CORPORATION", {{"C01", "園區第一公司"}});
    }
    void open(const std::optional<Json>& record) {
        form = std::dynamic_pointer_cast<CertificateApplyDetailTableViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("cerApplyDetailTVC"));
        ASSERT_TRUE(form);
        if (record) form->setOneCerApplyB(recordFromJson<CertificateApplication>(*record));
        form->setHasTap(false);
        auto base = std::make_shared<ViewController>();
        window = show(base);
        base->navigationController()->pushViewController(form, false);
        settle();
    }
    void pick(const std::shared_ptr<FormTextField>& field, int row) {
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_TRUE(form->myPicker());
        form->myPicker()->selectRow(row, 0);
        form->checkBtnClick();
        settle();
    }
    std::shared_ptr<CertificateApplyDetailTableViewController> form;
    std::shared_ptr<Window> window;
};

TEST_F(CertificateFormTest, OtherTypeSavesThenGoesStraightToWaiting) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    EXPECT_EQ(form->corporationLabel->text(), "園區第一公司");
    // A missing WeChat id shows as such and is never saved as one.
    EXPECT_EQ(form->formHeaderView()->weChatLabel->text(), "暫無數據");
    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    EXPECT_EQ(form->cerType->text(), "在職證明");
    EXPECT_FALSE(form->spouseShown());
    ASSERT_TRUE(driver().type(form->applyReason->textView(), "辦理簽證").ok);
    form->view()->endEditing(true);
    settle();
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());

    Json saved{{"certificateApplyHId", 77}, {"certificateFormNo", "CA77"}, {"certificateTypeDesc", "在職證明"},
               {"certificateReason", "辦理簽證"}, {"certificateApplyStatus", "0"}, {"applyEmpNo", "A0001"},
               {"applyEmpName", "王小明"}};
    answer(kCerInsert, Json{{"cerB", saved}});
    answer(kCerState, Json{{"status", "0"}});
    form->saveBtnClick();
    settle();
    Json body = sent(kCerInsert).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    EXPECT_EQ(body["cerB"]["certificateType"], "2");
    EXPECT_EQ(body["cerB"]["corpNo"], "C01");
    EXPECT_EQ(body["cerB"]["mobilePhone"], "13812345678");
    EXPECT_FALSE(body["cerB"].contains("weChatNo") && body["cerB"]["weChatNo"] == "暫無數據");
    EXPECT_EQ(sent(kCerState).at(0).json(), (Json{{"status", "0"}, {"certificateApplyHId", 77}}));
    EXPECT_EQ(overlayTexts().back(), "保存成功");
    EXPECT_EQ(form->formHeaderView()->formNoLabel->text(), "CA77");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    // The same again is refused; submitting needs no sign-off for this type.
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "已經保存");
    answer(kCerState, Json{{"status", "2"}});
    form->submitBtnClick();
    settle();
    EXPECT_EQ(sent(kCerState).back().json().value()["status"], "2");
    EXPECT_EQ(overlayTexts().back(), "提交成功");
    EXPECT_NE(window->topViewController(), form.get());
}

TEST_F(CertificateFormTest, StoredMarriageFormSavesAChangedSpouseAndHandsOverToSignOff) {
    ASSERT_NO_FATAL_FAILURE(open(marriageRecord("0")));
    EXPECT_EQ(form->marryCondition->text(), "復婚");
    EXPECT_EQ(form->marryDate->text(), "2015年05月20日");
    EXPECT_EQ(form->coupleSex->text(), "女");
    EXPECT_TRUE(form->spouseShown());
    EXPECT_FALSE(form->childShown());
    EXPECT_TRUE(form->isModifyOrNot());
    EXPECT_TRUE(form->rightBarItem()->isEnabled());

    form->rightBarItemClick();
    form->coupleName->setText("陳美華");
    EXPECT_FALSE(form->isModifyOrNot());
    Json saved = marriageRecord("0");
    saved["partnerName"] = "陳美華";
    answer(kCerUpdate, Json{{"cerB", saved}});
    answer(kCerState, Json{{"status", "0"}});
    form->saveBtnClick();
    settle();
    ASSERT_EQ(sent(kCerUpdate).size(), 1u);
    Json cer = sent(kCerUpdate).at(0).json().value()["cerB"];
    EXPECT_EQ(cer["partnerName"], "陳美華");
    EXPECT_EQ(cer["marryCondition"], "C");
    EXPECT_EQ(cer["registDate"], "2015-05-20T00:00:00");
    EXPECT_EQ(cer["partnerSex"], "0");
    EXPECT_TRUE(form->isModifyOrNot());

    form->submitBtnClick();
    auto signOff = std::dynamic_pointer_cast<WorkflowTableViewController>(form->navigationController()->topViewController());
    ASSERT_TRUE(signOff);
    EXPECT_EQ(signOff->formNo(), "MB1");
    EXPECT_EQ(signOff->formState(), "開立");
}

// Whether the applicant may edit comes from the stored state code, whatever text a
// list showed last (a form opened from a message has none).
TEST_F(CertificateFormTest, EditRightFollowsTheStatusCode) {
    struct Case {
        const char* status;
        const char* shownText;
        bool editable;
    };
    const Case cases[] = {{"0", "", true}, {"X", "", true}, {"2", "開立", false}, {"4", "駁回", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Json record = marriageRecord(c.status);
        record["cerApplyStatusDesc"] = c.shownText;
        ASSERT_NO_FATAL_FAILURE(open(record));
        EXPECT_EQ(form->rightBarItem()->isEnabled(), c.editable);
        EXPECT_EQ(form->btnCellShown(), c.editable);
    }
}

TEST_F(CertificateFormTest, SecondChildShowsTheChildBlockWithItsDocument) {
    Json record = marriageRecord("0");
    record["certificateReason"] = "辦理二孩證件使用";
    record["childName"] = "小明";
    record["childSex"] = "9";
    record["childIdNumber"] = "4403";
    record["childBirthNo"] = "";
    ASSERT_NO_FATAL_FAILURE(open(record));
    EXPECT_TRUE(form->childShown());
    EXPECT_EQ(form->babyCerType->text(), "身份證");
    EXPECT_EQ(form->babyID->text(), "4403");
    EXPECT_EQ(form->babySex->text(), "女");
    EXPECT_FALSE(form->isModifyOrNot());  // the stored sex "9" has no text
}

// Leaving the marriage-and-birth type asks before its stored attachments go; picking
// a type that is not a change deletes nothing.
TEST_F(CertificateFormTest, TypeChangeDeletesAttachmentsOnlyWhenItChangesAndAfterAsking) {
    const char* remove = "hr/deletePermissionImgs.action";
    answer(remove, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(open(marriageRecord("0")));
    form->rightBarItemClick();
    form->photoBigView()->affixGroupNo = "G1";
    form->photoBigView()->photoItem.push_back(PhotoItem{});

    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView::visibleAlerts().back()->tapButtonAtIndex(0);  // 取消: the type stays
    settle();
    EXPECT_EQ(form->cerType->text(), "婚育證明");
    EXPECT_EQ(form->coupleName->text(), "陳美玲");
    EXPECT_TRUE(sent(remove).empty());

    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView::visibleAlerts().back()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(form->cerType->text(), "在職證明");
    EXPECT_EQ(form->coupleName->text(), "");
    EXPECT_FALSE(form->spouseShown());
    EXPECT_EQ(sent(remove).size(), 1u);

    // The same type again: no question, nothing deleted.
    form->photoBigView()->photoItem.push_back(PhotoItem{});
    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(sent(remove).size(), 1u);
}

TEST_F(CertificateFormTest, ReasonOfMoreThanOneHundredIsRefused) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    form->applyReason->textView()->setText(std::string(101, 'x'));
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "申請理由已超過100個字");
    form->applyReason->textView()->setText("   ");
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "申請原因不能為空");
    EXPECT_TRUE(sent(kCerInsert).empty());
}

// The form as a person uses it: the stored answers fill it, a changed answer turns save
// on and submit off, leaving asks first, an emptied required answer turns save off, and
// the saved record carries the codes behind the shown texts.
TEST_F(CertificateFormTest, APersonChangesAStoredFormAndSavesWhatTheySee) {
    ASSERT_NO_FATAL_FAILURE(open(marriageRecord("0")));
    form->photoBigView()->photoItem.push_back(PhotoItem{});  // its documents are uploaded
    ASSERT_TRUE(driver().tap("編輯").ok);
    form->tableView()->setContentOffset(Point{0, 500});  // down to the buttons
    EXPECT_FALSE(driver().tap("保存").ok);  // nothing changed: save refuses the tap
    form->tableView()->setContentOffset(Point{0, 0});

    ASSERT_TRUE(driver().clear("coupleName").ok);
    ASSERT_TRUE(driver().type("coupleName", "陳美華").ok);
    ASSERT_TRUE(driver().pressReturn("coupleName").ok);
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());

    // Leaving with a change asks first; staying keeps the entry.
    ASSERT_TRUE(driver().tap("取消").ok);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), "是否放棄編輯內容？");
    ASSERT_TRUE(driver().tapAlertButton("繼續編輯").ok);
    EXPECT_EQ(form->coupleName->text(), "陳美華");

    // A required answer emptied: save is off until it is given again.
    ASSERT_TRUE(driver().clear("coupleID").ok);
    ASSERT_TRUE(driver().pressReturn("coupleID").ok);
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    ASSERT_TRUE(driver().type("coupleID", "440301199001015678").ok);
    ASSERT_TRUE(driver().pressReturn("coupleID").ok);

    // The spouse's sex from its picker: the shown text is saved as its code.
    ASSERT_TRUE(driver().tap("coupleSex").ok);
    ASSERT_TRUE(driver().pickRow("myPicker", 0).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(form->coupleSex->text(), "男");

    Json saved = marriageRecord("0");
    saved["partnerName"] = "陳美華";
    answer(kCerUpdate, Json{{"cerB", saved}});
    answer(kCerState, Json{{"status", "0"}});
    form->tableView()->setContentOffset(Point{0, 500});
    auto saving = driver().tap("保存");
    ASSERT_TRUE(saving.ok) << saving.message << "\n" << driver().screen();
    settle();
    ASSERT_EQ(sent(kCerUpdate).size(), 1u);
    Json cer = sent(kCerUpdate).at(0).json().value()["cerB"];
    EXPECT_EQ(cer["partnerName"], "陳美華");
    EXPECT_EQ(cer["partnerIdNumber"], "440301199001015678");
    EXPECT_EQ(cer["partnerSex"], "1");
    EXPECT_EQ(cer["certificateType"], "1");
    EXPECT_EQ(cer["certificateReason"], "辦理一孩證件使用");
    // The child block is not shown for a first child: nothing of it is sent.
    EXPECT_EQ(cer.value("childName", ""), "");
    EXPECT_EQ(cer.value("childBirthNo", ""), "");
}

// The marriage day is the campus day picked and is saved as that day, on a device in
// any zone at any hour.
TEST_F(CertificateFormTest, TheMarriageDayIsTheCampusDayPickedInEveryZone) {
    onEachPickingDevice(clock(), "2016-11-25", [&](const DeviceMoment& moment) {
        open(marriageRecord("0"));
        form->photoBigView()->photoItem.push_back(PhotoItem{});  // its documents are uploaded
        ASSERT_TRUE(driver().tap("編輯").ok);
        ASSERT_TRUE(driver().tap(form->marryDate).ok);
        ASSERT_TRUE(form->pickerSheet()->datePicker());
        ActionResult picked = driver().pickDate(form->pickerSheet()->datePicker(), "2016-11-20");
        ASSERT_TRUE(picked.ok) << picked.message;
        ASSERT_TRUE(driver().tap("確定").ok);
        EXPECT_EQ(form->marryDate->text(), "2016年11月20日");

        Json saved = marriageRecord("0");
        saved["registDate"] = "2016-11-20T00:00:00";
        answer(kCerUpdate, Json{{"cerB", saved}});
        answer(kCerState, Json{{"status", "0"}});
        form->tableView()->setContentOffset(Point{0, 500});
        ActionResult saving = driver().tap("保存");
        ASSERT_TRUE(saving.ok) << saving.message;
        settle();
        ASSERT_FALSE(sent(kCerUpdate).empty());
        EXPECT_EQ(sent(kCerUpdate).back().json().value()["cerB"]["registDate"], "2016-11-20T00:00:00");
    });
}

// A certificate type offered by the server is all the picker shows, and the code tables
// are asked once however often the form is opened.
TEST_F(CertificateFormTest, ThePickerOffersTheServersTypesAndTablesAreAskedOnce) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_TRUE(driver().tap("cerType").ok);
    ASSERT_TRUE(form->myPicker());
    EXPECT_EQ(form->myPicker()->numberOfRowsInComponent(0), 2u);
    EXPECT_FALSE(driver().pickRow("myPicker", 2).ok);
    ASSERT_TRUE(driver().tap("取消").ok);
    EXPECT_EQ(form->cerType->text(), "");
    const auto asked = sent("hr/certificateApply_queryColumnDesc.action").size();
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    EXPECT_EQ(sent("hr/certificateApply_queryColumnDesc.action").size(), asked);
}

// The reason is capped at 100 characters counted as the phone counts them (UTF-16 units):
// what is typed past the cap is cut to the room left, and a character of two units does
// not squeeze into one unit of room.
TEST_F(CertificateFormTest, TheReasonTakesChineseTextUpToItsCapInUtf16Units) {
    struct Case {
        std::string before, typed, kept;
    };
    auto times = [](int n, const std::string& text) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    const Case cases[] = {
        {times(98, "請"), "辦理簽證", times(98, "請") + "辦理"},
        {times(99, "請"), "\U00020000", times(99, "請")},                      // two units, one unit of room
        {times(97, "請"), "\U00020000證", times(97, "請") + "\U00020000證"},  // 97 + 2 + 1 = 100
        {"", times(120, "證"), times(100, "證")},
    };
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    auto reason = form->applyReason->textView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(driver().clear(reason).ok);
        ASSERT_TRUE(driver().type(reason, c.before).ok);
        driver().type(reason, c.typed);
        form->view()->endEditing(true);
        EXPECT_EQ(reason->text(), c.kept);
        EXPECT_LE(Text::utf16Length(reason->text()), 100u);
    }
}

// One form through the frame's save road: a new form is inserted, then updated; a failed
// update or one answered without the record keeps the stored record and the entries; the
// submit of a saved form sets its state.
TEST_F(CertificateFormTest, ANewFormIsInsertedThenUpdatedAndAFailedUpdateKeepsTheStoredRecord) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(pick(form->cerType, 1));
    auto reason = form->applyReason->textView();
    auto write = [&](const std::string& text) {
        ASSERT_TRUE(driver().clear(reason).ok);
        ASSERT_TRUE(driver().type(reason, text).ok);
        form->view()->endEditing(true);
        settle();
    };
    auto tapSave = [&] {
        auto saving = driver().tap("保存");
        ASSERT_TRUE(saving.ok) << saving.message << "\n" << driver().screen();
        settle();
    };
    Json saved{{"certificateApplyHId", 77}, {"certificateFormNo", "CA77"}, {"certificateTypeDesc", "在職證明"},
               {"certificateType", "2"}, {"certificateReason", "辦理簽證"}, {"certificateApplyStatus", "0"},
               {"applyEmpNo", "A0001"}, {"applyEmpName", "王小明"}};
    answer(kCerInsert, Json{{"cerB", saved}});
    answer(kCerState, Json{{"status", "0"}});
    ASSERT_NO_FATAL_FAILURE(write("辦理簽證"));
    ASSERT_NO_FATAL_FAILURE(tapSave());
    ASSERT_EQ(sent(kCerInsert).size(), 1u);
    EXPECT_EQ(sent(kCerInsert)[0].json().value()["deptNo"], "D100");
    EXPECT_EQ(sent(kCerState).at(0).json(), (Json{{"status", "0"}, {"certificateApplyHId", 77}}));

    saved["certificateReason"] = "辦理護照";
    answer(kCerUpdate, Json{{"cerB", saved}});
    ASSERT_NO_FATAL_FAILURE(write("辦理護照"));
    ASSERT_NO_FATAL_FAILURE(tapSave());
    ASSERT_EQ(sent(kCerUpdate).size(), 1u);
    Json update = sent(kCerUpdate)[0].json().value();
    EXPECT_FALSE(update.contains("deptNo"));  // only an insert names the department
    EXPECT_EQ(update["cerB"]["certificateApplyHId"], 77);
    EXPECT_EQ(update["cerB"]["certificateReason"], "辦理護照");
    EXPECT_EQ(sent(kCerInsert).size(), 1u);
    EXPECT_EQ(sent(kCerState).size(), 2u);
    EXPECT_EQ(overlayTexts().back(), "保存成功");

    struct Failure {
        Json answer;
        int status;
        std::string told;
    };
    const Failure failures[] = {{Json{{"errormessage", "系統忙"}}, 551, "系統忙"},
                                {Json{{"success", true}}, 200, "保存失敗，請稍後再試！"}};
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.told);
        answer(kCerUpdate, f.answer, f.status);
        ASSERT_NO_FATAL_FAILURE(write("辦理其他"));
        ASSERT_NO_FATAL_FAILURE(tapSave());
        EXPECT_EQ(overlayTexts().back(), f.told);
        EXPECT_EQ(form->oneCerApplyB()->certificateReason, "辦理護照");
        EXPECT_EQ(reason->text(), "辦理其他");
        EXPECT_TRUE(form->saveBtn()->isEnabled());  // the save may be tried again
        EXPECT_EQ(sent(kCerState).size(), 2u);     // no state update after a failed save
    }

    // Back to what is stored: submit sets the state, no sign-off for this type.
    ASSERT_NO_FATAL_FAILURE(write("辦理護照"));
    EXPECT_TRUE(form->submitBtn()->isEnabled());
    answer(kCerState, Json{{"status", "2"}});
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_EQ(sent(kCerState).back().json(), (Json{{"status", "2"}, {"certificateApplyHId", 77}}));
    EXPECT_EQ(overlayTexts().back(), "提交成功");
    EXPECT_NE(window->topViewController(), form.get());
}

// A stored form without a group takes the one its first upload made: the documents a
// marriage-and-birth certificate needs go with the update.
TEST_F(CertificateFormTest, AnUpdateLinksTheGroupTheFirstUploadMade) {
    auto renameSpouse = [&] {
        ASSERT_TRUE(driver().clear("coupleName").ok);
        ASSERT_TRUE(driver().type("coupleName", "陳美華").ok);
        ASSERT_TRUE(driver().pressReturn("coupleName").ok);
    };
    Json record = marriageRecord("0");
    ASSERT_NO_FATAL_FAILURE(open(record));
    ASSERT_TRUE(driver().tap("編輯").ok);
    form->photoBigView()->photoItem.push_back(PhotoItem{});  // uploaded while editing:
    form->photoBigView()->affixGroupNo = "G7";                // the panel's new group
    ASSERT_NO_FATAL_FAILURE(renameSpouse());
    Json saved = record;
    saved["partnerName"] = "陳美華";
    saved["affixNo"] = "G7";
    answer(kCerUpdate, Json{{"cerB", saved}});
    answer(kCerState, Json{{"status", "0"}});
    form->saveBtnClick();
    settle();
    ASSERT_EQ(sent(kCerUpdate).size(), 1u);
    EXPECT_EQ(sent(kCerUpdate)[0].json().value()["cerB"]["affixNo"], "G7");

    // A record with its own group keeps it.
    record["affixNo"] = "G1";
    ASSERT_NO_FATAL_FAILURE(open(record));
    ASSERT_TRUE(driver().tap("編輯").ok);
    form->photoBigView()->affixGroupNo = "G8";
    ASSERT_NO_FATAL_FAILURE(renameSpouse());
    form->saveBtnClick();
    settle();
    ASSERT_EQ(sent(kCerUpdate).size(), 2u);
    EXPECT_EQ(sent(kCerUpdate)[1].json().value()["cerB"]["affixNo"], "G1");
}

}  // namespace
}  // namespace hv::test
