/*
 * Drives the movie sign-up flow as a person would: the offer list, the sheet opened from a row,
 * the request it sends and the screens that follow. The fixture fixes the login, the clock and the
 * server's answers, open() shows the list, and signUpFrom() taps a row's button and hands back the
 * sheet. Results are read from the sheet's fields, the messages on screen and the requests the
 * test server recorded. Requests finish during settle(), so it has to run before their outcome is
 * read.
 */
#include <gtest/gtest.h>

#include "campus/movies/MovieListViewController.h"
#include "campus/movies/MovieOfferCell.h"
#include "campus/movies/MovieTicketsViewController.h"
#include "campus/movies/TicketSignUpSheet.h"
#include "core/Navigator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "tests/campus/movies/MovieTestSupport.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/pickers/PickerSheet.h"

namespace hv::test {
namespace {

using MovieList = MovieListViewController;
using Sheet = TicketSignUpSheet;

// Carries two department numbers that must not be mixed up: deptNo goes to the top level of the
// sign-up body, departmentNo goes inside userMovies as departNo. departmentName is the text the
// sheet shows.
const Json kEmployee{{"emp", {{"empNo", "A0001"}, {"deptNo", "D100"}, {"departmentNo", "D100-1"},
                               {"departmentName", "資訊處"}}}};

class MovieListTest : public AppFixture {
protected:
    // The answers are set before a screen exists, ready for the requests it sends. The records
    // list is answered as empty because a successful sign-up opens that screen.
    void SetUp() override {
        loginAs("A0001");
        // 2026-12-14 12:00 at the campus.
        clock().setWallNow(WallTime(std::chrono::seconds(1797220800)));
        answer(Sheet::kEmployeePath, kEmployee);
        answer(Sheet::kSignUpPath, Json{{"success", true}});
        answerPaged(MovieTicketsViewController::kListPath, "userMoviesList", {});
    }
    // The list answer must be in place before the screen is shown. A second call in one test
    // replaces both the answer and the window, which gives each case of a table a fresh screen.
    std::shared_ptr<MovieList> open(std::vector<Json> offers) {
        answerPaged(MovieList::kListPath, "movieInfoList", std::move(offers));
        auto screen = Navigator::make<MovieList>(MovieList::kStoryboard, MovieList::kIdentifier);
        EXPECT_TRUE(screen);
        window = show(screen);
        settle();
        return screen;
    }
    std::shared_ptr<MovieOfferCell> row(MovieList& screen, std::size_t index) {
        return std::dynamic_pointer_cast<MovieOfferCell>(screen.tableView()->cellForRowAtIndexPath({0, index}));
    }
    // Opens the sheet from the row's sign-up button, as a person does.
    std::shared_ptr<Sheet> signUpFrom(MovieList& screen, std::size_t index) {
        auto cell = row(screen, index);
        // ASSERT_ macros need a void function, so the failure is noted with EXPECT_ and null is
        // returned; the callers then stop at their own ASSERT_TRUE(sheet).
        EXPECT_TRUE(cell);
        if (!cell) return nullptr;
        EXPECT_TRUE(driver().tap(cell->signUpBtn).ok);
        settle();
        return screen.sheet();
    }
    void typeCount(Sheet& sheet, const std::string& text) {
        driver().tap(sheet.amountLabel);
        // Empty text skips the typing, so the field is merely entered and left; the sheet must
        // turn that into a count of 1, even from 99.
        if (!text.empty()) driver().type(sheet.amountLabel, text);
        sheet.amountLabel->resignFirstResponder();
    }
    std::vector<Json> signUps() {
        std::vector<Json> bodies;
        // A body that is not JSON becomes a null entry, so the size of the result still equals the
        // number of requests.
        for (const auto& request : sent(Sheet::kSignUpPath)) bodies.push_back(request.json().value_or(Json()));
        return bodies;
    }
    CampusZone zone;
    std::shared_ptr<Window> window;
};

TEST_F(MovieListTest, OffersListWithTitleAndEmptyRow) {
    auto screen = open({});
    EXPECT_EQ(screen->title(), "觀影報名");
    EXPECT_NE(driver().screen().find(MovieList::kEmptyText), std::string::npos);
    EXPECT_EQ(rowsToTap(), std::vector<std::string>{});
    auto first = sent(MovieList::kListPath);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].json()->value("page", 0), 1);
    EXPECT_EQ(first[0].json()->value("pageSize", 0), 10);
}

TEST_F(MovieListTest, AFurtherPageNeverRepeatsAnOfferShown) {
    // The server repeats two offers of page 1 on page 2.
    std::vector<Json> offers = testOffers(10);
    // Page 2 holds 501, 502 and 599. The first two are already on page 1, so the list grows from
    // 10 to 11 and not to 13.
    offers.push_back(testOffer(501));
    offers.push_back(testOffer(502));
    offers.push_back(testOffer(599));
    auto screen = open(offers);
    ASSERT_EQ(screen->offers().size(), 10u);
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
    settle();
    ASSERT_EQ(screen->offers().size(), 11u);
    EXPECT_EQ(screen->offers().back().moviesInfoId, 599);
}

TEST_F(MovieListTest, TheSheetShowsTheFilmAndKeepsTheCountWithinOneToNinetyNine) {
    auto screen = open(testOffers(2));
    EXPECT_FALSE(screen->sheetShown());
    auto sheet = signUpFrom(*screen, 0);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(screen->sheetShown());
    EXPECT_EQ(sheet->movieNameLabel->text(), "園區影城-長河之歌501[3D]");
    EXPECT_EQ(sheet->orgField->text(), "資訊處");
    EXPECT_FALSE(sheet->orgField->isEnabled());
    EXPECT_EQ(sheet->amountLabel->text(), "1");
    EXPECT_EQ(sheet->priceLabel->text(), "35.5元");

    // Minus at one does nothing; plus counts up and the total follows in exact money.
    driver().tap(sheet->minusBtn);
    EXPECT_EQ(sheet->amountLabel->text(), "1");
    driver().tap(sheet->addBtn);
    driver().tap(sheet->addBtn);
    EXPECT_EQ(sheet->amountLabel->text(), "3");
    EXPECT_EQ(sheet->totalPriceLabel->text(), "106.5元");

    struct Case {
        const char* typed;
        const char* count;
        const char* total;
        bool tooMany;
    };
    // 99 times 35.5 is 3514.5. Typing 99 gives no message, 150 is cut to 99 with one, and the
    // twenty-digit entry, too large for a 64-bit integer, must end the same way. Empty and 0 are
    // raised to 1.
    const Case cases[] = {{"150", "99", "3514.5元", true}, {"", "1", "35.5元", false},
                          {"0", "1", "35.5元", false},     {"99", "99", "3514.5元", false},
                          {"99999999999999999999", "99", "3514.5元", true}};
    for (const Case& c : cases) {
        typeCount(*sheet, c.typed);
        EXPECT_EQ(sheet->amountLabel->text(), c.count) << c.typed;
        EXPECT_EQ(sheet->totalPriceLabel->text(), c.total) << c.typed;
        const auto messages = overlayTexts();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), Sheet::kTooMany) > 0, c.tooMany) << c.typed;
        // Without this wait the message from 150 could still be on screen when the next case
        // expects none.
        driver().advance(3);  // the message fades
    }
    // At 99 plus does nothing.
    driver().tap(sheet->addBtn);
    // The last case left 99 in the field, so the tap above starts at the upper limit.
    EXPECT_EQ(sheet->amountLabel->text(), "99");
    // Letters never reach the count.
    typeCount(*sheet, "2a");
    EXPECT_EQ(sheet->amountLabel->text(), "2");
}

TEST_F(MovieListTest, AOneDayTicketNeedsADayWithinItsShowingFromToday) {
    struct Case {
        Json extra;
        const char* earliest;
        const char* latest;
    };
    // The earliest day is the later of today, 2026-12-14, and the first showing day: a start on
    // the 10th gives the 14th, a start on the 17th gives the 17th. The latest is the last showing
    // day.
    const Case cases[] = {
        {Json::object(), "2026-12-14", "2026-12-20"},  // showing since the 10th: from today
        {{{"movieStartDate", "2026-12-17T00:00:00"}}, "2026-12-17", "2026-12-20"},
    };
    for (const Case& c : cases) {
        auto screen = open({testOffer(501, c.extra)});
        auto sheet = signUpFrom(*screen, 0);
        ASSERT_TRUE(sheet);
        driver().tap(sheet->submitBtn);
        settle();
        EXPECT_EQ(overlayTexts(), std::vector<std::string>{Sheet::kNoDay});
        EXPECT_TRUE(signUps().empty());
        driver().advance(3);

        driver().tap(sheet->movieTimeField);
        auto picker = sheet->dayPicker()->datePicker();
        ASSERT_TRUE(picker);
        driver().pickDate(picker, "2026-12-01");  // held at the earliest day
        driver().tap("確定");
        EXPECT_EQ(sheet->movieTimeField->text(), c.earliest) << c.extra.dump();
        driver().tap(sheet->movieTimeField);
        driver().pickDate(sheet->dayPicker()->datePicker(), "2027-01-31");
        driver().tap("確定");
        EXPECT_EQ(sheet->movieTimeField->text(), c.latest) << c.extra.dump();
        // Cancelling keeps the day chosen.
        driver().tap(sheet->movieTimeField);
        driver().pickDate(sheet->dayPicker()->datePicker(), "2026-12-18");
        driver().tap(sheet->dayPicker()->subviews().front());
        // The picker stood on the 18th when it was closed without confirming, and the field still
        // holds the 20th.
        EXPECT_EQ(sheet->movieTimeField->text(), c.latest);
    }
}

// The film day is the campus day picked, from today at the campus to the last showing
// day, and is sent as that day, on a device in any zone at any hour.
TEST_F(MovieListTest, TheFilmDayIsTheCampusDayPickedInEveryZone) {
    // Campus time is eight hours ahead of GMT, so 16:00 GMT on the 14th is midnight on the 15th
    // there. A failing ASSERT_ returns from the lambda, so it ends one device moment and not by
    // itself the whole test.
    onEachPickingDevice(clock(), "2026-12-14", [&](const DeviceMoment& moment) {
        // From 16:00 GMT on, the campus is a day ahead.
        const std::string today = moment.gmtHour >= 16 ? "2026-12-15" : "2026-12-14";
        auto screen = open(testOffers(1));
        auto sheet = signUpFrom(*screen, 0);
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(driver().tap(sheet->movieTimeField).ok);
        ASSERT_TRUE(sheet->dayPicker()->datePicker());
        // The pick reports the day it was held at, which must be the campus day even where the
        // device's own date differs.
        EXPECT_EQ(driver().pickDate(sheet->dayPicker()->datePicker(), "2026-12-01").message,
                  "the picker goes no further: it shows " + today);
        ASSERT_TRUE(driver().tap("確定").ok);
        EXPECT_EQ(sheet->movieTimeField->text(), today);
        ASSERT_TRUE(driver().tap(sheet->movieTimeField).ok);
        EXPECT_EQ(driver().pickDate(sheet->dayPicker()->datePicker(), "2026-12-16").message, "");
        ASSERT_TRUE(driver().tap("確定").ok);
        EXPECT_EQ(sheet->movieTimeField->text(), "2026-12-16");
        ASSERT_TRUE(driver().tap(sheet->submitBtn).ok);
        settle();
        const auto bodies = signUps();
        // back() reads the newest request, since those of earlier moments may still be in the
        // record.
        ASSERT_FALSE(bodies.empty());
        EXPECT_EQ(bodies.back().value(Json::json_pointer("/userMovies/movieDate"), std::string()), "2026-12-16T00:00:00");
        // A successful sign-up raises an alert; it is dismissed so that it does not carry over
        // into the next round.
        AlertView::dismissAllForTesting();
    });
}

TEST_F(MovieListTest, ASignUpSendsTheFilmDayCountAndDepartmentThenOpensTheRecordsWithThePaymentNote) {
    auto screen = open(testOffers(1));
    auto sheet = signUpFrom(*screen, 0);
    ASSERT_TRUE(sheet);
    driver().tap(sheet->addBtn);
    driver().tap(sheet->movieTimeField);
    driver().pickDate(sheet->dayPicker()->datePicker(), "2026-12-16");
    driver().tap("確定");
    driver().tap(sheet->submitBtn);
    // Read before settle(), while the sign-up is still under way; a button left enabled here would
    // let a second tap send a second sign-up.
    EXPECT_FALSE(sheet->submitBtn->isEnabled());  // one tap, one sign-up
    settle();

    auto requests = sent(Sheet::kSignUpPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("token"), "test-token");
    // The whole body is compared, so an extra key fails as well as a missing one. One tap on plus
    // makes the count 2, and the day goes out as midnight with no zone.
    EXPECT_EQ(*requests[0].json(),
              (Json{{"userMovies",
                     {{"movieInfo", {{"filmName", "長河之歌501"}, {"applyEndDate", "2026-12-15T18:00:00"}}},
                      {"moviesInfoId", 501},
                      {"movieNum", 2},
                      {"movieDate", "2026-12-16T00:00:00"},
                      {"departNo", "D100-1"}}},
                    {"deptNo", "D100"}}));
    EXPECT_FALSE(screen->sheetShown());
    EXPECT_TRUE(std::dynamic_pointer_cast<MovieTicketsViewController>(
        screen->navigationController()->topViewController()));
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), MovieList::kSignedUpNote);
}

TEST_F(MovieListTest, WholePeriodAndOtherTicketsSendNoDayAndAMissingNameDropsNothingElse) {
    struct Case {
        Json extra;
        Json userMovies;
    };
    // Type C goes out with no day chosen, where type A would be stopped by a message. Its filmName
    // is also removed, and the key must then be left out of movieInfo rather than sent as null or
    // empty.
    const Case cases[] = {
        {{{"ticketType", "B"}},
         {{"movieInfo", {{"filmName", "長河之歌501"}, {"applyEndDate", "2026-12-15T18:00:00"}}},
          {"moviesInfoId", 501}, {"movieNum", 1}, {"departNo", "D100-1"}}},
        {{{"ticketType", "C"}, {"filmName", nullptr}},
         {{"movieInfo", {{"applyEndDate", "2026-12-15T18:00:00"}}},
          {"moviesInfoId", 501}, {"movieNum", 1}, {"departNo", "D100-1"}}},
    };
    for (const Case& c : cases) {
        // Requests pile up across cases, so they are cleared to let bodies.size() count this case
        // alone.
        server().clearRequests();
        auto screen = open({testOffer(501, c.extra)});
        auto sheet = signUpFrom(*screen, 0);
        ASSERT_TRUE(sheet);
        if (c.extra.value("ticketType", "") == "B") {
            EXPECT_TRUE(sheet->movieTimeField->isHidden());
            EXPECT_EQ(sheet->movieTimeLabel->text(), "2026-12-10~2026-12-20");
        }
        driver().tap(sheet->submitBtn);
        settle();
        auto bodies = signUps();
        ASSERT_EQ(bodies.size(), 1u) << c.extra.dump();
        EXPECT_EQ(bodies[0]["userMovies"], c.userMovies) << c.extra.dump();
        AlertView::dismissAllForTesting();
    }
}

TEST_F(MovieListTest, WithoutTheEmployeesRecordTheSignUpAsksForItFirstAndNeverLeavesWithoutTheDepartment) {
    // The failure holds for one request. After it the answer from SetUp applies again, so asking a
    // second time succeeds.
    server().answerOnce("POST", std::string("/vlhb/") + Sheet::kEmployeePath, 500, Json{{"errormessage", "忙碌"}});
    // Type B needs no day, so the submit lacks nothing but the employee's record.
    auto screen = open({testOffer(501, {{"ticketType", "B"}})});
    auto sheet = signUpFrom(*screen, 0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->orgField->text(), "");
    driver().advance(3);
    driver().tap(sheet->submitBtn);
    settle();
    // One request failed before the submit and one was made by it; the sign-up that follows
    // carries both department numbers.
    EXPECT_EQ(sent(Sheet::kEmployeePath).size(), 2u);
    auto bodies = signUps();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["deptNo"], "D100");
    EXPECT_EQ(bodies[0]["userMovies"]["departNo"], "D100-1");
    EXPECT_EQ(sheet->orgField->text(), "資訊處");
}

TEST_F(MovieListTest, ATapAboveTheSheetClosesItUnlessAFieldIsEdited) {
    auto screen = open(testOffers(1));
    auto sheet = signUpFrom(*screen, 0);
    ASSERT_TRUE(sheet);
    // Entering the count field starts an edit. The first tap on the dimmed area lands but leaves
    // the sheet open; once the field has given up focus the same tap closes it.
    driver().tap(sheet->amountLabel);
    EXPECT_TRUE(driver().tap(MovieList::kDimmingId).ok);
    EXPECT_TRUE(screen->sheetShown());
    sheet->amountLabel->resignFirstResponder();
    EXPECT_TRUE(driver().tap(MovieList::kDimmingId).ok);
    EXPECT_FALSE(screen->sheetShown());
}

TEST_F(MovieListTest, PicturesOpenInThePhotoBrowser) {
    auto screen = open(testOffers(1));
    auto cell = row(*screen, 0);
    ASSERT_TRUE(cell);
    // The cell's selection callback is called directly with the first picture, in place of a tap
    // on the carousel. The browser must still receive both pictures of the offer, not just the one
    // chosen.
    cell->foucusImageFrameDidSelectItem(*cell->carousel(), cell->carousel()->items().front());
    settle();
    auto top = screen->navigationController()->topViewController();
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(top);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoCount(), 2u);
}

}  // namespace
}  // namespace hv::test
