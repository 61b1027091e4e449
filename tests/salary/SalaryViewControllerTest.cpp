/*
 * Drives the payslip screen against a fake server: the month range, moving between months,
 * signing, leaving, item details and reports of wrong pay. The screen asks for the range first,
 * then for the shown month's payslip, which the fixture answers from a map that tests fill through
 * `setPayslip`. Two states run side by side, the shown month with its payslip id and the latest
 * month with its sign status, and several tests check that they are not mixed up. Replies must be
 * set before the step that asks for them, and `settle()` must run before their results are read.
 */
#include "salary/payslip/SalaryViewController.h"

#include <map>
#include <mutex>

#include "core/AppDelegate.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "salary/details/SalaryFineTableViewController.h"
#include "salary/feedback/ExceptFeedbackTableView.h"
#include "salary/feedback/PayAnomalyPanel.h"
#include "salary/sheet/Salary.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/salary/SalaryTestSupport.h"

namespace hv::test {
namespace {

using S = SalaryViewController;

// The payslip screen over a server that holds March 2015 ... March 2016, with an
// answer per month.
class PayslipScreenTest : public AppFixture {
protected:
    void SetUp() override {
        // Today lies in April while the server's range ends in March, so a test can tell the
        // range's end from the current month.
        setToday(clock(), dayAt(2016, 4, 15));
        loginAs("A0001");
        answer(S::kStartDatePath, Json{{"salaryStartDate", "2015-03-01T00:00:00"}, {"salaryEndDate", "2016-03-01T00:00:00"}},
               200, "GET");
        setPayslip(2016, 3, payslipJson("31", "0"));
        // Looks the month up on each request, so a payslip changed later in a test takes effect on
        // the next one. The month in the key has no leading zero, as in "2016-3", because the
        // query and `setPayslip` both write it plainly.
        server().answer("GET", std::string("/vlhb/") + S::kDetailPath, [this](const RecordedRequest& r) {
            std::lock_guard lock(mutex);
            auto it = payslips.find(r.query.count("year") ? r.query.at("year") + "-" + r.query.at("month") : "");
            // A month with no entry answers with an empty object, which the screen treats as no
            // payslip.
            if (it == payslips.end()) {
                FakeResponse none;
                none.body = "{}";
                return none;
            }
            return it->second;
        });
        answer(S::kSignPath, Json{{"success", true}});
        answer(S::kComplaintsPath, Json{{"complaintRecList", Json::array()}});
        // The C-01 entry is there to be filtered out: the report panel offers only the F codes.
        answerCodeTable("QD_COMPLAINT_REC", "TARGETSCOPE", {{"F-01", "薪資計算"}, {"C-01", "食堂菜品"}, {"F-02", "加班費"}});
        screen = std::dynamic_pointer_cast<S>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("SalaryDetails"));
        ASSERT_TRUE(screen);
    }
    // Visible alerts are kept outside the screen, so one left open could turn up in `lastAlert()`
    // of the next test.
    void TearDown() override { AlertView::dismissAllForTesting(); }
    // Replaces the month's whole entry, including a delay set on it. Pass a status such as 500 to
    // make the month fail.
    void setPayslip(int year, int month, const Json& body, int status = 200) {
        std::lock_guard lock(mutex);
        FakeResponse response;
        response.status = status;
        response.body = body.dump();
        payslips[std::to_string(year) + "-" + std::to_string(month)] = response;
    }
    // The payslip pushed over a first screen, so that leaving has somewhere to go.
    void open() {
        root = std::make_shared<ViewController>();
        window = show(root);
        root->navigationController()->pushViewController(screen, false);
        settle();
    }
    bool leftThePayslip() { return root->navigationController()->topViewController() == root; }
    // The month bar's "<", as a person taps it (a disabled button refuses).
    void previousMonth() {
        // A fatal assertion here leaves just this helper, so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(driver().tap("<").ok) << driver().screen();
        settle();
    }
    std::string signTitle() { return screen->sheet()->signBtn()->currentTitle(); }
    bool signEnabled() { return screen->sheet()->signBtn()->isEnabled(); }
    // Sends the event straight to the button, without the driver's check that it is enabled.
    void tapSign() { screen->sheet()->signBtn()->sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    // The payslip's own back button.
    void tapBack() { ASSERT_TRUE(driver().tap("返回").ok) << driver().screen(); }
    NavigationController* nav() { return screen->navigationController(); }

    CampusZone zone;
    std::mutex mutex;
    // Keyed "year-month"; read by the server's handler and written by the tests, both under
    // `mutex`.
    std::map<std::string, FakeResponse> payslips;
    std::shared_ptr<S> screen;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
};

TEST_F(PayslipScreenTest, OpensOnTheLastMonthOfTheRangeAndStylesSigningByWhatEachMonthHolds) {
    setPayslip(2016, 2, payslipJson("0", "1"));   // no payslip id: nothing to sign
    setPayslip(2015, 12, payslipJson("12", "1"));  // signed
    open();
    ASSERT_TRUE(screen->dateBar());
    EXPECT_EQ(screen->dateBar()->labelButton()->currentTitle(), "2016年3月");
    EXPECT_EQ(sent(S::kDetailPath).back().query.at("month"), "3");
    EXPECT_EQ(signTitle(), "簽收");
    EXPECT_TRUE(signEnabled());
    EXPECT_EQ(screen->sheet()->valueLabel("actualTotal")->text(), "4108.62元");
    EXPECT_EQ(screen->salaryId(), 31);

    // One entry for each tap on "<": February has a record with id 0, so its amounts show but
    // nothing can be signed; January has no entry, so the amount is empty; December is signed
    // already.
    struct Step {
        const char* title;
        bool enabled;
        const char* net;
    } steps[] = {{"無薪資記錄", false, "4108.62元"}, {"無薪資記錄", false, ""}, {"已簽收", false, "4108.62元"}};
    for (const auto& step : steps) {
        ASSERT_NO_FATAL_FAILURE(previousMonth());
        EXPECT_EQ(signTitle(), step.title) << screen->currentMonth;
        EXPECT_EQ(signEnabled(), step.enabled) << screen->currentMonth;
        EXPECT_EQ(screen->sheet()->valueLabel("actualTotal")->text(), step.net) << screen->currentMonth;
    }
    // Other months never change the latest month's state.
    EXPECT_EQ(screen->signStatus(), "0");
    EXPECT_EQ(screen->latestMonth(), 3);
}

// The month bar keeps within the server's range: no month after the last, none before
// the first.
TEST_F(PayslipScreenTest, TheMonthBarStaysWithinTheRange) {
    open();
    EXPECT_FALSE(driver().tap(">").ok);
    EXPECT_EQ(screen->dateBar()->labelButton()->currentTitle(), "2016年3月");
    // Twelve steps back from March 2016 reach March 2015, the first month of the range.
    for (int step = 0; step < 12; ++step) ASSERT_NO_FATAL_FAILURE(previousMonth());
    EXPECT_EQ(screen->dateBar()->labelButton()->currentTitle(), "2015年3月");
    const auto asked = sent(S::kDetailPath).size();
    EXPECT_FALSE(driver().tap("<").ok);
    settle();
    EXPECT_EQ(screen->dateBar()->labelButton()->currentTitle(), "2015年3月");
    EXPECT_EQ(sent(S::kDetailPath).size(), asked);
}

// The month picker, opened and spun as a person does, offers the range's months only.
TEST_F(PayslipScreenTest, TheMonthPickerOffersOnlyTheMonthsOfTheRange) {
    setPayslip(2015, 3, payslipJson("7", "1"));
    open();
    ASSERT_TRUE(driver().tap("2016年3月").ok) << driver().screen();
    const Driver::Target picker(screen->dateBar()->pickerView());
    // A wheel as the screen prints it, without the mark of the chosen row.
    auto wheel = [this](int n) {
        std::string screenText = driver().screen();
        auto at = screenText.find("wheel " + std::to_string(n) + ":");
        if (at == std::string::npos) return std::string("<none>");
        // If no newline follows, `find` gives npos and `substr` takes the rest of the text.
        std::string line = screenText.substr(at, screenText.find('\n', at) - at);
        std::erase(line, '*');
        return line;
    };
    EXPECT_EQ(wheel(0), "wheel 0: 2016 | 2015");
    // The month wheel depends on the chosen year: 2016 ends with March and 2015 starts with March.
    EXPECT_EQ(wheel(1), "wheel 1: 1 | 2 | 3");
    ASSERT_TRUE(driver().pickRow(picker, 1, 0).ok);
    EXPECT_EQ(wheel(1), "wheel 1: 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12");
    // Rows count within the new list, so row 0 is now March, not January.
    ASSERT_TRUE(driver().pickRow(picker, 0, 1).ok);
    ASSERT_TRUE(driver().tap("完成").ok) << driver().screen();
    settle();
    const auto asked = sent(S::kDetailPath).back();
    EXPECT_EQ(asked.query.at("year") + "-" + asked.query.at("month"), "2015-3");
    EXPECT_EQ(screen->dateBar()->labelButton()->currentTitle(), "2015年3月");
    EXPECT_EQ(signTitle(), "已簽收");
    // The first month of the range: the arrow back refuses, as the picker did.
    EXPECT_FALSE(driver().tap("<").ok);
}

// Without the range there is no payslip: the sheet offers nothing to sign or open.
TEST_F(PayslipScreenTest, AFailedRangeLeavesNothingToSignOrOpen) {
    answer(S::kStartDatePath, Json{{"errormessage", "x"}}, 500, "GET");
    open();
    EXPECT_FALSE(screen->dateBar());
    for (const char* control : {"簽收", "技能津贴", "平日加班"}) {
        auto tapped = driver().tap(control);
        EXPECT_FALSE(tapped.ok) << control;
        // The refusal must come from a disabled control; a label that was not found would also
        // fail the tap.
        EXPECT_NE(tapped.message.find("disabled"), std::string::npos) << tapped.message;
    }
    settle();
    EXPECT_TRUE(sent(S::kSignPath).empty());
    EXPECT_EQ(nav()->topViewController(), screen);
}

TEST_F(PayslipScreenTest, ARangeWithoutStartShowsTheNoticeAndOneWithoutEndEndsThisMonth) {
    // An empty object is a good reply without a start date, unlike a failure: the notice takes the
    // sheet's place and no payslip is asked for.
    answer(S::kStartDatePath, Json::object(), 200, "GET");
    open();
    ASSERT_TRUE(screen->noSalaryLabel());
    EXPECT_EQ(screen->noSalaryLabel()->text(), S::kNoSalaryText);
    EXPECT_TRUE(screen->sheet()->isHidden());
    EXPECT_FALSE(screen->dateBar());
    EXPECT_TRUE(sent(S::kDetailPath).empty());

    answer(S::kStartDatePath, Json{{"salaryStartDate", "2015-03-01T00:00:00"}}, 200, "GET");
    auto second = std::make_shared<S>();
    show(second);
    settle();
    ASSERT_TRUE(second->dateBar());
    EXPECT_EQ(second->dateBar()->labelButton()->currentTitle(), "2016年4月");
    EXPECT_EQ(sent(S::kDetailPath).back().query.at("month"), "4");
}

// Without an end from the server the months run to this month at the campus, on a
// device in any zone: late on 30 April in GMT the campus is in May.
TEST_F(PayslipScreenTest, ARangeWithoutEndEndsThisMonthAtTheCampusInEveryZone) {
    answer(S::kStartDatePath, Json{{"salaryStartDate", "2015-03-01T00:00:00"}}, 200, "GET");
    onEachPickingDevice(clock(), "2016-04-30", [&](const DeviceMoment& moment) {
        // The campus is eight hours ahead of GMT: 16:00 on 30 April is midnight on 1 May there,
        // while 15:00 is still 23:00 in April.
        const bool may = moment.gmtHour >= 16;
        auto payslip = std::make_shared<S>();
        show(payslip);
        settle();
        ASSERT_TRUE(payslip->dateBar());
        EXPECT_EQ(payslip->dateBar()->labelButton()->currentTitle(), may ? "2016年5月" : "2016年4月");
        ASSERT_FALSE(sent(S::kDetailPath).empty());
        EXPECT_EQ(sent(S::kDetailPath).back().query.at("month"), may ? "5" : "4");
    });
}

TEST_F(PayslipScreenTest, SigningAsksFirstAndFollowsTheAnswer) {
    open();
    tapSign();
    auto alert = lastAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "以上數據如實發放，本人無異議：確認簽收");
    // Disabled while the question is open, so a second tap can't raise another; cancelling enables
    // it again and sends nothing.
    EXPECT_FALSE(signEnabled());
    alert->tapButtonAtIndex(0);  // 取消
    EXPECT_TRUE(signEnabled());
    EXPECT_TRUE(sent(S::kSignPath).empty());

    // A failed signing must leave the button and the status as they were, so that the user can try
    // again.
    answer(S::kSignPath, Json{{"errormessage", "x"}}, 500);
    tapSign();
    lastAlert()->tapButtonAtIndex(1);
    settle();
    EXPECT_EQ(signTitle(), "簽收");
    EXPECT_TRUE(signEnabled());
    EXPECT_EQ(screen->signStatus(), "0");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
    // Without this wait the failure message could still be up, and the exact comparison of overlay
    // texts after the next signing would fail.
    ASSERT_TRUE(driver().advance(2).ok);  // the message is read and goes

    answer(S::kSignPath, Json{{"success", true}});
    tapSign();
    lastAlert()->tapButtonAtIndex(1);
    settle();
    // The id goes out as a number although the payslip carries it as the text "31".
    EXPECT_EQ(bodyOf(sent(S::kSignPath).back()), (Json{{"year", 2016}, {"month", 3}, {"salaryId", 31}}));
    EXPECT_EQ(signTitle(), "已簽收");
    EXPECT_FALSE(signEnabled());
    EXPECT_EQ(screen->signStatus(), "1");
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"已簽收！"});

    // The latest payslip is signed: leaving asks nothing.
    ASSERT_NO_FATAL_FAILURE(tapBack());
    EXPECT_FALSE(lastAlert());
    settle();
    EXPECT_TRUE(leftThePayslip());
}

TEST_F(PayslipScreenTest, TheLeavingQuestionSignsTheLatestMonthItNamesWhateverMonthIsShown) {
    // Unsigned too and with its own id, so a request that mixed up the shown and the latest month
    // would be seen in the body.
    setPayslip(2016, 2, payslipJson("22", "0"));
    open();
    ASSERT_NO_FATAL_FAILURE(previousMonth());
    EXPECT_EQ(screen->salaryId(), 22);
    ASSERT_NO_FATAL_FAILURE(tapBack());
    auto alert = lastAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "您2016年3月的薪資還未簽收，要簽收嗎？");
    alert->tapButtonAtIndex(1);  // 確認
    settle();
    EXPECT_EQ(bodyOf(sent(S::kSignPath).back()), (Json{{"year", 2016}, {"month", 3}, {"salaryId", 31}}));
    EXPECT_EQ(screen->signStatus(), "1");
    EXPECT_TRUE(leftThePayslip());
}

TEST_F(PayslipScreenTest, AFailedMonthKeepsTheShownMonthItsIdAndTheLatestMonthTogether) {
    open();
    setPayslip(2016, 2, Json{{"errormessage", "timeout"}}, 500);
    ASSERT_NO_FATAL_FAILURE(previousMonth());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
    EXPECT_EQ(screen->currentMonth, 2);
    EXPECT_EQ(screen->dateBar()->month(), 2);
    // Reset to 0 and not left at 31, so March's id can't be taken for February's.
    EXPECT_EQ(screen->salaryId(), 0);
    EXPECT_EQ(signTitle(), "無薪資記錄");
    EXPECT_EQ(screen->sheet()->valueLabel("actualTotal")->text(), "");
    EXPECT_EQ(screen->latestMonth(), 3);
    EXPECT_EQ(screen->signStatus(), "0");
    // Leaving still asks about, and signs, the latest payslip.
    ASSERT_NO_FATAL_FAILURE(tapBack());
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "您2016年3月的薪資還未簽收，要簽收嗎？");
    lastAlert()->tapButtonAtIndex(0);  // 殘忍拒絕: leaves at once
    settle();
    EXPECT_TRUE(leftThePayslip());
    EXPECT_TRUE(sent(S::kSignPath).empty());
}

TEST_F(PayslipScreenTest, AReplyForAMonthLeftBehindDoesNotFillTheSheet) {
    open();
    setPayslip(2016, 2, payslipJson("22", "0"));
    {
        // `setPayslip` takes no delay and replaces the entry, so the delay is set afterwards on
        // the map itself, under the same lock as the handler.
        std::lock_guard lock(mutex);
        payslips["2016-2"].delay = Seconds(0.3);
    }
    setPayslip(2016, 1, payslipJson("11", "1"));
    // Two taps with no `settle()` between them, so the January request goes out while February's
    // reply is still held back. `previousMonth()` would wait for February first and the replies
    // could not cross.
    ASSERT_TRUE(driver().tap("<").ok);
    ASSERT_TRUE(driver().tap("<").ok);
    settle();
    EXPECT_EQ(screen->currentMonth, 1);
    // The late February reply would have put 22 here and 簽收 on the button.
    EXPECT_EQ(screen->salaryId(), 11);
    EXPECT_EQ(signTitle(), "已簽收");
}

TEST_F(PayslipScreenTest, AFailedStartDateGoesThroughTheCommonHandler) {
    // Status 550 ends the login and shows the server's own text, whereas the 500 replies to
    // signing and saving show a general message.
    answer(S::kStartDatePath, Json{{"errormessage", "登錄已過期"}}, 550, "GET");
    open();
    EXPECT_FALSE(AppDelegate::shared().isLogined());
    EXPECT_EQ(overlayTexts().front(), "登錄已過期");
    EXPECT_FALSE(screen->dateBar());
}

TEST_F(PayslipScreenTest, AnItemOpensItsDetailsForTheShownMonth) {
    answer(SalaryFineTableViewController::kWagesPlusPath, Json{{"wagesPluses", Json::array()}});
    open();
    // Button 11 is 補項1: it opens the details with type 1 and asks for condition A1.
    screen->sheet()->itemButton(11)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    settle();
    auto details = std::dynamic_pointer_cast<SalaryFineTableViewController>(nav()->topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->title(), "補項1");
    EXPECT_EQ(details->type, 1);
    // Year times 100 plus month: 2016 * 100 + 3.
    EXPECT_EQ(details->currentYearAndMonth, 201603);
    EXPECT_EQ(bodyOf(sent(SalaryFineTableViewController::kWagesPlusPath).back()),
              (Json{{"month", 201603}, {"condition", "A1"}}));
}

TEST_F(PayslipScreenTest, ReportsShowTheirPayItemsByNameAndHrsAnswers) {
    // One report has a code from the table and an answer, the other a scope with no such code and
    // an empty answer, so both ways of showing each are covered.
    answer(S::kComplaintsPath,
           Json{{"complaintRecList",
                 Json::array({{{"targetScope", "F-02"}, {"complainContent", "少算兩小時"}, {"dealResult", "已補發"},
                               {"createDate", "2016-04-03T09:12:00"}},
                              {{"targetScope", "其他"}, {"complainContent", "伙食費"}, {"dealResult", ""},
                               {"createDate", "2016-04-05T14:30:00"}}})}});
    open();
    // The code table offers the "F" items only, in the server's order.
    const auto& items = screen->questView()->pickerArray();
    ASSERT_EQ(items.size(), 2u);
    // C-01 stood between the two F items in the reply, so F-02 moves up to index 1.
    EXPECT_EQ(items[1].valueDesc, "加班費");
    EXPECT_EQ(bodyOf(sent(S::kComplaintsPath).back()), (Json{{"year", 2016}, {"month", 3}, {"empNo", "A0001"}}));
    auto list = screen->feedbackList();
    ASSERT_FALSE(list->isHidden());
    ASSERT_EQ(list->complaintArray().size(), 2u);
    // Each report under its day, the pay item by name (其他: no item of that code), and
    // HR's answer under its heading; an empty answer shows none.
    const std::string shown = driver().render(true).text;
    // The closing "\n[" pins what comes right after the second report: with an empty answer no
    // 人資回復 may stand between.
    EXPECT_NE(shown.find("-- 當月薪資異常反饋記錄 --\n"
                         "2016年04月03日 周日 09:12 · 加班費 - 少算兩小時 · 人資回復 · 已補發\n"
                         "2016年04月05日 周二 14:30 · 其他 - 伙食費\n["),
              std::string::npos)
        << shown;
    double rows = list->complaintArray()[0].heightOfCell + list->complaintArray()[1].heightOfCell;
    EXPECT_EQ(list->frame().height(), rows + 50);
    EXPECT_EQ(screen->scrollView()->contentSize().height, 1100 + rows + 50);

    // Moving to another month asks for its reports, and this empty reply hides the list.
    answer(S::kComplaintsPath, Json{{"complaintRecList", Json::array()}});
    ASSERT_NO_FATAL_FAILURE(previousMonth());
    EXPECT_TRUE(list->isHidden());
    // Without reports the sheet's last line still scrolls clear of the report bar.
    auto tel = driver().tap("點此查詢相關咨詢電話>>>");
    EXPECT_TRUE(tel.ok) << tel.message << "\n" << driver().screen();
    EXPECT_EQ(tel.message, "") << driver().screen();
}

// 社保 lies where the report bar pinned to the screen's foot covers it: a person scrolls
// the sheet up and taps it, as on a phone.
TEST_F(PayslipScreenTest, AnItemUnderTheReportBarIsScrolledIntoReachAndOpens) {
    answer(SalaryFineTableViewController::kWagesPlusPath, Json{{"wagesPluses", Json::array()}});
    setPayslip(2016, 3, payslipJson("31", "0", {{"socialSecurityDeduct", "341.20"}}));
    open();
    // Starts at the top, so the offset above 0 after the tap shows that the sheet was scrolled to
    // reach the item.
    EXPECT_EQ(screen->scrollView()->contentOffset().y, 0);
    auto tapped = driver().tap("社保");
    ASSERT_TRUE(tapped.ok) << tapped.message << "\n" << driver().screen();
    EXPECT_EQ(tapped.message, "");
    EXPECT_GT(screen->scrollView()->contentOffset().y, 0);
    settle();
    auto details = std::dynamic_pointer_cast<SalaryFineTableViewController>(nav()->topViewController());
    ASSERT_TRUE(details) << driver().screen();
    EXPECT_EQ(details->title(), "社保");
    EXPECT_EQ(bodyOf(sent(SalaryFineTableViewController::kWagesPlusPath).back()),
              (Json{{"month", 201603}, {"condition", "D1"}}));
}

// The dimmed screen above the report panel reads as what a tap on it does, and closes it.
TEST_F(PayslipScreenTest, TheDimmedScreenAboveTheReportPanelClosesIt) {
    open();
    ASSERT_TRUE(driver().tap(screen->leaveMsgField()).ok) << driver().screen();
    EXPECT_FALSE(screen->questView()->isHidden());
    EXPECT_NE(driver().screen().find("tap: 關閉"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("關閉").ok) << driver().screen();
    driver().wait(1);
    EXPECT_TRUE(screen->questView()->isHidden());
}

TEST_F(PayslipScreenTest, AReportIsFiledForTheMonthWithTheTextAsTyped) {
    open();
    auto panel = screen->questView();
    ASSERT_TRUE(driver().tap(screen->leaveMsgField()).ok) << driver().screen();
    EXPECT_FALSE(screen->leaveMsgField()->isEditing());  // the field opens the panel instead
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->salaryDateLabel()->text(), "2016年3月");
    // Nothing is entered yet. The button turns on below once an item is chosen and the description
    // holds more than spaces.
    EXPECT_FALSE(panel->submitBtnItem()->isEnabled());

    ASSERT_TRUE(driver().tap(panel->salaryExceptTxtField()).ok) << driver().screen();
    // The picker offers the two items only.
    EXPECT_FALSE(driver().pickRow("payItemPicker", 2).ok);
    ASSERT_TRUE(driver().pickRow("payItemPicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(panel->salaryExceptTxtField()->text(), "加班費");
    auto description = panel->salaryExceptDescTextView();
    ASSERT_TRUE(driver().type(description, "   ").ok) << driver().screen();
    EXPECT_FALSE(panel->submitBtnItem()->isEnabled());  // spaces only
    EXPECT_FALSE(panel->placeholderLabel()->isHidden());
    ASSERT_TRUE(driver().type(description, "平日加班少算兩小時").ok) << driver().screen();
    EXPECT_TRUE(panel->submitBtnItem()->isEnabled());
    EXPECT_TRUE(panel->placeholderLabel()->isHidden());

    // Saving fails: the user is told and the panel keeps what was entered.
    answer(PayAnomalyPanel::kSavePath, Json{{"errormessage", "x"}}, 500);
    ASSERT_TRUE(driver().tap(panel->submitBtnItem()).ok) << driver().screen();
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
    // On again after the failure, so the same report can be sent without typing it anew.
    EXPECT_TRUE(panel->submitBtnItem()->isEnabled());
    EXPECT_FALSE(panel->isHidden());

    answer(PayAnomalyPanel::kSavePath, Json{{"success", true}});
    // Counted before the save, so the one extra request below is the list being loaded again after
    // the report is filed.
    const auto listRequests = sent(S::kComplaintsPath).size();
    ASSERT_TRUE(driver().tap(panel->submitBtnItem()).ok) << driver().screen();  // still editing the description
    settle();
    Json complain = bodyOf(sent(PayAnomalyPanel::kSavePath).back())["complain"];
    // The item goes out by its name 加班費 and not by its code F-02, and the month as the text
    // "201603", where the details request uses a number.
    EXPECT_EQ(complain, (Json{{"target", "201603"}, {"complainType", "C"}, {"isRealName", "N"}, {"targetType", "F"},
                              {"status", "1"}, {"targetScope", "加班費"}, {"complainContent", "平日加班少算兩小時"}}));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(sent(S::kComplaintsPath).size(), listRequests + 1);
    EXPECT_EQ(overlayTexts().back(), "提交成功！");
}

}  // namespace
}  // namespace hv::test
