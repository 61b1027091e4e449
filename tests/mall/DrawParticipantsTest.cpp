/*
 * Checks the paged list of people who took part in a draw: loading on through the pages, starting
 * over with a pull, a page that fails, and an empty list. Each test sets an answer for the
 * participants path, opens the list, which fetches page 1, and then compares the rows held with
 * what the screen shows. Replacing the answer after opening affects only the requests still to
 * come.
 */
#include <gtest/gtest.h>

#include "mall/draw/DrawParticipantsViewController.h"
#include "mall/draw/ParticipantCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/mall/DrawFixture.h"

namespace {

using hv::Json;

class DrawParticipantsTest : public hv::test::DrawFixture {
protected:
    static std::vector<Json> crowd(std::size_t count) {
        std::vector<Json> rows;
        // The names count up from A1100, so a crowd of 45 ends with A1144 and finding that name
        // proves the last page was drawn.
        for (std::size_t i = 0; i < count; ++i) rows.push_back(purchase(long(i + 1), "A" + std::to_string(1100 + i), 1));
        return rows;
    }
    std::shared_ptr<DrawParticipantsViewController> openList() {
        // The opener passes the id as bonusId, while the request sends it on as bonusGoodsId.
        return open<DrawParticipantsViewController>("Business", "joinDetails", Json{{"bonusId", 901}});
    }
};

TEST_F(DrawParticipantsTest, FortyFiveComeTwentyAPageWithoutTokenUntilTheFooterEnds) {
    loginAs("A0001");
    answerPaged(kParticipants, "bonusOrderInfo", crowd(45), "GET");
    auto vc = openList();
    ASSERT_TRUE(vc);
    // Page 1 came with opening, so two of these pulls bring pages 2 and 3, and the third finds 45
    // of 45 rows loaded and sends nothing.
    for (int i = 0; i < 3; ++i) {
        driver().loadMore(vc->tableView());
        settle();
    }
    const auto asked = sent(kParticipants);
    ASSERT_EQ(asked.size(), 3u);
    const std::size_t sizes[] = {20, 40, 45};
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].method, "GET");
        EXPECT_EQ(asked[i].query.at("bonusGoodsId"), "901");
        EXPECT_EQ(asked[i].query.at("page"), std::to_string(i + 1));
        EXPECT_EQ(asked[i].query.at("pageSize"), "20");
        // Nobody's session goes with a question anybody may ask.
        EXPECT_FALSE(asked[i].header("token"));
    }
    EXPECT_EQ(vc->takePartArray().size(), sizes[2]);
    const std::string whole = driver().render(true).text;
    EXPECT_NE(whole.find("(No more data)"), std::string::npos) << whole;
    EXPECT_NE(whole.find("A1144"), std::string::npos) << whole;
    auto footer = hv::RefreshFooter::of(*vc->tableView());
    ASSERT_TRUE(footer);
    // 45 rows at 20 a page round up to three pages, the last with 5 rows.
    EXPECT_NE(footer->title(hv::RefreshState::Refreshing).find("共3頁"), std::string::npos);
    // A pull drops what was loaded and starts again from page 1.
    ASSERT_TRUE(driver().pull(vc->tableView()).ok);
    settle();
    EXPECT_EQ(sent(kParticipants).back().query.at("page"), "1");
    EXPECT_EQ(vc->takePartArray().size(), 20u);
}

TEST_F(DrawParticipantsTest, AFailedPageKeepsTheRowsShownAndSaysWhy) {
    answerPaged(kParticipants, "bonusOrderInfo", crowd(45), "GET");
    auto vc = openList();
    ASSERT_EQ(vc->takePartArray().size(), 20u);
    // Page 1 is already in, so the failure hits page 2. The screen shows a general message for
    // this status, not the text in the body.
    server().answer("GET", "/vlhb/" + std::string(kParticipants), 500, Json{{"errormessage", "系統繁忙"}});
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(vc->takePartArray().size(), 20u);
    const std::string screen = driver().render(true).text;
    // The row for an empty list must stay away, since 20 people are still listed.
    EXPECT_EQ(screen.find("無數據顯示！"), std::string::npos) << screen;
    EXPECT_NE(screen.find("A1100"), std::string::npos) << screen;
    EXPECT_NE(screen.find("overlay: 未知異常！"), std::string::npos) << screen;
}

TEST_F(DrawParticipantsTest, NoParticipantsShowOneEmptyRowAndAMissingPortraitShowsThePlaceholder) {
    answerPaged(kParticipants, "bonusOrderInfo", {}, "GET");
    auto vc = openList();
    EXPECT_NE(driver().screen().find("無數據顯示！"), std::string::npos) << driver().screen();
    // The same page is filled by a pull, which also shows that the empty row gives way to real
    // ones.
    answerPaged(kParticipants, "bonusOrderInfo", crowd(1), "GET");
    ASSERT_TRUE(driver().pull(vc->tableView()).ok);
    settle();
    auto row = std::dynamic_pointer_cast<ParticipantCell>(vc->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->headImage()->image());
    EXPECT_EQ(row->headImage()->image()->name(), "placeholder");
}

}  // namespace
