/*
 * Checks the rule that picks the latest paid month, then the pay screen built on it, against
 * canned server replies. The fixture sets the date, the login and the three replies before it
 * creates the screen, and a test may swap a reply before `open()` shows it. Showing the screen
 * sends the requests, `settle()` lets the replies land, and the tests then read rows, overlays and
 * recorded requests. The screen asks again when the user comes back to it.
 */
#include "salary/paylist/SalaryTableViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "salary/paylist/AllowanceTableViewController.h"
#include "salary/paylist/BonusTableViewController.h"
#include "salary/paylist/SalaryBonusCell.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using PayLists = SalaryTableViewController;

// Before the 12th the latest paid month lies two months back, from the 12th on one month back: 11
// March 2016 gives January, 12 March gives February. Cases early in the year check the step into
// the year before, as 5 January 2016 gives November 2015.
TEST(SalaryPayMonthTest, TheLatestPaidMonthTurnsOnTheTwelfth) {
    struct Case {
        int y, m, d;
        PayLists::PayMonth paid;
    } cases[] = {{2016, 3, 11, {2016, 1}}, {2016, 3, 12, {2016, 2}}, {2016, 1, 20, {2015, 12}},
                 {2016, 1, 5, {2015, 11}},  {2016, 2, 5, {2015, 12}},  {2016, 2, 12, {2016, 1}},
                 {2016, 12, 31, {2016, 11}}};
    for (const auto& c : cases)
        EXPECT_EQ(PayLists::latestPaidMonth(c.y, c.m, c.d), c.paid) << c.y << "-" << c.m << "-" << c.d;
    // A failed comparison names the months.
    EXPECT_EQ(::testing::PrintToString(PayLists::PayMonth{2015, 12}), "2015-12");
    EXPECT_EQ(::testing::PrintToString(PayLists::PayMonth{2016, 1}), "2016-01");
}

// One allowance record with fixed dates and money, where only the kind and the state vary. A null
// `state` leaves the key out altogether, so a record with no state can be tested.
Json allowanceJson(const std::string& kind, Json state) {
    Json a = {{"empAlloanceId", 1},        {"allowanceKind", kind},     {"allowMoney", "300.00"},
              {"examResults", "審核通過"}, {"recordDate", "2016-01-05T00:00:00"},
              {"effectiveDate", "2016-02-01T00:00:00"}, {"cnacleReason", ""}};
    if (!state.is_null()) a["applyState"] = state;
    return a;
}

class PayListsScreenTest : public AppFixture {
protected:
    void SetUp() override {
        // One day before the turn on the 12th, so the screen must ask for January 2016, not
        // February.
        setToday(clock(), dayAt(2016, 3, 11));
        loginAs("A0001");
        answer(PayLists::kSalaryPath, payslipJson("31", "1", {{"realPaySalary", "1234.56"}}), 200, "GET");
        // The three records cover the state cases: Y, N and no `applyState` key.
        answer(PayLists::kAllowancePath, Json{{"empAlloancelist", Json::array({allowanceJson("夜班", "Y"),
                                                                         allowanceJson("高溫", "N"),
                                                                         allowanceJson("交通", nullptr)})}},
               200, "GET");
        answer(PayLists::kCashGiftPath, Json{{"empCashGiftlist", Json::array()}}, 200, "GET");
        // Created here but not shown, so a test can still change the replies before `open()`.
        screen = std::dynamic_pointer_cast<PayLists>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Salary"));
        ASSERT_TRUE(screen);
    }
    void open() {
        window = show(screen);
        settle();
    }
    // Tells the two kinds of cell apart by type: a normal row gives its text as it is, the
    // placeholder row gives it in brackets, and another kind of cell or none gives "?".
    std::string rowText(std::size_t section, std::size_t row) {
        auto cell = screen->tableView()->cellForRowAtIndexPath({section, row});
        if (auto c = std::dynamic_pointer_cast<SalaryBonusCell>(cell)) return c->keyLabel()->text();
        if (auto c = std::dynamic_pointer_cast<NoDataCell>(cell)) return "[" + c->noDataStrLabel()->text() + "]";
        return "?";
    }
    // A row that is no SalaryBonusCell gives a default Color instead of a null access.
    Color rowColor(std::size_t section, std::size_t row) {
        auto c = std::dynamic_pointer_cast<SalaryBonusCell>(screen->tableView()->cellForRowAtIndexPath({section, row}));
        return c ? c->keyLabel()->textColor() : Color{};
    }

    // Declared first, so it is constructed before the screen and the window and destroyed after
    // them.
    CampusZone zone;
    std::shared_ptr<PayLists> screen;
    std::shared_ptr<Window> window;
};

TEST_F(PayListsScreenTest, ShowsTheLatestNetPayTheAllowancesAndTheEmptyGiftSection) {
    open();
    auto payslip = sent(PayLists::kSalaryPath);
    ASSERT_EQ(payslip.size(), 1u);
    EXPECT_EQ(payslip[0].method, "GET");
    EXPECT_EQ(payslip[0].query.at("year"), "2016");
    EXPECT_EQ(payslip[0].query.at("month"), "1");  // no leading zero
    EXPECT_FALSE(payslip[0].headers.empty());

    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3u);
    EXPECT_EQ(table->headerTitleForSection(0), "薪資");
    EXPECT_EQ(table->headerTitleForSection(1), "津貼");
    EXPECT_EQ(table->headerTitleForSection(2), "禮金");
    EXPECT_EQ(rowText(0, 0), "2016年1月 (1234.56元)");
    EXPECT_EQ(rowText(1, 0), "夜班津貼 (已生效)");
    EXPECT_EQ(rowText(1, 1), "高溫津貼 (已失效)");
    EXPECT_EQ(rowText(1, 2), "交通津貼 (已失效)");  // no state at all is not in effect
    EXPECT_EQ(rowColor(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(rowColor(1, 1), Color::red());
    EXPECT_EQ(rowText(2, 0), "[您暫無禮金記錄]");
    EXPECT_TRUE(overlayTexts().empty());  // the busy message is gone once all three are in
}

TEST_F(PayListsScreenTest, AMissingPayslipAndFailuresKeepWhatIsShownAndEachFailureIsReported) {
    // An empty `salary` object stands for a month without a payslip. Its row text comes without
    // brackets, so it is still a SalaryBonusCell and not the placeholder cell.
    answer(PayLists::kSalaryPath, Json{{"salary", Json::object()}}, 200, "GET");
    open();
    EXPECT_EQ(rowText(0, 0), "暫無數據");
    ASSERT_EQ(screen->allowance().size(), 3u);

    // Two of three fail on the next appearance: the lists stay and the overlay goes.
    answer(PayLists::kAllowancePath, Json{{"errormessage", "系統繁忙"}}, 551, "GET");
    // Worded differently from the allowance failure, so the test can tell that both messages were
    // shown and not one of them twice.
    answer(PayLists::kCashGiftPath, Json{{"errormessage", "系統忙碌"}}, 551, "GET");
    screen->queryAll();
    settle();
    EXPECT_EQ(screen->allowance().size(), 3u);
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "系統繁忙"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "系統忙碌"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), PayLists::kLoadingText), texts.end());
}

TEST_F(PayListsScreenTest, RowsOpenTheirDetailsAndComingBackAsksAgain) {
    answer(PayLists::kCashGiftPath,
           Json{{"empCashGiftlist", Json::array({Json{{"cashKind", "結婚"}, {"cashGiftAmount", "800.00"},
                                                      {"applyDate", "2016-01-20T00:00:00"}, {"applyState", "Y"},
                                                      {"effectiveDate", ""}}})}},
           200, "GET");
    auto root = std::make_shared<ViewController>();
    window = show(root);
    root->navigationController()->pushViewController(screen, false);
    settle();
    auto table = screen->tableView();
    EXPECT_EQ(rowText(2, 0), "結婚禮金 (已生效)");

    // Row 1 of section 1 is the second allowance from SetUp. Its details show the bare kind 高溫,
    // without the 津貼 the list adds.
    table->tapRow({1, 1});
    settle();
    auto allowance = std::dynamic_pointer_cast<AllowanceTableViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(allowance);
    EXPECT_EQ(allowance->alloTypeLabel->text(), "高溫");
    EXPECT_EQ(allowance->moneyLabel->text(), "300.00");
    EXPECT_EQ(allowance->applyDateLabel->text(), "2016年01月05日");
    // This label is filled from `effectiveDate`, 2016-02-01 in allowanceJson.
    EXPECT_EQ(allowance->expireDateLabel->text(), "2016年02月01日");
    EXPECT_EQ(allowance->cancelDateLabel->text(), "");  // no date: empty
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // captions and values to read

    screen->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sent(PayLists::kAllowancePath).size(), 2u);
    EXPECT_EQ(sent(PayLists::kCashGiftPath).size(), 2u);

    table->tapRow({2, 0});
    settle();
    auto gift = std::dynamic_pointer_cast<BonusTableViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->bonusTypeLabel->text(), "結婚");
    EXPECT_EQ(gift->stateLabel->text(), "已生效");
    EXPECT_EQ(gift->applyDateLabel->text(), "2016年01月20日");
    EXPECT_EQ(gift->expireDateLabel->text(), "");
}

TEST_F(PayListsScreenTest, TheEmptySectionRowDoesNothing) {
    auto root = std::make_shared<ViewController>();
    window = show(root);
    root->navigationController()->pushViewController(screen, false);
    settle();
    // SetUp answers with no gifts, so this row is the placeholder; the tap must leave the list on
    // top.
    screen->tableView()->tapRow({2, 0});
    settle();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

}  // namespace
}  // namespace hv::test
