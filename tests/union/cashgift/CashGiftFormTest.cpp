/*
 * Drives the cash gift form as a member would, through taps, wheels and typed text, against canned
 * server answers. The fixture logs a member in, fixes the clock and zone and registers the
 * answers; a test then opens a new or stored gift, edits it and presses save or submit. Results
 * are read from the fields, the button states, the overlay messages, the recorded requests and the
 * controller on top of the window. Answers have to be in place before the step that asks for them,
 * and photos are stored before a button is expected to be enabled.
 */
#include <gtest/gtest.h>

#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "union/cashgift/BirthGiftSection.h"
#include "union/cashgift/CashGiftFormViewController.h"

namespace hv::test {
namespace {

// Each path serves twice: as the key under which a canned answer is registered and, where a test
// looks at the request, as the key for reading back what was sent.
const char* kGiftPersonal = "hr/personalApply_queryPersonalInfo.action";
const char* kGiftPerformance = "hr/cashgiftApply_queryPrePerformanceByEmpNo.action";
const char* kGiftAmount = "hr/cashgiftApply_queryCashByLongevity.action";
const char* kGiftInsert = "hr/cashgiftApply_insertCashgiftApply.action";
const char* kGiftUpdate = "hr/cashgiftApply_updateCashgift.action";
const char* kGiftState = "hr/cashgiftApply_updateCashgiftApplyHState.action";
const char* kGiftSpouse = "hr/personalApply_queryPersonalInfoByEmpNo.action";

// The HR record behind most expected figures: the birth date gives the age, datGroup the
// seniority, idLongevity goes into the amount query, and partnerName fills in the spouse of a new
// gift.
Json member() {
    return Json{{"empNo", "A0001"},          {"empName", "王小明"},
                {"datBir", "1990-04-12T00:00:00"}, {"datGroup", "2012-07-15T00:00:00"},
                {"infoLongevity", "5"},      {"idLongevity", "5"},
                {"mobilePhone", "13812345678"}, {"partnerName", "陳美玲"},
                {"partnerIdNumber", "440301199105061234"}};
}

// Builds a gift as the server would return it. Type 1 is a marriage gift and type 2 a birth gift;
// status 0 is open, X rejected, S in sign-off and 2 approved, as the last test shows by the
// labels.
Json storedGift(const std::string& status, const std::string& type = "1") {
    Json g{{"cashgiftApplyBId", 61001}, {"cashgiftApplyHId", 62001}, {"formNo", "GA1"},
           {"applyEmpNo", "A0001"},     {"applyEmpName", "王小明"},  {"empNo", "A0001"},
           {"empName", "王小明"},        {"empSex", "1"},            {"cashType", type},
           {"spouseName", "陳美玲"},     {"spouseId", "440301199105061234"}, {"appendix", "1101"},
           {"status", status},          {"validDate", "2016-06-01T00:00:00"}, {"payMonth", "201606"},
           {"creater", "A0001"},        {"createrName", "王小明"}};
    // The two types carry different event days: registDate for a marriage, childrenBirthDate for a
    // birth. A record holds only its own, so a test can check that a birth gift is saved without a
    // registDate.
    if (type == "1") g["registDate"] = "2016-05-10T00:00:00";
    else g.update(Json{{"childrenName", "王小寶"}, {"childrenBirthDate", "2016-03-01T00:00:00"},
                       {"childrenBirthno", "GD2016030123"}});
    return g;
}

// Shared setup and input helpers. The helpers assert inside themselves, and a failed ASSERT only
// leaves the helper it stands in, so tests wrap the calls in ASSERT_NO_FATAL_FAILURE to stop as
// well.
class CashGiftFormTest : public AppFixture {
protected:
    // The phone is on campus time: a picked day is the campus day (picked + 8 h, in GMT).
    std::string previousZone_ = TimeZone::device().name();
    void TearDown() override { TimeZone::setDevice(previousZone_); }
    void SetUp() override {
        TimeZone::setDevice("Asia/Shanghai");
        // 1 June 2016, noon at the campus.
        clock().setWallNow(WallTime(std::chrono::seconds(1464753600)));
        loginAs("A0001", "test-token",
                Json{{"userName", "王小明"}, {"deptNo", "D100"}, {"empSex", "1"}, {"headSignDeptNo", "D100"}});
        // Default answers for what the form asks of the server. They are registered before any
        // form opens; a test that needs another reply registers it again under the same path
        // before opening or pressing.
        answer(kGiftPersonal, Json{{"emp", member()}});
        answer(kGiftPerformance, Json{{"prePerformance", "是"}});
        answer(kGiftAmount, Json{{"cash", "800"}});
        answer("hr/queryAffix.action", Json{{"affixs", Json::array()}});
    }
    // Opens a fresh form, replacing the one from an earlier call, so loops can use it once per
    // case. With no record the form starts as a new gift; with one it shows that stored gift.
    void open(const std::optional<Json>& record) {
        form = std::dynamic_pointer_cast<CashGiftFormViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("giftsApplyDetail"));
        ASSERT_TRUE(form);
        // The record is handed over before the push, so the form already has it when it comes on
        // screen.
        if (record) form->setOneCashgiftApply(recordFromJson<CashGiftApplication>(*record));
        form->setHasTap(false);
        auto base = std::make_shared<ViewController>();
        window = show(base);
        // The form is pushed on top of a plain base controller, so a later sign-off page can be
        // recognised as the new top of the same navigation stack.
        base->navigationController()->pushViewController(form, false);
        settle();
    }
    // Rows count from 0 and are not the codes that get saved: in the type wheel row 0 is 生育 (code
    // 2) and row 1 is 結婚 (code 1). In the group wheel row 0 is 是 and row 1 is 否.
    void pick(const std::shared_ptr<FormTextField>& field, int row) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("myPicker", row).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        form->view()->endEditing(true);  // the wheel stays until the field is left
        settle();
    }
    bool wheelShown() { return driver().element("myPicker").has_value(); }
    void pickDay(const std::shared_ptr<FormTextField>& field, const std::string& day) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        // Looked up after the tap on the field, and checked because the next line passes it to the
        // driver. Unlike the wheels, the date needs no endEditing: 確定 closes it.
        ASSERT_TRUE(form->myDatePicker());
        ASSERT_TRUE(driver().pickDate(form->myDatePicker(), day).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
    }
    // What the field held is wiped, then the text typed in.
    void type(const std::shared_ptr<FormTextField>& field, const std::string& text) {
        ASSERT_TRUE(driver().clear(field).ok) << driver().screen();
        ASSERT_TRUE(driver().type(field, text).ok) << driver().screen();
        // Leaving the field ends the edit, and settle lets pending work finish, so that callers
        // read the corrected text, the mark and any look-up result only after both.
        form->view()->endEditing(true);
        settle();
    }
    // Puts the panel into the state of having one stored photo without an upload. A group number
    // already there is kept; otherwise G1 is used, which a new gift then sends as its appendix.
    void storePhotos() {
        auto panel = form->photoBigView();
        if (!panel->affixGroupNo) panel->affixGroupNo = "G1";
        panel->photoItem.assign(1, PhotoItem{});
        panel->myPhotoPoint = 1;
        // The panel's fields were written directly, so the form is told to work out its buttons
        // again.
        form->changeBtnState();
    }
    // Returns the outcome of the tap itself, taken before settle runs the work the tap started;
    // callers check ok and then look at the requests and messages.
    ActionResult press(const std::shared_ptr<Button>& button) {
        auto result = driver().tap(button);
        settle();
        return result;
    }
    std::shared_ptr<CashGiftFormViewController> form;
    // Kept in the fixture because tests ask it for the top controller long after open has
    // returned.
    std::shared_ptr<Window> window;
};

// A new marriage gift as the member fills it: the spouse as HR knows him, the day picked,
// age, seniority and amount at that day; saved, set open, then handed to sign-off.
TEST_F(CashGiftFormTest, ANewMarriageGiftIsSavedSetOpenAndHandedToSignOff) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    // Placeholder text until a type is chosen and the amount has been fetched.
    EXPECT_EQ(form->giftMoney->text(), "系統帶出");
    // A member without a WeChat id sees the placeholder; it is never saved as his id.
    EXPECT_EQ(form->formHeaderView()->weChatLabel->text(), "暫無數據");
    EXPECT_EQ(form->spoNameTxt->text(), "陳美玲");
    // Before the day is chosen the member's figures stand as of today, from his HR record.
    EXPECT_NE(driver().screen().find("年齡: · 26 · 年資: · 3.88"), std::string::npos) << driver().screen();
    ASSERT_NO_FATAL_FAILURE(pick(form->giftType, 1));
    EXPECT_EQ(form->giftType->text(), "結婚");
    ASSERT_NO_FATAL_FAILURE(pick(form->spoIsGroupTxt, 1));
    EXPECT_EQ(form->spoIsGroupTxt->text(), "否");
    ASSERT_NO_FATAL_FAILURE(pickDay(form->marrayDateTxt, "2016-05-20"));
    EXPECT_EQ(form->marrayDateTxt->text(), "2016-05-20");
    EXPECT_EQ(form->age->text(), "26");
    // Now counted to the wedding day: 1405 days / 365 = 3.849, which is rounded to 3.85, not cut
    // to 3.84.
    EXPECT_EQ(form->seniority->text(), "3.85");
    EXPECT_EQ(form->giftMoney->text(), "800元");
    // The last request counts, since the amount may be asked for more than once. It carries the
    // code of the type, not its row or its text, and the seniority grade from the HR record.
    EXPECT_EQ(sent(kGiftAmount).back().json().value(), (Json{{"cashType", "1"}, {"idLongevity", "5"}}));
    // Without a stored photo neither button is offered.
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    storePhotos();
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    // A photo is enough for saving, but submitting also needs a gift the server has stored; after
    // the save below the two buttons swap.
    EXPECT_FALSE(form->submitBtn()->isEnabled());

    // The server's reply to the insert. It brings the header id 77 and the form number GA77, which
    // the form does not have before and must take over for the steps that follow.
    Json saved = storedGift("0");
    saved.update(Json{{"cashgiftApplyHId", 77}, {"formNo", "GA77"}, {"registDate", "2016-05-20T00:00:00"},
                      {"applyJobAge", 3.85}, {"applyAge", 26}, {"applyLongevity", "5"}, {"appendix", "G1"}});
    answer(kGiftInsert, Json{{"cashgiftB", saved}});
    // One press on save leads to two requests: the insert, then the change of state, which needs
    // the id from the insert's reply.
    answer(kGiftState, Json{{"success", true}});
    ASSERT_TRUE(press(form->saveBtn()).ok);
    Json body = sent(kGiftInsert).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    Json gift = body["cashgiftB"];
    EXPECT_EQ(gift["cashType"], "1");
    EXPECT_EQ(gift["registDate"], "2016-05-20T00:00:00");
    EXPECT_EQ(gift["spouseName"], "陳美玲");
    // The spouse was marked as outside the group, so the key is left out altogether rather than
    // sent empty.
    EXPECT_FALSE(gift.contains("spouseEmpNo"));
    EXPECT_EQ(gift["status"], "0");
    EXPECT_EQ(gift["applyLongevityId"], "5");  // from the form's own HR record: no opener handed one
    EXPECT_EQ(gift["mobilePhone"], "13812345678");
    EXPECT_FALSE(gift.contains("weChatNo"));
    EXPECT_EQ(gift["applyAge"], 26);
    EXPECT_EQ(gift["appendix"], "G1");
    EXPECT_EQ(overlayTexts().back(), "新增信息成功");
    // Id 77 can only come from the reply to the insert, so this also shows the order of the two
    // calls.
    EXPECT_EQ(sent(kGiftState).at(0).json().value(), (Json{{"cashgiftApplyHId", 77}, {"state", "0"}}));
    EXPECT_EQ(form->formHeaderView()->formNoLabel->text(), "GA77");
    EXPECT_EQ(form->formStateView()->formStateLabel()->text(), "開立");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    ASSERT_TRUE(press(form->submitBtn()).ok);
    // The cast gives null when any other controller is on top, for example when the form itself
    // has stayed there after a refusal.
    auto signOff = dynamic_cast<WorkflowTableViewController*>(window->topViewController());
    ASSERT_TRUE(signOff) << driver().screen();
    EXPECT_EQ(signOff->whichPage(), "GA");
    EXPECT_EQ(signOff->signNo(), "HRM038-VLHB");
    EXPECT_EQ(signOff->formNo(), "GA77");
    EXPECT_EQ(signOff->signState(), "未簽核");
}

// The type and group wheels stay after 確定 for another pick; leaving the field closes them.
TEST_F(CashGiftFormTest, TheTypeAndGroupWheelsStayOpenAfterConfirmUntilTheFieldIsLeft) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    struct Case {
        std::shared_ptr<FormTextField> field;
        int first, second;
        const char *firstText, *secondText;
    };
    // The list is built after open, because it copies pointers to the fields of the form just
    // opened.
    for (const Case& c : {Case{form->giftType, 0, 1, "生育", "結婚"}, Case{form->spoIsGroupTxt, 0, 1, "是", "否"}}) {
        SCOPED_TRACE(c.firstText);
        ASSERT_TRUE(driver().tap(c.field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("myPicker", c.first).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
        EXPECT_EQ(c.field->text(), c.firstText);
        EXPECT_TRUE(wheelShown()) << driver().screen();
        // Picked without tapping the field again: the wheel has to be still usable, not merely
        // visible.
        ASSERT_TRUE(driver().pickRow("myPicker", c.second).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
        EXPECT_EQ(c.field->text(), c.secondText);
        EXPECT_TRUE(wheelShown());
        form->view()->endEditing(true);
        settle();
        EXPECT_FALSE(wheelShown()) << driver().screen();
    }
    // The date still closes on 確定.
    ASSERT_NO_FATAL_FAILURE(pickDay(form->marrayDateTxt, "2016-05-20"));
    EXPECT_FALSE(wheelShown());
    // Either no picker at all or one that is no longer in a window counts as closed.
    EXPECT_FALSE(form->myDatePicker() && form->myDatePicker()->window()) << driver().screen();
}

// A submit checks the deadline, then seniority, performance and age at the event's day.
TEST_F(CashGiftFormTest, SubmitStopsAtTheDeadlineOrTheFirstRuleTheMemberFails) {
    // A row changes only what it names; empty braces leave the stored gift or the HR record as it
    // is. The clock stands at 04:00 GMT on 2016-06-01. A marriage of 2016-04-01 plus two months
    // ends at 00:00 that day, so it is four hours late; a birth of 2015-10-31 plus seven months
    // ended on 31 May. In the age row the man turns 25 one day after the registration on
    // 2016-05-10 and is refused at 24, while the woman turns 23 on that very day and passes.
    struct Case {
        const char* name;
        Json gift, emp;
        const char* performance;
        const char* told;  // null: the sign-off opens
    } cases[] = {
        {"in time", {}, {}, "是", nullptr},
        {"late marriage", {{"registDate", "2016-04-01T00:00:00"}}, {}, "是", "結婚禮金需在領證後2個月內申請"},
        {"last day passed", {{"registDate", "2016-03-31T00:00:00"}}, {}, "是", "結婚禮金需在領證後2個月內申請"},
        // Seniority is shown in 365-day years to two decimals, and its whole years count.
        {"seniority of 728 days (1.99)", {}, {{"datGroup", "2014-05-13T00:00:00"}}, "是", "年資需為2年以上（含）方可申請"},
        {"seniority of 729 days (2.00)", {}, {{"datGroup", "2014-05-12T00:00:00"}}, "是", nullptr},
        {"performance", {}, {}, "否", "績效不合標準"},
        {"age", {}, {{"datBir", "1991-05-11T00:00:00"}}, "是", "不符合晚婚條件，不得申請"},
        {"woman of 23", {{"empSex", "0"}}, {{"datBir", "1993-05-10T00:00:00"}}, "是", nullptr},
        {"late birth", {{"childrenBirthDate", "2015-10-31T00:00:00"}, {"cashType", "2"}}, {}, "是",
         "生育禮金需在領證後7個月內申請"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json emp = member();
        // Empty braces give a null value here, and update accepts only objects, so a null change
        // is skipped.
        if (!c.emp.is_null()) emp.update(c.emp);
        answer(kGiftPersonal, Json{{"emp", emp}});
        answer(kGiftPerformance, Json{{"prePerformance", c.performance}});
        // The record is built for the row's type first, so a birth gift gets its child's data and
        // no registDate; the row's own values are then laid over it.
        Json gift = storedGift("0", c.gift.is_object() && c.gift.contains("cashType") ? "2" : "1");
        if (!c.gift.is_null()) gift.update(c.gift);
        ASSERT_NO_FATAL_FAILURE(open(gift));
        // Without a photo the submit button would stay off and no rule would be reached.
        storePhotos();
        ASSERT_TRUE(form->submitBtn()->isEnabled()) << driver().screen();
        ASSERT_TRUE(press(form->submitBtn()).ok);
        auto signOff = dynamic_cast<WorkflowTableViewController*>(window->topViewController());
        if (c.told) {
            EXPECT_EQ(overlayTexts().back(), c.told);
            EXPECT_FALSE(signOff);
        } else {
            // If the sign-off did not open, the last message is printed, which tells the rule that
            // stopped it.
            EXPECT_TRUE(signOff) << (overlayTexts().empty() ? "" : overlayTexts().back());
        }
    }
}

// The deadline's edge as the member meets it on the campus: a marriage registered
// 2016-04-01 is submitted until 07:59:59 on 2016-06-01 (00:00 GMT ends it), the moment the
// server also ends it; from 08:00 the form says it is late and opens no sign-off.
TEST_F(CashGiftFormTest, TheDeadlineEndsAtEightInTheMorningAtTheCampus) {
    const long long deadline = 1464739200;  // 2016-06-01T00:00:00Z
    struct Row {
        const char* what;
        long long at;  // seconds from the deadline
        bool opens;
    } rows[] = {{"07:59:59 at the campus", -1, true}, {"08:00:00 at the campus", 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the form opens, so that opening and submitting both happen at the tested
        // moment. With -1 it is still 2016-05-31 23:59:59 in GMT, though the campus already has 1
        // June.
        clock().setWallNow(WallTime(std::chrono::seconds(deadline + row.at)));
        Json gift = storedGift("0");
        gift["registDate"] = "2016-04-01T00:00:00";
        ASSERT_NO_FATAL_FAILURE(open(gift));
        storePhotos();
        ASSERT_TRUE(form->submitBtn()->isEnabled()) << driver().screen();
        ASSERT_TRUE(press(form->submitBtn()).ok);
        const bool opened = dynamic_cast<WorkflowTableViewController*>(window->topViewController()) != nullptr;
        EXPECT_EQ(opened, row.opens);
        // The message is checked only for a refusal; a gift that is let through needs none.
        if (row.opens) continue;
        ASSERT_FALSE(overlayTexts().empty());
        EXPECT_EQ(overlayTexts().back(), "結婚禮金需在領證後2個月內申請");
    }
}

// The look-up names a spouse in the group; the ID number comes only when HR pairs them,
// else it is typed and checked. One's own number is refused without asking.
TEST_F(CashGiftFormTest, ASpouseInTheGroupIsLookedUpAndHisIdTypedWhenNotHandedOut) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(pick(form->giftType, 1));
    ASSERT_NO_FATAL_FAILURE(pick(form->spoIsGroupTxt, 0));
    ASSERT_NO_FATAL_FAILURE(pickDay(form->marrayDateTxt, "2016-05-20"));
    // Photos, type and day are settled first, so from here on the state of the save button depends
    // on the spouse alone.
    storePhotos();

    // His own number in lower case: it is turned to capitals and still recognised as his.
    ASSERT_NO_FATAL_FAILURE(type(form->spoWorkNoTxt, "a0001"));
    EXPECT_EQ(form->spoWorkNoTxt->text(), "A0001");
    EXPECT_EQ(form->spoWorkNoTxt->rightImgName(), "wrong16");
    EXPECT_EQ(form->spoNameTxt->text(), "");
    EXPECT_TRUE(sent(kGiftSpouse).empty());
    EXPECT_FALSE(form->saveBtn()->isEnabled());

    // A reply without an ID number: the name is filled in, the ID stays empty, and saving waits
    // until one is typed.
    answer(kGiftSpouse, Json{{"emp", {{"empNo", "B3002"}, {"empName", "劉專員"}}}});
    ASSERT_NO_FATAL_FAILURE(type(form->spoWorkNoTxt, " b3002 "));
    // Sent without the blanks and in capitals. It is also the first request of its kind, as his
    // own number caused none.
    EXPECT_EQ(sent(kGiftSpouse).at(0).json().value(), (Json{{"empNo", "B3002"}, {"sex", "1"}}));
    EXPECT_EQ(form->spoNameTxt->text(), "劉專員");
    EXPECT_EQ(form->spoIdenTxt->text(), "");
    EXPECT_EQ(form->spoWorkNoTxt->rightImgName(), "check16");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    // The final x is turned into a capital, and the ID is accepted with that letter as its 18th
    // character.
    ASSERT_NO_FATAL_FAILURE(type(form->spoIdenTxt, "44030119910506123x"));
    EXPECT_EQ(form->spoIdenTxt->text(), "44030119910506123X");
    EXPECT_EQ(form->spoIdenTxt->rightImgName(), "check16");
    EXPECT_TRUE(form->saveBtn()->isEnabled());

    // This reply has an ID number, which takes the place of the one typed for the spouse before,
    // so saving is possible at once.
    answer(kGiftSpouse, Json{{"emp", {{"empNo", "B2005001"}, {"empName", "趙建華"}, {"idNumber", "440301199102143217"}}}});
    ASSERT_NO_FATAL_FAILURE(type(form->spoWorkNoTxt, "B2005001"));
    EXPECT_EQ(form->spoIdenTxt->text(), "440301199102143217");
    EXPECT_TRUE(form->saveBtn()->isEnabled());

    // A reply without an emp entry means nobody was found: the number is marked wrong and the
    // earlier name is cleared.
    answer(kGiftSpouse, Json::object());
    ASSERT_NO_FATAL_FAILURE(type(form->spoWorkNoTxt, "Z9"));
    EXPECT_EQ(form->spoWorkNoTxt->rightImgName(), "wrong16");
    EXPECT_EQ(form->spoNameTxt->text(), "");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
}

// Outside the group a spouse name or ID marked wrong keeps both buttons off, and a name
// of one Han character or with a Latin letter is wrong.
TEST_F(CashGiftFormTest, AWrongSpouseNameOrIdKeepsTheButtonsOffOutsideTheGroupToo) {
    for (const char* wrongName : {"陳", "陳a美"}) {
        SCOPED_TRACE(wrongName);
        // Opened anew for each name, so that neither the corrected name nor the short ID of the
        // last round carries over.
        ASSERT_NO_FATAL_FAILURE(open(storedGift("0")));
        storePhotos();
        // Shown to be on beforehand, so that its being off below is due to the name.
        ASSERT_TRUE(form->submitBtn()->isEnabled());
        // A stored gift opens for reading; this call switches it to editing before the fields are
        // typed in.
        form->rightBarItemClick();
        ASSERT_NO_FATAL_FAILURE(type(form->spoNameTxt, wrongName));
        EXPECT_EQ(form->spoNameTxt->rightImgName(), "wrong16");
        EXPECT_FALSE(form->saveBtn()->isEnabled());
        EXPECT_FALSE(form->submitBtn()->isEnabled());
        ASSERT_NO_FATAL_FAILURE(type(form->spoNameTxt, "陳美華"));
        EXPECT_TRUE(form->saveBtn()->isEnabled());
        // 16 characters, two short of a full ID. The name is right again by now, so only the ID
        // can turn saving off.
        ASSERT_NO_FATAL_FAILURE(type(form->spoIdenTxt, "4403011991050612"));
        EXPECT_EQ(form->spoIdenTxt->rightImgName(), "wrong16");
        EXPECT_FALSE(form->saveBtn()->isEnabled());
    }
}

// A stored birth gift: the type already shown is refused; a new birth day gives age and
// seniority at that day, which the save sends.
TEST_F(CashGiftFormTest, APickedBirthDayOnAStoredGiftGivesAgeAndSeniorityAtThatDay) {
    ASSERT_NO_FATAL_FAILURE(open(storedGift("X", "2")));
    EXPECT_EQ(form->age->text(), "25");  // born 1990-04-12, child born 2016-03-01
    // 2012-07-15 to 2016-03-01 is 1325 days, and 1325 / 365 = 3.63.
    EXPECT_EQ(form->seniority->text(), "3.63");
    form->rightBarItemClick();
    ASSERT_TRUE(driver().tap(form->giftType).ok);
    // Row 0 is 生育, the type this gift already has. The steps are written out because pick would
    // leave the field and settle before the message could be read.
    ASSERT_TRUE(driver().pickRow("myPicker", 0).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(overlayTexts().back(), "所選值與原值相同!");
    form->view()->endEditing(true);
    settle();
    ASSERT_NO_FATAL_FAILURE(pickDay(form->birthSection()->babyBreakDate, "2016-05-01"));
    EXPECT_EQ(form->age->text(), "26");
    // 1386 days to 2016-05-01, divided by 365, is 3.797 and rounds to 3.80; his birthday on 12
    // April now lies before the day, so the age goes from 25 to 26.
    EXPECT_EQ(form->seniority->text(), "3.80");
    storePhotos();
    // A gift that is already stored is saved through the update path, not the insert.
    answer(kGiftUpdate, Json{{"cashgiftB", storedGift("0", "2")}});
    answer(kGiftState, Json{{"success", true}});
    ASSERT_TRUE(press(form->saveBtn()).ok);
    Json gift = sent(kGiftUpdate).at(0).json().value()["cashgiftB"];
    EXPECT_EQ(gift["childrenBirthDate"], "2016-05-01T00:00:00");
    EXPECT_EQ(gift["applyAge"], 26);
    // The rounded figure shown on the form is what gets sent, not the raw 3.797.
    EXPECT_DOUBLE_EQ(gift["applyJobAge"].get<double>(), 3.80);
    EXPECT_EQ(gift["validDate"], "2016-06-01T00:00:00");  // as it came
    // The gift was opened as rejected (X); saving sends it as open again.
    EXPECT_EQ(gift["status"], "0");
    EXPECT_FALSE(gift.contains("registDate"));
    // The department goes along only with the insert of a new gift.
    EXPECT_FALSE(sent(kGiftUpdate).at(0).json().value().contains("deptNo"));
    EXPECT_EQ(overlayTexts().back(), "保存信息成功");
    EXPECT_EQ(form->formStateView()->formStateLabel()->text(), "開立");
}

// The marriage and birth days are the campus days picked, and age and seniority are
// reckoned at them, on a device in any zone at any hour.
TEST_F(CashGiftFormTest, PickedDaysAreTheCampusOnesInEveryZone) {
    // The body runs once for each device setting and opens two forms every time, a new marriage
    // gift and a stored birth gift. The expected values stay the same throughout, since neither
    // zone nor hour may change them.
    onEachPickingDevice(clock(), "2016-06-01", [&](const DeviceMoment& moment) {
        open(std::nullopt);
        pick(form->giftType, 1);
        pick(form->spoIsGroupTxt, 1);
        pickDay(form->marrayDateTxt, "2016-05-20");
        EXPECT_EQ(form->marrayDateTxt->text(), "2016-05-20");
        EXPECT_EQ(form->age->text(), "26");
        EXPECT_EQ(form->seniority->text(), "3.85");

        open(storedGift("X", "2"));
        form->rightBarItemClick();
        pickDay(form->birthSection()->babyBreakDate, "2016-05-01");
        EXPECT_EQ(form->birthSection()->babyBreakDate->text(), "2016-05-01");
        // This figure would reveal a day lost to the zone: 1385 days / 365 would show as 3.79.
        EXPECT_EQ(form->seniority->text(), "3.80");
    });
}

// Who may edit what: the applicant's open or rejected gift; nobody's in sign-off.
TEST_F(CashGiftFormTest, OnlyTheApplicantsOpenOrRejectedGiftOffersEditing) {
    struct Case {
        const char* status;
        const char* applicant;
        const char* state;
        bool editable;
    } cases[] = {
        {"0", "王小明", "開立", true},
        {"X", "王小明", "駁回(照片不清晰)", true},
        {"X", "李美麗", "駁回(照片不清晰)", false},
        {"S", "王小明", "簽核中", false},
        {"2", "王小明", "核准", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Json gift = storedGift(c.status);
        // Only the name is changed; applyEmpNo stays that of the logged-in member. As the row with
        // the other name must not be editable, it is the name that decides.
        gift["applyEmpName"] = c.applicant;
        // Set for each status, yet only the rejected ones show it, in brackets after the state.
        gift["rejectReason"] = "照片不清晰";
        ASSERT_NO_FATAL_FAILURE(open(gift));
        EXPECT_EQ(form->formStateView()->formStateLabel()->text(), c.state);
        EXPECT_EQ(form->rightBarItem()->isEnabled(), c.editable);
        // The row with the save and submit buttons appears under the same condition as the edit
        // button is enabled.
        EXPECT_EQ(form->btnCellShown(), c.editable);
        // A stored gift has this title even when the button is disabled; a new one shows 取消
        // instead.
        EXPECT_EQ(form->rightBarItem()->title(), "編輯");
    }
}

}  // namespace
}  // namespace hv::test
