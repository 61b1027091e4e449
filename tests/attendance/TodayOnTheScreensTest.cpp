#include <gtest/gtest.h>

#include <regex>

#include "attendance/card/CardByDayView.h"
#include "attendance/card/CardByWeekMonthTableView.h"
#include "attendance/card/ConsumeDetailCell.h"
#include "attendance/card/MealCardSpendingViewController.h"
#include "attendance/daily/AttendanceByDayView.h"
#include "attendance/daily/AttendanceRecordsViewController.h"
#include "attendance/entrance/EntranceCell.h"
#include "attendance/entrance/EntranceTableViewController.h"
#include "core/AppDelegate.h"
#include "core/CampusCalendar.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "sandbox/Sandbox.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace hv::test {
namespace {

// The clock times ("HH:mm", "HH時mm分" as "HH:mm") written in `text`.
std::vector<std::string> clockTimes(const std::string& text) {
    static const std::regex time(R"((\d\d)(?::|時)(\d\d))");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), time); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str() + ":" + (*it)[2].str());
    return found;
}

// A0001's attendance, meal card and door log against the sandbox, whose clock is the
// test's: today shows only what has happened by the campus clock.
class TodayOnTheScreensTest : public AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        loginAs("A0001", sandbox_.issueSession("A0001"));
    }
    // The clock at `campusTime` ("yyyy-MM-dd HH:mm" at the campus).
    void campusAt(const std::string& campusTime) {
        auto at = CampusCalendar::read(campusTime, "yyyy-MM-dd HH:mm");
        ASSERT_TRUE(at) << campusTime;
        clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
    }
    template <typename Screen>
    std::shared_ptr<Screen> open(const std::string& storyboard, const std::string& identifier,
                                 Json values = Json::object()) {
        auto screen = std::dynamic_pointer_cast<Screen>(
            Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier, values));
        if (!screen) return screen;
        window_ = show(screen);
        settle();
        return screen;
    }

    CampusZone zone_;
    hv::sandbox::Sandbox sandbox_;
    std::shared_ptr<Window> window_;
};

// At 09:00 and 18:30 on a work day whose punches run to 19:02 with overtime to 19:00,
// purchases at 11:58, 18:20 and 20:45 and a door reading at 17:40, and at 00:30 on New
// Year's Day: the day's line holds no punch after now and says the day is not over, no
// overtime is reported yet, the day's purchases by now are listed each with its time and
// none after now, no reading after now is listed, and the month's total is what the
// month's list adds up.
TEST_F(TodayOnTheScreensTest, TodayShowsWhatHasHappenedByTheCampusClock) {
    struct Instant {
        const char* campus;
        const char* now;        // "HH:mm"
        const char* yesterday;  // "yyyy-MM-dd"
        std::vector<std::string> bought;  // the day's purchases listed, "HH:mm"
    };
    for (const Instant& at : {Instant{"2026-12-15 09:00", "09:00", "2026-12-14", {}},
                              Instant{"2026-12-15 18:30", "18:30", "2026-12-14", {"11:58", "18:20"}},
                              Instant{"2027-01-01 00:30", "00:30", "2026-12-31", {}}}) {
        SCOPED_TRACE(at.campus);
        ASSERT_NO_FATAL_FAILURE(campusAt(at.campus));
        // The sandbox ends a session left unused for a month: the login is made at the
        // instant the clock now stands at, however far it moved.
        loginAs("A0001", sandbox_.issueSession("A0001"));

        auto attendance = open<AttendanceRecordsViewController>("Direct", "AttendenceNewViewController");
        ASSERT_TRUE(attendance);
        const std::string line = attendance->dayView()->attendanceLbl->text();
        EXPECT_NE(line.find("考勤未結束"), std::string::npos) << line;
        for (const auto& punch : clockTimes(line)) EXPECT_LE(punch, at.now) << line;
        EXPECT_EQ(attendance->dayView()->overtimeLbl->text(), "未提報加班");

        auto card = open<MealCardSpendingViewController>("Direct", "CardNewViewController");
        ASSERT_TRUE(card);
        auto& daily = *card->dayView()->dailyTableView;
        // Each purchase row shows one time of day; a row without one reads as its text.
        std::vector<std::string> listed;
        for (std::size_t row = 0; row < daily.numberOfRowsInSection(0); ++row)
            if (auto cell = std::dynamic_pointer_cast<ConsumeDetailCell>(daily.cellForRowAtIndexPath({0, row}))) {
                const auto times = clockTimes(cell->constimeLabel->text());
                listed.push_back(times.size() == 1 ? times[0] : "'" + cell->constimeLabel->text() + "'");
            }
        EXPECT_EQ(listed, at.bought);
        if (at.bought.empty())
            EXPECT_NE(driver().render(true).text.find("您本日暫無消費記錄"), std::string::npos) << driver().render(true).text;
        const std::string monthTotal = card->dayView()->monthPayLabel->text();
        card->sgc()->tapSegment(2);  // 本月
        settle();
        std::string stamp = std::string(at.campus) + ":00";
        stamp[10] = 'T';
        for (const auto& day : card->cardTableView()->results())
            for (const auto& purchase : day.purchases()) EXPECT_LE(purchase.date, stamp);
        const std::string shown = driver().render(true).text;
        EXPECT_NE(shown.find("合計:" + monthTotal), std::string::npos) << monthTotal << "\n" << shown;

        auto door = open<EntranceTableViewController>(
            EntranceTableViewController::kStoryboard, EntranceTableViewController::kIdentifier,
            Json{{"exceptDate", at.yesterday}});
        ASSERT_TRUE(door);
        auto& table = *door->tableView();
        if (table.numberOfSections() == 3)
            for (std::size_t row = 0; row < table.numberOfRowsInSection(2); ++row) {
                auto cell = std::dynamic_pointer_cast<EntranceCell>(table.cellForRowAtIndexPath({2, row}));
                ASSERT_TRUE(cell);
                for (const auto& time : clockTimes(cell->cardTime->text())) EXPECT_LE(time, at.now);
            }
    }
}

}  // namespace
}  // namespace hv::test
