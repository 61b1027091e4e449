/*
 * Checks the message categories screen: the badge of each row, the number on the application icon,
 * the list a row opens, and the refresh on a pushed notification. Each test stubs the unread
 * counts before open(), since the screen asks for them as it appears, and reads results back
 * through the controller. One answer feeds badges and icon by different rules: the counted
 * personal categories show their numbers and add up on the icon, while public ones show at most a
 * "!".
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "news/messages/MessageCategoriesTableViewController.h"
#include "news/messages/MessageCategoryCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "tests/news/messages/MessageTestSupport.h"

namespace {

using hv::Json;

class MessageCategoriesTest : public hv::test::MessageScreenTest {
protected:
    // Brings the screen up and waits for its count request. The window is stored in the fixture so
    // that it outlives this call.
    std::shared_ptr<MessageCategoriesTableViewController> open() {
        auto vc = std::dynamic_pointer_cast<MessageCategoriesTableViewController>(
            hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("myMessage"));
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // The badge a row shows, "" when hidden.
    static std::string badge(MessageCategoriesTableViewController& vc, std::size_t section, std::size_t row) {
        auto cell = std::dynamic_pointer_cast<MessageCategoryCell>(vc.cellForRowAtIndexPath(*vc.tableView(), hv::IndexPath{section, row}));
        return cell->msgCountLabel()->isHidden() ? "" : cell->msgCountLabel()->text();
    }
};

TEST_F(MessageCategoriesTest, RowsAndIconFollowTheCounts) {
    struct Case {
        Json answer;
        std::string attendance, personal, announce, meeting;
        int icon;
    };
    // In the first case A and E give 2 + 1 = 3 on the icon, while A1 puts a "!" on its row and
    // adds nothing to the sum. An answer without typeMessageCount is treated like one with no
    // counts.
    const Case cases[] = {
        {Json{{"typeMessageCount", {{"A", 2}, {"E", 1}, {"A1", 3}}}}, "2", "1", "!", "", 3},
        // Uncounted categories only: a "!" elsewhere, and the icon is cleared.
        {Json{{"typeMessageCount", {{"A1", 5}, {"M", 1}}}}, "", "", "!", "", 0},
        {Json{{"typeMessageCount", Json::object()}}, "", "", "", "", 0},
        {Json::object(), "", "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // The 7 left on the icon gives an expected 0 its meaning: the screen has to write it, and
        // an untouched icon would fail.
        hv::Application::shared().setApplicationIconBadgeNumber(7);
        answer(kUnread, c.answer);
        auto vc = open();
        EXPECT_EQ(sent(kUnread).back().header("token"), "test-token");
        EXPECT_EQ(badge(*vc, 0, 0), c.attendance);
        EXPECT_EQ(badge(*vc, 0, 3), c.personal);
        EXPECT_EQ(badge(*vc, 1, 0), c.announce);
        EXPECT_EQ(badge(*vc, 0, 7), c.meeting);
        EXPECT_EQ(hv::Application::shared().applicationIconBadgeNumber(), c.icon);
    }
}

// Each category reads its own count key, the later personal rows (E before D) as much as
// the first: every count differs, so a row that reads a neighbour's key shows it.
TEST_F(MessageCategoriesTest, EveryRowShowsItsOwnCategorysCount) {
    hv::Application::shared().setApplicationIconBadgeNumber(0);
    // M, B1 and C1 carry 8, 9 and 10, which must not reach the icon. M's row shows no badge even
    // so, and A1 at 0 shows no "!".
    answer(kUnread, Json{{"typeMessageCount",
                          {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"Y", 6}, {"G", 7}, {"M", 8},
                           {"A1", 0}, {"B1", 9}, {"C1", 10}}}});
    auto vc = open();
    struct Case {
        std::size_t section, row;
        const char* title;
        std::string badge;
    };
    const Case cases[] = {
        {0, 0, "考勤班別", "1"}, {0, 1, "快遞信息", "2"}, {0, 2, "薪資津貼", "3"}, {0, 3, "個人辦理", "5"},
        {0, 4, "健康體檢", "4"}, {0, 5, "部門通知", "6"}, {0, 6, "溫馨點歌", "7"}, {0, 7, "緣來GO", ""},
        {1, 0, "公告信息", ""},  {1, 1, "團購優惠", "!"}, {2, 0, "系統消息", "!"},
    };
    for (const auto& c : cases) {
        auto cell = std::dynamic_pointer_cast<MessageCategoryCell>(
            vc->cellForRowAtIndexPath(*vc->tableView(), hv::IndexPath{c.section, c.row}));
        ASSERT_TRUE(cell) << c.title;
        EXPECT_EQ(cell->txtLabel()->text(), c.title);
        EXPECT_EQ(badge(*vc, c.section, c.row), c.badge) << c.title;
    }
    // The icon counts the seven personal categories, 1 to 7.
    EXPECT_EQ(hv::Application::shared().applicationIconBadgeNumber(), 28);
}

TEST_F(MessageCategoriesTest, EachRowOpensItsOwnCategory) {
    answer(kUnread, Json{{"typeMessageCount", Json::object()}});
    auto vc = open();
    EXPECT_EQ(vc->tableView()->numberOfSections(), 3u);
    struct Case {
        std::size_t section, row;
        const char *title, *type, *pub;
    };
    // 系統消息 and 薪資津貼 both ask for type "C"; isPubNotice alone tells the two requests apart.
    const Case cases[] = {{2, 0, "系統消息", "C", "Y"}, {0, 2, "薪資津貼", "C", "N"}, {0, 3, "個人辦理", "E", "N"},
                          {0, 4, "健康體檢", "D", "N"}, {1, 1, "團購優惠", "B", "Y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        answer(kList, Json{{"message", Json::array()}});
        ASSERT_TRUE(driver().tapRow(vc->tableView(), c.section, c.row).ok);
        clock().advance(hv::Seconds(1));  // the push's animation
        settle();
        ASSERT_FALSE(sent(kList).empty());
        auto list = std::dynamic_pointer_cast<MessageTableViewController>(vc->navigationController()->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->title(), c.title);
        EXPECT_EQ(*sent(kList).back().json(), (Json{{"messageType", c.type}, {"isPubNotice", c.pub}}));
        // Returns without an animation and runs off the queued work, so that the next tap finds
        // the categories on top again.
        vc->navigationController()->popViewControllerAnimated(false);
        hv::RunLoop::main().runUntilIdle();
    }
}

TEST_F(MessageCategoriesTest, PushedNotificationRefreshesOnlyWhileShown) {
    answer(kUnread, Json{{"typeMessageCount", {{"A", 1}}}});
    auto vc = open();
    // Taken after open(), whose own request must not be mistaken for a refresh.
    const auto before = sent(kUnread).size();
    hv::NotificationCenter::defaultCenter().post("autoMsgNotiKey", {}, Json{{"unReadedMsgNum", 4}});
    settle();
    EXPECT_EQ(sent(kUnread).size(), before + 1);

    answer(kList, Json{{"message", Json::array()}});
    ASSERT_TRUE(driver().tapRow(vc->tableView(), 0, 0).ok);
    // Lets the push animation finish before the screen is expected to count as no longer shown.
    clock().advance(hv::Seconds(1));
    settle();
    EXPECT_FALSE(vc->isViewShow());
    hv::NotificationCenter::defaultCenter().post("autoMsgNotiKey", {}, Json{{"unReadedMsgNum", 4}});
    settle();
    // The categories screen still exists beneath the list, but while it is covered the second
    // notification must not cost a request.
    EXPECT_EQ(sent(kUnread).size(), before + 1);
}

}  // namespace
