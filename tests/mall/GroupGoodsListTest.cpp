/*
 * Drives the four tabs of the group goods page against canned answers and checks rows, paging and
 * the requests that each action causes. The constructor registers one answer per tab path before a
 * page exists. A test then opens the front page, moves to the goods segment, acts through the
 * driver and settles before it looks at anything, because answers arrive only as the run loop
 * turns. Recorded GETs are asserted as closely as the rows, so an extra or missing load fails a
 * test.
 */
#include <gtest/gtest.h>

#include "mall/front/GroupGoodsRow.h"
#include "mall/records/GroupGoods.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/mall/MallFixture.h"

namespace {

using hv::Json;

constexpr const char* kDefault = "grouponNau/Group_queryAllGroupItem.action";
constexpr const char* kHot = "grouponNau/Group_queryAllGroupItemOrderByQuantity.action";
constexpr const char* kExpire = "grouponNau/Group_queryWillFinishGroupItem.action";
constexpr const char* kNext = "grouponNau/Group_queryComingGroupItem.action";

class GroupGoodsListTest : public hv::test::MallFixture {
protected:
    GroupGoodsListTest() {
        // The row counts differ so a test can tell which tab's answer it sees. 25 goods at ten a
        // page split into 10, 10 and 5.
        answerPaged(kDefault, "groupGoods", rows(25, &goodsRow), "GET");
        answerPaged(kHot, "groupGoods", rows(3, &goodsRow), "GET");
        answerPaged(kExpire, "groupGoods", {}, "GET");
        answerPaged(kNext, "groupGoods", rows(1, &goodsRow), "GET");
    }
    // The front page moved on to the group goods, as the segment bar does.
    std::shared_ptr<MallFrontViewController::GroupGoodsLists> openGoods() {
        auto vc = open();
        // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, which this
        // function's return type forbids.
        EXPECT_TRUE(vc->segment()->tapSegment(1));
        settle();
        return vc->groupView();
    }
    // A fatal failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void showTab(MallFrontViewController::GroupGoodsLists& goods, std::size_t tab) {
        ASSERT_TRUE(goods.segment()->tapSegment(tab));
        settle();
    }
};

TEST_F(GroupGoodsListTest, RowsShowPriceDepositBuyersAndDeadline) {
    auto goods = openGoods();
    auto sent = sentGet(kDefault);
    ASSERT_EQ(sent.size(), 1u);
    // Comparing the whole map also catches any parameter added to the request.
    EXPECT_EQ(sent[0].query, (std::map<std::string, std::string>{{"page", "1"}, {"pageSize", "10"}}));
    EXPECT_EQ(sent[0].header("x-requested-with"), "XMLHttpRequest");
    EXPECT_FALSE(sent[0].header("token"));
    auto row = std::dynamic_pointer_cast<GroupGoodsRow>(goods->table(0)->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->goodsName()->text(), "第1項");
    EXPECT_EQ(row->goodsPrice()->text(), "原價:199元");
    EXPECT_EQ(row->prepaid()->text(), "預付款: 20.5元");
    EXPECT_EQ(row->payNum()->text(), "7人已購");
    EXPECT_EQ(row->expire()->text(), "截止日期:2016-12-31 18:30");
    EXPECT_EQ(goods->list(0).heightForRowAtIndexPath(*goods->table(0), {0, 0}), GroupGoodsRow::kHeight);
}

TEST_F(GroupGoodsListTest, TwentyFiveGoodsInThreePagesThenNothingMore) {
    auto goods = openGoods();
    // Page 1 came with opening. The first two rounds fetch pages 2 and 3, and the third sends
    // nothing, hence three requests in all.
    for (int i = 0; i < 3; ++i) {
        driver().loadMore(goods->table(0));
        settle();
    }
    auto sent = sentGet(kDefault);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].query.at("page"), "2");
    EXPECT_EQ(sent[2].query.at("page"), "3");
    EXPECT_EQ(goods->list(0).rows().size(), 25u);
    EXPECT_EQ(goods->list(0).paging().footer()->state(), hv::RefreshState::NoMoreData);
}

TEST_F(GroupGoodsListTest, EachSwitchLoadsItsTabAgainAndKeepsTheOthers) {
    auto goods = openGoods();
    ASSERT_NO_FATAL_FAILURE(showTab(*goods, 2));
    EXPECT_EQ(goods->tag(), "expire");
    EXPECT_EQ(sentGet(kExpire).size(), 1u);
    EXPECT_TRUE(goods->table(0)->isHidden());
    EXPECT_FALSE(goods->table(2)->isHidden());
    // An empty tab: one row, 100 high, that opens nothing.
    EXPECT_EQ(goods->table(2)->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(goods->list(2).heightForRowAtIndexPath(*goods->table(2), {0, 0}), 100);
    EXPECT_NE(driver().screen().find("暫無商品信息記錄"), std::string::npos);
    EXPECT_TRUE(rowsToTap().empty());

    ASSERT_NO_FATAL_FAILURE(showTab(*goods, 0));
    EXPECT_EQ(sentGet(kDefault).size(), 2u);
    EXPECT_EQ(sentGet(kDefault).back().query.at("page"), "1");
    ASSERT_NO_FATAL_FAILURE(showTab(*goods, 3));
    EXPECT_EQ(sentGet(kNext).size(), 1u);
    // Returning to tab 0 asked for page 1 again and replaced its rows: 10, not 20. They stay while
    // tab 3 is shown.
    EXPECT_EQ(goods->list(0).rows().size(), 10u);
    EXPECT_TRUE(sentGet(kHot).empty());
}

TEST_F(GroupGoodsListTest, ALateLaterPageFillsItsOwnHiddenTab) {
    auto goods = openGoods();
    // Set after opening, so page 1 has already used the ordinary answer and the delayed one goes
    // to the next load.
    server().answerOnce("GET", std::string("/vlhb/") + kDefault, 200,
                        Json{{"groupGoods", Json::array({goodsRow(11, "遲到的一頁")})}}, hv::Seconds(0.3));
    // No settle here: the tab has to change while this request is still under way.
    driver().loadMore(goods->table(0));
    ASSERT_NO_FATAL_FAILURE(showTab(*goods, 1));
    settle();
    EXPECT_EQ(goods->list(0).rows().size(), 11u);
    EXPECT_EQ(goods->list(0).rows().back().goodsName, "遲到的一頁");
    EXPECT_EQ(goods->list(1).rows().size(), 3u);
    EXPECT_FALSE(goods->table(1)->isHidden());
}

TEST_F(GroupGoodsListTest, AFailedPageIsAskedAgainAndOfflineNothingGoes) {
    auto goods = openGoods();
    // The failure serves one request only; the repeated load gets the paged answer again.
    server().answerOnce("GET", std::string("/vlhb/") + kDefault, 500, "{}");
    driver().loadMore(goods->table(0));
    settle();
    driver().loadMore(goods->table(0));
    settle();
    auto sent = sentGet(kDefault);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].query.at("page"), "2");
    // A failed load does not advance the page number, so page 2 is asked for twice and the rows
    // end at 10 + 10.
    EXPECT_EQ(sent[2].query.at("page"), "2");
    EXPECT_EQ(goods->list(0).rows().size(), 20u);

    setNetwork(0);
    driver().loadMore(goods->table(0));
    settle();
    EXPECT_EQ(sentGet(kDefault).size(), 3u);
}

}  // namespace
