/*
 * Tests the request lists of the meeting module and the detail screen behind a row. Two numbers
 * run through everything: the kind, 1 for holding hands and 2 for private data, picks the server
 * path and the record type, while the direction, 1 for received and 2 for sent, picks the table
 * and the wording. Each test sets the server answers, opens a screen through openMessages or
 * openDetail, acts on it and then checks both the widgets and the request bodies. Loops over cases
 * clear the recorded requests where a later round counts them.
 */
#include <set>

#include "matchmaking/messages/MeetingMsgCell.h"
#include "matchmaking/messages/MeetingMsgDetailTableViewController.h"
#include "matchmaking/messages/MeetingMsgViewController.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/matchmaking/MeetingTestSupport.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/lists/ListModel.h"

namespace hv::test {
namespace {

// A request row as the server sends it: `other` is the applicant of a received one
// and the requested member of a sent one.
Json requestRow(long long id, const std::string& other, const std::string& state, bool received,
                const char* idKey = "datingFollowerId") {
    // The logged-in member is A0001 and fills whichever side the other does not: a request
    // received from B1001 has applyEmpNo B1001 and empNo A0001, a sent one the reverse. The id key
    // differs by kind, which is why the caller can pass it.
    return Json{{idKey, id},
                {"applyEmpNo", received ? other : "A0001"},
                {"applyEmpName", received ? "林" + other : "王小明"},
                {"empNo", received ? "A0001" : other},
                {"empName", received ? "王小明" : "林" + other},
                {"status", state},
                {"sex", "0"}};
}

class MeetingMessagesTest : public MeetingFixture {
protected:
    // The kind must be set before the screen is shown, because showing it starts the loading. The
    // screen sits in a navigation controller so that a detail page can be pushed and found again
    // through nav.
    std::shared_ptr<MeetingMsgViewController> openMessages(long long type) {
        auto screen = Navigator::make<MeetingMsgViewController>(MeetingBoard::kStoryboard, MeetingBoard::kMessages);
        screen->type = type;
        nav = std::make_shared<NavigationController>(screen);
        window = show(nav);
        settle();
        return screen;
    }
    // Gives null when the table answers with another sort of cell, so a test can assert on the
    // result before reading its labels.
    static std::shared_ptr<MeetingMsgCell> row(TableView& table, std::size_t index) {
        return std::dynamic_pointer_cast<MeetingMsgCell>(table.cellForRowAtIndexPath(IndexPath{0, index}));
    }
    // Bodies keep the order of the requests, so back() is the latest one. A request without a JSON
    // body appears as null rather than being dropped, which keeps the count right.
    std::vector<Json> bodies(const std::string& path) {
        std::vector<Json> out;
        for (const auto& r : sent(path)) out.push_back(r.json().value_or(Json()));
        return out;
    }
    std::shared_ptr<NavigationController> nav;
};

TEST_F(MeetingMessagesTest, BothListsAskForTheOwnRequestsOfTheirKindInTheServersKeyOrder) {
    loginMember("A0001", "1", true);
    for (long long type : {1LL, 2LL}) {
        const std::string path = type == 1 ? MeetingBoard::kMatchListPath : MeetingBoard::kSecretListPath;
        // Both directions of one kind share this path, so the empty answer serves the received and
        // the sent list alike.
        answerPaged(path, type == 1 ? "datFollowerList" : "datAuthorityList", {});
        auto screen = openMessages(type);
        EXPECT_EQ(screen->title(), type == 1 ? "牽手" : "私密");
        auto asked = bodies(path);
        ASSERT_EQ(asked.size(), 2u) << type;
        for (Json& body : asked) {
            // Comparing the whole key list catches an extra or a missing field, which checking
            // single values would not.
            std::vector<std::string> keys;
            for (const auto& [key, value] : body.items()) keys.push_back(key);
            EXPECT_EQ(keys, (std::vector<std::string>{"datingMemberId", "empNo", "page", "pageSize", "type"}));
            EXPECT_EQ(body["datingMemberId"], 1);
            EXPECT_EQ(body["empNo"], "A0001");
        }
        // The two lists ask side by side: their requests may arrive in either order.
        std::set<std::string> kinds{asked[0]["type"].get<std::string>(), asked[1]["type"].get<std::string>()};
        // The "type" in the body is the direction, not the kind the screen was opened with: either
        // kind asks once with "1" and once with "2".
        EXPECT_EQ(kinds, (std::set<std::string>{"1", "2"}));
        // Both empty: the one row says so, for private-data requests too.
        EXPECT_NE(driver().screen().find("暫無牽手信息"), std::string::npos);
        EXPECT_FALSE(screen->meetingPendingTV->isScrollEnabled());
        // The next round expects exactly two requests, so those of this one must not be left over.
        server().clearRequests();
    }
}

TEST_F(MeetingMessagesTest, RowsReadByKindListAndState) {
    loginMember("A0001", "1", true);
    struct Case { long long type; bool received; const char* state; const char* info; const char* button; bool enabled; };
    // The button is enabled in one situation, a received request still in state W. A sent request
    // in W reads as pending, and a decided one names its outcome; these are disabled and dimmed to
    // 0.6.
    const Case cases[] = {
        {1, true, "W", "請求與您牽手", "接受", true},
        {1, true, "Y", "請求與您牽手", "已接受", false},
        {1, true, "N", "請求與您牽手", "已拒絕", false},
        {1, true, "X", "請求與您牽手", "已分手", false},
        {1, false, "W", "您請求與ta牽手", "待處理", false},
        {1, false, "Y", "您請求與ta牽手", "已接受", false},
        {1, false, "N", "您請求與ta牽手", "已拒絕", false},
        {1, false, "X", "您請求與ta牽手", "已分手", false},
        {2, true, "W", "請求查看您的私密信息", "接受", true},
        {2, false, "W", "您請求查看ta的私密信息", "待處理", false},
    };
    for (const Case& c : cases) {
        const std::string path = c.type == 1 ? MeetingBoard::kMatchListPath : MeetingBoard::kSecretListPath;
        const char* key = c.type == 1 ? "datFollowerList" : "datAuthorityList";
        Json r = requestRow(5, "B1001", c.state, c.received, c.type == 1 ? "datingFollowerId" : "datingAuthorityId");
        answerPaged(path, key, {r});
        auto screen = openMessages(c.type);
        auto table = c.received ? screen->meetingPendingTV : screen->meetingSentTV;
        auto cell = row(*table, 0);
        ASSERT_TRUE(cell) << c.state;
        EXPECT_EQ(cell->nameLabel->text(), "林B1001") << c.state;
        EXPECT_EQ(cell->infoLabel->text(), c.info) << c.state;
        EXPECT_EQ(cell->acceptBtn->currentTitle(), c.button) << c.state;
        EXPECT_EQ(cell->acceptBtn->isEnabled(), c.enabled) << c.state;
        EXPECT_EQ(cell->acceptBtn->alpha(), c.enabled ? 1.0 : 0.6) << c.state;
        server().clearRequests();
    }
}

TEST_F(MeetingMessagesTest, AnAcceptFromARowAnswersAndReloadsTheReceivedListFromItsFirstPage) {
    loginMember("A0001", "1", true);
    std::vector<Json> rows;
    // The ids run from 100 and the numbers from B2000. With ten rows to a page, 25 rows make three
    // pages, the last holding five.
    for (int i = 0; i < 25; ++i) rows.push_back(requestRow(100 + i, "B" + std::to_string(2000 + i), "W", true));
    answerPaged(MeetingBoard::kMatchListPath, "datFollowerList", rows);
    answer(MeetingBoard::kAnswerMatchPath, Json{{"success", true}});
    auto screen = openMessages(1);
    auto footer = RefreshFooter::of(*screen->meetingPendingTV);
    // Loading page 2 first matters: with 20 rows shown, a reload that appended or kept the old
    // page number would be visible in the count and the request below.
    ASSERT_TRUE(driver().loadMore(screen->meetingPendingTV).ok);
    settle();
    EXPECT_EQ(screen->pendingList().count(), 20u);
    EXPECT_EQ(footer->title(RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");

    auto cell = row(*screen->meetingPendingTV, 0);
    // The server has the answer once it is taken.
    rows[0]["status"] = "Y";
    // The changed rows are set before the tap, because the reload follows the accept without a
    // further step from the test.
    answerPaged(MeetingBoard::kMatchListPath, "datFollowerList", rows);
    ASSERT_TRUE(driver().tap(cell->acceptBtn).ok);
    settle();
    ASSERT_EQ(sent(MeetingBoard::kAnswerMatchPath).size(), 1u);
    // applyId is the id of row 0, and empNo is the applicant who is being answered, while empName
    // is the name of the logged-in member.
    EXPECT_EQ(sent(MeetingBoard::kAnswerMatchPath)[0].json().value_or(Json()),
              (Json{{"applyId", 100}, {"deptNo", "D100"}, {"state", "Y"}, {"empNo", "B2000"}, {"empName", "王小明"}}));
    EXPECT_EQ(row(*screen->meetingPendingTV, 0)->acceptBtn->currentTitle(), "已接受");
    // The reload asks page 1 again, so no row shows twice.
    EXPECT_EQ(bodies(MeetingBoard::kMatchListPath).back()["page"], 1);
    // Back to ten from twenty: the reload replaces the list and drops page 2.
    EXPECT_EQ(screen->pendingList().count(), 10u);
}

TEST_F(MeetingMessagesTest, AFailedPageOrAnswerGoesToTheFailureHandler) {
    loginMember("A0001", "1", true);
    answer(MeetingBoard::kMatchListPath, Json{{"message", "系統繁忙"}}, 500);
    auto screen = openMessages(1);
    EXPECT_FALSE(overlayTexts().empty());
    server().clearRequests();
    answerPaged(MeetingBoard::kMatchListPath, "datFollowerList", {requestRow(7, "B1001", "W", true)});
    // The list loads this time and the answer is refused, so the row must keep its offer and the
    // user can try again.
    answer(MeetingBoard::kAnswerMatchPath, Json::object(), 500);
    screen = openMessages(1);
    auto cell = row(*screen->meetingPendingTV, 0);
    ASSERT_TRUE(driver().tap(cell->acceptBtn).ok);
    settle();
    EXPECT_EQ(cell->acceptBtn->currentTitle(), "接受");
    EXPECT_TRUE(cell->acceptBtn->isEnabled());
}

TEST_F(MeetingMessagesTest, WithoutAStoredIdTheOwnMemberIsAskedFirstAndWithoutAProfileNoListIs) {
    struct Case { const char* name; Json own; std::size_t lists; };
    // Without a profile there is no id to ask with, so neither list is requested and the empty row
    // is shown instead. With one, both lists use the 42 from the member answer.
    const Case cases[] = {
        {"a profile", Json{{"datingMember", datingMember("A0001", "1", 42)}}, 2},
        {"no profile", Json::object(), 0},
    };
    for (const Case& c : cases) {
        loginMember("A0001", "1", false);
        answer(MeetingBoard::kMemberPath, c.own);
        answerPaged(MeetingBoard::kMatchListPath, "datFollowerList", {requestRow(7, "B1001", "W", true)});
        auto screen = openMessages(1);
        // Two lists need the id, yet the member is asked for once.
        ASSERT_EQ(sent(MeetingBoard::kMemberPath).size(), 1u) << c.name;
        EXPECT_EQ(sent(MeetingBoard::kMemberPath)[0].json().value_or(Json())["empNo"], "A0001");
        auto asked = bodies(MeetingBoard::kMatchListPath);
        ASSERT_EQ(asked.size(), c.lists) << c.name;
        if (c.lists) EXPECT_EQ(asked[0]["datingMemberId"], 42);
        else EXPECT_NE(driver().screen().find("暫無牽手信息"), std::string::npos) << c.name;
        server().clearRequests();
    }
}

TEST_F(MeetingMessagesTest, TheSegmentBarTurnsThePageAndAReachedPageLoadsAgain) {
    loginMember("A0001", "1", true);
    answerPaged(MeetingBoard::kMatchListPath, "datFollowerList", {requestRow(7, "B1001", "W", false)});
    auto screen = openMessages(1);
    // Opening has already asked for both directions, so the turn is measured against this count
    // and not against zero.
    const std::size_t before = sent(MeetingBoard::kMatchListPath).size();
    // The index is set first and the event sent by hand after it, in place of a finger on the bar;
    // the handler then finds the new index.
    screen->segCtr->setSelectedSegmentIndex(1);
    screen->segCtr->sendActionsForControlEvents(ControlEvent::ValueChanged);
    settle();
    EXPECT_EQ(screen->scrollView->contentOffset().x, screen->scrollView->bounds().width());
    // One more request, with type "2": the page that was reached loads again and the one that was
    // left does not.
    ASSERT_EQ(sent(MeetingBoard::kMatchListPath).size(), before + 1);
    EXPECT_EQ(bodies(MeetingBoard::kMatchListPath).back()["type"], "2");
    // A tap on a sent row opens its detail.
    ASSERT_TRUE(driver().tapRow(screen->meetingSentTV, 0, 0).ok);
    settle();
    auto detail = std::dynamic_pointer_cast<MeetingMsgDetailTableViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // On the item, status holds the direction, here 2 for sent, and not the W, Y, N or X of the
    // request.
    EXPECT_EQ(detail->item().status, 2);
    EXPECT_EQ(detail->title(), "已請求");
}

class MeetingDetailTest : public MeetingFixture {
protected:
    // The member answer and the item must both be in place before the screen is shown. A status
    // such as 500 makes the load of the other member's profile fail.
    std::shared_ptr<MeetingMsgDetailTableViewController> openDetail(const MeetingRequestItem& item, const Json& member,
                                                                    int status = 200) {
        answer(MeetingBoard::kMemberPath, member, status);
        auto detail = Navigator::make<MeetingMsgDetailTableViewController>(MeetingBoard::kStoryboard,
                                                                           MeetingBoard::kMessageDetail);
        detail->setItem(item);
        nav = std::make_shared<NavigationController>(detail);
        window = show(nav);
        settle();
        return detail;
    }
    // Builds the item the way a list would, from a server row. The kind decides both the id key
    // and the record type it is read into; the direction decides which side of the row is A0001.
    static MeetingRequestItem item(long long direction, const std::string& state, long long type = 1) {
        Json r = requestRow(9, "B1001", state, direction == 1, type == 1 ? "datingFollowerId" : "datingAuthorityId");
        if (type == 1) return MeetingRequestItem::of(recordFromJson<DatingFollower>(r), direction);
        return MeetingRequestItem::of(recordFromJson<DatingAuthority>(r), direction);
    }
    std::shared_ptr<NavigationController> nav;
};

TEST_F(MeetingDetailTest, ButtonsFollowTheListAndTheState) {
    loginMember("A0001", "1", true);
    struct Case { long long direction; const char* state; const char* title; const char* accept; bool open; bool refuseShown; };
    // Refusing is offered for a received request in W and nowhere else. The sent ones use their
    // own wording for W, Y and N, speaking of the other person, but share the text for X.
    const Case cases[] = {
        {1, "W", "待處理", "接受", true, true},         {1, "Y", "待處理", "已接受", false, false},
        {1, "N", "待處理", "已拒絕", false, false},     {1, "X", "待處理", "已分手", false, false},
        {2, "W", "已請求", "等待對方接受", false, false}, {2, "Y", "已請求", "對方已接受", false, false},
        {2, "N", "已請求", "對方已拒絕", false, false}, {2, "X", "已請求", "已分手", false, false},
    };
    for (const Case& c : cases) {
        auto detail = openDetail(item(c.direction, c.state), Json{{"datingMember", datingMember("B1001", "0")}});
        EXPECT_EQ(detail->title(), c.title) << c.state;
        EXPECT_EQ(detail->acceptBtn->currentTitle(), c.accept) << c.direction << c.state;
        EXPECT_EQ(detail->acceptBtn->isEnabled(), c.open) << c.direction << c.state;
        EXPECT_EQ(!detail->refuseBtn->isHidden(), c.refuseShown) << c.direction << c.state;
        // A hidden button must not take a tap either, so the result of the tap has to agree with
        // what is shown.
        EXPECT_EQ(driver().tap(detail->refuseBtn).ok, c.refuseShown) << c.direction << c.state;
    }
}

TEST_F(MeetingDetailTest, AnAnswerTakenStaysOnTheRecordWhenTheScreenShowsAgain) {
    loginMember("A0001", "1", true);
    for (const char* state : {"Y", "N"}) {
        answer(MeetingBoard::kAnswerSecretPath, Json{{"success", true}});
        // The item is of kind 2, so the answer goes to the path for private data. It enters as W,
        // and nothing reloads it afterwards: the outcome has to be written to the screen's own
        // record.
        auto detail = openDetail(item(1, "W", 2), Json{{"datingMember", datingMember("B1001", "0")}});
        ASSERT_TRUE(driver().tap(std::string(state) == "Y" ? detail->acceptBtn : detail->refuseBtn).ok);
        settle();
        auto body = sent(MeetingBoard::kAnswerSecretPath).back().json().value_or(Json());
        EXPECT_EQ(body["state"], state);
        EXPECT_EQ(body["empNo"], "B1001");
        EXPECT_EQ(body["empName"], "王小明");
        const std::string shown = std::string(state) == "Y" ? "已接受" : "已拒絕";
        EXPECT_EQ(detail->acceptBtn->currentTitle(), shown);
        EXPECT_TRUE(detail->refuseBtn->isHidden());
        // To the member's page and back: the answer is not offered again.
        ASSERT_TRUE(driver().tap(detail->meetingCell->imgView).ok);
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<MeetingVIPInfoTableViewController>(nav->topViewController()));
        driver().goBack();
        settle();
        EXPECT_EQ(detail->acceptBtn->currentTitle(), shown) << state;
        EXPECT_FALSE(detail->acceptBtn->isEnabled());
        server().clearRequests();
    }
}

TEST_F(MeetingDetailTest, WithoutTheOthersProfileNothingIsSentAndAFailedLoadLeavesThePictureInert) {
    loginMember("A0001", "1", true);
    // An empty object is a successful load that found no profile. The accept button still takes
    // the tap, but the user gets a message and no answer is sent.
    auto detail = openDetail(item(1, "W"), Json::object());
    ASSERT_TRUE(driver().tap(detail->acceptBtn).ok);
    settle();
    EXPECT_TRUE(sent(MeetingBoard::kAnswerMatchPath).empty());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"ta還沒有維護個人信息，稍候再來吧～"});

    // A failed load is a different case from a missing profile: there is no member to open, so the
    // picture itself refuses the tap.
    auto failed = openDetail(item(1, "W"), Json::object(), 500);
    EXPECT_FALSE(failed->meetingCell->imgViewCanTap());
    EXPECT_FALSE(driver().tap(failed->meetingCell->imgView).ok);
}

}  // namespace
}  // namespace hv::test
