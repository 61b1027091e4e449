/*
 * Runs the page that lists an employee's draws against answers set beforehand, and checks the
 * requests it sends, the texts it shows and the pages its buttons open. The answers must be in
 * place before the page opens, because opening it already sends the first query. The state the
 * page is opened with goes into that query and decides between draws on sale and announced ones.
 * The last test covers the empty list, loading again on return, and paging after a failure.
 */
#include <gtest/gtest.h>

#include "mall/draw/DrawDetailViewController.h"
#include "mall/draw/DrawPaymentViewController.h"
#include "mall/draw/MyDrawsViewController.h"
#include "mall/draw/OngoingDrawCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/mall/DrawFixture.h"

namespace {

using hv::Json;

class MyDrawsTest : public hv::test::DrawFixture {
protected:
    MyDrawsTest() { loginAs("A0001"); }
    // A draw of 100 shares with 37 sold, hence the 63 remaining in the expected texts, plus the
    // employee's own order for the given number of shares.
    static Json mine(long long id, const std::string& name, long long shares) {
        Json row = draw(id, name, 100, 37);
        row["bonusOrderInfo"] = Json{{"bonusGoodsId", id}, {"userNo", "A0001"}, {"quantity", shares}};
        return row;
    }
    // The state tag comes back as "state" in the query body: "2" for draws on sale, "3" for
    // announced ones.
    std::shared_ptr<MyDrawsViewController> openMine(const char* state) {
        return open<MyDrawsViewController>("Mine", "myTreasure", Json{{"stateTag", state}});
    }
};

TEST_F(MyDrawsTest, DrawsOnSaleShowTheirProgressAndTheEmployeesSharesAndTheirButtonsActOnTheirOwnDraw) {
    answerPaged(kMine, "bonusGoodsInfoList", {mine(900, "平板電腦", 5), mine(901, "智能手錶", 1), mine(903, "耳機", 2)});
    auto vc = openMine("2");
    ASSERT_TRUE(vc);
    // Opening the page must ask once, not once per appearance step or row.
    ASSERT_EQ(sent(kMine).size(), 1u);
    const Json body = sent(kMine)[0].json().value_or(Json());
    EXPECT_EQ(body, (Json{{"page", 1}, {"pageSize", 10}, {"state", "2"}})) << body.dump();
    EXPECT_EQ(sent(kMine)[0].header("token"), "test-token");
    const std::string whole = driver().render(true).text;
    // The first five texts belong to the first draw; the last one, 2 shares, can only come from
    // the third.
    for (const char* shown : {"平板電腦", "期號:20160900", "總需100人次", "剩餘63人次", "本期參與:5人次", "本期參與:2人次"})
        EXPECT_NE(whole.find(shown), std::string::npos) << shown << "\n" << whole;

    // The third row's buttons: the payment and the page of the third draw.
    auto third = std::dynamic_pointer_cast<OngoingDrawCell>(vc->tableView()->cellForRowAtIndexPath({2, 0}));
    // The table may hold no cell for a row that is out of view, so the row is scrolled to the top
    // and asked for again.
    if (!third) {
        vc->tableView()->scrollToRowAtIndexPath({2, 0}, hv::TableViewScrollPosition::Top, false);
        third = std::dynamic_pointer_cast<OngoingDrawCell>(vc->tableView()->cellForRowAtIndexPath({2, 0}));
    }
    ASSERT_TRUE(third);
    ASSERT_TRUE(driver().tap(third->addMoreBtn()).ok);
    settle();
    ASSERT_TRUE(dynamic_cast<DrawPaymentViewController*>(top())) << driver().screen();
    // The period number ends in the draw's id, so 20160903 proves that the payment is for draw 903
    // and not for the first row's 900.
    for (const char* shown : {"耳機", "期號 20160903", "剩餘63人次|總需100人次"})
        EXPECT_TRUE(shows(shown)) << shown << "\n" << driver().screen();
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // The list loaded again on its return: the third row is drawn anew.
    third = std::dynamic_pointer_cast<OngoingDrawCell>(vc->tableView()->cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(third);
    ASSERT_TRUE(driver().tap(third->checkDetailBtn()).ok);
    settle();
    auto* detail = dynamic_cast<DrawDetailViewController*>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->bonusGoodsInfo().bonusGoodsId, 903);
}

TEST_F(MyDrawsTest, AnnouncedDrawsShowTheWinnerAndTheWinningNumber) {
    Json row = mine(940, "電動牙刷", 5);
    answerPaged(kMine, "bonusGoodsInfoList", {row});
    openMine("3");
    // at(0) throws when nothing was sent, which fails the test instead of reading an empty list.
    EXPECT_EQ(sent(kMine).at(0).json().value_or(Json())["state"], "3");
    const std::string screen = driver().screen();
    // Each period's share says whose it is: the employee's own, the winner's.
    for (const char* shown : {"電動牙刷", "我的 · 本期參與:5人次", "獲獎者：A1101 · 本期參與：4人次", "幸運號碼：10000099",
                              "揭曉時間：2026年01月02日 20:30"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    // An announced draw must not offer to add shares.
    EXPECT_EQ(screen.find("追加"), std::string::npos);
}

TEST_F(MyDrawsTest, NoDrawsShowOneEmptyRowAndAFailedLoadMoreAsksTheSamePageAgain) {
    answerPaged(kMine, "bonusGoodsInfoList", {});
    auto vc = openMine("2");
    EXPECT_TRUE(shows("無數據顯示！")) << driver().screen();

    std::vector<Json> rows;
    // 25 rows at 10 a page leave a full second page to load after the first.
    for (long long i = 0; i < 25; ++i) rows.push_back(mine(900 + i, "第" + std::to_string(i) + "期", 1));
    answerPaged(kMine, "bonusGoodsInfoList", rows);
    // Shown again, the list asks for its first page again.
    vc->beginAppearanceTransition(false, false);
    vc->endAppearanceTransition();
    vc->beginAppearanceTransition(true, false);
    vc->endAppearanceTransition();
    settle();
    EXPECT_EQ(vc->results().size(), 10u);
    // Fails one request; the one after it gets the paged answer again.
    server().answerOnce("POST", "/vlhb/" + std::string(kMine), 500, Json{{"errormessage", "系統繁忙"}});
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(vc->results().size(), 10u);
    clock().advance(hv::Seconds(3));
    settle();
    driver().loadMore(vc->tableView());
    settle();
    const auto asked = sent(kMine);
    // The four are the empty load, the reload on return, the failed page 2 and its retry. The
    // check also guards the index size() - 2 below.
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(asked[asked.size() - 2].json().value_or(Json())["page"], 2);
    // Had the failure moved the page counter on, this would be 3 and rows 11 to 20 would be
    // skipped.
    EXPECT_EQ(asked.back().json().value_or(Json())["page"], 2);
    EXPECT_EQ(vc->results().size(), 20u);
}

}  // namespace
