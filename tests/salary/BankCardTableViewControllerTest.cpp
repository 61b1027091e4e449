/*
 * Exercises the bank card application list through its real controller, with the server's replies
 * set by the fixture. Each test registers a list reply, pushes the screen onto a navigation stack,
 * lets pending work settle, then reads cells, overlay texts and recorded requests. Replies have to
 * be registered before the action that triggers the request. A registered reply keeps serving
 * until another one is set for the same path, so one delete reply covers several deletions.
 */
#include "salary/bankcard/BankCardTableViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "salary/bankcard/BankCardCell.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using B = BankCardTableViewController;

// Builds one application as the list reply carries it. Only status "4" gets a valid date, so the
// date shown in a row can be told apart by state: a row with "4" ends up with 2016-04-01, the
// others with blank text.
Json applyJson(long long id, const std::string& status, const std::string& reason = "") {
    return Json{{"debitCardApplyHId", id},  {"debitCardFormNo", "DC" + std::to_string(id)},
                {"creater", "A0001"},       {"createrName", "王小明"},
                {"currentBankCardNo", "6225880123456789"}, {"debitCardApplyStatus", status},
                {"rejectReason", reason},   {"validDate", status == "4" ? "2016-04-01T00:00:00" : ""}};
}

// The header values can enter the record by two routes, parsed JSON or the setters, and both must
// fill the same fields.
TEST(BankCardApplicationTest, FormNumberAndApplicantReachTheHeaderFromJsonAndSetters) {
    auto apply = recordFromJson<BankCardApplication>(applyJson(5, "0"));
    EXPECT_EQ(apply.formNo, "DC5");
    EXPECT_EQ(apply.applyEmpNo, "A0001");
    EXPECT_EQ(apply.applyEmpName, "王小明");
    BankCardApplication fresh;
    fresh.setCreater("A0002");
    fresh.setCreaterName("李四");
    fresh.setDebitCardFormNo("DC9");
    EXPECT_EQ(fresh.applyEmpNo, "A0002");
    EXPECT_EQ(fresh.applyEmpName, "李四");
    EXPECT_EQ(fresh.formNo, "DC9");
    // The form number is read under "debitCardFormNo" but written back under "formNo", so the key
    // differs by direction. The applicant number keeps "creater" both ways.
    Json sentBack = recordToJson(fresh);
    EXPECT_EQ(sentBack["formNo"], "DC9");  // the header fields travel with the record
    EXPECT_EQ(sentBack["creater"], "A0002");
}

// Holds one screen instance per test. The screen is created in SetUp() but not shown, so a test
// chooses the first list reply through open().
class BankCardListTest : public AppFixture {
protected:
    void SetUp() override {
        setToday(clock(), dayAt(2016, 5, 20));
        loginAs("A0001");
        answer(B::kDeletePath, Json{{"success", true}});
        screen = std::dynamic_pointer_cast<B>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("bankCardTV"));
        ASSERT_TRUE(screen);
    }
    // Registers the list reply before the push, because showing the screen is what loads it. The
    // plain root controller below it supplies the navigation controller that does the pushing.
    void open(const Json& list) {
        answer(B::kListPath, Json{{"debitCardApplyB", list}});
        auto root = std::make_shared<ViewController>();
        window = show(root);
        root->navigationController()->pushViewController(screen, false);
        settle();
    }
    // Scrolls the row to the top before asking for its cell. With rows 153 high, five of them need
    // 765 in height, so later rows may lie outside the visible area.
    std::shared_ptr<BankCardCell> cell(std::size_t row) {
        screen->tableView()->scrollToRowAtIndexPath({0, row}, TableViewScrollPosition::Top, false);
        return std::dynamic_pointer_cast<BankCardCell>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Gives an empty string when the first row is not a placeholder cell, so comparing with the
    // message also checks the kind of cell.
    std::string emptyText() {
        auto c = std::dynamic_pointer_cast<NoDataCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
        return c ? c->noDataStrLabel()->text() : "";
    }

    CampusZone zone;
    std::shared_ptr<B> screen;
    std::shared_ptr<Window> window;
};

// A rejection reason is appended in brackets to the description in the record, while the cell
// shows the bare state. Without a reason there are no empty brackets.
TEST_F(BankCardListTest, RowsShowEachApplicationWithItsStateAndTheRejectionReasonGoesToTheForm) {
    open(Json::array({applyJson(1, "0"), applyJson(2, "X", "照片不清晰"), applyJson(3, "X"), applyJson(4, "4"),
                      applyJson(5, "3")}));
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 5u);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 153);
    struct Row {
        const char *state, *desc, *changeDate;
        bool red, deletable;
    } rows[] = {{"開立", "開立", "", false, true},
                {"駁回", "駁回(照片不清晰)", "", true, true},
                {"駁回", "駁回", "", true, true},
                {"結案", "結案", "2016-04-01", false, false},
                {"作業中", "作業中", "", false, false}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto c = cell(i);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->formNo->text(), "DC" + std::to_string(i + 1));
        EXPECT_EQ(c->creater->text(), "A0001");
        EXPECT_EQ(c->formState->text(), rows[i].state);
        // Compares the outcome with a flag, so the test also fails when a row that was not
        // rejected turns red.
        EXPECT_EQ(c->formState->textColor() == Color::red(), rows[i].red);
        EXPECT_EQ(c->changeDate->text(), rows[i].changeDate);
        EXPECT_EQ(screen->allBankCardInfo()[i].debitCardApplyStatusDesc, rows[i].desc);
        EXPECT_EQ(screen->canEditRowAtIndexPath(*table, {0, i}), rows[i].deletable);
    }
    // One application being processed blocks a new one.
    EXPECT_TRUE(screen->hasApply());
    // The status "3" in the fifth row is what sets hasApply() here. The refusal must also leave
    // its explanation as the latest overlay.
    EXPECT_FALSE(screen->shouldPerformSegueWithIdentifier("any"));
    EXPECT_EQ(overlayTexts().back(), B::kUnderReview);
}

TEST_F(BankCardListTest, OpenRejectedAndClosedApplicationsAllowANewOne) {
    open(Json::array({applyJson(1, "0"), applyJson(2, "X"), applyJson(3, "4")}));
    EXPECT_FALSE(screen->hasApply());
    EXPECT_TRUE(screen->shouldPerformSegueWithIdentifier("any"));
    // Each status is paired with an open application, which does not block by itself, so the block
    // comes from the second entry. The unlisted status "Z" blocks too: a status the screen does
    // not recognise counts as still in progress.
    for (const char* status : {"1", "3", "Z"}) {
        answer(B::kListPath, Json{{"debitCardApplyB", Json::array({applyJson(1, "0"), applyJson(9, status)})}});
        screen->queryDebitCards();
        settle();
        EXPECT_TRUE(screen->hasApply()) << status;
    }
}

TEST_F(BankCardListTest, DeletingSendsTheHeadIdAndTheLastRowLeavesTheEmptyRow) {
    open(Json::array({applyJson(11, "0"), applyJson(12, "X")}));
    auto table = screen->tableView();
    ASSERT_TRUE(table->swipeToDelete({0, 1}));
    settle();
    // The whole body is compared, so the request must carry the id of the swiped row, 12 for row
    // 1, and nothing else.
    EXPECT_EQ(bodyOf(sent(B::kDeletePath).back()), (Json{{"debitCardApplyHId", 12}}));
    // The registered list reply still names both applications, so the shorter list comes from
    // removing the deleted entry and not from reading the list again.
    ASSERT_EQ(screen->allBankCardInfo().size(), 1u);
    ASSERT_TRUE(table->swipeToDelete({0, 0}));
    settle();
    EXPECT_TRUE(screen->allBankCardInfo().empty());
    // An empty list still has one table row, the placeholder. Row count and list size therefore
    // differ here, and code that indexes the list by row must allow for it.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(emptyText(), "暫無申請記錄");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 50);
    EXPECT_FALSE(table->swipeToDelete({0, 0}));  // the empty row offers no delete
}

TEST_F(BankCardListTest, FailuresKeepTheRowsAndNoNetworkSendsNothing) {
    open(Json::array({applyJson(21, "0"), applyJson(22, "1")}));
    auto table = screen->tableView();
    EXPECT_FALSE(table->swipeToDelete({0, 1}));  // submitted: no delete

    // From here deletion answers with status 551 and a message. The row must survive and the
    // server's own text must reach the user.
    answer(B::kDeletePath, Json{{"errormessage", "不能刪除"}}, 551);
    ASSERT_TRUE(table->swipeToDelete({0, 0}));
    settle();
    EXPECT_EQ(screen->allBankCardInfo().size(), 2u);
    EXPECT_EQ(overlayTexts().back(), "不能刪除");

    answer(B::kListPath, Json{{"errormessage", "系統繁忙"}}, 551);
    screen->queryDebitCards();
    settle();
    // A failed reload leaves both the old rows and the blocking flag, which comes from the
    // application with status "1".
    EXPECT_EQ(screen->allBankCardInfo().size(), 2u);
    EXPECT_TRUE(screen->hasApply());

    setNetwork(0);
    // One delete request was already sent above, so the offline check compares counts instead of
    // expecting none.
    std::size_t before = sent(B::kDeletePath).size();
    table->swipeToDelete({0, 0});
    settle();
    EXPECT_EQ(sent(B::kDeletePath).size(), before);
    EXPECT_EQ(screen->allBankCardInfo().size(), 2u);
    EXPECT_EQ(overlayTexts().back(), "網絡不給力");
}

TEST_F(BankCardListTest, AnEmptyReplyShowsTheEmptyRow) {
    open(Json::array());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(emptyText(), "暫無申請記錄");
    EXPECT_FALSE(screen->hasApply());
    // Tapping the placeholder must not navigate, as there is no application behind it.
    screen->tableView()->tapRow({0, 0});
    settle();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

}  // namespace
}  // namespace hv::test
