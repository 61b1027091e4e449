/*
 * Exercises the two lists of draws, on sale and announced, inside the mall's front page. The
 * fixture sets paged answers for both paths, openDraws taps through to the lists and lets the
 * requests settle, and each test then reads the requests the fake server recorded or the cells the
 * tables hand out. Opening already loads page 1 of the list on sale, so a test that wants other
 * rows must replace the answer before it calls openDraws.
 */
#include <gtest/gtest.h>

#include "mall/draw/AnnouncedDrawCell.h"
#include "mall/draw/OnSaleDrawCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableView.h"
#include "tests/mall/MallFixture.h"

namespace {

using hv::Json;

constexpr const char* kOnSale = "grouponNau/BonusGoods_queryBonusGoodsInfo.action";
constexpr const char* kAnnounced = "grouponNau/BonusGoods_queryAnnounceBonusGoods.action";

class DrawListTest : public hv::test::MallFixture {
protected:
    DrawListTest() {
        std::vector<Json> onSale;
        for (long long i = 1; i <= 20; ++i) onSale.push_back(drawRow(i, "第" + std::to_string(i) + "期", 200, 37));
        // Rows 1 and 2 become the edge cases for the progress: sold out at 50 of 50, and a draw
        // whose share count is still 0.
        onSale[1] = drawRow(2, "賣完了", 50, 50);
        onSale[2] = drawRow(3, "還沒定份數", 0, 0);
        answerPaged(kOnSale, "bonusGoodsInfo", onSale, "GET");
        answerPaged(kAnnounced, "bonusGoodsInfo", {drawRow(40, "已揭曉的", 100, 100)}, "GET");
    }
    std::shared_ptr<MallFrontViewController::DrawLists> openDraws() {
        auto vc = open();
        EXPECT_TRUE(vc->segment()->tapSegment(2));
        settle();
        return vc->treasureView();
    }
};

TEST_F(DrawListTest, TwentyOnSaleComeEightAPageAndAFourthPullSendsNothing) {
    auto draws = openDraws();
    // Twenty rows at eight a page make pages of 8, 8 and 4. Opening took page 1, so the first two
    // pulls fetch pages 2 and 3 and the last must stay silent.
    for (int i = 0; i < 3; ++i) {
        driver().loadMore(draws->table(0));
        settle();
    }
    auto sent = sentGet(kOnSale);
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].query.at("page"), std::to_string(i + 1));
        EXPECT_EQ(sent[i].query.at("pageSize"), "8");
    }
    EXPECT_EQ(draws->list(0).rows().size(), 20u);
}

TEST_F(DrawListTest, ProgressIsCutToWholePercentAndNeverDividesByZero) {
    auto draws = openDraws();
    struct Case {
        std::size_t row;
        const char* percent;
        double bar;
    };
    // 37 of 200 is 0.185: the bar keeps the fraction while the label cuts it to 18 and does not
    // round up to 19. The 0 of 0 row must give 0, not a NaN.
    for (Case c : {Case{0, "開獎進度 18%", 0.185}, Case{1, "開獎進度 100%", 1.0}, Case{2, "開獎進度 0%", 0.0}}) {
        auto cell = std::dynamic_pointer_cast<OnSaleDrawCell>(draws->table(0)->cellForRowAtIndexPath({0, c.row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->percentLabel()->text(), c.percent);
        EXPECT_NEAR(cell->progressView()->progress(), c.bar, 1e-6);
    }
}

TEST_F(DrawListTest, AnnouncedDrawsLoadOnTheirTabWithPeriodAndDrawTime) {
    auto draws = openDraws();
    ASSERT_TRUE(draws->segment()->tapSegment(1));
    settle();
    EXPECT_EQ(draws->tag(), "Publish");
    ASSERT_EQ(sentGet(kAnnounced).size(), 1u);
    auto cell = std::dynamic_pointer_cast<AnnouncedDrawCell>(draws->table(1)->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->treasureNoLabel()->text(), "期號 20160040");
    EXPECT_EQ(cell->watchLabel()->text(), "2016年05月03日 20:30:00");
    // Back to the items on sale: page 1 again.
    ASSERT_TRUE(draws->segment()->tapSegment(0));
    settle();
    EXPECT_EQ(sentGet(kOnSale).size(), 2u);
    EXPECT_EQ(sentGet(kOnSale).back().query.at("page"), "1");
}

TEST_F(DrawListTest, AnEmptyAnswerLeavesAnEmptyListWithoutAPlaceholder) {
    // Takes the place of the twenty rows set in the constructor.
    answerPaged(kOnSale, "bonusGoodsInfo", {}, "GET");
    auto draws = openDraws();
    EXPECT_EQ(draws->table(0)->numberOfRowsInSection(0), 0u);
    EXPECT_EQ(draws->list(0).paging().total(), 0);
}

}  // namespace
