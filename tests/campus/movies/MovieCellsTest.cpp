/*
 * Fills the offer row and the ticket row of the movie screens from JSON and compares their labels,
 * hidden flags, colours and heights with fixed texts. The JSON is parsed into a record, the record
 * is handed to a cell's setter, and the cell's public labels are read back, with no window or
 * server involved. The table-driven tests push their cases through one cell in order, so a value
 * left over from an earlier record fails a later case.
 */
#include <gtest/gtest.h>

#include "campus/movies/MovieOfferCell.h"
#include "campus/movies/MovieTicketCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/campus/movies/MovieTestSupport.h"

namespace hv::test {
namespace {

// A null in `extra` yields a record parsed from JSON that lacks the key, not from JSON that holds
// a null.
MovieOffer offerOf(const Json& extra) { return recordFromJson<MovieOffer>(testOffer(501, extra)); }

// The order of the cases matters: the type B ticket hides the running time and shows the remark,
// and later rows must undo both. The last row brings back [3D] and the 120 minutes after two rows
// without them.
TEST(MovieOfferCellTest, OneReusedRowShowsEachOfferWhole) {
    struct Case {
        Json extra;
        const char* today;
        const char* title;
        const char* length;  // empty: hidden
        bool remarkShown;
        bool signUpOn;
    };
    const Case cases[] = {
        // Closing at 18:00 today: open through the whole day.
        {Json::object(), "2026-12-15", "長河之歌501[3D]", "120分鐘", false, true},
        {Json::object(), "2026-12-16", "長河之歌501[3D]", "120分鐘", false, false},
        // A whole-period ticket shows neither dimension nor running time.
        {{{"ticketType", "B"}, {"remark", "憑工卡取票"}}, "2026-12-14", "長河之歌501", "", true, true},
        {{{"dimensionName", ""}, {"movieLength", nullptr}}, "2026-12-14", "長河之歌501", "", false, true},
        {{{"ticketType", "C"}}, "2026-12-14", "長河之歌501[3D]", "120分鐘", false, true},
    };
    auto cell = std::make_shared<MovieOfferCell>();
    for (const Case& c : cases) {
        // The day is passed in as text, so no clock is needed: with sign-up ending on 2026-12-15
        // the button is on for the 15th and off for the 16th.
        cell->setMovieInfo(offerOf(c.extra), c.today);
        const std::string label = c.extra.dump() + " on " + c.today;
        EXPECT_EQ(cell->movieLabel->text(), c.title) << label;
        EXPECT_EQ(cell->movieTimeLabel->isHidden(), std::string(c.length).empty()) << label;
        EXPECT_EQ(cell->movieTimeTitleLabel->isHidden(), std::string(c.length).empty()) << label;
        if (*c.length) EXPECT_EQ(cell->movieTimeLabel->text(), c.length) << label;
        EXPECT_EQ(cell->extraInfoLabel->isHidden(), !c.remarkShown) << label;
        EXPECT_EQ(cell->remarkTitle->isHidden(), !c.remarkShown) << label;
        EXPECT_EQ(cell->signUpBtn->isEnabled(), c.signUpOn) << label;
        EXPECT_EQ(cell->priceLabel->text(), "35.5元");
        EXPECT_EQ(cell->closingDateLabel->text(), "2026-12-15");
        EXPECT_EQ(cell->cinemaLabel->text(), "園區影城");
    }
}

TEST(MovieOfferCellTest, PicturesFillTheCarouselAndAnOfferWithoutNoneIsLeft) {
    auto cell = std::make_shared<MovieOfferCell>();
    cell->setMovieInfo(offerOf(Json::object()), "2026-12-14");
    ASSERT_EQ(cell->carousel()->items().size(), 2u);
    EXPECT_TRUE(cell->carousel()->items()[1].image.ends_with("movies/river-2.png")) << cell->carousel()->items()[1].image;
    EXPECT_EQ(cell->carousel()->items()[1].uniqueId, "7002");
    // An empty affix array on the same cell must clear the two pictures of the first fill.
    cell->setMovieInfo(offerOf({{"affix", Json::array()}}), "2026-12-14");
    EXPECT_TRUE(cell->carousel()->items().empty());
}

TEST(MovieOfferCellTest, RowHeightGrowsWithTheRemarksLines) {
    EXPECT_EQ(MovieOfferCell::heightFor(offerOf(Json::object())), 438);
    // One line of 14-point text is 17 points high.
    EXPECT_EQ(MovieOfferCell::heightFor(offerOf({{"remark", "憑工卡取票"}})), 447 + 17);
    // A remark wider than the row wraps, and every line counts.
    const std::string longRemark = "請於觀影前三十分鐘憑工卡到影城前台取票，逾時座位不予保留，敬請準時入場。";
    // The number of lines depends on how the text wraps, so this is a lower bound: two lines give
    // 447 + 34 = 481.
    EXPECT_GE(MovieOfferCell::heightFor(offerOf({{"remark", longRemark}})), 447 + 2 * 17);
}

TEST(MovieTicketCellTest, StateTextAndColourFollowEachRecordOnAReusedRow) {
    struct Case {
        const char* status;
        const char* text;
        bool red;
    };
    // Status 9 and an empty status both read as expired. The last case repeats status 1 so that
    // red must come back after rows that are not red.
    const Case cases[] = {{"1", "等待付款", true}, {"2", "已付款", false}, {"3", "付款確認", false},
                          {"4", "已取票", false},   {"9", "已過期", false},  {"", "已過期", false},
                          {"1", "等待付款", true}};
    auto cell = std::make_shared<MovieTicketCell>();
    for (const Case& c : cases) {
        cell->setPersonalMovieRecord(recordFromJson<MovieTicketRecord>(testTicket(9001, c.status)));
        EXPECT_EQ(cell->hasPayedLabel->text(), c.text) << c.status;
        EXPECT_EQ(cell->hasPayedLabel->textColor() == Color::red(), c.red) << c.status;
    }
}

TEST(MovieTicketCellTest, PriceIsTheExactTotalThenUnitPriceTimesCount) {
    auto cell = std::make_shared<MovieTicketCell>();
    cell->setPersonalMovieRecord(recordFromJson<MovieTicketRecord>(testTicket(9001, "1")));
    EXPECT_EQ(cell->priceLabel->text(), "106.5元(35.5元X3)");
    EXPECT_EQ(cell->checkIDLabel->text(), "MV9001");
    EXPECT_EQ(cell->signUpPersonLabel->text(), "A0001-王小明");
    EXPECT_EQ(cell->userMovieId(), 9001);
    // A count no sign-up can have totals nothing rather than overflowing.
    Json huge = testTicket(9002, "1");
    // The count is text in the JSON and here is the largest signed 64-bit value, which times 35.5
    // no longer fits that type. The total falls to 0.0 while the count in brackets is still shown
    // as received.
    huge["movieNum"] = "9223372036854775807";
    cell->setPersonalMovieRecord(recordFromJson<MovieTicketRecord>(huge));
    EXPECT_EQ(cell->priceLabel->text(), "0.0元(35.5元X9223372036854775807)");
}

TEST(MovieTicketCellTest, TitleAndViewingTimeByTicketType) {
    struct Case {
        Json extra;
        const char* title;
        const char* time;
        bool lengthShown;
    };
    // The title is cinema, dash, film, then the dimension in brackets, and an empty part takes its
    // dash or brackets with it. Type B drops the dimension and shows the showing period in place
    // of the single film day.
    const Case cases[] = {
        {Json::object(), "園區影城-長河之歌501[3D]", "2026-12-16", true},
        {{{"ticketType", "B"}}, "園區影城-長河之歌501", "2026-12-10~2026-12-20", false},
        {{{"ticketType", "B"}, {"cinemaName", ""}}, "長河之歌501", "2026-12-10~2026-12-20", false},
        {{{"dimensionName", ""}}, "園區影城-長河之歌501", "2026-12-16", true},
        {{{"cinemaName", ""}}, "長河之歌501", "2026-12-16", true},
        // No cinema and no dimension: the film alone, never behind a bare "-".
        {{{"cinemaName", ""}, {"dimensionName", ""}}, "長河之歌501", "2026-12-16", true},
        {{{"movieLength", ""}}, "園區影城-長河之歌501[3D]", "2026-12-16", false},
    };
    auto cell = std::make_shared<MovieTicketCell>();
    for (const Case& c : cases) {
        cell->setPersonalMovieRecord(recordFromJson<MovieTicketRecord>(testTicket(9001, "2", c.extra)));
        EXPECT_EQ(cell->movieInfoLabel->text(), c.title) << c.extra.dump();
        EXPECT_EQ(cell->watchTimeLabel->text(), c.time) << c.extra.dump();
        EXPECT_EQ(cell->movieDurationLabel->isHidden(), !c.lengthShown) << c.extra.dump();
    }
}

TEST(MovieTicketCellTest, RowHeightFromTitleAndRemark) {
    auto plain = recordFromJson<MovieTicketRecord>(testTicket(9001, "1"));
    // The title takes one 17-point line, so the plain row is 137 high. With a one-line remark the
    // sum is 17 + 122 + 17 + 6 = 162.
    EXPECT_EQ(MovieTicketCell::heightFor(plain), 17 + 120);
    auto remarked = recordFromJson<MovieTicketRecord>(testTicket(9001, "1", {{"remark", "憑工卡取票"}}));
    EXPECT_EQ(MovieTicketCell::heightFor(remarked), 17 + 122 + 17 + 6);
}

}  // namespace
}  // namespace hv::test
