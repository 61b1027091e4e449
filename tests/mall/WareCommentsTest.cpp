/*
 * Opens the comment list of one ware and checks its paging, its empty state and the layout of its
 * rows. answerComments() must run before open(), since the first page is requested while the list
 * appears. Further pages come through the driver's loadMore, and the requests recorded by sent()
 * show which page was asked for. The rows are built from generated comments whose index decides
 * which optional parts they have.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Navigator.h"
#include "mall/ware/CommentRow.h"
#include "mall/ware/WareCommentsViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/lists/PagedList.h"

namespace {

using hv::Json;
constexpr const char* kCommentList = WareCommentsViewController::kListPath;

// The index picks the shape of the comment: an odd one has a reply and an empty portrait path, and
// the remainder of i / 3 is the number of pictures. So 0 is plain, 1 has a reply and one picture,
// and 2 has two pictures and no reply.
Json listedComment(int i) {
    Json c{{"waresCommetsId", 5000 + i},
           {"shopWaresId", 3001},
           {"userNo", "A000" + std::to_string(1 + i % 6)},
           {"fiveStarGrade", 4},
           {"commentContent", "第" + std::to_string(i + 1) + "條評價：菜量很足。"},
           {"createDate", "2026-11-28T09:05:00"},
           {"portraitPath", i % 2 ? "" : "upload/p/1.jpg"}};
    if (i % 2) c["reply"] = "謝謝您的支持！";
    Json pictures = Json::array();
    for (int k = 0; k < i % 3; ++k) pictures.push_back(Json{{"imgUrl", "upload/c/" + std::to_string(k) + ".jpg"}});
    c["imgInfoCommets"] = pictures;
    return c;
}

class WareCommentsTest : public hv::test::AppFixture {
protected:
    // The rows are registered as a whole and served page by page. The method is named because this
    // list is read with GET.
    void answerComments(int count) {
        std::vector<Json> rows;
        for (int i = 0; i < count; ++i) rows.push_back(listedComment(i));
        answerPaged(kCommentList, "waresCommets", rows, "GET");
    }
    // The page receives the id under shopWareId but sends it to the server as shopWaresId; the two
    // spellings are not interchangeable.
    std::shared_ptr<WareCommentsViewController> open() {
        auto vc = Navigator::make<WareCommentsViewController>("Business", "WareComments", Json{{"shopWareId", 3001}});
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(WareCommentsTest, TwentyFiveCommentsComeTenAtATimeWithoutAToken) {
    loginAs("A0002");
    answerComments(25);
    auto vc = open();
    auto footer = vc->comments().paging().footer();
    ASSERT_TRUE(footer);
    EXPECT_EQ(vc->comments().count(), 10u);
    // 25 comments at ten a page make three pages. While the footer loads it names the page being
    // fetched, which after the first page is 2.
    EXPECT_EQ(footer->title(hv::RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    ASSERT_TRUE(driver().loadMore(vc->tableView()).ok);
    settle();
    EXPECT_EQ(vc->comments().count(), 20u);
    ASSERT_TRUE(driver().loadMore(vc->tableView()).ok);
    settle();
    EXPECT_EQ(vc->comments().count(), 25u);
    // The last page brings 25 - 20 = 5 comments and, with the total reached, the footer stops
    // offering more.
    EXPECT_EQ(footer->state(), hv::RefreshState::NoMoreData);
    const auto asked = sent(kCommentList);
    ASSERT_EQ(asked.size(), 3u);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].method, "GET");
        EXPECT_EQ(asked[i].query.at("shopWaresId"), "3001");
        EXPECT_EQ(asked[i].query.at("pageSize"), "10");
        // Pages are counted from 1, while the index of the recorded request starts at 0.
        EXPECT_EQ(asked[i].query.at("page"), std::to_string(i + 1));
        EXPECT_FALSE(asked[i].header("token"));
    }
}

TEST_F(WareCommentsTest, AFailedPageEndsTheFooterAndTheNextLoadMoreAsksItAgain) {
    answerComments(25);
    auto vc = open();
    // The failure applies to one request, after which the paged answers are served again. The
    // server takes the full path with its prefix, unlike the fixture's own helpers.
    server().answerOnce("GET", "/vlhb/" + std::string(kCommentList), 500, "{}");
    ASSERT_TRUE(driver().loadMore(vc->tableView()).ok);
    settle();
    auto footer = vc->comments().paging().footer();
    // A footer left in the refreshing state would show loading for a request that has already
    // ended.
    EXPECT_NE(footer->state(), hv::RefreshState::Refreshing);
    EXPECT_EQ(vc->comments().count(), 10u);
    ASSERT_TRUE(driver().loadMore(vc->tableView()).ok);
    settle();
    const auto asked = sent(kCommentList);
    // The requests are page 1, the failed page 2 and page 2 again. Had the page number moved on at
    // the failure, the third would ask for page 3 and ten comments would be skipped.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].query.at("page"), "2");
    EXPECT_EQ(asked[2].query.at("page"), "2");
    EXPECT_EQ(vc->comments().count(), 20u);
}

TEST_F(WareCommentsTest, NoCommentsShowOneShortRow) {
    answerComments(0);
    auto vc = open();
    // The table keeps one row for the notice, so a row count of 1 does not mean there is a
    // comment.
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(vc->tableView()->rectForRowAtIndexPath({0, 0}).height(), 44);
    EXPECT_NE(driver().screen().find("暫無評價"), std::string::npos);
}

TEST_F(WareCommentsTest, ARowShowsTheCommentItsPicturesAndTheReplyItGrowsBy) {
    answerComments(3);
    auto vc = open();
    // Gives null when the cell is not a comment row; the three results are asserted together
    // before use.
    auto rowAt = [&](std::size_t i) {
        return std::dynamic_pointer_cast<CommentRow>(vc->tableView()->cellForRowAtIndexPath({0, i}));
    };
    auto plain = rowAt(0), replied = rowAt(1), pictured = rowAt(2);
    ASSERT_TRUE(plain && replied && pictured);
    // The date and time are shown as they were sent, with a space in place of the "T".
    EXPECT_EQ(plain->createDateLabel()->text(), "2026-11-28 09:05:00");
    EXPECT_TRUE(plain->replyLabel()->isHidden());
    EXPECT_EQ(plain->collectionView()->numberOfItemsInSection(0), 0u);
    EXPECT_EQ(replied->replyLabel()->text(), "商家回復:謝謝您的支持！");
    ASSERT_TRUE(replied->personImgView()->image());
    // Comment 1 has an empty portrait path, so the fixed picture is shown.
    EXPECT_EQ(replied->personImgView()->image()->name(), "placeholder");
    EXPECT_EQ(pictured->collectionView()->numberOfItemsInSection(0), 2u);
    EXPECT_EQ(pictured->collectionView()->frameForItemAtIndexPath({0, 1}).width(), 50);
    // The same text with a reply is the reply's height and 8 points taller.
    Json withReply = listedComment(0), without = listedComment(0);
    withReply["reply"] = "謝謝您的支持！";
    // The height is measured on the reply alone, without the prefix that the label puts before it.
    const double replyHeight = CommentRow::textHeight("謝謝您的支持！", 14);
    EXPECT_EQ(CommentRow::heightFor(hv::recordFromJson<WareComment>(withReply)),
              CommentRow::heightFor(hv::recordFromJson<WareComment>(without)) + replyHeight + 8);
    // The row is its text height plus a fixed 114 points, and a reply adds its own height and 8.
    // Comment 1 also has a picture, which adds nothing further.
    EXPECT_EQ(vc->tableView()->rectForRowAtIndexPath({0, 1}).height(),
              CommentRow::textHeight("第2條評價：菜量很足。", 14) + 114 + replyHeight + 8);
}

}  // namespace
