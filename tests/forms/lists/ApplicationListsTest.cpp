/*
 * Drives the leave, card exception and certificate list screens against a scripted server and
 * checks the requests sent, the rows and messages shown, the records handed to forms and where
 * back leads. A test sets its answers first and then opens a list, because showing a list already
 * asks for page 1; an answer set afterwards serves later requests. Since answers arrive
 * asynchronously, settle() stands between an action and the checks that depend on its answer. The
 * fixture below supplies the login and the opening of a list, while the builders and stub forms
 * stand in for the server's rows and for the screens a tap leads to.
 */
#include "forms/lists/LeaveApplicationsTableViewController.h"
#include "forms/lists/CardExceptCell.h"
#include "forms/lists/CardExceptFormEntry.h"
#include "forms/lists/CardExceptTableViewController.h"
#include "forms/lists/CardExceptUndoCell.h"
#include "forms/lists/CertificateApplyCell.h"
#include "forms/lists/CertificateApplyTableViewController.h"
#include "forms/lists/LeaveFormEntry.h"
#include "forms/lists/LeaveApplicationCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"

#include <chrono>
#include <thread>

namespace hv::test {
namespace {

// These paths carry no "/vlhb/" prefix. answer() and sent() take them as they are, while direct
// calls to server().answer() and server().requests() must put the prefix in front.
const char* kLeaves = "hr/LeaveApply_queryLeavesByPage.action";
const char* kLeaveDelete = "hr/LeaveApply_deleteLeave.action";
const char* kCards = "hr/CardExceptApply_queryCardExcepts.action";
const char* kCardDelete = "hr/CardExceptApply_deleteCardExceptById.action";
const char* kCertificates = "hr/certificateApply_queryCertificateApply.action";
const char* kCertificateDelete = "hr/certificateApply_deleteCertificateApplyByBId.action";

// Leave rows with ids from `first`, each carrying `total`; statuses cycle through `codes`.
Json leaves(int first, int count, long long total, std::vector<std::string> codes = {"0"}) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        int id = first + i;
        // The deputy follows from the id, so a test can tell which row a value came from: id 12
        // gives number "A0002" and name "代理12". The number repeats after ten ids, the name does
        // not.
        rows.push_back(Json{{"leaveApplyHId", id},
                            {"leaveFormNo", "LA" + std::to_string(id)},
                            {"applyEmpNo", "A0001"},
                            {"leaveStartTime", "2016-11-28T08:00:00"},
                            {"leaveEndTime", "2016-11-28T17:30:00"},
                            {"leaveTypeValueDesc", "事假"},
                            {"leaveApplyStatus", codes[std::size_t(i) % codes.size()]},
                            {"agentEmpNo", "A000" + std::to_string(id % 10)},
                            {"agentEmpName", "代理" + std::to_string(id)},
                            {"totalCount", total}});
    }
    return Json{{"leaveApplyBList", rows}};
}

// A server that holds `total` leave applications (ids 1..total) and answers by page.
FakeServer::Handler leaveServer(long long total) {
    return [total](const RecordedRequest& r) {
        auto body = r.json().value_or(Json::object());
        // A body that is missing or not JSON counts as an empty object, so such a request is
        // served as page 1 with ten rows.
        long long page = jsonInt(body, "page", 1), size = jsonInt(body, "pageSize", 10);
        // With a total of 25 and pages of 10, page 3 starts at id 21 and holds min(10, 5) = 5
        // rows. Page 4 would start at 31, where 25 - 31 + 1 = -5 is raised to 0, so a page past
        // the end is an empty list and not a negative count.
        long long first = (page - 1) * size + 1;
        int count = int(std::max(0LL, std::min(size, total - first + 1)));
        FakeResponse response;
        response.body = leaves(int(first), count, total).dump();
        return response;
    };
}

// A form of the next issues, standing in for the registry's entry so that the hand-over shows.
struct StubLeaveForm : ViewController, LeaveFormEntry {
    // Optional, so that a test can tell a form opened without a record from one that was handed a
    // record.
    std::optional<LeaveApplication> leave;
    std::vector<LeaveApplication> all;
    std::string agentNo, agentName;
    // Empty until setHasTap() is called, which keeps an explicit false apart from no call at all.
    std::optional<bool> hasTap;
    void setOneLeave(const LeaveApplication& l) override { leave = l; }
    void setAllLeaveInfo(const std::vector<LeaveApplication>& a) override { all = a; }
    void setAgentNo(const std::string& n) override { agentNo = n; }
    void setAgentName(const std::string& n) override { agentName = n; }
    void setHasTap(bool t) override { hasTap = t; }
};
// Notes the description of each record it is handed, in order, so one instance can show a whole
// series of openings.
struct StubCardForm : ViewController, CardExceptFormEntry {
    std::vector<std::string> opened;
    void setExcptInfo(const CardExceptApplication& r) override { opened.push_back(r.exceptionTypeDesc); }
    void setHasTap(bool) override {}
};

class ListTest : public AppFixture {
protected:
    // The same employee number appears as applyEmpNo in the rows of leaves() and as creater in the
    // card rows. The swipe tests depend on this match to tell own applications from those of
    // others.
    void SetUp() override { loginAs("A0001"); }

    // Builds the list the way the app does, by its storyboard identifier, so List must offer
    // kIdentifier. On return the answer to the first page has been worked in, which is why the
    // tests can check rows at once. Opening a second list in one test replaces the window of the
    // first.
    template <class List>
    std::shared_ptr<List> open() {
        auto vc = Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier(List::kIdentifier);
        auto list = std::dynamic_pointer_cast<List>(vc);
        window = show(list);
        settle();
        return list;
    }
    static std::string footerTitle(ViewController& list, TableView& table) {
        // Asks for the title belonging to the Refreshing state, whatever state the footer is in
        // now, so the page text can be checked after loading has ended.
        return RefreshFooter::of(table)->title(RefreshState::Refreshing);
    }
    // Held by the fixture so that the window outlives open() and stays up for the rest of the
    // test.
    std::shared_ptr<Window> window;
};

TEST_F(ListTest, LeaveListReadsPagesUntilTheTotalAndRereadsPageOneOnEachShowing) {
    server().answer("POST", std::string("/vlhb/") + kLeaves, leaveServer(25));
    auto list = open<LeaveApplicationsTableViewController>();
    auto table = list->tableView();

    // Opening the list must cause exactly one request. The count is asserted before first[0] is
    // read, as an empty vector has no element there.
    auto first = sent(kLeaves);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].json(), (Json{{"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(first[0].header("token"), "test-token");
    EXPECT_EQ(first[0].header("x-requested-with"), "XMLHttpRequest");
    EXPECT_EQ(list->title(), "請假申請記錄");
    EXPECT_EQ(table->numberOfRowsInSection(0), 10u);
    // 25 records in pages of 10 make 3 pages, the last one partly filled.
    EXPECT_EQ(footerTitle(*list, *table), "數據加載中...\n共3頁,第1頁");
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 30);

    // Each load is settled before the next is asked, so pages 2 and 3 come in turn and are
    // appended: 10 + 10 + 5 = 25 records, ending with id 25.
    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    EXPECT_EQ(list->records().size(), 25u);
    EXPECT_EQ(list->records().back().leaveApplyHId, 25);
    EXPECT_EQ(footerTitle(*list, *table), "數據加載中...\n共3頁,第3頁");

    // Everything loaded: the end of the list asks nothing more.
    driver().loadMore();
    settle();
    // Three requests are the opening and the two loads; the third loadMore() added none.
    EXPECT_EQ(sent(kLeaves).size(), 3u);
    EXPECT_EQ(RefreshFooter::of(*table)->state(), RefreshState::NoMoreData);

    // Shown again (back from a form): page 1 only, re-read.
    list->viewDidAppear(false);
    settle();
    EXPECT_EQ(sent(kLeaves).back().json(), (Json{{"page", 1}, {"pageSize", 10}}));
    // The re-read replaces the 25 records instead of adding to them. As 10 of 25 are now loaded,
    // the footer has to leave NoMoreData, or the later pages could no longer be reached.
    EXPECT_EQ(list->records().size(), 10u);
    EXPECT_NE(RefreshFooter::of(*table)->state(), RefreshState::NoMoreData);
}

TEST_F(ListTest, PageCountsAndTitles) {
    struct Case { long long total; std::size_t pages; };
    // The count rounds up, and the cases sit on the edges: 10 still fits one page, 11 needs a
    // second, and 0 gives no page at all.
    for (Case c : {Case{0, 0}, Case{5, 1}, Case{10, 1}, Case{11, 2}, Case{25, 3}})
        EXPECT_EQ(PagedList::pageCount(c.total), c.pages) << c.total;
    EXPECT_EQ(PagedList::pageTitle(0, 1), "數據加載中...\n共0頁,第1頁");
}

TEST_F(ListTest, RowsShowStatusTextsAndCarryTheFormsText) {
    // Two rejected rows, one with and one without a reason, then one in progress and one whose
    // code has no text in this list.
    Json page = leaves(1, 4, 4, {"X", "X", "S", "V"});
    page["leaveApplyBList"][0]["rejectReason"] = "請補附病歷";
    // A description sent by the server, there to show that the list overwrites it even when its
    // own text is empty.
    page["leaveApplyBList"][3]["leaveApplyStatusDesc"] = "舊的";
    answer(kLeaves, page);
    auto list = open<LeaveApplicationsTableViewController>();
    auto cell = [&](std::size_t row) {
        // The cast gives null for any other kind of cell, such as a placeholder, so the first use
        // is guarded by ASSERT_TRUE.
        return std::dynamic_pointer_cast<LeaveApplicationCell>(list->tableView()->cellForRowAtIndexPath({0, row}));
    };
    ASSERT_TRUE(cell(0));
    EXPECT_EQ(cell(0)->formNum()->text(), "LA1");
    EXPECT_EQ(cell(0)->startDate()->text(), "2016年11月28日 08:00");
    EXPECT_EQ(cell(0)->endDate()->text(), "2016年11月28日 17:30");
    EXPECT_EQ(cell(0)->formState()->text(), "駁回");
    EXPECT_EQ(cell(0)->formState()->textColor(), Color::red());
    EXPECT_EQ(cell(2)->formState()->textColor(), Color::gray());
    // The cell shows the bare status, while the record, which is what a form receives, also
    // carries the reason in brackets. Without a reason the brackets are left out, as the next
    // record shows.
    EXPECT_EQ(list->records()[0].leaveApplyStatusDesc, "駁回(請補附病歷)");
    EXPECT_EQ(list->records()[1].leaveApplyStatusDesc, "駁回");
    EXPECT_EQ(list->records()[2].leaveApplyStatusDesc, "簽核中");
    EXPECT_EQ(cell(3)->formState()->text(), "");
    // Not "舊的": the text from the server must not survive where the status has none of its own.
    EXPECT_EQ(list->records()[3].leaveApplyStatusDesc, "");
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 181);
}

TEST_F(ListTest, OnlyOpenOrRejectedOwnApplicationsCanBeSwiped) {
    // Open, rejected and in progress, in row order. The first two may be deleted, the third may
    // not.
    answer(kLeaves, leaves(1, 3, 3, {"0", "X", "S"}));
    auto leaveList = open<LeaveApplicationsTableViewController>();
    auto leaveTable = leaveList->tableView();
    EXPECT_EQ(leaveTable->deleteConfirmationTitle({0, 0}), "刪除");
    EXPECT_TRUE(leaveList->canEditRowAtIndexPath(*leaveTable, {0, 0}));
    EXPECT_TRUE(leaveList->canEditRowAtIndexPath(*leaveTable, {0, 1}));
    EXPECT_FALSE(leaveList->canEditRowAtIndexPath(*leaveTable, {0, 2}));

    // Row 0 is open and the user's own. Each other row breaks a condition: row 1 was created by
    // someone else although empNo is the user's, row 2 has moved on to status "2", and row 3 has
    // neither number, status nor creater, so there is no application to delete.
    answer(kCards, Json::parse(R"({"total": 4, "cardException": [
        {"cardExceptApplyBId": 1, "cardExceptApplyNo": "CE1", "cardExceptApplyStatus": "0", "creater": "A0001", "empNo": "A0001"},
        {"cardExceptApplyBId": 2, "cardExceptApplyNo": "CE2", "cardExceptApplyStatus": "0", "creater": "A0009", "empNo": "A0001"},
        {"cardExceptApplyBId": 3, "cardExceptApplyNo": "CE3", "cardExceptApplyStatus": "2", "creater": "A0001", "empNo": "A0001"},
        {"cardExceptApplyBId": 4, "empNo": "A0001"}]})"),
           200, "GET");
    auto cardList = open<CardExceptTableViewController>();
    auto cardTable = cardList->tableView();
    std::vector<bool> swipeable;
    for (std::size_t row = 0; row < 4; ++row) swipeable.push_back(cardList->canEditRowAtIndexPath(*cardTable, {0, row}));
    EXPECT_EQ(swipeable, (std::vector<bool>{true, false, false, false}));

    answer(kCertificates, Json::parse(R"({"cerBs": [{"certificateApplyBId": 1, "certificateApplyStatus": "2", "totalCount": 1}]})"));
    auto cerList = open<CertificateApplyTableViewController>();
    // Status "2" locks a certificate application too.
    EXPECT_FALSE(cerList->canEditRowAtIndexPath(*cerList->tableView(), {0, 0}));
}

TEST_F(ListTest, DeletingTheOnlyLeaveLeavesThePlaceholderAndTheHint) {
    // Id 7 sits in row 0, so the request checked below can only be right if it carries the
    // record's id and not the row number.
    answer(kLeaves, leaves(7, 1, 1));
    answer(kLeaveDelete, Json{{"success", true}});
    auto list = open<LeaveApplicationsTableViewController>();
    ASSERT_TRUE(driver().swipeDelete(Driver::Target(list->tableView()), 0, 0).ok);
    settle();
    EXPECT_EQ(sent(kLeaveDelete).at(0).json(), (Json{{"leaveApplyHId", 7}}));
    EXPECT_TRUE(list->records().empty());
    // The placeholder takes up a row although there is no record behind it, so row count and
    // record count differ here. Code that turns a row into a record has to check for this, which
    // is why row 0 must refuse editing.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "暫無申請記錄");
    EXPECT_FALSE(list->canEditRowAtIndexPath(*list->tableView(), {0, 0}));
    EXPECT_NE(driver().screen().find(LeaveApplicationsTableViewController::kHint), std::string::npos);
    EXPECT_EQ(sent(kLeaves).size(), 1u);  // nothing re-read
}

TEST_F(ListTest, ALateDeleteAnswerRemovesTheDeletedRecordWhereverItIsNow) {
    // Ids 1, 2, 3 in rows 0, 1, 2.
    answer(kLeaves, leaves(1, 3, 3));
    // The delete is answered late after the refresh has come in, however long that takes
    // on a busy machine.
    server().answer("POST", std::string("/vlhb/") + kLeaveDelete, [this](const RecordedRequest&) {
        // Holds the delete's answer back until the second list request has been recorded, for at
        // most 3000 x 10 ms = 30 s, so the test cannot hang if the refresh never comes.
        for (int waited = 0; waited < 3000 && server().requests(std::string("/vlhb/") + kLeaves).size() < 2; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        FakeResponse late;
        late.body = R"({"success": true})";
        // The loop ends when the refresh is asked, not when it is answered. The extra 0.3 s lets
        // its rows arrive before the delete's answer.
        late.delay = Seconds(0.3);
        return late;
    });
    auto list = open<LeaveApplicationsTableViewController>();
    list->tableView()->swipeToDelete({0, 1});  // id 2, answered late
    answer(kLeaves, leaves(0, 4, 4));           // meanwhile a refresh moves it to row 2
    // The refreshed rows are ids 0, 1, 2, 3. Removing by the old row number 1 would take id 1 and
    // leave 0, 2, 3; removing by id takes 2 and leaves 0, 1, 3.
    list->pagedList().beginRefreshing();
    settle();
    std::vector<long long> ids;
    // A record without an id would show up as -1 and fail the comparison instead of being passed
    // over.
    for (auto& r : list->records()) ids.push_back(r.leaveApplyHId.value_or(-1));
    EXPECT_EQ(ids, (std::vector<long long>{0, 1, 3}));
}

TEST_F(ListTest, AFailedDeleteKeepsTheRowAndSaysWhy) {
    answer(kCertificates, Json::parse(R"({"cerBs": [{"certificateApplyBId": 5, "certificateApplyStatus": "0", "totalCount": 1}]})"));
    // With status 551 the server's own message reaches the user. Compare the 500 in the test of
    // the overtaken answer, where a general text is shown instead.
    answer(kCertificateDelete, Json{{"errormessage", "不能刪除他人的申請！"}}, 551);
    auto list = open<CertificateApplyTableViewController>();
    list->tableView()->swipeToDelete({0, 0});
    settle();
    EXPECT_EQ(list->records().size(), 1u);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"不能刪除他人的申請！"});

    setNetwork(0);
    list->tableView()->swipeToDelete({0, 0});
    // The one request is that of the first attempt, made while the network was up.
    EXPECT_EQ(sent(kCertificateDelete).size(), 1u);  // nothing sent without network
}

TEST_F(ListTest, CardExceptionsComeByGetWithTheAnswersTotal) {
    // The total stands once beside the rows, not in each row as with leaves and certificates.
    // Pages after the first are empty, so a needless further read would add no rows.
    server().answer("GET", std::string("/vlhb/") + kCards, [](const RecordedRequest& r) {
        Json rows = Json::array();
        if (r.query.at("page") == "1") {
            // The form number is present but empty here and absent in the second row. That
            // difference alone, not the text, decides between an application cell and an unhandled
            // one.
            rows.push_back(Json{{"cardExceptApplyBId", 1}, {"cardExceptApplyNo", ""}, {"cardExceptApplyStatus", "X"},
                                {"exceptionDate", "2016-11-25T00:00:00"}, {"exceptionTypeDesc", "上班未刷卡"}});
            rows.push_back(Json{{"cardExceptApplyBId", 2}, {"exceptionDate", "2016-11-24T00:00:00"},
                                {"exceptionTypeDesc", "下班未刷卡"}});
        }
        FakeResponse response;
        response.body = Json{{"total", 2}, {"cardException", rows}}.dump();
        return response;
    });
    answer(kCardDelete, Json{{"success", true}});
    auto list = open<CardExceptTableViewController>();
    auto table = list->tableView();

    auto request = sent(kCards).at(0);
    EXPECT_EQ(request.method, "GET");
    // Paging travels in the query as text, and nothing else may be added to it.
    EXPECT_EQ(request.query, (std::map<std::string, std::string>{{"page", "1"}, {"pageSize", "10"}}));
    EXPECT_EQ(request.header("token"), "test-token");
    EXPECT_FALSE(request.header("x-requested-with"));
    // The title already names page 2 although only page 1 has been read. The leave list differs:
    // after its first page it still shows page 1.
    EXPECT_EQ(footerTitle(*list, *table), "數據加載中...\n共1頁,第2頁");
    EXPECT_EQ(RefreshFooter::of(*table)->state(), RefreshState::NoMoreData);  // the answer completed the list

    auto applied = std::dynamic_pointer_cast<CardExceptCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(applied);  // an empty form number is still an application
    EXPECT_EQ(applied->formNoLabel()->text(), "");
    EXPECT_EQ(applied->statusLabel()->text(), "駁回");
    EXPECT_EQ(applied->statusLabel()->textColor(), Color::red());
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 183);
    auto undone = std::dynamic_pointer_cast<CardExceptUndoCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->statusLabel()->text(), "未處理");
    EXPECT_EQ(undone->exceptionDateLabel()->text(), "2016年11月24日");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 124);

    // A reused application row shows a later, open application in its normal colour.
    CardExceptApplication open;
    open.setCardExceptApplyNo("CE9");
    open.cardExceptApplyStatus = "0";
    // The cell was red for the rejected record. setCellDetail() has to set the colour in the
    // normal case as well, or a reused cell would keep the red of its former row.
    applied->setCellDetail(open);
    EXPECT_EQ(applied->statusLabel()->textColor(), Color::black());

    // A deletion re-reads page 1.
    ASSERT_TRUE(driver().swipeDelete(Driver::Target(), 0, 0).ok);
    settle();
    EXPECT_EQ(sent(kCardDelete).at(0).json(), (Json{{"cardExceptApplyBId", 1}}));
    EXPECT_FALSE(sent(kCardDelete).at(0).header("x-requested-with"));
    // One read from the opening and one after the deletion. The leave list instead removes the
    // record itself and asks nothing again.
    EXPECT_EQ(sent(kCards).size(), 2u);
}

TEST_F(ListTest, EmptyListsAndNoNetwork) {
    answer(kCertificates, Json{{"cerBs", Json::array()}});
    auto cerList = open<CertificateApplyTableViewController>();
    EXPECT_EQ(cerList->title(), "證明開立申請記錄");
    // The empty certificate list has one placeholder row; the empty card list further down has no
    // rows.
    ASSERT_EQ(cerList->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(cerList->tableView()->rectForRowAtIndexPath({0, 0}).height(), 50);
    driver().tapRow(Driver::Target(), 0, 0);  // the placeholder opens nothing
    EXPECT_EQ(cerList->navigationController()->topViewController(), cerList);

    answer(kCards, Json{{"total", 0}, {"cardException", Json::array()}}, 200, "GET");
    auto cardList = open<CardExceptTableViewController>();
    EXPECT_EQ(cardList->tableView()->numberOfRowsInSection(0), 0u);

    setNetwork(0);
    // Forgets the requests made while the network was up, so that the final count covers the
    // offline actions alone.
    server().clearRequests();
    cardList->viewDidAppear(false);
    // Being shown and being pulled down report the missing network in different words. Neither
    // check waits for settle(), as the message must be there when the call returns.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
    cardList->pagedList().headerRefreshing();
    EXPECT_EQ(overlayTexts().back(), "無可用的網絡連結！");
    settle();
    EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(ListTest, AnAnswerOvertakenByARefreshIsDroppedAndAFailedPageIsAskedAgain) {
    answer(kLeaves, leaves(1, 10, 30));
    auto list = open<LeaveApplicationsTableViewController>();
    // Page 2 is slow; a pull-down meanwhile asks page 1 of a shorter list.
    server().answer("POST", std::string("/vlhb/") + kLeaves, [](const RecordedRequest& r) {
        FakeResponse response;
        // Only page 2 is held back. Page 1 answers at once with a new list of three, so the older
        // request is the last to be answered.
        bool second = jsonInt(r.json().value_or(Json::object()), "page") == 2;
        response.body = second ? leaves(11, 10, 30).dump() : leaves(101, 3, 3).dump();
        if (second) response.delay = Seconds(0.3);
        return response;
    });
    // The order matters: page 2 must already be under way when the refresh starts. If its late
    // rows were still accepted, the list would hold 3 + 10 = 13 records instead of 3.
    list->pagedList().loadMoreData();
    list->pagedList().headerRefreshing();
    settle();
    ASSERT_EQ(list->records().size(), 3u);
    EXPECT_EQ(list->records()[0].leaveApplyHId, 101);

    // Starts again from a first page of 10 out of 30, so that there is a page 2 to fail.
    answer(kLeaves, leaves(1, 10, 30));
    list->pagedList().headerRefreshing();
    settle();
    answer(kLeaves, Json{{"errormessage", "busy"}}, 500);
    list->pagedList().loadMoreData();
    settle();
    // The body's "busy" is not shown for a 500; the user sees the general text.
    EXPECT_EQ(overlayTexts().back(), "未知異常！");
    answer(kLeaves, leaves(11, 10, 30));
    list->pagedList().loadMoreData();
    settle();
    // A failed load must not move the page number on. Page 2 is asked again, and 10 + 10 = 20
    // records follow without a gap; had the number advanced, ids 11 to 20 would have been skipped.
    EXPECT_EQ(sent(kLeaves).back().json(), (Json{{"page", 2}, {"pageSize", 10}}));
    EXPECT_EQ(list->records().size(), 20u);
}

TEST_F(ListTest, ATapHandsTheRecordToItsForm) {
    // The test owns the form. The registered factory keeps just a weak pointer, so the
    // registration does not keep the form alive after the test, and from then on yields null.
    auto form = std::make_shared<StubLeaveForm>();
    Storyboard::registerController("Service", LeaveApplicationsTableViewController::kFormIdentifier,
                                   [weak = std::weak_ptr(form)] { return weak.lock(); });
    answer(kLeaves, leaves(1, 2, 2));
    auto list = open<LeaveApplicationsTableViewController>();
    // Row 1 holds id 2, so a hand-over of the wrong record would show at once.
    ASSERT_TRUE(driver().tapRow(Driver::Target(), 0, 1).ok);
    ASSERT_TRUE(form->leave);
    EXPECT_EQ(form->leave->leaveApplyHId, 2);
    // The form receives the whole loaded list beside the tapped record.
    EXPECT_EQ(form->all.size(), 2u);
    EXPECT_EQ(form->hasTap, false);
    EXPECT_EQ(list->navigationController()->topViewController(), form);
    // The selection is cleared, so the row is not left highlighted on return.
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());

    // The new-application button pre-fills the deputy of the last application.
    ASSERT_TRUE(driver().goBack().ok);
    settle();  // back on the list, which re-reads page 1
    // Clears what the tap handed over; otherwise the old record would still be there and the check
    // for a form without a record would fail.
    form->leave.reset();
    ASSERT_TRUE(driver().tap("新增").ok);
    EXPECT_EQ(list->navigationController()->topViewController(), form);
    EXPECT_FALSE(form->leave);
    // Number and name both belong to id 2, the last of the two rows.
    EXPECT_EQ(form->agentNo, "A0002");
    EXPECT_EQ(form->agentName, "代理2");
}

TEST_F(ListTest, ATapOnAFormNotBuiltStaysOnTheList) {
    // Whatever stands under the form's name is not a leave form.
    Storyboard::registerController("Service", LeaveApplicationsTableViewController::kFormIdentifier,
                                   [] { return std::make_shared<ViewController>(); });
    answer(kLeaves, leaves(1, 1, 1));
    auto list = open<LeaveApplicationsTableViewController>();
    driver().tapRow(Driver::Target(), 0, 0);
    // A plain ViewController does not implement LeaveFormEntry and so cannot take the record. The
    // tap must then push nothing, rather than show a screen without its data.
    EXPECT_EQ(list->navigationController()->topViewController().get(), list.get());
}

TEST_F(ListTest, TheCardExceptionFormServesEveryTap) {
    auto form = std::make_shared<StubCardForm>();
    Storyboard::registerController("Service", CardExceptTableViewController::kFormIdentifier,
                                   [weak = std::weak_ptr(form)] { return weak.lock(); });
    answer(kCards, Json::parse(R"({"total": 2, "cardException": [{"cardExceptApplyBId": 1, "exceptionTypeDesc": "甲"},
                                                                   {"cardExceptApplyBId": 2, "exceptionTypeDesc": "乙"}]})"),
           200, "GET");
    // The factory returns the same form for both taps, so the second opening must hand over its
    // own record and not rely on a fresh form.
    auto list = open<CardExceptTableViewController>();
    ASSERT_TRUE(driver().tapRow(Driver::Target(), 0, 1).ok);
    ASSERT_TRUE(driver().goBack().ok);
    // Going back shows the list again, so it is settled before the next row is tapped.
    settle();
    ASSERT_TRUE(driver().tapRow(Driver::Target(), 0, 0).ok);
    // In the order of the taps, row 1 before row 0.
    EXPECT_EQ(form->opened, (std::vector<std::string>{"乙", "甲"}));
}

TEST_F(ListTest, BackGoesToTheServicePageItCameFromElseHome) {
    answer(kLeaves, leaves(1, 1, 1));
    auto home = std::make_shared<ViewController>();
    // Shown by hand instead of through open(), because the test needs known pages beneath the
    // list: first home, then the service page, then the list.
    window = show(home);
    auto* nav = home->navigationController();
    auto service = Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("serviceWelcome");
    nav->pushViewController(service, false);
    auto list = std::dynamic_pointer_cast<LeaveApplicationsTableViewController>(
        Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("allHandle"));
    nav->pushViewController(list, false);
    settle();
    ASSERT_TRUE(driver().tap("返回").ok);  // the list's own back button
    EXPECT_EQ(nav->topViewController(), service);

    // Takes the service page off as well, so the same list now stands directly on home and its
    // back button has only home to go to.
    ASSERT_TRUE(driver().goBack().ok);
    nav->pushViewController(list, false);
    settle();
    ASSERT_TRUE(driver().tap("返回").ok);
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(ListTest, CertificateRowsWriteTheirTextForTheForm) {
    // The first row has an empty reason and the second a real one; both are rejected. The time
    // 23:30 lies close to midnight, so a shift of time zone in the formatting could show as a
    // different day.
    answer(kCertificates, Json::parse(R"({"cerBs": [
        {"certificateApplyBId": 1, "certificateApplyStatus": "X", "rejectReason": "", "applyDate": "2016-10-20T23:30:00", "totalCount": 3},
        {"certificateApplyBId": 2, "certificateApplyStatus": "X", "rejectReason": "照片不清", "totalCount": 3},
        {"certificateApplyBId": 3, "certificateApplyStatus": "2", "totalCount": 3}]})"));
    auto list = open<CertificateApplyTableViewController>();
    auto cell = [&](std::size_t row) {
        return std::dynamic_pointer_cast<CertificateApplyCell>(list->tableView()->cellForRowAtIndexPath({0, row}));
    };
    ASSERT_TRUE(cell(2));
    EXPECT_EQ(cell(0)->applyDate()->text(), "2016-10-20");
    EXPECT_EQ(cell(0)->formState()->textColor(), Color::red());
    EXPECT_EQ(cell(2)->formState()->text(), "待接單");
    EXPECT_EQ(cell(2)->formState()->textColor(), Color::gray());
    std::vector<std::string> carried;
    for (auto& r : list->records()) carried.push_back(r.cerApplyStatusDesc);
    // An empty reason counts as none, so the first record carries no empty brackets. As in the
    // leave list, this text is written into the record itself, where the form can read it.
    EXPECT_EQ(carried, (std::vector<std::string>{"駁回", "駁回(照片不清)", "待接單"}));
}

}  // namespace
}  // namespace hv::test
