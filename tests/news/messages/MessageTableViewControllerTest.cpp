/*
 * Takes a message list through loading, tapping, selecting, deleting and marking read against a
 * test server. A test opens a list with given messages, acts through the driver or the list's own
 * methods, and checks what changes at once; settle then lets the replies in, and the test checks
 * what they changed. Several tests let a reload overtake a pending delete, because rows can move
 * before the reply comes and only the message ids still identify what was deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AppDelegate.h"
#include "news/messages/MyMsgCell.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/testing/ScreenElement.h"
#include "tests/news/messages/MessageTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace {

using hv::Json;

class MessageListTest : public hv::test::MessageScreenTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, so that a tap that missed ends the test as well.
    void tapRow(MessageTableViewController& list, std::size_t row) {
        ASSERT_TRUE(driver().tapRow(list.tableView(), 0, row).ok) << driver().screen();
    }
    // The number belongs to the application and not to a list, so tests that check it set a
    // starting value first.
    int icon() const { return hv::Application::shared().applicationIconBadgeNumber(); }
};

// The placeholder is a table row of its own, so an empty category has one row and not zero. That
// row stands for no message: a swipe on it must be refused and must send nothing.
TEST_F(MessageListTest, EmptyCategoryShowsOnePlaceholderAndNoEditing) {
    auto list = openList("A", "N", Json::array());
    auto& table = *list->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 1u);
    auto cell = std::dynamic_pointer_cast<NoDataCell>(table.cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noDataStrLabel()->text(), "暫無消息");
    EXPECT_FALSE(list->editBtn()->isEnabled());
    EXPECT_FALSE(table.swipeToDelete(hv::IndexPath{0, 0}));
    EXPECT_TRUE(sent(kDelete).empty());
}

// The list is left while its request is still open. The overlay has to go with it, and the pending
// request must not keep the list alive.
TEST_F(MessageListTest, LeavingTheListBeforeItsAnswerTakesTheBusyOverlayAlong) {
    auto list = openList("A", "N", Json::array({message(1, true)}));
    server().answer("POST", "/vlhb/" + std::string(kList), 200, Json{{"message", Json::array()}}.dump(),
                    "application/json", hv::Seconds(1));
    auto second = std::dynamic_pointer_cast<MessageTableViewController>(
        hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("msgTableViewController"));
    // The category is set before the push, since showing the list starts its loading.
    second->msgType = "B";
    second->isPubMsg = "N";
    list->navigationController()->pushViewController(second, false);
    // Runs what is ready without moving the clock, so the answer, due after one second, is still
    // out and the overlay is up.
    hv::RunLoop::main().runUntilIdle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"加載中，請稍候。。。"});
    ASSERT_TRUE(driver().goBack().ok) << driver().screen();
    clock().advance(hv::Seconds(1));  // the pop's animation ends
    std::weak_ptr<MessageTableViewController> left = second;
    // Gives up the test's own reference; if the weak pointer still held the list after this,
    // something else would be keeping it alive.
    second.reset();
    EXPECT_TRUE(left.expired());  // gone before its answer comes
    // The late answer now arrives with no list to take it, and must not bring an overlay back.
    settle();
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(MessageListTest, NotLoggedInAsksNothing) {
    // Has to come before openList, because opening the list is what would send the request.
    AppDelegate::shared().setLogined(false);
    auto list = openList("A", "N", Json::array({message(1, true)}));
    EXPECT_TRUE(sent(kList).empty());
    EXPECT_TRUE(list->messages().empty());
}

TEST_F(MessageListTest, TappingAnUnreadMessageMarksItAndLowersTheIconAtOnce) {
    auto list = openList("A", "N", Json::array({message(11, false), message(12, true), message(13, true)}));
    // Holds the ids of the unread messages only: 11 is already read, which leaves 12 and 13.
    EXPECT_EQ(list->messagesIDs(), (std::vector<long long>{12, 13}));
    auto cell = std::dynamic_pointer_cast<MyMsgCell>(list->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 1}));
    EXPECT_FALSE(cell->readLabel()->isHidden());

    hv::Application::shared().setApplicationIconBadgeNumber(3);
    answer(kRead, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 1));
    // The icon does not wait for the server: it drops from 3 to 2 with the tap.
    EXPECT_EQ(icon(), 2);  // before the reply
    settle();
    EXPECT_EQ(*sent(kRead).back().json(), (Json{{"userMessageId", 12}}));
    EXPECT_EQ(list->messages()[1]->isReaded, "Y");
    EXPECT_EQ(list->messagesIDs(), (std::vector<long long>{13}));
    // Asks the table for the row afresh, so the check does not rest on the earlier cell object
    // still being in use.
    cell = std::dynamic_pointer_cast<MyMsgCell>(list->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 1}));
    EXPECT_TRUE(cell->readLabel()->isHidden());

    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));  // already read: nothing sent, icon alone
    settle();
    EXPECT_EQ(sent(kRead).size(), 1u);
    EXPECT_EQ(icon(), 2);
}

TEST_F(MessageListTest, IconMovesOnlyForCountedCategoriesAndComesBackOnFailure) {
    struct Case {
        const char *type, *pub;
        // The icon's number before the tap, right after it, and once the reply is in. With status
        // 500 it goes from 2 to 1 and back to 2, and the message stays unread.
        int status, start, afterTap, afterReply;
    };
    const Case cases[] = {
        {"A", "N", 200, 0, 0, 0},   // never below 0
        {"Y", "N", 200, 2, 1, 1},   // department notices are counted
        {"A", "Y", 200, 2, 2, 2},   // announcements are not
        {"M", "N", 200, 2, 2, 2},   // nor the matchmaking messages
        {"B", "N", 500, 2, 1, 2},   // still unread on the server
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.pub + std::to_string(c.status));
        auto list = openList(c.type, c.pub, Json::array({message(21, true)}));
        hv::Application::shared().setApplicationIconBadgeNumber(c.start);
        // Public categories mark messages read through a request of their own, so the answer has
        // to be set on the one this case will send.
        answer(std::string(c.pub) == "Y" ? kPubRead : kRead, Json{{"success", c.status == 200}}, c.status);
        ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));
        EXPECT_EQ(icon(), c.afterTap);
        settle();
        EXPECT_EQ(icon(), c.afterReply);
        EXPECT_EQ(list->messages()[0]->isReaded, c.status == 200 ? "Y" : "N");
    }
}

TEST_F(MessageListTest, SwipeDeletesByIdEvenWhenAReloadMovedTheRows) {
    auto list = openList("B", "N", Json::array({message(31, false), message(32, false), message(33, false)}));
    setNetwork(0);
    // Without a network the swipe itself still counts as accepted, but it ends in a short notice
    // and no request goes out.
    EXPECT_TRUE(list->tableView()->swipeToDelete(hv::IndexPath{0, 1}));
    EXPECT_TRUE(sent(kDelete).empty());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
    setNetwork(2);

    // The delete answers late (well after the reload, even on a loaded machine); a reload
    // meanwhile puts another message on row 1.
    server().answer("POST", "/vlhb/" + std::string(kDelete), 200, Json{{"success", true}}, hv::Seconds(3));
    EXPECT_TRUE(list->tableView()->swipeToDelete(hv::IndexPath{0, 1}));
    // Message 32 was on row 1 when it was swiped; after this reload row 1 holds 31. Removing by
    // row would lose 31, removing by id leaves 34 and 31.
    answer(kList, Json{{"message", Json::array({message(34, true), message(31, false), message(32, false)})}});
    list->queryData();
    settle();
    EXPECT_EQ(sentIds(sent(kDelete).back()), (std::vector<long long>{32}));
    EXPECT_EQ(ids(*list), (std::vector<long long>{34, 31}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2u);
}

// In selection mode taps collect messages in tempArray instead of opening them. The delete button
// follows that array, enabled while it holds something, and the choose button's title tells
// whether everything is selected.
TEST_F(MessageListTest, SelectionModeSelectsAllDeletesAndLeavesThePlaceholder) {
    auto list = openList("A", "N", Json::array({message(41, true), message(42, false)}));
    list->editEnter();
    EXPECT_EQ(list->editBtn()->title(), "取消");
    EXPECT_FALSE(list->navigationController()->isToolbarHidden());
    EXPECT_FALSE(list->deleteBtn()->isEnabled());

    list->multiDelete();  // nothing selected: only a question
    // Finding the alert's button proves that the question was shown.
    EXPECT_TRUE(driver().tapAlertButton("确定").ok);
    EXPECT_TRUE(sent(kDelete).empty());

    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 1));
    EXPECT_TRUE(list->deleteBtn()->isEnabled());
    // One of two rows is selected, so the button still offers to select all. Selecting the second
    // by hand switches it to the opposite, just as selectAll would.
    EXPECT_EQ(list->chooseBtn()->title(), "全選");
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));
    EXPECT_EQ(list->chooseBtn()->title(), "取消全選");
    EXPECT_TRUE(sent(kRead).empty());  // selecting never marks read
    list->selectAll();                 // all were selected: everything off
    EXPECT_TRUE(list->tempArray().empty());
    EXPECT_FALSE(list->deleteBtn()->isEnabled());
    list->selectAll();
    EXPECT_EQ(list->tempArray().size(), 2u);
    // The table keeps a selection of its own, which has to agree with tempArray.
    EXPECT_EQ(list->tableView()->indexPathsForSelectedRows().size(), 2u);

    answer(kDelete, Json{{"success", true}});
    list->multiDelete();
    EXPECT_EQ(list->editBtn()->title(), "編輯");  // at once, before the reply
    EXPECT_TRUE(list->navigationController()->isToolbarHidden());
    settle();
    EXPECT_EQ(sentIds(sent(kDelete).back()), (std::vector<long long>{41, 42}));
    EXPECT_TRUE(list->messages().empty());
    // With both messages gone the count is 1 again, for the placeholder row.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NoDataCell>(list->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0})));
}

// While selecting, each message is one row to tap (its text offers nothing of its own)
// and a tap on the text selects the row as a tap beside it does.
TEST_F(MessageListTest, SelectionModeOffersEachMessageAsOneRow) {
    auto list = openList("A", "N", Json::array({message(41, true), message(42, false)}));
    ASSERT_TRUE(driver().tap("編輯").ok) << driver().screen();
    const auto& shown = driver().render().elements;
    auto count = [&shown](hv::ScreenElement::Kind kind) {
        return std::count_if(shown.begin(), shown.end(), [kind](const hv::ScreenElement& e) { return e.kind == kind; });
    };
    EXPECT_EQ(count(hv::ScreenElement::Kind::Row), 2) << driver().screen();
    EXPECT_EQ(count(hv::ScreenElement::Kind::Part), 0) << driver().screen();

    auto cell = std::dynamic_pointer_cast<MyMsgCell>(list->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    // Calls the text view directly, because in this mode the screen does not offer the text as
    // something to tap.
    cell->msgBodyTextView()->handleTap();
    EXPECT_EQ(list->tempArray().size(), 1u);
    EXPECT_TRUE(list->deleteBtn()->isEnabled());
    EXPECT_TRUE(sent(kRead).empty());
}

// Rows 0 and 2 are selected, which are messages 51 and 53. The reload then gives the order 53, 54,
// 52, 51, so deleting by the old rows would take 53 and 52. Deleting by id leaves 54 and 52.
TEST_F(MessageListTest, MultiDeleteAnsweredAfterAReloadRemovesOnlyItsMessages) {
    auto list = openList("A", "N", Json::array({message(51, false), message(52, false), message(53, false)}));
    list->editEnter();
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 2));
    // The delete is answered well after the reload, even on a loaded machine.
    server().answer("POST", "/vlhb/" + std::string(kDelete), 200, Json{{"success", true}}, hv::Seconds(3));
    list->multiDelete();
    answer(kList, Json{{"message", Json::array({message(53, false), message(54, true), message(52, false), message(51, false)})}});
    list->queryData();
    settle();
    EXPECT_EQ(ids(*list), (std::vector<long long>{54, 52}));
    // This array runs alongside the messages and has to shrink with them.
    EXPECT_EQ(list->myMsgCellArray().size(), 2u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2u);

    // The remaining rows open their own messages.
    answer(kRead, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));
    settle();
    EXPECT_EQ(*sent(kRead).back().json(), (Json{{"userMessageId", 54}}));
}

// The server's refusal leaves the messages in place, but selection mode has ended all the same,
// since it closes when the request is sent.
TEST_F(MessageListTest, FailedDeleteKeepsEveryRow) {
    auto list = openList("A", "N", Json::array({message(61, false), message(62, false)}));
    list->editEnter();
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));
    answer(kDelete, Json{{"errormessage", "刪除失敗"}}, 551);
    list->multiDelete();
    settle();
    EXPECT_EQ(ids(*list), (std::vector<long long>{61, 62}));
    EXPECT_EQ(list->editBtn()->title(), "編輯");
}

// Cancelling has to empty the selection, or the next multiDelete would include a row chosen in a
// round that was given up.
TEST_F(MessageListTest, CancelledSelectionStartsEmptyNextTime) {
    auto list = openList("A", "N", Json::array({message(71, false), message(72, false)}));
    list->editEnter();
    ASSERT_NO_FATAL_FAILURE(tapRow(*list, 0));
    list->cancelSelect();
    EXPECT_EQ(list->editBtn()->title(), "編輯");
    EXPECT_TRUE(list->navigationController()->isToolbarHidden());
    list->editEnter();
    EXPECT_TRUE(list->tempArray().empty());
    EXPECT_FALSE(list->deleteBtn()->isEnabled());
    EXPECT_EQ(list->chooseBtn()->title(), "全選");
}

// Of 81, 82 and 83 only 81 and 83 are unread, so only these two are sent and the icon drops from 5
// to 3.
TEST_F(MessageListTest, ReadAllSendsTheUnreadIdsAndClearsThemFromIconAndList) {
    auto list = openList("C", "N", Json::array({message(81, true), message(82, false), message(83, true)}));
    hv::Application::shared().setApplicationIconBadgeNumber(5);
    answer(kReadAll, Json{{"success", true}});
    list->editEnter();
    list->readAll();
    settle();
    EXPECT_EQ(sentIds(sent(kReadAll).back()), (std::vector<long long>{81, 83}));
    EXPECT_EQ(list->editBtn()->title(), "編輯");
    for (const auto& m : list->messages()) EXPECT_EQ(m->isReaded, "Y");
    EXPECT_TRUE(list->messagesIDs().empty());
    EXPECT_EQ(icon(), 3);

    list->readAll();  // nothing unread left: still sent, with an empty list
    settle();
    EXPECT_TRUE(sentIds(sent(kReadAll).back()).empty());
    // An empty list of ids takes nothing off the icon.
    EXPECT_EQ(icon(), 3);
}

TEST_F(MessageListTest, LinksInTheTextOpenOutsideAndOtherTapsActLikeTheRow) {
    // The link's host ends in a label of 2 to 4 letters, as the links found in a text do.
    openList("Y", "N", Json::array({message(91, true, "", "會議詳情見 http://www.campus.net/m 。")}));
    // The link is something to tap of its own under the row that shows the text.
    const std::string screen = driver().screen();
    EXPECT_NE(screen.find("會議詳情見 http://www.campus.net/m"), std::string::npos) << screen;
    EXPECT_NE(screen.find("link: ["), std::string::npos) << screen;
    ASSERT_TRUE(driver().tap("http://www.campus.net/m").ok);
    settle();
    ASSERT_FALSE(hv::Application::shared().openedURLs().empty());
    EXPECT_EQ(hv::Application::shared().openedURLs().back(), "http://www.campus.net/m");
    // Opening a link does not count as reading the message; the read request comes only with the
    // tap on the rest of the text below.
    EXPECT_TRUE(sent(kRead).empty());

    answer(kRead, Json{{"success", true}});
    ASSERT_TRUE(driver().tap("會議詳情見").ok);
    settle();
    ASSERT_EQ(sent(kRead).size(), 1u);
    EXPECT_EQ(*sent(kRead).back().json(), (Json{{"userMessageId", 91}}));
}

// 18:05 becomes 6:05 in the afternoon, and month and day lose their leading zeros. The "T" between
// date and time is required: with a space there the result is empty text.
TEST(MyMsgCell, TimeLineReadsAsLocalDateWeekdayAndHalfDay) {
    EXPECT_EQ(MyMsgCell::shownTime("2016-06-02T18:05:00"), "2016年6月2日 周四 下午6:05");
    EXPECT_EQ(MyMsgCell::shownTime("2016-06-02 18:05:00"), "");
}

}  // namespace
