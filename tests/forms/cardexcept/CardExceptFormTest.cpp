#include <gtest/gtest.h>

#include <cstdio>

#include "core/AppDelegate.h"
#include "forms/cardexcept/CardExceptApplyTableViewController.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/views/FormStateView.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/attachments/AttachmentPanel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/SandboxCalls.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

const char* kShift = "hr/LeaveApply_queryWorkClass.action";
const char* kCount = "hr/CardExceptApply_queryCardExceptCount.action";
const char* kDoor = "hr/CardExceptApply_queryMenJin.action";
const char* kInsert = "hr/CardExceptApply_insertCardExcept.action";
const char* kUpdate = "hr/CardExceptApply_updateCardExcept.action";
const char* kPersonal = "hr/personalApply_queryPersonalInfo.action";

Json exception(const std::string& type, const std::string& day = "2016-11-25") {
    return Json{{"cardExceptApplyBId", 7000},     {"exceptionDate", day + "T00:00:00"},
                {"exceptionTypeNo", type},        {"exceptionTypeDesc", type == "U" ? "上班未刷卡" : "下班未刷卡"},
                {"workidDesc", "常日班"},          {"empNo", "A0001"},
                {"empName", "王小明"}};
}

class CardExceptFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"headSignDeptNo", "D100"}, {"deptNo", "D100"}});
        shift("08:00", "17:00");
        answer(kCount, Json{{"exceptCount", {{"U", 1}, {"V", "2"}}}}, 200, "GET");
        answer(kPersonal, Json{{"emp", {{"deptNo", "D555"}}}});
        answer(kDoor, Json::object());
    }
    void shift(const std::string& start, const std::string& end) {
        answer(kShift, Json{{"workClass", Json::array({{{"workStartTimeAm", start}, {"workEndTimePm", end}}})}});
    }
    std::shared_ptr<CardExceptApplyTableViewController> open(const Json& record) {
        form = std::dynamic_pointer_cast<CardExceptApplyTableViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("ExceptApplyTVCon"));
        form->setExcptInfo(recordFromJson<CardExceptApplication>(record));
        form->setHasTap(false);
        auto base = std::make_shared<ViewController>();
        window = show(base);
        base->navigationController()->pushViewController(form, false);
        settle();
        return form;
    }
    // Spins the time picker to a time of day as the user does, then "確定".
    void pickTime(int hour, int minute) {
        ASSERT_TRUE(driver().tap(form->workTimeText()).ok);
        ASSERT_TRUE(form->timePickerView());
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
        ASSERT_TRUE(driver().pickDate(form->timePickerView(), time).ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        form->view()->endEditing(true);
        settle();
    }
    // Spins the day picker to `day` as the user does, then "確定"; what the driver
    // noted (a day past the picker's limits stops at them).
    std::string pickDay(const std::string& day) {
        ActionResult tapped = driver().tap(form->workDateText());
        if (!tapped.ok) return "the day field refused the tap: " + tapped.message;
        if (!form->datePickerView()) return "no day picker";
        ActionResult picked = driver().pickDate(form->datePickerView(), day);
        if (!picked.ok) return picked.message;
        if (!driver().tap("確定").ok) return "no 確定";
        settle();
        return picked.message;
    }
    void typeReason(const std::string& text) {
        ASSERT_TRUE(driver().type(form->exceptReasonView()->textView(), text).ok);
        form->view()->endEditing(true);
        settle();
    }
    std::shared_ptr<CardExceptApplyTableViewController> form;
    std::shared_ptr<Window> window;
};

// The window is 7 hours either side of the shift's start ("U") or end ("V"), counted
// across midnight for a night shift.
TEST_F(CardExceptFormTest, TimeWindowFollowsTheShiftAcrossMidnight) {
    struct Case {
        const char* start;
        const char* end;
        const char* type;
        int hour, minute;
        bool inside;
    };
    const Case cases[] = {
        {"08:00", "17:00", "U", 1, 0, true},   {"08:00", "17:00", "U", 14, 59, true},
        {"08:00", "17:00", "U", 15, 30, false}, {"08:00", "17:00", "V", 9, 30, false},
        {"08:00", "17:00", "V", 23, 59, true},  {"20:00", "05:00", "V", 22, 0, true},
        {"20:00", "05:00", "V", 0, 0, true},    {"20:00", "05:00", "V", 11, 59, true},
        {"20:00", "05:00", "V", 12, 30, false}, {"20:00", "05:00", "U", 1, 0, true},
        {"20:00", "05:00", "U", 13, 0, true},   {"20:00", "05:00", "U", 3, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end + " " + c.type + " " + std::to_string(c.hour) + ":" +
                     std::to_string(c.minute));
        shift(c.start, c.end);
        open(exception(c.type));
        ASSERT_NO_FATAL_FAILURE(pickTime(c.hour, c.minute));
        bool taken = !form->workTimeText()->text().empty();
        EXPECT_EQ(taken, c.inside);
        if (!c.inside)
            EXPECT_EQ(overlayTexts().back(),
                      std::string(c.type) == "U" ? "所選時間不在上班前後7小時內" : "所選時間不在下班前後7小時內");
    }
    EXPECT_EQ(form->endWorkTime(), 29 * 60);  // the night shift ends the next day
}

// The actual day is the campus day picked, within one day of the exception's, and the
// door record is asked for that day and time, on a device in any zone at any hour.
TEST_F(CardExceptFormTest, TheActualDayIsTheCampusDayPickedInEveryZone) {
    onEachPickingDevice(clock(), "2016-11-25", [&](const DeviceMoment& moment) {
        open(exception("U", "2016-11-25"));
        EXPECT_EQ(pickDay("2016-11-26"), "");
        EXPECT_EQ(form->workDateText()->text(), "2016-11-26");
        EXPECT_EQ(pickDay("2016-11-27"), "the picker goes no further: it shows 2016-11-26");
        EXPECT_EQ(pickDay("2016-11-24"), "");
        EXPECT_EQ(form->workDateText()->text(), "2016-11-24");
        // The picker offers the exception's day and one either side of it.
        ASSERT_TRUE(driver().tap(form->workDateText()).ok);
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find("date picker 實際上班時間: 2016-11-24 (2016-11-24 … 2016-11-26)"), std::string::npos) << shown;
        form->pickerSheet()->cancel();
        pickTime(8, 15);
        EXPECT_EQ(form->workTimeText()->text(), "08:15");
        ASSERT_FALSE(sent(kDoor).empty());
        EXPECT_EQ(sent(kDoor).back().json(), (Json{{"strDate", "2016-11-24 08:15:00"}, {"type", "U"}}));
    });
}

TEST_F(CardExceptFormTest, NewExceptionSavesWithinTheMonthsLimitAndBecomesStored) {
    open(exception("U"));
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    EXPECT_EQ(form->workDateText()->text(), "2016-11-25");
    EXPECT_EQ(form->workTimeText()->text(), "");
    EXPECT_EQ(form->stateText(), "未處理");
    EXPECT_EQ(form->applyTimesLabel()->text(), "1次");
    EXPECT_EQ(sent(kCount).at(0).query.at("exceptDate"), "2016-11-25T00:00:00");
    EXPECT_EQ(sent(kShift).at(0).json(), (Json{{"leaveStartTime", "2016-11-25"}}));

    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "實際上班時間不能為空！");

    // A time without a door record needs photos.
    ASSERT_NO_FATAL_FAILURE(pickTime(8, 15));
    EXPECT_EQ(sent(kDoor).back().json(), (Json{{"strDate", "2016-11-25 08:15:00"}, {"type", "U"}}));
    EXPECT_TRUE(form->showAttachmentPanel());
    EXPECT_EQ(form->entranceTimeLabel()->text(), "暫無數據");
    ASSERT_NO_FATAL_FAILURE(typeReason("忘記帶卡"));
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "請上傳相關監控照片");
    EXPECT_TRUE(sent(kInsert).empty());

    // With a door record it saves: an insert with the applicant's department.
    answer(kDoor, Json{{"cardDate", "2016/11/25 08:16:02"}, {"cardPlace", "東門"}});
    ASSERT_NO_FATAL_FAILURE(pickTime(8, 16));
    EXPECT_EQ(form->entranceTimeLabel()->text(), "2016-11-25 08:16:02");
    EXPECT_FALSE(form->showAttachmentPanel());
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    Json stored = exception("U");
    stored["cardExceptApplyNo"] = "CE1";
    stored["cardExceptApplyHId"] = 81;
    stored["cardExceptApplyStatus"] = "0";
    stored["applyEmpNo"] = "A0001";
    stored["applyEmpName"] = "王小明";
    stored["actualComeTime"] = "2016-11-25T08:16:00";
    stored["exceptionReason"] = "忘記帶卡";
    stored["entranceGuardTime"] = "2016-11-25T08:16:02";
    stored["entranceGuardPos"] = "東門";
    answer(kInsert, Json{{"cardExcept", stored}});
    form->saveBtnClick();
    settle();
    Json body = sent(kInsert).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D555");
    EXPECT_EQ(body["cardExcept"]["actualComeTime"], "2016-11-25T08:16:00");
    EXPECT_EQ(body["cardExcept"]["exceptionReason"], "忘記帶卡");
    EXPECT_EQ(body["cardExcept"]["entranceGuardTime"], "2016-11-25T08:16:02");
    EXPECT_EQ(form->excptInfo().cardExceptApplyNo, "CE1");
    EXPECT_TRUE(form->hasSave());
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    // The month's limit stops a save: two "U" this month besides this one (the count holds
    // the stored form's own application too).
    answer(kCount, Json{{"exceptCount", {{"U", 3}}}}, 200, "GET");
    ASSERT_NO_FATAL_FAILURE(typeReason("，另補"));
    form->loadData();
    settle();
    ASSERT_NO_FATAL_FAILURE(typeReason("再補"));
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "上班異常每月只可以申請2次");
    EXPECT_TRUE(sent(kUpdate).empty());
}

// The month's limit, at its edge: a second start-of-shift and a third end-of-shift are
// applied for, a third start-of-shift and a fourth end-of-shift are refused, at save and at
// submit. The month's count of a stored form holds its own application, so the last one
// allowed, once saved, is still handed to sign-off.
TEST_F(CardExceptFormTest, TheMonthsLimitTakesTheLastAllowedAndRefusesTheNext) {
    struct Case {
        const char* name;
        const char* type;
        int count;  // the month's applications of the type, as the server counts them
        bool stored;
        const char* refusal;
    };
    const Case cases[] = {
        {"a second start-of-shift, saved", "U", 1, false, ""},
        {"a third start-of-shift, saved", "U", 2, false, "上班異常每月只可以申請2次"},
        {"a third end-of-shift, saved", "V", 2, false, ""},
        {"a fourth end-of-shift, saved", "V", 3, false, "下班異常每月只可以申請3次"},
        {"the second start-of-shift, stored and submitted", "U", 2, true, ""},
        {"a third start-of-shift, stored and submitted", "U", 3, true, "上班異常每月只可以申請2次"},
        {"the third end-of-shift, stored and submitted", "V", 3, true, ""},
        {"a fourth end-of-shift, stored and submitted", "V", 4, true, "下班異常每月只可以申請3次"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool start = std::string(c.type) == "U";
        const std::string actual = start ? "2016-11-25T08:16:00" : "2016-11-25T17:41:00";
        answer(kCount, Json{{"exceptCount", {{c.type, c.count}}}}, 200, "GET");
        answer(kDoor, Json{{"cardDate", "2016/11/25 " + actual.substr(11)}, {"cardPlace", "東門"}});
        Json record = exception(c.type);
        if (c.stored) {
            record["cardExceptApplyNo"] = "CE7";
            record["cardExceptApplyHId"] = 87;
            record["cardExceptApplyStatus"] = "0";
            record["applyEmpNo"] = "A0001";
            record["applyEmpName"] = "王小明";
            record[start ? "actualComeTime" : "actualGoTime"] = actual;
            record["exceptionReason"] = "忘記帶卡";
            record["entranceGuardTime"] = actual;
            record["entranceGuardPos"] = "東門";
        }
        answer(kInsert, Json{{"cardExcept", record}});
        open(record);
        EXPECT_EQ(form->applyTimesLabel()->text(), std::to_string(c.count) + "次");
        const std::size_t overlays = overlayTexts().size(), inserts = sent(kInsert).size();
        if (c.stored) {
            form->submitBtnClick();
            settle();
        } else {
            ASSERT_NO_FATAL_FAILURE(pickTime(start ? 8 : 17, start ? 16 : 41));
            ASSERT_NO_FATAL_FAILURE(typeReason("忘記帶卡"));
            form->saveBtnClick();
            settle();
        }
        const bool handedOver = std::dynamic_pointer_cast<WorkflowTableViewController>(
                                    form->navigationController()->topViewController()) != nullptr;
        if (*c.refusal) {
            ASSERT_GT(overlayTexts().size(), overlays);
            EXPECT_EQ(overlayTexts().back(), c.refusal);
            EXPECT_EQ(sent(kInsert).size(), inserts);
            EXPECT_FALSE(handedOver);
        } else if (c.stored) {
            EXPECT_TRUE(handedOver) << driver().screen();
        } else {
            EXPECT_EQ(sent(kInsert).size(), inserts + 1);
            EXPECT_EQ(overlayTexts().back(), "已成功保存！");
        }
    }
}

TEST_F(CardExceptFormTest, StoredFormsRightsAndSubmitChecks) {
    Json theirs = exception("V");
    theirs["cardExceptApplyNo"] = "CE9";
    theirs["cardExceptApplyStatus"] = "0";
    theirs["applyEmpNo"] = "A0002";
    theirs["applyEmpName"] = "李小華";
    open(theirs);
    EXPECT_EQ(form->rightBarItem()->title(), "");
    EXPECT_FALSE(form->rightBarItem()->isEnabled());
    EXPECT_EQ(form->workDateText()->leftText(), "實際下班時間:");

    Json mine = exception("V");
    mine["cardExceptApplyNo"] = "CE8";
    mine["cardExceptApplyHId"] = 88;
    mine["cardExceptApplyStatus"] = "X";
    mine["rejectReason"] = "時間不符";
    mine["applyEmpNo"] = "A0001";
    mine["applyEmpName"] = "王小明";
    mine["actualGoTime"] = "2016-11-25T17:40:00";
    mine["exceptionReason"] = "加班";
    mine["entranceGuardTime"] = "2016-11-25T17:41:00";
    mine["entranceGuardPos"] = "西門";
    open(mine);
    EXPECT_EQ(form->stateText(), "駁回(時間不符)");
    EXPECT_EQ(form->workTimeText()->text(), "17:40");
    EXPECT_EQ(form->rightBarItem()->title(), "編輯");
    EXPECT_TRUE(form->rightBarItem()->isEnabled());

    // A changed time must be saved before it is submitted.
    form->rightBarItemClick();
    answer(kDoor, Json{{"cardDate", "2016/11/25 18:06:00"}, {"cardPlace", "西門"}});
    ASSERT_NO_FATAL_FAILURE(pickTime(18, 5));
    form->submitBtnClick();
    EXPECT_EQ(overlayTexts().back(), "請先保存再提交！");

    // As stored, it goes to sign-off as "駁回" with the form's own values.
    open(mine);
    form->submitBtnClick();
    auto signOff = std::dynamic_pointer_cast<WorkflowTableViewController>(
        form->navigationController()->topViewController());
    ASSERT_TRUE(signOff);
    EXPECT_EQ(signOff->formState(), "駁回");
    EXPECT_EQ(signOff->formNo(), "CE8");
    EXPECT_EQ(signOff->cardExceptType(), "V");

    // Without a sign-off department nothing is handed over.
    loginAs("A0001", "test-token", Json{{"userName", "王小明"}});
    open(mine);
    form->submitBtnClick();
    EXPECT_EQ(overlayTexts().back(), "您還沒有綁定底階代碼，請聯繫單位助理維護!");
}

// The list gives one form every record in turn: answers still under way for the
// record shown before must not land on the next one.
TEST_F(CardExceptFormTest, AReusedFormIgnoresAnswersForTheRecordBefore) {
    shift("20:00", "05:00");
    open(exception("V", "2016-11-10"));
    EXPECT_EQ(form->startWorkTime(), 20 * 60);

    shift("08:00", "17:00");
    answer(kPersonal, Json{{"emp", {{"deptNo", "D777"}}}});
    form->setExcptInfo(recordFromJson<CardExceptApplication>(exception("U", "2016-11-25")));
    EXPECT_FALSE(form->startWorkTime());  // the night shift belonged to the other day
    form->viewWillAppear(false);
    form->setExcptInfo(recordFromJson<CardExceptApplication>(exception("V", "2016-11-24")));
    settle();
    EXPECT_FALSE(form->startWorkTime());
    EXPECT_EQ(form->excptInfo().applyDeptNo, "");
    form->viewWillAppear(false);
    settle();
    EXPECT_EQ(form->startWorkTime(), 8 * 60);
    EXPECT_EQ(form->excptInfo().applyDeptNo, "D777");
    EXPECT_EQ(form->workDateText()->text(), "2016-11-24");
}

TEST_F(CardExceptFormTest, BackFromAFormNeverSavedRemovesItsUploadedPhotos) {
    const char* remove = "hr/deletePermissionImgs.action";
    answer(remove, Json{{"success", true}});
    open(exception("U"));
    form->photoBigView()->affixGroupNo = "G9";  // an upload made the group
    auto back = std::dynamic_pointer_cast<Button>(form->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    back->handleTap();
    settle();
    ASSERT_EQ(sent(remove).size(), 1u);
    EXPECT_EQ(sent(remove)[0].json(), (Json{{"affixGroupNo", "G9"}}));
    EXPECT_NE(window->topViewController(), form.get());
}

TEST_F(CardExceptFormTest, ReasonStopsAtTwoHundredCharacters) {
    open(exception("U"));
    auto text = form->exceptReasonView()->textView();
    text->setText(std::string(180, 'a'));
    ASSERT_TRUE(text->becomeFirstResponder());
    text->setSelectedRange({180, 0});
    text->insertText(std::string(50, 'b'));
    EXPECT_EQ(text->text(), std::string(180, 'a') + std::string(20, 'b'));
    text->insertText("c");
    EXPECT_EQ(text->text().size(), 200u);
}

// The off-duty punch of a night shift is the next morning's: the day follows the shift.
TEST_F(CardExceptFormTest, ANightShiftsOffDutyPunchIsOnTheNextMorning) {
    shift("20:00", "05:00");
    open(exception("V", "2016-11-10"));
    EXPECT_EQ(form->workDateText()->text(), "2016-11-11");
    EXPECT_FALSE(form->saveBtn()->isEnabled());  // nothing entered yet
    answer(kDoor, Json{{"cardDate", "2016/11/11 05:03:10"}, {"cardPlace", "北門"}});
    ASSERT_NO_FATAL_FAILURE(pickTime(5, 3));
    EXPECT_EQ(sent(kDoor).back().json(), (Json{{"strDate", "2016-11-11 05:03:00"}, {"type", "V"}}));
    ASSERT_NO_FATAL_FAILURE(typeReason("閘機故障"));
    answer(kInsert, Json{{"cardExcept", exception("V", "2016-11-10")}});
    form->saveBtnClick();
    settle();
    ASSERT_EQ(sent(kInsert).size(), 1u);
    EXPECT_EQ(sent(kInsert)[0].json().value()["cardExcept"]["actualGoTime"], "2016-11-11T05:03:00");

    // A day shift's, and a start of a night shift, stay on the exception's day.
    for (const char* type : {"U", "V"}) {
        if (std::string(type) == "V") shift("08:00", "17:00");
        open(exception(type, "2016-11-10"));
        EXPECT_EQ(form->workDateText()->text(), "2016-11-10") << type;
    }
}

// Against the stand-in server, which counts a month's applications (a stored form's own
// among them) and refuses one beyond the limit itself.
class CardExceptMonthLimitTest : public CardExceptFormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        loginAs("A0001", sandbox_.issueSession("A0001"),
                Json{{"userName", "王小明"}, {"headSignDeptNo", "D100"}, {"deptNo", "D100"}});
    }
    // An application for A0001's exception `id` sent by hand, as another phone would,
    // backed by a photo group of hers: the server's answer.
    sandbox::Answer applyElsewhere(long long id, const std::string& actualGoTime) {
        sandbox::Request r;
        r.method = "POST";
        r.path = "vlhb/hr/CardExceptApply_insertCardExcept.action";
        const std::string token = UserDefaults::standard().stringForKey("inNetToken").value_or("");
        r.headers.emplace("token", token);
        r.headers.emplace("content-type", "application/json");
        // Photos of its own: a group backs one record.
        r.body = Json{{"cardExcept",
                       {{"cardExceptApplyBId", id}, {"actualGoTime", actualGoTime}, {"exceptionReason", "忘記刷卡"},
                        {"affixGroupNo", uploadPicture(sandbox_, token)}}},
                      {"deptNo", "D100"}}
                     .dump();
        return sandbox_.dispatch(r);
    }
    sandbox::Sandbox sandbox_;
};

// A0001 has one end-of-shift application in November 2016 and one more made on another
// phone: her third is saved on this one and, counted among the month's three, still
// handed to sign-off; a fourth is refused by the form and by the server.
TEST_F(CardExceptMonthLimitTest, TheThirdEndOfShiftIsSavedAndSubmittedTheFourthIsRefused) {
    ASSERT_EQ(applyElsewhere(7009, "2016-11-16T17:30:00").status, 200);
    Json third = exception("V", "2016-11-10");  // the night shift's end, the next morning
    third["cardExceptApplyBId"] = 7015;
    open(third);
    EXPECT_EQ(form->applyTimesLabel()->text(), "2次");
    ASSERT_NO_FATAL_FAILURE(pickTime(5, 3));
    ASSERT_NO_FATAL_FAILURE(typeReason("夜班下班時閘機故障"));
    form->saveBtnClick();
    settle();
    ASSERT_EQ(overlayTexts().back(), "已成功保存！");
    EXPECT_EQ(form->applyTimesLabel()->text(), "3次");
    form->submitBtnClick();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<WorkflowTableViewController>(form->navigationController()->topViewController()))
        << overlayTexts().back() << driver().screen();

    Json fourth = exception("V", "2016-11-14");
    fourth["cardExceptApplyBId"] = 7013;
    open(fourth);
    EXPECT_EQ(form->applyTimesLabel()->text(), "3次");
    ASSERT_NO_FATAL_FAILURE(pickTime(17, 30));
    ASSERT_NO_FATAL_FAILURE(typeReason("忘記刷卡"));
    form->saveBtnClick();
    settle();
    EXPECT_EQ(overlayTexts().back(), "下班異常每月只可以申請3次");
    sandbox::Answer refused = applyElsewhere(7013, "2016-11-14T17:30:00");
    EXPECT_EQ(refused.status, 551);
    EXPECT_EQ(jsonText(parseJson(refused.body).value_or(Json()), "errormessage"), "下班異常每月只可以申請3次");
}

}  // namespace
}  // namespace hv::test
