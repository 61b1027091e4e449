/*
 * Shows the screen of an employee's own comments with canned server answers, and checks its rows,
 * their heights and the requests that taps and refreshes cause. Each test hands comment rows to
 * open, which sets the answer, shows the screen and lets it settle. The test then reads cells
 * through the table or taps their buttons with the driver, and looks up the recorded requests.
 * After an action that asks the server, settle has to run before its outcome can be checked.
 */
#include <gtest/gtest.h>

#include "news/comments/CommentCountButton.h"
#include "news/contributions/ContributeRankData.h"
#include "news/contributions/UserRankCell.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "news/mycomments/MyCommentsTableViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoDataCell.h"

namespace {

using hv::Json;

constexpr const char* kOwn = "au/announcementMsg_queryMessageByUserNo.action";
constexpr const char* kDoc = "nau/announcement_queryAnnounceById.action";

class MyCommentsTest : public hv::test::AppFixture {
protected:
    MyCommentsTest() { loginAs("A0001", "test-token", {{"empSex", "1"}}); }

    // Both ids travel as strings, and the announcement's is 300 plus the comment's, so comment 1
    // belongs to announcement 301. Every row starts with one like.
    static Json comment(int id, const std::string& name, const std::string& title, const std::string& reply = "") {
        return Json{{"htmlDocMessageId", std::to_string(id)}, {"htmlDocId", std::to_string(300 + id)},
                    {"userNoName", name},  {"messageContent", "留言" + std::to_string(id)},
                    {"messageTime", "2016-06-02T10:00:00"}, {"priseNum", 1},
                    {"replyContent", reply}, {"htmlTitle", title}};
    }
    std::shared_ptr<MyCommentsTableViewController> open(std::vector<Json> rows) {
        // The total equals the rows handed over, so the answer promises no further rows beyond
        // these.
        const auto total = rows.size();
        answer(kOwn, Json{{"list", rows}, {"total", total}});
        auto vc = std::dynamic_pointer_cast<MyCommentsTableViewController>(
            hv::Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("myLeaveMsg"));
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // The result is null when the row holds another kind of cell, such as the NoDataCell of an
    // empty list.
    std::shared_ptr<MyCommentCell> cell(MyCommentsTableViewController& vc, std::size_t row) {
        return std::dynamic_pointer_cast<MyCommentCell>(vc.tableView()->cellForRowAtIndexPath(hv::IndexPath{0, row}));
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(MyCommentsTest, NoCommentsShowsOneRow) {
    auto vc = open({});
    EXPECT_EQ(*sent(kOwn).back().json(), (Json{{"userNo", "A0001"}, {"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(sent(kOwn).back().header("token"), "test-token");
    // The single row is the placeholder, so the table's row count is not the number of comments.
    ASSERT_EQ(vc->tableView()->numberOfRowsInSection(0), 1u);
    auto row = std::dynamic_pointer_cast<NoDataCell>(vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->noDataStrLabel()->text(), "您還沒有留言呦～");
    EXPECT_EQ(vc->tableView()->rectForRowAtIndexPath(hv::IndexPath{0, 0}).height(), 50);
}

TEST_F(MyCommentsTest, RowsGrowForNameAndTitleAndKeepTheirAnnouncementIds) {
    auto vc = open({comment(1, "王小明", "端午節"), comment(2, "", ""), comment(3, "", "食堂"), comment(4, "王小明", "", "謝謝")});
    ASSERT_EQ(vc->msgArray().size(), 4u);
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // comments to read
    // All four rows carry an htmlDocId, but only those with a title keep it. The others leave an
    // empty string in its place, so that an index into docIds still matches the row.
    EXPECT_EQ(vc->docIds(), (std::vector<std::string>{"301", "", "303", ""}));
    auto height = [&](std::size_t row) { return vc->tableView()->rectForRowAtIndexPath(hv::IndexPath{0, row}).height(); };
    // Row 1 has neither name nor title, so its own height is the base for the others. A name adds
    // 48; a title adds 28 below a name but 36 when it stands alone, which makes row 0 76 higher
    // than the base.
    const double plain = vc->msgArray()[1]->heightCell();
    EXPECT_EQ(height(0), plain + 48 + 28);
    EXPECT_EQ(height(1), plain);
    EXPECT_EQ(height(2), plain + 36);
    // This row also has a reply, so it is measured against its own heightCell and not against the
    // plain row's.
    EXPECT_EQ(height(3), vc->msgArray()[3]->heightCell() + 48);
    EXPECT_TRUE(cell(*vc, 0)->titleButton());
    EXPECT_FALSE(cell(*vc, 1)->titleButton());
    EXPECT_EQ(cell(*vc, 0)->titleButton()->currentTitle(), "原文:端午節");
}

// Rows without a portrait ask nothing of the download folder; one with a portrait asks for it.
TEST_F(MyCommentsTest, OnlyRowsWithAPortraitAskForOne) {
    Json with = comment(2, "王小明", "");
    with["portraitPath"] = "portrait/A0001.jpg";
    auto vc = open({comment(1, "王小明", "端午節"), with});
    // Fetching a cell is what makes it load its content, so both rows are asked for before the
    // requests are counted.
    for (std::size_t row : {0u, 1u}) cell(*vc, row);
    settle();
    // The bare folder is the path a download would have with an empty portrait name appended, so
    // no request may match it exactly.
    for (const auto& r : server().requests()) EXPECT_NE(r.path, "/vlhb/resources/download") << r.path;
    EXPECT_EQ(server().requests("/vlhb/resources/download/portrait/A0001.jpg").size(), 1u);

    // The rank cell is filled directly, without a screen, with an employee who has no portrait; it
    // must keep to the same rule.
    auto rank = std::make_shared<UserRankCell>();
    ContributeRankData noPortrait;
    noPortrait.empNo = "A0002";
    rank->loadData(&noPortrait);
    settle();
    for (const auto& r : server().requests()) EXPECT_NE(r.path, "/vlhb/resources/download") << r.path;
}

TEST_F(MyCommentsTest, TitleLinkOpensTheAnnouncementOnceAtATime) {
    auto vc = open({comment(1, "王小明", "端午節")});
    // The answer is held back for 0.2 seconds, so the link can be seen disabled and tapped a
    // second time while the request is still under way.
    server().answer("GET", "/vlhb/" + std::string(kDoc), 200,
                    Json{{"announcement", {{"htmlDocId", 301}, {"htmlTitle", "端午節"}}}}, hv::Seconds(0.2));
    auto row = vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0});
    auto link = std::dynamic_pointer_cast<MyCommentCell>(row)->titleButton();
    ASSERT_TRUE(link);
    auto tapped = driver().tap(link);
    EXPECT_TRUE(tapped.ok) << tapped.message << driver().screen();
    EXPECT_FALSE(link->isEnabled());
    EXPECT_FALSE(driver().tap(link).ok);  // disabled until the reply
    settle();
    // Two taps led to one request, and its id is that of comment 1's announcement, 300 + 1.
    EXPECT_EQ(sent(kDoc).size(), 1u);
    EXPECT_EQ(sent(kDoc).back().query.at("id"), "301");
    EXPECT_TRUE(link->isEnabled());
    auto detail = std::dynamic_pointer_cast<AnnounceDetailViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isFirst());
}

TEST_F(MyCommentsTest, LikeCountsOnceAndIsRememberedAcrossRefreshes) {
    auto vc = open({comment(1, "王小明", "端午節")});
    answer("au/announcementMsg_addPrise.action", Json{{"success", true}});
    auto row = std::dynamic_pointer_cast<MyCommentCell>(vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(driver().tap(row->zanButton()).ok);
    settle();
    EXPECT_EQ(*sent("au/announcementMsg_addPrise.action").back().json(), (Json{{"keyword", "1"}}));
    // The built row starts with one like, so a single tap brings the title to 2.
    EXPECT_EQ(row->zanButton()->currentTitle(), "2");
    EXPECT_FALSE(row->zanButton()->isEnabled());

    // The refresh is answered with the same row as before, which says nothing of the like. hasZan
    // can therefore only come from what the app remembered itself.
    vc->pagedList().beginRefreshing();
    settle();
    ASSERT_EQ(vc->msgArray().size(), 1u);
    EXPECT_TRUE(vc->msgArray()[0]->mesage()->hasZan);
}

}  // namespace
