/*
 * Runs the insurance screen against a canned reply and checks its five pages, their links, paging
 * and policy navigation. One reply carries both the accounts and the policies, keyed by insurance
 * code, and the controller spreads them over the pages in the order of kCodes. Tests open the
 * screen first, because the pages are filled only after the request has settled. Later replies are
 * loaded by calling refreshData().
 */
#include "salary/insurance/InsuranceViewController.h"

#include "news/detail/AnnounceDetailViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "ui/lists/InsurancePolicyCell.h"
#include "salary/insurance/InsuranceScrollView.h"
#include "salary/insurance/InsuranceYearlyPaidCell.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using I = InsuranceViewController;

// Builds the payment history of one insurance, keeping the given order. Each row repeats the code
// in "inssort", which decides how its amount is formatted.
Json years(const char* code, std::initializer_list<std::pair<int, double>> list) {
    Json rows = Json::array();
    for (const auto& [year, amount] : list) rows.push_back(Json{{"basYear", year}, {"yearBalance", amount}, {"inssort", code}});
    return rows;
}

Json policy(long long id, const std::string& title) {
    return Json{{"htmlDocId", id}, {"htmlTitle", title}, {"htmlContentUrl", "pubnotice/html/" + std::to_string(id) + ".html"},
                {"smallImgUrl", ""}};
}

// The gaps in this reply matter as much as its values. There is no account for "C", no balance for
// "A", and no history for "B". Only "A" has policies: "B" has an empty list and the other codes
// have no entry, and both forms must leave a page without a policy section.
Json insuranceAnswer() {
    return Json{
        {"insuranceMap",
         {{"A", {{"insNo", "SB1"}, {"joinsDat", "2012-07-01T00:00:00"}, {"monthNums", 118}, {"basmon", 2925},
                 {"inddeal", 234}, {"codeal", 468}, {"insState", "1"}, {"payHistory", years("A", {{2016, 1404}, {2015, 2712}})}}},
          {"B", {{"insNo", "GS1"}, {"codeal", 14.63}, {"insState", "1"}}},
          {"D", {{"insNo", "YL1"}, {"inddeal", 0.5}, {"insState", "0"}, {"ynAbnor", "Y"},
                 {"payHistory", years("D", {{2016, 3}})}}},
          {"F", {{"insNo", "GJ1"}, {"ceSort", "在職職工"}, {"basmon", 2925}}}}},
        {"insurancePolicyMap", {{"A", Json::array({policy(501, "繳費基數調整"), policy(502, "退休待遇問答")})}, {"B", Json::array()}}}};
}

// The reply is registered in SetUp(), but nothing is requested until open() shows the screen, so a
// test may still replace it.
class InsuranceScreenTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        answer(I::kPath, insuranceAnswer());
        screen = std::dynamic_pointer_cast<I>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Insurance"));
        ASSERT_TRUE(screen);
    }
    void open() {
        window = show(screen);
        settle();
    }
    std::shared_ptr<InsuranceScrollView> page(std::size_t i) { return screen->page(i); }
    std::shared_ptr<ViewController> top() { return screen->navigationController()->topViewController(); }

    CampusZone zone;
    std::shared_ptr<I> screen;
    std::shared_ptr<Window> window;
};

TEST_F(InsuranceScreenTest, OneRequestFillsTheFivePagesByTheirCodes) {
    open();
    // A single request must serve all five pages; a request per page would make this count 5.
    ASSERT_EQ(sent(I::kPath).size(), 1u);
    EXPECT_EQ(sent(I::kPath)[0].header("token"), "test-token");
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(page(i)->tableViewTag(), I::kCodes[i]);

    auto a = page(0);
    EXPECT_EQ(a->insuranceNoLabel->text(), "SB1");
    EXPECT_EQ(a->firstDateLabel->text(), "2012年07月01日");
    EXPECT_EQ(a->totalPaidMonthLabel->text(), "118");
    EXPECT_EQ(a->insuranceBaseNoLabel->text(), "2925.0");
    // The account has no balance, so this stays blank although the other amounts are filled in.
    EXPECT_EQ(a->personalSaveLabel->text(), "");
    EXPECT_EQ(a->insuranceReasonLabel->text(), "在保");
    EXPECT_FALSE(a->hisTitle->isHidden());
    // Two policies and two years give 471 + 90 + 88 = 649. The height on the next line covers the
    // two history rows alone, 2 * 44 = 88.
    EXPECT_EQ(a->viewHeight(), 471 + 45 * 2 + 44 * 2);
    EXPECT_EQ(a->tableViewHeight(), 88);
    auto t = a->detailTableView;
    ASSERT_EQ(t->numberOfRowsInSection(0), 2u);
    // Section 0 lists the years in reply order, so row 1 is 2015. Section 1 lists the policies.
    auto year = std::dynamic_pointer_cast<InsuranceYearlyPaidCell>(t->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->yearLabel->text(), "2015");
    EXPECT_EQ(year->moneyLabel->text(), "2712.0");
    ASSERT_EQ(t->numberOfRowsInSection(1), 2u);
    EXPECT_EQ(t->rectForHeaderInSection(1).height(), 40);
    auto row = std::dynamic_pointer_cast<InsurancePolicyCell>(t->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->policyTitleLabel->text(), "退休待遇問答");

    // The accident page: no history, no policies, no monthly payment.
    auto b = page(2);
    EXPECT_EQ(b->tag(), 1003);
    EXPECT_TRUE(b->hisTitle->isHidden());
    EXPECT_EQ(b->viewHeight(), 400);
    EXPECT_EQ(b->monthlyPaidLabel->text(), "");
    EXPECT_EQ(b->companyBearLabel->text(), "14.63");
    // Without history, section 0 still has one row, a placeholder. Section 1 differs: without
    // policies it has no rows and its header shrinks to 0.
    ASSERT_EQ(b->detailTableView->numberOfRowsInSection(0), 1u);
    auto none = std::dynamic_pointer_cast<NoDataCell>(b->detailTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->noDataStrLabel()->text(), "暫無數據");
    EXPECT_EQ(b->detailTableView->numberOfRowsInSection(1), 0u);
    EXPECT_EQ(b->detailTableView->rectForHeaderInSection(1).height(), 0);

    // The medical page shows a small payment; the unemployment page has no account.
    EXPECT_EQ(page(3)->monthlyPaidLabel->text(), "0.50");
    EXPECT_EQ(page(3)->insuranceReasonLabel->text(), "不在保 異常:無;");
    // An insurance without an account must still give a usable page, with blank texts and the base
    // height of its layout.
    EXPECT_EQ(page(1)->insuranceNoLabel->text(), "");
    EXPECT_EQ(page(1)->insuranceBaseNoLabel->text(), "");
    EXPECT_EQ(page(1)->tag(), 1002);
    EXPECT_EQ(page(1)->viewHeight(), 430);

    auto f = page(4);
    // This page reuses the personal savings field for the participant type, so the caption beside
    // it has to change as well.
    EXPECT_EQ(f->tempLabel->text(), "參保類型");
    EXPECT_EQ(f->personalSaveLabel->text(), "在職職工");
    EXPECT_EQ(f->insuranceBaseNoLabel->text(), "2925");
}

TEST_F(InsuranceScreenTest, TheLinkOpensTheOutsidePageOfItsInsurance) {
    open();
    // The first and last pages cover the two link targets: the last one leads to the fund site,
    // the first to the card status page.
    for (std::size_t i : {0u, 4u}) {
        auto p = page(i);
        // The footer is requested before the link button is read, and both are asserted because
        // the lines below dereference the button.
        ASSERT_TRUE(p->viewForFooterInSection(*p->detailTableView, 0));
        ASSERT_TRUE(p->linkButton());
        EXPECT_EQ(p->linkButton()->titleForState(ControlState::Normal),
                  i == 4 ? InsuranceScrollView::kFundLinkTitle : InsuranceScrollView::kCardLinkTitle);
        p->linkButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        EXPECT_EQ(Application::shared().openedURLs().back(),
                  i == 4 ? InsuranceScrollView::kFundSiteUrl : InsuranceScrollView::kCardStatusUrl);
    }
}

TEST_F(InsuranceScreenTest, SegmentAndPageMoveTogether) {
    open();
    auto scroll = screen->scrollView();
    const double w = scroll->bounds().width();
    screen->segControl()->setSelectedSegmentIndex(2);
    // The index is set in code and the handler is then called directly, as a user's tap on the
    // segment would cause. Index 2 must scroll to twice the page width.
    screen->pageChange();
    settle();
    EXPECT_EQ(scroll->contentOffset().x, 2 * w);

    // Halfway between two pages the segment still names the left one. It moves to 3 only once the
    // offset reaches 3 * w, so the selection does not jump ahead during a drag.
    scroll->setContentOffset(Point{2.5 * w, 0});
    screen->scrollViewDidScroll(*scroll);
    EXPECT_EQ(screen->segControl()->selectedSegmentIndex(), 2);
    scroll->setContentOffset(Point{3 * w, 0});
    screen->scrollViewDidScroll(*scroll);
    EXPECT_EQ(screen->segControl()->selectedSegmentIndex(), 3);
}

TEST_F(InsuranceScreenTest, APolicyOpensTheDocumentPage) {
    open();
    auto a = page(0);
    // Section 1, row 1 is the second policy, so the document with id 502 must open, not the first
    // one.
    ASSERT_TRUE(driver().tapRow(a->detailTableView, 1, 1).ok);
    settle();
    auto detail = std::dynamic_pointer_cast<AnnounceDetailViewController>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->htmDoc());
    EXPECT_EQ(detail->htmDoc()->htmlDocId, 502);
    EXPECT_TRUE(detail->isFirst());
}

TEST_F(InsuranceScreenTest, APolicyNoLongerListedAndOffline) {
    open();
    // A later answer drops the policies while the page still shows them.
    answer(I::kPath, Json{{"insuranceMap", Json::object()}});
    screen->refreshData();
    settle();
    // Calls the navigation step directly with a position that was valid under the earlier reply.
    // The lookup must cope with a policy list that has since gone, showing a message and staying
    // on this screen.
    screen->pushToAnnounceDetail("A", IndexPath{1, 0});
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未找到相關內容！"});
    EXPECT_EQ(top(), screen);
    // A row in section 0 is a payment year and not a policy, so it opens nothing.
    screen->pushToAnnounceDetail("A", IndexPath{0, 0});
    EXPECT_EQ(top(), screen);

    answer(I::kPath, insuranceAnswer());
    screen->refreshData();
    settle();
    setNetwork(0);
    // The appearance callbacks are called by hand to act out a return to the screen while offline.
    screen->viewWillAppear(false);
    screen->viewDidAppear(false);
    // The three requests are the opening and the two refreshes, so the offline return added none.
    // The figures of the last reply stay visible.
    EXPECT_EQ(sent(I::kPath).size(), 3u);
    EXPECT_EQ(page(0)->insuranceNoLabel->text(), "SB1");
    EXPECT_EQ(overlayTexts().back(), "網絡不給力");
}

}  // namespace
}  // namespace hv::test
