#include "core/AppDelegate.h"
#include "forms/leave/LeaveApplyDetailTableViewController.h"
#include "forms/leave/LeaveKinds.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/FixedLengthLeave.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

using Form = LeaveApplyDetailTableViewController;

const char* kLeaveShift = "hr/LeaveApply_queryEmpClsInfo.action";
const char* kRealDay = "hr/LeaveApply_queryRealDay.action";
const char* kLeaveInsert = "hr/LeaveApply_insertLeave.action";
const char* kLeaveUpdate = "hr/LeaveApply_updateLeave.action";
const char* kState = "hr/LeaveApply_updateLeaveHState.action";
const char* kCheck = "hr/LeaveApply_isChecked.action";
const char* kEmpName = "hr/LeaveApply_queryEmpName.action";
const char* kHoliday = "au/employeeSearch_queryEmployeeHoliday.action";

Json shiftOn(const std::string& day, const std::string& classNo = "A1") {
    return Json{{"empWorkClass",
                 {{"workClassNo", classNo},
                  {"workStartTimeAm", day + " 08:00"},
                  {"workEndTimeAm", day + " 12:00"},
                  {"workStartTimePm", day + " 13:30"},
                  {"workEndTimePm", day + " 17:30"}}}};
}

// A stored leave of A0001: full-day personal leave on 2016-12-05 and 06.
Json storedLeave() {
    return Json{{"leaveApplyHId", 3000},     {"leaveApplyBId", 5000},
                {"leaveFormNo", "LA3000"},    {"applyEmpNo", "A0001"},
                {"applyEmpName", "王小明"},   {"empNo", "A0001"},
                {"empName", "王小明"},        {"mobilePhoneNo", "13800000001"},
                {"weChatNo", "wx_wang"},      {"applyType", "1"},
                {"applyTypeValueDesc", "全天假"}, {"leaveType", "01"},
                {"leaveTypeValueDesc", "事假"}, {"leaveStartTime", "2016-12-05T08:00:00"},
                {"leaveEndTime", "2016-12-06T17:30:00"}, {"scheduleStartDate", "2016-12-05T00:00:00"},
                {"scheduleEndDate", "2016-12-06T00:00:00"}, {"applyDays", 2},
                {"serialDays", 2},            {"leaveReason", "家中有事"},
                {"agentEmpNo", "A0002"},      {"agentEmpName", "李美麗"},
                {"leaveApplyStatus", "0"}};
}

class LeaveFormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token",
                Json{{"userName", "王小明"}, {"deptNo", "D100"}, {"headSignDeptNo", "D100"}});
        answer("hr/LeaveApply_queryApplyType.action",
               Json{{"leaveApplyBList", Json::array({{{"applyType", "1"}, {"applyTypeValueDesc", "全天假"}},
                                                     {{"applyType", "2"}, {"applyTypeValueDesc", "上半天假"}},
                                                     {{"applyType", "3"}, {"applyTypeValueDesc", "下半天假"}},
                                                     {{"applyType", "4"}, {"applyTypeValueDesc", "上半天小時假"}},
                                                     {{"applyType", "5"}, {"applyTypeValueDesc", "下半天小時假"}}})}});
        Json classes = Json::array();
        for (auto [code, text] : std::vector<std::pair<std::string, std::string>>{
                 {"01", "事假"}, {"02", "病假"}, {"03", "年休假"}, {"04", "婚假"}, {"07", "喪假"}, {"08", "小產假"},
                 {"13", "多胞胎生育假"}})
            classes.push_back(Json{{"leaveType", code}, {"leaveTypeValueDesc", text}});
        answer("hr/LeaveApply_queryLeaveType.action", Json{{"leaveApplyBList", classes}});
        answer("au/employeeSearch_queryEmployeeHoliday.action",
               Json{{"employeeHoliday",
                     {{"annualLeaveDaysSurplus", "5"}, {"sickLeaveDaysSurplus", "-1"}, {"absenceLeaveSurplus", "3.5"},
                      {"annualLeaveDaysPastSurplus", "0"}, {"restLeaveDaysSurplus", "2"},
                      {"gestationCheckDaysRights", "0"}, {"gestationCheckDaysSurplus", "0"}}}});
        answer("hr/personalApply_queryPersonalInfo.action",
               Json{{"emp", {{"mobilePhone", "13912345678"}, {"weChatNo", ""}}}});
        answerCodeTable("HR_LEAVE_APPLY_B", "SANG_JIA", {{"1", "父母"}, {"2", "祖父母"}, {"3", "其他"}});
        answerCodeTable("HR_LEAVE_APPLY_B", "XIAOCHAN", {{"1", "未滿2月"}, {"2", "2至3月"}, {"3", "3至4月"}, {"4", "4月以上"}});
        answerCodeTable("HR_LEAVE_APPLY_B", "JIE_JIA", {{"1", "放環"}, {"2", "取環"}, {"3", "結紮"}, {"4", "其他"}});
        answer(kEmpName, Json{{"empName", "李美麗"}});
        answer(kState, Json{{"success", true}});
    }

    // The form in a navigation stack above a base screen, filled.
    std::shared_ptr<Form> open(std::optional<Json> record = std::nullopt, const std::string& agent = "A0002") {
        form = std::dynamic_pointer_cast<Form>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("leaveApplyDetail"));
        EXPECT_TRUE(form);
        if (record) form->setOneLeave(recordFromJson<LeaveApplication>(*record));
        else {
            form->setAgentNo(agent);
            form->setAgentName(agent.empty() ? "" : "李美麗");
        }
        form->setHasTap(false);
        base = std::make_shared<ViewController>();
        window = show(base);
        base->navigationController()->pushViewController(form, false);
        settle();
        return form;
    }

    // Scrolls the form to its top (the choices) or its foot (agent, reason, buttons).
    void toTop() { form->tableView()->setContentOffset(Point{0, 0}); }
    void toFoot() { form->tableView()->setContentOffset(Point{0, 500}); }
    void tapButton(const std::shared_ptr<Button>& button) {
        toFoot();
        const ActionResult tapped = driver().tap(button);
        ASSERT_TRUE(tapped.ok) << tapped.message << "\n" << driver().screen();
        settle();
    }
    // Picks row `row` of the field's picker and confirms.
    void choose(const std::shared_ptr<FormTextField>& field, std::size_t row) {
        toTop();
        ASSERT_TRUE(driver().tap(field).ok) << field->placeholder();
        ASSERT_TRUE(driver().pickRow("myPickerView", static_cast<int>(row)).ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        settle();
    }
    // Spins the field's date picker to a day ("yyyy-MM-dd") or a day and time
    // ("yyyy-MM-dd HH:mm") as the picker shows them, and confirms.
    void pickDate(const std::shared_ptr<FormTextField>& field, const std::string& when) {
        toTop();
        ASSERT_TRUE(driver().tap(field).ok);
        ASSERT_TRUE(form->myDatePicker());
        ActionResult picked = driver().pickDate(form->myDatePicker(), when);
        ASSERT_TRUE(picked.ok && picked.message.empty()) << picked.message;
        ASSERT_TRUE(driver().tap("確定").ok);
        settle();
    }
    void typeReason(const std::string& text) {
        auto view = form->reasonTxtView->textView();
        toFoot();
        driver().clear(view);
        ASSERT_TRUE(driver().type(view, text).ok);
        view->resignFirstResponder();
        settle();
    }
    // A new full-day personal leave from 2016-12-05 to 12-06, complete.
    void fillFullDay() {
        ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 0));
        ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 0));
        answer(kLeaveShift, shiftOn("2016-12-05"));
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2016-12-05"));
        answer(kLeaveShift, shiftOn("2016-12-06"));
        answer(kRealDay, Json{{"realDay", 2}});
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, "2016-12-06"));
        ASSERT_NO_FATAL_FAILURE(typeReason("家中有事"));
    }
    // Each year's balances as the server keeps them: 事假 3.5 days left of 2026 and 12.5 of
    // 2027; asked without a year, it answers those of the campus year `thisYear`. The answer
    // for `lateYear` waits until the form asks the balances again.
    void answerBalancesByYear(const std::string& thisYear, const std::string& lateYear = "") {
        const std::string path = std::string("/vlhb/") + kHoliday;
        FakeServer* held = &server();
        server().answer("POST", path, [thisYear, lateYear, path, held](const RecordedRequest& request) {
            const Json body = request.json().value_or(Json());
            std::string year = body.is_object() ? jsonText(body, "year") : std::string();
            if (year.empty()) year = thisYear;
            const bool y2026 = year == "2026";
            FakeResponse r;
            r.body = Json{{"employeeHoliday",
                           {{"annualLeaveDaysSurplus", y2026 ? "0" : "4"}, {"sickLeaveDaysSurplus", "30"},
                            {"absenceLeaveSurplus", y2026 ? "3.5" : "12.5"}, {"annualLeaveDaysPastSurplus", "0"},
                            {"restLeaveDaysSurplus", "0"}}}}
                         .dump();
            if (year == lateYear) held->waitForRequests(path, held->requests(path).size() + 1, Seconds(10));
            return r;
        });
    }
    // The years the form asked the balances of, in order ("" for none).
    std::vector<std::string> balanceYearsAsked() {
        std::vector<std::string> years;
        for (const auto& request : sent(kHoliday)) years.push_back(jsonText(request.json().value_or(Json()), "year"));
        return years;
    }
    // Picks the first schedule day and waits for its shift only, the times it shows; its
    // balances may still be on their way.
    void pickFirstDayAheadOfItsBalances(const std::string& day) {
        answer(kLeaveShift, shiftOn(day));
        toTop();
        ASSERT_TRUE(driver().tap(form->schedualStartTime).ok);
        ASSERT_TRUE(form->myDatePicker());
        ASSERT_TRUE(driver().pickDate(form->myDatePicker(), day).ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        const std::string firstTime = day.substr(0, 4) + "年" + day.substr(5, 2) + "月" + day.substr(8, 2) + "日 08:00";
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return form->startTimeTxt->text() == firstTime; }, Seconds(10)))
            << form->startTimeTxt->text();
    }
    // Picks the row showing `title` in the field's picker and confirms.
    void chooseShown(const std::shared_ptr<FormTextField>& field, const std::string& title) {
        toTop();
        ASSERT_TRUE(driver().tap(field).ok) << field->placeholder();
        ASSERT_TRUE(driver().pickShown("myPickerView", title).ok) << title << "\n" << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok);
        settle();
    }
    // The rows the field's picker offers, as its wheel shows them; the picker closed again.
    std::vector<std::string> offered(const std::shared_ptr<FormTextField>& field) {
        std::vector<std::string> rows;
        toTop();
        if (!driver().tap(field).ok) return rows;
        if (auto picker = driver().element("myPickerView"))
            if (auto wheel = std::dynamic_pointer_cast<PickerView>(picker->view.lock()))
                for (std::size_t r = 0; r < wheel->numberOfRowsInComponent(0); ++r) rows.push_back(wheel->titleForRow(r, 0));
        form->pickerSheet()->cancel();
        settle();
        return rows;
    }
    bool usable(const std::shared_ptr<Button>& b) { return b->isEnabled() && b->alpha() == 1.0; }
    std::string stateText() { return form->formStateView()->formStateLabel()->text(); }

    std::shared_ptr<Form> form;
    std::shared_ptr<ViewController> base;
    std::shared_ptr<Window> window;
};

TEST_F(LeaveFormTest, NewFullDayLeaveSavesFromTheShiftThenSubmitsIntoSignOffAndCloses) {
    open();
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    EXPECT_EQ(stateText(), "開立");
    EXPECT_FALSE(form->formStateView()->signStateBtn());
    EXPECT_EQ(form->leaveTimeLabel->text(), "暫無信息");
    EXPECT_EQ(form->delPeoIDTxt->text(), "A0002");
    EXPECT_EQ(form->yearLeaveDays->text(), "5天");
    EXPECT_EQ(form->illLeaveDays->text(), "0天");
    EXPECT_EQ(form->casualLeaveDays->text(), "3.5天");
    EXPECT_EQ(form->babyBreakLeaveDays->text(), "");
    EXPECT_EQ(form->formHeaderView()->weChatLabel->text(), "暫無信息");
    EXPECT_FALSE(form->leaveClassTxt->isEnabled());

    ASSERT_NO_FATAL_FAILURE(fillFullDay());
    EXPECT_EQ(sent(kLeaveShift).front().json(), (Json{{"eclsDate", "2016-12-05T00:00:00"}}));
    EXPECT_EQ(form->startTimeTxt->text(), "2016年12月05日 08:00");
    EXPECT_EQ(form->endTimeTxt->text(), "2016年12月06日 17:30");
    EXPECT_EQ(sent(kRealDay).back().json(), (Json{{"leaveStartTime", "2016-12-05"}, {"leaveEndTime", "2016-12-06"}}));
    EXPECT_EQ(form->leaveTimeLabel->text(), "2天");
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "2天");
    EXPECT_TRUE(usable(form->saveBtn()));
    EXPECT_FALSE(usable(form->submitBtn()));

    Json stored = storedLeave();
    stored["leaveApplyHId"] = 4000;
    stored["leaveFormNo"] = "LA4000";
    answer(kLeaveInsert, Json{{"leaveApplyB", stored}});
    ASSERT_NO_FATAL_FAILURE(tapButton(form->saveBtn()));
    Json body = sent(kLeaveInsert).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    Json sentLeave = body["leaveApplyB"];
    for (auto [key, value] : std::vector<std::pair<std::string, Json>>{
             {"applyType", "1"}, {"leaveType", "01"}, {"leaveStartTime", "2016-12-05T08:00:00"},
             {"leaveEndTime", "2016-12-06T17:30:00"}, {"scheduleStartDate", "2016-12-05T00:00:00"},
             {"serialDays", 2}, {"applyDays", 2}, {"agentEmpNo", "A0002"}, {"agentEmpName", "李美麗"},
             {"creater", "王小明"}, {"applyEmpNo", "A0001"}, {"leaveApplyStatus", "0"}})
        EXPECT_EQ(sentLeave[key], value) << key;
    EXPECT_EQ(sent(kState).at(0).json(), (Json{{"leaveApplyHId", 4000}, {"state", "0"}}));
    EXPECT_EQ(overlayTexts().back(), "新增信息成功");
    EXPECT_EQ(form->formHeaderView()->formNoLabel->text(), "LA4000");
    EXPECT_FALSE(usable(form->saveBtn()));
    EXPECT_TRUE(usable(form->submitBtn()));

    answer(kCheck, Json{{"moreOrEqual14", "N"}});
    ASSERT_NO_FATAL_FAILURE(tapButton(form->submitBtn()));
    EXPECT_EQ(sent(kCheck).at(0).json().value()["leaveApplyB"]["leaveApplyHId"], 4000);
    auto signOff = std::dynamic_pointer_cast<WorkflowTableViewController>(window->topViewController()->shared_from_this());
    ASSERT_TRUE(signOff);
    EXPECT_EQ(signOff->signState(), "未簽核");
    EXPECT_EQ(signOff->signNo(), "HRM003-VLHB");
    EXPECT_EQ(signOff->whichPage(), "LA");
    EXPECT_EQ(signOff->formNo(), "LA4000");
    EXPECT_EQ(signOff->applyHId(), 4000);
    EXPECT_EQ(signOff->applyEmpNo(), "A0001");
    EXPECT_EQ(signOff->formState(), "開立");
    EXPECT_EQ(signOff->isMoreOrEqual14(), "N");

    // The sign-off screen closes itself and tells the form, which closes too.
    signOff->navigationController()->popViewControllerAnimated(false);
    signOff->delegate()->updateApplyStatus("S");
    settle();
    EXPECT_EQ(overlayTexts().back(), "發起電子簽核成功");
    EXPECT_EQ(window->topViewController(), base.get());
}

TEST_F(LeaveFormTest, ShiftAnswersFixLengthsAndRefuseRestDaysAndTheTurnOfTheYear) {
    struct Case {
        std::size_t leaveClass;   // row among the server's classes
        std::optional<std::size_t> extra;  // row of the extra choice
        std::string firstDay, lastDay, restCode;
        std::string start, scheduleEnd, length, message;
    };
    const Case cases[] = {
        // A rest day refuses a personal leave and clears its dates and times.
        {0, {}, "2016-12-04", "", "OT", "", "", "暫無信息", "休息天不能請假！"},
        // Marriage leave is taken on a rest day too: 30 days, the last 29 days on.
        {3, {}, "2016-12-04", "", "OT", "2016年12月04日 08:00", "2017年01月02日", "30天", ""},
        // Funeral leave: first kinship 8 days, third 3.
        {4, 0, "2016-12-05", "", "A1", "2016年12月05日 08:00", "2016年12月12日", "8天", ""},
        {4, 2, "2016-12-05", "", "A1", "2016年12月05日 08:00", "2016年12月07日", "3天", ""},
        // Miscarriage leave: the third stage 42 days, the fourth 98.
        {5, 2, "2016-12-05", "", "A1", "2016年12月05日 08:00", "2017年01月15日", "42天", ""},
        {5, 3, "2016-12-05", "", "A1", "2016年12月05日 08:00", "2017年03月12日", "98天", ""},
        // Multiple birth: twins, the fewest babies, 15 days; nine, the most, 120.
        {6, 0, "2016-12-05", "", "A1", "2016年12月05日 08:00", "2016年12月19日", "15天", ""},
        {6, 7, "2016-12-05", "", "A1", "2016年12月05日 08:00", "2017年04月03日", "120天", ""},
        // Annual leave may not cross the turn of the year.
        {2, {}, "2016-12-30", "2017-01-02", "A1", "2016年12月30日 08:00", "", "暫無信息",
         "此假別不能跨年申請，請分兩筆請假！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.leaveClass) + " " + c.firstDay);
        open();
        ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 0));
        ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, c.leaveClass));
        if (c.extra) {
            EXPECT_FALSE(form->severalCellTxt->isHidden());
            ASSERT_NO_FATAL_FAILURE(choose(form->severalCellTxt, *c.extra));
        }
        answer(kLeaveShift, shiftOn(c.firstDay, c.restCode));
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, c.firstDay));
        if (!c.lastDay.empty()) {
            answer(kLeaveShift, shiftOn(c.lastDay));
            ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, c.lastDay));
        }
        EXPECT_EQ(form->startTimeTxt->text(), c.start);
        EXPECT_EQ(form->schedualEndTime->text(), c.scheduleEnd);
        EXPECT_EQ(form->leaveTimeLabel->text(), c.length);
        if (!c.message.empty()) {
            EXPECT_EQ(overlayTexts().back(), c.message);
            EXPECT_EQ(form->endTimeTxt->text(), "");
        }
        EXPECT_FALSE(usable(form->saveBtn()));
        form->navigationController()->popToRootViewControllerAnimated(false);
        window.reset();
        settle();
    }
}

// Multiple birth is taken for two to nine babies: the form offers those counts and no other.
TEST_F(LeaveFormTest, MultipleBirthOffersTwoToNineBabies) {
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 0));
    ASSERT_NO_FATAL_FAILURE(chooseShown(form->leaveClassTxt, "多胞胎生育假"));
    EXPECT_EQ(offered(form->severalCellTxt), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9"}));
}

// A last day across the turn of the year, picked after a sound one, leaves nothing of
// either: the day is picked again and the lengths wait for it.
TEST_F(LeaveFormTest, ARefusedLastDayLeavesNoEarlierLengthBehind) {
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 0));
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 2));  // 年休假
    answer(kLeaveShift, shiftOn("2016-12-28"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2016-12-28"));
    answer(kLeaveShift, shiftOn("2016-12-30"));
    answer(kRealDay, Json{{"realDay", 3}});
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, "2016-12-30"));
    EXPECT_EQ(form->leaveTimeLabel->text(), "3天");
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "3天");

    answer(kLeaveShift, shiftOn("2017-01-02"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, "2017-01-02"));
    EXPECT_EQ(overlayTexts().back(), "此假別不能跨年申請，請分兩筆請假！");
    EXPECT_EQ(form->schedualEndTime->text(), "");
    EXPECT_EQ(form->endTimeTxt->text(), "");
    EXPECT_EQ(form->leaveTimeLabel->text(), "暫無信息");
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "暫無信息");
    EXPECT_FALSE(usable(form->saveBtn()));
}

TEST_F(LeaveFormTest, HourLeaveTakesOneToThreeHoursAndHalfDaysCopyTheirDate) {
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 1));  // 上半天假
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 4));  // 病假 among the half-day classes
    answer(kLeaveShift, shiftOn("2016-12-05"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2016-12-05"));
    EXPECT_TRUE(form->schedualEndTime->isHidden());
    EXPECT_EQ(form->schedualEndTime->text(), "2016年12月05日");
    EXPECT_EQ(form->endTimeTxt->text(), "2016年12月05日 12:00");
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "0.5天");

    ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 3));  // 上半天小時假
    EXPECT_EQ(form->leaveClassTxt->text(), "");
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 2));  // 事假
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2016-12-05"));
    EXPECT_TRUE(form->endTimeTxt->isEnabled());
    ASSERT_NO_FATAL_FAILURE(pickDate(form->endTimeTxt, "2016-12-05 09:30"));
    EXPECT_EQ(overlayTexts().back(), "小時假必須請1、2、3小時");
    EXPECT_EQ(form->endTimeTxt->text(), "");
    // The picker stays for another time.
    EXPECT_TRUE(form->endTimeTxt->isFirstResponder());
    ASSERT_TRUE(form->myDatePicker());
    ASSERT_TRUE(driver().pickDate(form->myDatePicker(), "2016-12-05 10:00").ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(form->endTimeTxt->text(), "2016年12月05日 10:00");
    EXPECT_EQ(form->leaveTimeLabel->text(), "1天");
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "0.25天");
}

// The days and times picked are the campus's on a device in any zone, at any hour: the
// picker shows them, the fields show them and the server is asked about them.
TEST_F(LeaveFormTest, PickedDaysAndTimesAreTheCampusOnesInEveryZone) {
    onEachPickingDevice(clock(), "2026-12-14", [&](const DeviceMoment& moment) {
        open();
        choose(form->leaveTypeTxt, 0);   // 全天假
        choose(form->leaveClassTxt, 0);  // 事假
        answer(kLeaveShift, shiftOn("2026-12-16"));
        pickDate(form->schedualStartTime, "2026-12-16");
        EXPECT_EQ(form->schedualStartTime->text(), "2026年12月16日");
        ASSERT_FALSE(sent(kLeaveShift).empty());
        EXPECT_EQ(sent(kLeaveShift).back().json(), (Json{{"eclsDate", "2026-12-16T00:00:00"}}));
        answer(kLeaveShift, shiftOn("2026-12-17"));
        answer(kRealDay, Json{{"realDay", 2}});
        pickDate(form->schedualEndTime, "2026-12-17");
        EXPECT_EQ(form->schedualEndTime->text(), "2026年12月17日");
        ASSERT_FALSE(sent(kRealDay).empty());
        EXPECT_EQ(sent(kRealDay).back().json(), (Json{{"leaveStartTime", "2026-12-16"}, {"leaveEndTime", "2026-12-17"}}));
        EXPECT_EQ(form->leaveTimeLabel->text(), "2天");

        // Hour leave: the end is picked within 1 to 3 hours of the shift's start.
        choose(form->leaveTypeTxt, 3);   // 上半天小時假
        choose(form->leaveClassTxt, 2);  // 事假
        answer(kLeaveShift, shiftOn("2026-12-16"));
        pickDate(form->schedualStartTime, "2026-12-16");
        pickDate(form->endTimeTxt, "2026-12-16 10:00");
        EXPECT_EQ(form->endTimeTxt->text(), "2026年12月16日 10:00");
        EXPECT_EQ(form->realLeaveTimeLabel->text(), "0.25天");
        toTop();
        ASSERT_TRUE(driver().tap(form->endTimeTxt).ok);
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find("(2026-12-16 09:00 … 2026-12-16 11:00)"), std::string::npos) << shown;
        form->pickerSheet()->cancel();
    });
}

// A refused hour or reason on a complete form turns Save off at once: nothing stale is saved.
TEST_F(LeaveFormTest, ARefusedTimeOrReasonTurnsSaveOffAtOnce) {
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 3));   // 上半天小時假
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 2));  // 事假
    answer(kLeaveShift, shiftOn("2016-12-05"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2016-12-05"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->endTimeTxt, "2016-12-05 10:00"));
    ASSERT_NO_FATAL_FAILURE(typeReason("家中有事"));
    ASSERT_TRUE(usable(form->saveBtn()));

    ASSERT_NO_FATAL_FAILURE(pickDate(form->endTimeTxt, "2016-12-05 09:30"));
    EXPECT_EQ(overlayTexts().back(), "小時假必須請1、2、3小時");
    EXPECT_FALSE(usable(form->saveBtn()));
    ASSERT_TRUE(driver().pickDate(form->myDatePicker(), "2016-12-05 10:00").ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_TRUE(usable(form->saveBtn()));

    ASSERT_NO_FATAL_FAILURE(typeReason("我"));
    EXPECT_EQ(overlayTexts().back(), "請假事由不能少於2個字");
    EXPECT_FALSE(usable(form->saveBtn()));
    toFoot();
    EXPECT_FALSE(driver().tap(form->saveBtn()).ok);
    EXPECT_TRUE(sent(kLeaveInsert).empty());
}

TEST_F(LeaveFormTest, StoredRecordsOpenReadOnlyAndOnlyTheirApplicantEditsOpenOrRejectedOnes) {
    struct Case {
        std::string applicant, status, rejectReason;
        double applyDays;
        std::string stateShown, daysShown;
        bool editable;
    };
    const Case cases[] = {
        {"A0001", "0", "", 0.125, "開立", "0.125天", true},
        {"A0001", "X", "請補附病歷", 0.25, "駁回(請補附病歷)", "0.25天", true},
        {"A0002", "X", "請補附病歷", 0.5, "駁回(請補附病歷)", "0.5天", false},
        {"A0001", "4", "", 2, "結案", "2天", false},
        {"A0001", "S", "", 2, "簽核中", "2天", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applicant + c.status);
        Json record = storedLeave();
        record["applyEmpNo"] = c.applicant;
        record["leaveApplyStatus"] = c.status;
        record["applyDays"] = c.applyDays;
        if (!c.rejectReason.empty()) record["rejectReason"] = c.rejectReason;
        open(record);
        EXPECT_EQ(form->rightBarItem()->title(), "編輯");
        EXPECT_EQ(stateText(), c.stateShown);
        EXPECT_EQ(form->realLeaveTimeLabel->text(), c.daysShown);
        EXPECT_EQ(form->startTimeTxt->text(), "2016年12月05日 08:00");
        EXPECT_FALSE(form->leaveTypeTxt->isEnabled());
        EXPECT_EQ(form->rightBarItem()->isEnabled(), c.editable);
        EXPECT_EQ(form->btnCellShown(), c.editable);
        // The state row is plain while open; the balances show only while editing.
        auto height = [&](std::size_t row) { return *form->heightForRowAtIndexPath(*form->tableView(), IndexPath::forRow(row, 0)); };
        EXPECT_EQ(height(1) == 40, c.status == "0");
        EXPECT_EQ(height(2), 0);
        // Another applicant's record keeps that applicant's contact data.
        EXPECT_EQ(form->formHeaderView()->telLabel->text(), c.applicant == "A0001" ? "13912345678" : "13800000001");
        form->navigationController()->popToRootViewControllerAnimated(false);
        window.reset();
        settle();
    }
}

TEST_F(LeaveFormTest, EditingAStoredRecordAsksBeforeDroppingChangesAndSubmitsOnlyWhatWasSaved) {
    open(storedLeave());
    EXPECT_TRUE(usable(form->submitBtn()));
    // Unchanged: "取消" leaves edit mode without a question; so does the back button.
    form->rightBarItemClick();
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    EXPECT_TRUE(form->leaveClassTxt->isEnabled());
    EXPECT_FALSE(form->startTimeTxt->isEnabled());  // the shift gives it
    form->rightBarItemClick();
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(form->rightBarItem()->title(), "編輯");

    form->rightBarItemClick();
    ASSERT_NO_FATAL_FAILURE(typeReason("家中有急事"));
    EXPECT_TRUE(usable(form->saveBtn()));
    EXPECT_FALSE(usable(form->submitBtn()));  // changed since the last save
    form->rightBarItemClick();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    auto alert = AlertView::visibleAlerts().back();
    EXPECT_EQ(alert->title(), "是否放棄編輯內容？");
    EXPECT_NE(alert->message().find("附件"), std::string::npos);  // uploads are not rolled back
    driver().tapAlertButton("繼續編輯");
    EXPECT_EQ(form->reasonTxtView->textView()->text(), "家中有急事");
    form->rightBarItemClick();
    driver().tapAlertButton("放棄");
    EXPECT_EQ(form->reasonTxtView->textView()->text(), "家中有事");
    EXPECT_EQ(form->rightBarItem()->title(), "編輯");
    EXPECT_FALSE(form->leaveTypeTxt->isEnabled());

    // Changed, then the back button: "放棄" closes the form.
    form->rightBarItemClick();
    ASSERT_NO_FATAL_FAILURE(typeReason("另有原因"));
    form->alertViewShowWithSender(ApplicationFormFrame::Sender::BackButton);
    driver().tapAlertButton("放棄");
    settle();
    EXPECT_EQ(window->topViewController(), base.get());
}

TEST_F(LeaveFormTest, ANewFormAsksOnlyWhenSomethingBeyondThePresetAgentWasEnteredAndDropsItsUploads) {
    open();
    // Only the list's agent: "取消" locks the empty form without a question.
    form->rightBarItemClick();
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(form->rightBarItem()->title(), "編輯");
    EXPECT_FALSE(form->leaveTypeTxt->isEnabled());

    // An uploaded attachment is something to lose; "放棄" deletes its group on the server.
    form->rightBarItemClick();
    form->photoBigView()->affixGroupNo = "G77";
    form->photoBigView()->photoItem.push_back(PhotoItem{});
    answer("hr/deletePermissionImgs.action", Json{{"success", true}});
    form->alertViewShowWithSender(ApplicationFormFrame::Sender::BackButton);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts().back()->message(), "");  // nothing stored yet
    driver().tapAlertButton("放棄");
    settle();
    EXPECT_EQ(sent("hr/deletePermissionImgs.action").at(0).json(), (Json{{"affixGroupNo", "G77"}}));
    EXPECT_EQ(window->topViewController(), base.get());
}

TEST_F(LeaveFormTest, AFailedUpdateRestoresTheRecordAndAnEndedSessionKeepsTheEntries) {
    // A half-day record has one schedule date: the undo keeps every value in its place.
    Json record = storedLeave();
    record["applyTypeValueDesc"] = "上半天假";
    record["applyType"] = "2";
    record["scheduleEndDate"] = "";
    record["leaveEndTime"] = "2016-12-05T12:00:00";
    record["applyDays"] = 0.5;
    record["serialDays"] = 1;
    open(record);
    LeaveApplication before = *form->oneLeave();
    form->rightBarItemClick();
    ASSERT_NO_FATAL_FAILURE(typeReason("另有原因"));
    answer(kLeaveUpdate, Json{{"errormessage", "忙"}}, 551);
    form->saveBtnClick();  // the hidden end date keeps the button off; the undo is what counts
    settle();
    ASSERT_EQ(sent(kLeaveUpdate).size(), 1u);
    EXPECT_EQ(sent(kLeaveUpdate)[0].json().value()["leaveApplyB"]["leaveReason"], "另有原因");
    EXPECT_EQ(recordToJson(*form->oneLeave()), recordToJson(before));
    EXPECT_EQ(form->reasonTxtView->textView()->text(), "另有原因");

    // The session ends during the save: after the login the form shows the same entries.
    answer(kLeaveUpdate, Json{{"errormessage", "登錄已過期"}}, 550);
    form->saveBtnClick();
    settle();
    EXPECT_NE(window->topViewController(), form.get());  // the login screen
    window->topViewController()->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(window->topViewController(), form.get());
    EXPECT_EQ(form->reasonTxtView->textView()->text(), "另有原因");
    EXPECT_EQ(recordToJson(*form->oneLeave()), recordToJson(before));
}

TEST_F(LeaveFormTest, SubmitNeedsTheSignOffDepartmentAndStopsOnTheServersRefusal) {
    open(storedLeave());
    loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"headSignDeptNo", ""}});
    ASSERT_NO_FATAL_FAILURE(tapButton(form->submitBtn()));
    EXPECT_EQ(overlayTexts().back(), "您還沒有綁定底階代碼，請聯繫單位助理維護!");
    EXPECT_TRUE(sent(kCheck).empty());

    loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"headSignDeptNo", "D100"}});
    answer(kCheck, Json{{"errormessage", "該時段已有請假記錄"}}, 551);
    ASSERT_NO_FATAL_FAILURE(tapButton(form->submitBtn()));
    EXPECT_EQ(overlayTexts().back(), "該時段已有請假記錄");
    EXPECT_EQ(window->topViewController(), form.get());
    EXPECT_TRUE(usable(form->submitBtn()));

    // A class that needs an attachment is not submitted without one.
    Json sick = storedLeave();
    sick["leaveTypeValueDesc"] = "病假";
    form->setOneLeave(recordFromJson<LeaveApplication>(sick));
    form->viewWillAppear(false);
    settle();
    EXPECT_EQ(form->leaveClassTxt->text(), "病假");  // the reused form refilled for the new record
    form->submitBtnClick();
    EXPECT_EQ(overlayTexts().back(), "請先上傳所需圖片!");
    EXPECT_EQ(sent(kCheck).size(), 1u);
}

TEST_F(LeaveFormTest, TheHistoryOpensFromTheStateBarAndTheFormKeepsItsEntriesOnReturn) {
    Json record = storedLeave();
    record["leaveApplyStatus"] = "X";
    record["rejectReason"] = "日期有誤";
    answer("workflow/workFlow_queryOrderInfoByUserOrderId.action", Json{{"taskes", Json::array()}});
    open(record);
    form->rightBarItemClick();
    ASSERT_NO_FATAL_FAILURE(typeReason("改過的原因"));
    ASSERT_TRUE(form->formStateView()->signStateBtn());
    toTop();
    ASSERT_TRUE(driver().tap(form->formStateView()->signStateBtn()).ok);
    settle();
    auto history = std::dynamic_pointer_cast<WorkflowTableViewController>(window->topViewController()->shared_from_this());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->signState(), "簽核中");
    EXPECT_EQ(history->formState(), "駁回");
    EXPECT_EQ(history->applyHId(), 3000);
    EXPECT_EQ(sent("workflow/workFlow_queryOrderInfoByUserOrderId.action").at(0).json(), (Json{{"userOrderId", 3000}}));
    history->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(form->reasonTxtView->textView()->text(), "改過的原因");
}

TEST_F(LeaveFormTest, SavingChecksTheBalanceAndNeverSavesUnknownOrZeroDays) {
    open();
    ASSERT_NO_FATAL_FAILURE(fillFullDay());
    // 事假 of 2 days against a balance of 3.5: fits. 4 days does not.
    answer(kRealDay, Json{{"realDay", 4}});
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, "2016-12-08"));
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "4天");
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "所請天數超出所剩事假天數");
    EXPECT_TRUE(sent(kLeaveInsert).empty());

    // A failed days request leaves no number: Save is off and refuses.
    answer(kRealDay, Json{{"errormessage", "忙"}}, 551);
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, "2016-12-06"));
    EXPECT_EQ(form->realLeaveTimeLabel->text(), "暫無信息");
    EXPECT_FALSE(usable(form->saveBtn()));
    form->saveBtnClick();
    EXPECT_EQ(overlayTexts().back(), "請假實際天數為0，不能申請");
    EXPECT_TRUE(sent(kLeaveInsert).empty());
}

// A leave draws on the balances of the year it starts in. The form asks for those of this
// campus year when it opens and again for the year of each first day picked in another
// one; it shows them and Save checks against them. In December a five-day leave of next
// January fits next year's 12.5 days of 事假, though this year's 3.5 do not; in January a
// four-day leave of last December is held to last year's 3.5, though this year's 12.5
// would take it.
TEST_F(LeaveFormTest, TheBalancesShownAndCheckedAreThoseOfTheYearTheLeaveStartsIn) {
    struct Case {
        const char* campus;
        std::vector<std::string> firstDays;  // picked in turn; the last one stays
        std::string lastDay;
        int workDays;
        std::vector<std::string> yearsAsked;
        std::string casualLeft, annualLeft;
        bool saves;
    };
    const Case cases[] = {
        {"2026-12-18T09:00:00", {"2026-12-21"}, "2026-12-25", 5, {"2026"}, "3.5天", "0天", false},
        {"2026-12-18T09:00:00", {"2026-12-21", "2027-01-04"}, "2027-01-08", 5, {"2026", "2027"}, "12.5天", "4天", true},
        {"2027-01-04T09:00:00", {"2027-01-05"}, "2027-01-08", 4, {"2027"}, "12.5天", "4天", true},
        {"2027-01-04T09:00:00", {"2027-01-05", "2026-12-28"}, "2026-12-31", 4, {"2027", "2026"}, "3.5天", "0天", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.campus) + " " + c.firstDays.back() + ".." + c.lastDay);
        ASSERT_NO_FATAL_FAILURE(setCampusNow(clock(), c.campus));
        answerBalancesByYear(std::string(c.campus, 4));
        server().clearRequests();
        open();
        EXPECT_EQ(form->casualLeaveDays->text(), std::string(c.campus, 4) == "2026" ? "3.5天" : "12.5天");  // this year's
        ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 0));   // 全天假
        ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 0));  // 事假
        for (const auto& day : c.firstDays) {
            answer(kLeaveShift, shiftOn(day));
            ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, day));
        }
        answer(kLeaveShift, shiftOn(c.lastDay));
        answer(kRealDay, Json{{"realDay", c.workDays}});
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, c.lastDay));
        ASSERT_NO_FATAL_FAILURE(typeReason("家中有事"));
        EXPECT_EQ(balanceYearsAsked(), c.yearsAsked);
        EXPECT_EQ(form->casualLeaveDays->text(), c.casualLeft);
        EXPECT_EQ(form->yearLeaveDays->text(), c.annualLeft);
        EXPECT_EQ(form->realLeaveTimeLabel->text(), std::to_string(c.workDays) + "天");

        answer(kLeaveInsert, Json{{"leaveApplyB", storedLeave()}});
        ASSERT_NO_FATAL_FAILURE(tapButton(form->saveBtn()));
        if (c.saves) {
            ASSERT_EQ(sent(kLeaveInsert).size(), 1u);
            EXPECT_EQ(sent(kLeaveInsert)[0].json().value()["leaveApplyB"]["scheduleStartDate"],
                      c.firstDays.back() + "T00:00:00");
        } else {
            EXPECT_EQ(overlayTexts().back(), "所請天數超出所剩事假天數");
            EXPECT_TRUE(sent(kLeaveInsert).empty());
        }
        form->navigationController()->popToRootViewControllerAnimated(false);
        AlertView::dismissAllForTesting();
        window.reset();
        settle();
    }
}

// The first day moved into next year and back before next year's balances come: their
// late answer is not shown, nor checked against; this year's stand. A stored leave of
// next year opens with next year's, and after an abandoned edit that moved it into this
// year, shows next year's again.
TEST_F(LeaveFormTest, ALateAnswerForAYearTheFirstDayHasLeftIsNotShown) {
    ASSERT_NO_FATAL_FAILURE(setCampusNow(clock(), "2026-12-18T09:00:00"));
    answerBalancesByYear("2026", "2027");
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveTypeTxt, 0));   // 全天假
    ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 0));  // 事假
    ASSERT_NO_FATAL_FAILURE(pickFirstDayAheadOfItsBalances("2027-01-04"));
    EXPECT_EQ(form->casualLeaveDays->text(), "");  // this year's days are no measure of next year's
    answer(kLeaveShift, shiftOn("2026-12-21"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2026-12-21"));  // waits for both answers
    EXPECT_EQ(balanceYearsAsked(), (std::vector<std::string>{"2026", "2027", "2026"}));
    EXPECT_EQ(form->casualLeaveDays->text(), "3.5天");
    answer(kLeaveShift, shiftOn("2026-12-25"));
    answer(kRealDay, Json{{"realDay", 5}});
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, "2026-12-25"));
    ASSERT_NO_FATAL_FAILURE(typeReason("家中有事"));
    ASSERT_NO_FATAL_FAILURE(tapButton(form->saveBtn()));
    EXPECT_EQ(overlayTexts().back(), "所請天數超出所剩事假天數");
    EXPECT_TRUE(sent(kLeaveInsert).empty());
    form->navigationController()->popToRootViewControllerAnimated(false);
    window.reset();
    settle();

    answerBalancesByYear("2026");
    server().clearRequests();
    Json nextYear = storedLeave();
    for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"leaveStartTime", "2027-01-04T08:00:00"}, {"leaveEndTime", "2027-01-08T17:30:00"},
             {"scheduleStartDate", "2027-01-04T00:00:00"}, {"scheduleEndDate", "2027-01-08T00:00:00"}})
        nextYear[key] = value;
    open(nextYear);
    form->rightBarItemClick();
    EXPECT_EQ(form->casualLeaveDays->text(), "12.5天");
    answer(kLeaveShift, shiftOn("2026-12-21"));
    ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2026-12-21"));
    EXPECT_EQ(form->casualLeaveDays->text(), "3.5天");
    form->rightBarItemClick();
    driver().tapAlertButton("放棄");
    settle();
    form->rightBarItemClick();
    EXPECT_EQ(form->schedualStartTime->text(), "2027年01月04日");
    EXPECT_EQ(form->casualLeaveDays->text(), "12.5天");
    EXPECT_EQ(balanceYearsAsked(), (std::vector<std::string>{"2027", "2026", "2027"}));
}

TEST_F(LeaveFormTest, TheAgentIsUpperCasedLookedUpAndNeverOneself) {
    open(std::nullopt, "");
    struct Case {
        std::string typed, shown, icon, name;
    };
    const Case cases[] = {
        {"a123456", "A123456", "check16", "李美麗"},
        {"A0001", "A0001", "wrong16", ""},   // the applicant himself
        {"AB12345", "AB12345", "wrong16", ""},
        {"A1234", "A1234", "wrong16", ""},
    };
    toFoot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        driver().clear(form->delPeoIDTxt);
        driver().type(form->delPeoIDTxt, c.typed);
        form->delPeoIDTxt->resignFirstResponder();
        settle();
        EXPECT_EQ(form->delPeoIDTxt->text(), c.shown);
        EXPECT_EQ(form->delPeoIDTxt->rightImgName(), c.icon);
        EXPECT_EQ(form->delPeoName->text(), c.name);
    }
    EXPECT_EQ(sent(kEmpName).size(), 1u);
    EXPECT_EQ(sent(kEmpName)[0].json(), (Json{{"empNo", "A123456"}}));

    // An applicant whose own number fits the rule cannot name himself either.
    loginAs("A1002001", "test-token", Json{{"userName", "林怡君"}, {"deptNo", "D100"}, {"headSignDeptNo", "D100"}});
    driver().clear(form->delPeoIDTxt);
    driver().type(form->delPeoIDTxt, "a1002001");
    form->delPeoIDTxt->resignFirstResponder();
    settle();
    EXPECT_EQ(form->delPeoIDTxt->rightImgName(), "wrong16");
    EXPECT_EQ(form->delPeoName->text(), "");
    EXPECT_EQ(sent(kEmpName).size(), 1u);
}

// Each field of a stored record counts as a change (the discard question), and a required
// field left empty keeps Save off, so the tap is refused and nothing is sent.
TEST_F(LeaveFormTest, EveryFieldCountsAsAChangeAndAnEmptiedRequiredFieldKeepsSaveOff) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"class", [&] { ASSERT_NO_FATAL_FAILURE(choose(form->leaveClassTxt, 1)); }},
        {"reason", [&] { ASSERT_NO_FATAL_FAILURE(typeReason("家中有急事")); }},
        {"agent", [&] {
             toFoot();
             driver().clear(form->delPeoIDTxt);
             driver().type(form->delPeoIDTxt, "A123456");
             form->delPeoIDTxt->resignFirstResponder();
             settle();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(storedLeave());
        form->rightBarItemClick();
        ASSERT_NO_FATAL_FAILURE(c.change());
        form->rightBarItemClick();
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(AlertView::visibleAlerts().back()->title(), "是否放棄編輯內容？");
        driver().tapAlertButton("繼續編輯");
        form->navigationController()->popToRootViewControllerAnimated(false);
        AlertView::dismissAllForTesting();
        window.reset();
        settle();
    }

    open(storedLeave());
    form->rightBarItemClick();
    ASSERT_NO_FATAL_FAILURE(typeReason("家中有急事"));
    EXPECT_TRUE(usable(form->saveBtn()));
    toFoot();
    driver().clear(form->delPeoIDTxt);
    form->delPeoIDTxt->resignFirstResponder();
    settle();
    EXPECT_FALSE(usable(form->saveBtn()));
    EXPECT_FALSE(driver().tap(form->saveBtn()).ok);
    settle();
    EXPECT_TRUE(sent(kLeaveUpdate).empty());
}

// A full-day leave's last day, picked after a complete form: the turn of the year is
// refused and Save is off with the end emptied; a last day before the first leaves no
// length; a night shift from New Year's Eve counts by the day it starts on.
TEST_F(LeaveFormTest, TheLastDayOfAFullDayLeaveIsCheckedEachTimeItIsPicked) {
    struct Case {
        const char* name;
        Json firstShift, lastShift;
        std::string firstDay, lastDay, end, length;
        bool refused, saves;
    };
    Json night = shiftOn("2016-12-31");
    night["empWorkClass"]["workStartTimeAm"] = "2016-12-31 20:00";
    night["empWorkClass"]["workEndTimePm"] = "2017-01-01 05:00";
    const Case cases[] = {
        {"across the new year", shiftOn("2016-12-05"), shiftOn("2017-01-03"), "2016-12-05", "2017-01-03", "", "2天",
         true, false},
        {"before the first day", shiftOn("2016-12-05"), shiftOn("2016-12-02"), "2016-12-05", "2016-12-02",
         "2016年12月02日 17:30", "暫無信息", false, false},
        {"a night from New Year's Eve", night, night, "2016-12-31", "2016-12-31", "2017年01月01日 05:00", "1天", false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_NO_FATAL_FAILURE(fillFullDay());  // complete: 2016-12-05 to 12-06
        ASSERT_TRUE(usable(form->saveBtn()));
        answer(kLeaveShift, c.firstShift);
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, c.firstDay));
        answer(kLeaveShift, c.lastShift);
        answer(kRealDay, Json{{"realDay", 1}});
        const std::size_t overlays = overlayTexts().size(), inserts = sent(kLeaveInsert).size();
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, c.lastDay));
        EXPECT_EQ(form->endTimeTxt->text(), c.end);
        EXPECT_EQ(form->leaveTimeLabel->text(), c.refused ? form->leaveTimeLabel->text() : c.length);
        EXPECT_EQ(overlayTexts().size() > overlays && overlayTexts().back() == "此假別不能跨年申請，請分兩筆請假！",
                  c.refused);
        EXPECT_EQ(usable(form->saveBtn()), c.saves);
        toFoot();
        EXPECT_EQ(driver().tap(form->saveBtn()).ok, c.saves);
        settle();
        EXPECT_EQ(sent(kLeaveInsert).size(), inserts + (c.saves ? 1 : 0));
        form->navigationController()->popToRootViewControllerAnimated(false);
        AlertView::dismissAllForTesting();
        window.reset();
        settle();
    }
}

// An open or rejected leave opens ready to submit; one without its schedule dates does
// not. While it is edited, its emptied fields ask for what its type needs.
TEST_F(LeaveFormTest, AStoredLeaveOpensReadyToSubmitAndPromptsForItsType) {
    struct Case {
        std::string status;
        bool scheduled, submits;
    };
    for (const Case& c : {Case{"0", true, true}, Case{"X", true, true}, Case{"0", false, false}}) {
        SCOPED_TRACE(c.status + (c.scheduled ? " scheduled" : ""));
        Json record = storedLeave();
        record["leaveApplyStatus"] = c.status;
        if (!c.scheduled) record["scheduleStartDate"] = record["scheduleEndDate"] = "";
        open(record);
        EXPECT_EQ(usable(form->submitBtn()), c.submits);
        EXPECT_FALSE(usable(form->saveBtn()));
        form->navigationController()->popToRootViewControllerAnimated(false);
        window.reset();
        settle();
    }
    open(storedLeave());
    form->rightBarItemClick();
    EXPECT_EQ(form->leaveClassTxt->placeholder(), "請點擊進行選擇");
    EXPECT_EQ(form->schedualStartTime->placeholder(), "請點擊進行選擇");
    EXPECT_EQ(form->schedualEndTime->placeholder(), "請點擊進行選擇");
    EXPECT_EQ(form->startTimeTxt->placeholder(), "請選擇排班日期");
}

// With the keyboard up for the agent at the foot of the table, the field sits just above
// the keyboard; the table scrolls back when the keyboard goes.
TEST_F(LeaveFormTest, TheKeyboardKeepsTheAgentFieldInSightAndScrollsBack) {
    open(std::nullopt, "");
    form->tableView()->setContentOffset(Point{0, 100});  // the agent field at the screen's foot
    const double before = form->tableView()->contentOffset().y;
    ASSERT_TRUE(driver().tap(form->delPeoIDTxt).ok);
    settle();
    const double keyboard = Keyboard::height();
    ASSERT_GT(keyboard, 0);
    const double offset = form->tableView()->contentOffset().y;
    EXPECT_GT(offset, before);
    const double bottom =
        form->delPeoIDTxt->convertPointToView({0, form->delPeoIDTxt->frame().height()}, form->tableView().get()).y - offset;
    EXPECT_NEAR(bottom + 64 + keyboard, Screen::mainSize().height, 0.5);
    form->delPeoIDTxt->resignFirstResponder();
    settle();
    EXPECT_EQ(form->tableView()->contentOffset().y, before);
}

// The sign-off screen closes itself once the process started and the form closes after
// it: coming into view on the way it neither fills itself nor asks its look-ups again.
TEST_F(LeaveFormTest, AStartedSignOffClosesTheFormWithoutFillingItAgain) {
    open(storedLeave());
    answer(kCheck, Json{{"moreOrEqual14", "N"}});
    answer("workflow/workFlow_queryFormModel.action",
           Json{{"modeles", Json::array({{{"modelNo", "A"}, {"modelName", "主管"}, {"modelType", "TaskModel"},
                                          {"signerScope", "0"}, {"allowEmpty", "N"},
                                          {"transitiones", Json::array({{{"toTarget", "end"}}})},
                                          {"signActores", Json::array({{{"actorEmpNo", "B3001"}, {"actorEmpName", "張"}}})}}})}});
    answer("workflow/workFlow_startProcessByFormNo.action", Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(tapButton(form->submitBtn()));
    auto signOff = std::dynamic_pointer_cast<WorkflowTableViewController>(window->topViewController()->shared_from_this());
    ASSERT_TRUE(signOff);
    const std::size_t asked = sent("hr/LeaveApply_queryApplyType.action").size();
    signOff->rightBtnClick();
    settle();
    EXPECT_EQ(sent("workflow/workFlow_startProcessByFormNo.action").size(), 1u);
    EXPECT_EQ(overlayTexts().back(), "發起電子簽核成功");
    EXPECT_EQ(window->topViewController(), base.get());
    EXPECT_EQ(sent("hr/LeaveApply_queryApplyType.action").size(), asked);
}

TEST(LeaveKinds, FixedLengthsDaysTextsAndAttachments) {
    using namespace LeaveKinds;
    std::vector<std::string> three{"a", "b", "c"}, four{"a", "b", "c", "d"};
    EXPECT_EQ(fixedDays("產假", "", {}), 98);
    EXPECT_EQ(fixedDays("多胞胎生育假", "3", {}), 30);
    EXPECT_EQ(fixedDays("多胞胎生育假", "", {}), std::nullopt);
    EXPECT_EQ(fixedDays("節育假", "c", four), 2);
    EXPECT_EQ(fixedDays("節育假", "d", four), 1);
    EXPECT_EQ(fixedDays("節育假", "z", four), 21);
    EXPECT_EQ(fixedDays("喪假", "b", three), 5);
    EXPECT_EQ(fixedDays("事假", "", {}), std::nullopt);
    EXPECT_EQ(applyDaysText(0.375), "0.375天");
    EXPECT_EQ(applyDaysText(0.5), "0.5天");
    EXPECT_EQ(applyDaysText(3), "3天");
    EXPECT_EQ(leadingNumber("暫無信息"), std::nullopt);
    EXPECT_EQ(leadingNumber("2.5天"), 2.5);
    EXPECT_FALSE(needsAttachment("上年度剩餘年假"));
    EXPECT_TRUE(needsAttachment("婚假"));
}

// Against the stand-in server on Friday 18 December 2026, as A0001: his shift on each day
// (a rest day or holiday marked "OT", with his shift's times), and what the server keeps.
class LeaveFormOnTheStandInTest : public LeaveFormTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(setCampusNow(clock(), "2026-12-18T09:00:00"));
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        token_ = sandbox_.issueSession("A0001");
        loginAs("A0001", token_, Json{{"userName", "王小明"}, {"deptNo", "D100"}, {"headSignDeptNo", "D100"}});
    }
    // A full-day leave of `leaveClass` (with its `detail`, where it asks one) from `firstDay`
    // ("yyyy-MM-dd") on a new form.
    void chooseFullDay(const std::string& leaveClass, const std::string& detail, const std::string& firstDay) {
        ASSERT_NO_FATAL_FAILURE(chooseShown(form->leaveTypeTxt, "全天假"));
        ASSERT_NO_FATAL_FAILURE(chooseShown(form->leaveClassTxt, leaveClass));
        if (!detail.empty()) ASSERT_NO_FATAL_FAILURE(chooseShown(form->severalCellTxt, detail));
        ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, firstDay));
    }
    void closeForm() {
        form->navigationController()->popToRootViewControllerAnimated(false);
        window.reset();
        settle();
    }

    sandbox::Sandbox sandbox_;
    std::string token_;
};

// A leave of fixed length starts and ends on any day: a 婚假 from Sunday 20 December, a 產假
// from Monday the 21st (its 98th day Sunday 28 March 2027), a one-day 節育假 on that Sunday
// and a three-day 喪假 from the 30th (its last day the New Year holiday) take their times from
// the rest day's shift and are saved with the server's own figures; the last two are handed
// to sign-off (the first two run over days his calendar holds already). A personal leave
// starting or ending on a rest day is refused in words, its days emptied.
TEST_F(LeaveFormOnTheStandInTest, AFixedLengthLeaveStartsOrEndsOnARestDayAndIsSavedAndSent) {
    struct Case {
        const char* leaveClass;
        const char* detail;
        const char* first;
        const char* last;  // picked for a class of free length
        const char* start;
        const char* scheduleEnd;
        const char* end;
        const char* length;
        const char* refusal;
        bool sent;  // handed to sign-off once saved
    };
    const Case cases[] = {
        {"婚假", "", "2026-12-20", "", "2026年12月20日 08:00", "2027年01月18日", "2027年01月18日 17:30", "30天", "", false},
        {"產假", "", "2026-12-21", "", "2026年12月21日 08:00", "2027年03月28日", "2027年03月28日 17:30", "98天", "", false},
        {"節育假", "其他節育手術", "2026-12-20", "", "2026年12月20日 08:00", "2026年12月20日", "2026年12月20日 17:30",
         "1天", "", true},
        {"喪假", "其他親屬", "2026-12-30", "", "2026年12月30日 08:00", "2027年01月01日", "2027年01月01日 17:30", "3天", "",
         true},
        {"事假", "", "2026-12-19", "", "", "", "", "暫無信息", "休息天不能請假！", false},
        {"事假", "", "2026-12-18", "2026-12-20", "2026年12月18日 08:00", "", "", "暫無信息", "休息天不能請假！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leaveClass) + " " + c.detail + " from " + c.first);
        open();
        ASSERT_NO_FATAL_FAILURE(chooseFullDay(c.leaveClass, c.detail, c.first));
        if (*c.last) ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualEndTime, c.last));
        EXPECT_EQ(form->startTimeTxt->text(), c.start);
        EXPECT_EQ(form->schedualEndTime->text(), c.scheduleEnd);
        EXPECT_EQ(form->endTimeTxt->text(), c.end);
        EXPECT_EQ(form->leaveTimeLabel->text(), c.length);
        EXPECT_EQ(form->realLeaveTimeLabel->text(), c.length);
        if (*c.refusal) {
            EXPECT_EQ(overlayTexts().back(), c.refusal);
            EXPECT_FALSE(usable(form->saveBtn()));
            closeForm();
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(typeReason("家中有事需請假"));
        toFoot();
        ASSERT_NO_FATAL_FAILURE(pickAlbumPhoto());
        EXPECT_TRUE(usable(form->saveBtn())) << "保存 stays off";
        if (!usable(form->saveBtn())) {
            closeForm();
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(tapButton(form->saveBtn()));
        EXPECT_EQ(overlayTexts().back(), "新增信息成功");
        // The stored record's figures, as the server kept them.
        EXPECT_EQ(form->endTimeTxt->text(), c.end);
        EXPECT_EQ(form->leaveTimeLabel->text(), c.length);
        EXPECT_EQ(form->realLeaveTimeLabel->text(), c.length);
        if (c.sent) {
            ASSERT_NO_FATAL_FAILURE(tapButton(form->submitBtn()));
            EXPECT_TRUE(std::dynamic_pointer_cast<WorkflowTableViewController>(
                window->topViewController()->shared_from_this()))
                << overlayTexts().back();
        }
        closeForm();
    }
}

// The form's length of each detail of each class of fixed length is one the server keeps: for
// every class the form offers and every detail it offers for it, the last day the form sets
// from Monday 21 December 2026 is kept with the form's days; and the server allows no length
// of a class that the form does not set.
TEST_F(LeaveFormOnTheStandInTest, TheFormsFixedLengthsAreTheServersLengths) {
    open();
    ASSERT_NO_FATAL_FAILURE(chooseShown(form->leaveTypeTxt, "全天假"));
    std::size_t fixedClasses = 0;
    for (const std::string& leaveClass : offered(form->leaveClassTxt)) {
        SCOPED_TRACE(leaveClass);
        ASSERT_NO_FATAL_FAILURE(chooseShown(form->leaveClassTxt, leaveClass));
        std::vector<std::string> details{""};
        if (!form->severalCellTxt->isHidden()) details = offered(form->severalCellTxt);
        std::vector<long> lengths;
        for (const std::string& detail : details) {
            SCOPED_TRACE(detail);
            if (!detail.empty()) ASSERT_NO_FATAL_FAILURE(chooseShown(form->severalCellTxt, detail));
            ASSERT_NO_FATAL_FAILURE(pickDate(form->schedualStartTime, "2026-12-21"));
            if (form->schedualEndTime->isEnabled()) break;  // a class of free length: she picks the last day
            const long days = std::atol(form->leaveTimeLabel->text().c_str());  // 0 for none
            lengths.push_back(days);
            const std::string last = form->schedualEndTime->text();
            EXPECT_NE(last, "") << "no last day";
            if (last.empty()) continue;
            // A leave of the form's days, sent straight to the server.
            const std::string lastDay = last.substr(0, 4) + "-" + last.substr(7, 2) + "-" + last.substr(12, 2);
            const Json leave{{"applyEmpNo", "A0001"},
                             {"applyTypeValueDesc", "全天假"},
                             {"leaveTypeValueDesc", leaveClass},
                             {"leaveStartTime", "2026-12-21T08:00:00"},
                             {"leaveEndTime", lastDay + "T17:30:00"},
                             {"scheduleStartDate", "2026-12-21T00:00:00"},
                             {"scheduleEndDate", lastDay + "T00:00:00"},
                             {"leaveReason", "家中有事需請假"},
                             {"agentEmpNo", "A0002"}};
            const sandbox::Answer kept =
                postToSandbox(sandbox_, "hr/LeaveApply_insertLeave.action", token_, Json{{"leaveApplyB", leave}});
            EXPECT_EQ(kept.status, 200) << last << " " << kept.body;
            const Json stored = parseJson(kept.body).value_or(Json())["leaveApplyB"];
            EXPECT_EQ(jsonInt(stored, "serialDays", -1), days) << last;
        }
        if (lengths.empty()) {
            EXPECT_EQ(sandbox::FixedLengthLeave::lengths(leaveClass), std::vector<long>{}) << "fixed on the server only";
            continue;
        }
        ++fixedClasses;
        EXPECT_EQ(lengths, sandbox::FixedLengthLeave::lengths(leaveClass));
    }
    // 產假, 生育獎勵假, 難產假, 看護假, 多胞胎生育假, 喪假, 小產假, 節育假 and 婚假.
    EXPECT_EQ(fixedClasses, 9u);
}

}  // namespace
}  // namespace hv::test
