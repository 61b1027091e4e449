/*
 * Tests the activity detail page: when it offers signing up or cancelling, and what cancelling
 * sends. Each test builds an activity as JSON with times relative to the clock, pushes the page
 * onto a navigation stack and reads its button, stamp and labels. Because the times are worked out
 * from the clock at the moment of the call, the clock has to be set before the activities are
 * built. The cancel test goes on through the alert to the request and the page's closing.
 */
#include <gtest/gtest.h>

#include "campus/activities/ActivityDetailTableViewController.h"
#include "campus/activities/ActivityViewController.h"
#include "core/CampusCalendar.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "platform/core/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"

namespace hv::test {
namespace {

using DetailPage = ActivityDetailTableViewController;

// A server text `hours` from now: the campus's wall clock, as the server writes it.
std::string hoursFromNow(double hours) {
    // Negative hours lie in the past. With the clock at noon, -1 gives 11:00 the same day and 48
    // gives noon two days later.
    return CampusCalendar::text(Date::now().dateByAddingTimeInterval(hours * 3600), ServerDate::kPattern);
}

class ActivityDetailTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    // The page is pushed from a plain controller, so it has a stack to go back on when it closes.
    // The check for null here does not stop the test, so callers assert the result again.
    std::shared_ptr<DetailPage> open(const Json& activity) {
        auto list = std::make_shared<ViewController>();
        window = show(list);
        auto detail = Navigator::push<DetailPage>(*list, ActivityViewController::kStoryboard, DetailPage::kIdentifier,
                                         Json{{"activityDetail", activity}});
        EXPECT_TRUE(detail);
        settle();
        return detail;
    }
    std::shared_ptr<Window> window;
};

// The server's times are the campus's wall clock and so is "now" they are held against,
// on a device in any zone.
TEST_F(ActivityDetailTest, SignUpsAreTakenFromTheOpeningMomentToTheEndOfTheLastDay) {
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        DeviceZone device(zone);
        // Noon at the campus, so that "earlier today" is a moment of today.
        const std::string today = CampusCalendar::todayText();
        const auto noon = CampusCalendar::read(today + " 12:00:00", "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(noon);
        // Must come before the cases below, whose times are counted from this noon.
        clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(noon->timeIntervalSince1970()))));
        // Four hours before the noon set above: already past as a moment, but still on today's
        // date.
        const std::string endOfToday = today + "T08:00:00";
        struct Case {
            const char* what;
            std::string start, end, isEnter;
            bool button, stamp;
            const char* title;
        };
        // The opening counts to the moment, the closing by the day. A start at 13:00 today gives
        // no button yet, while an end at 08:00 today still does. For "closed yesterday", 30 hours
        // before noon is 06:00 the day before. The stamp follows isEnter alone and stays after
        // closing, and an empty closing time gives no button.
        const std::vector<Case> cases = {
            {"opened an hour ago, later the same day than its midnight", hoursFromNow(-1), hoursFromNow(48), "N", true, false,
             "我要報名"},
            {"opens in an hour", hoursFromNow(1), hoursFromNow(48), "N", false, false, ""},
            {"closes today at a moment already past: the day counts whole", hoursFromNow(-48), endOfToday, "N", true, false,
             "我要報名"},
            {"closed yesterday", hoursFromNow(-72), hoursFromNow(-30), "Y", false, true, ""},
            {"signed up, within", hoursFromNow(-2), hoursFromNow(30), "Y", true, true, "取消報名"},
            {"no closing time", hoursFromNow(-2), "", "N", false, false, ""},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            auto detail = open(Json{{"activityInfoId", "8101"}, {"activityName", "籃球賽"}, {"signStartTime", c.start},
                                    {"signEndTime", c.end}, {"isEnter", c.isEnter}, {"enterLimit", 40}});
            ASSERT_TRUE(detail);
            EXPECT_EQ(!detail->submitBtn->isHidden(), c.button);
            EXPECT_EQ(!detail->signUpImg->isHidden(), c.stamp);
            // The title is compared only where the button is visible.
            if (c.button) EXPECT_EQ(detail->submitBtn->currentTitle(), c.title);
            // The activity carries a limit but no number of people signed up, which then reads 0.
            EXPECT_EQ(detail->acPartLabel->text(), "40人[已報名0人]");
        }
    }
}

TEST_F(ActivityDetailTest, CancellingAsksFirstAndSendsTheActivity) {
    // The id is a number here and a string in the test above; the request further down must send
    // it as the string "8102".
    auto detail = open(Json{{"activityInfoId", 8102}, {"activityName", "中秋聯歡晚會"},
                            {"signStartTime", hoursFromNow(-5)}, {"signEndTime", hoursFromNow(40)}, {"isEnter", "Y"},
                            {"adviceEmpName", "林淑芬"}});
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->acAdviceLabel->text(), "林淑芬  ");
    // No activity time was given, so the label says that it is not settled yet.
    EXPECT_EQ(detail->acTimeLabel->text(), "活動時間還未確定");
    ASSERT_TRUE(driver().tap("取消報名").ok) << driver().screen();
    // Turns the question down, after which nothing may have been sent.
    ASSERT_TRUE(driver().tapAlertButton("取消").ok);
    settle();
    EXPECT_TRUE(sent(DetailPage::kCancelPath).empty());
    answer(DetailPage::kCancelPath, Json{{"success", true}});
    ASSERT_TRUE(driver().tap("取消報名").ok);
    ASSERT_TRUE(driver().tapAlertButton("確定").ok);
    settle();
    ASSERT_EQ(sent(DetailPage::kCancelPath).size(), 1u);
    // A body that is absent or not JSON becomes an empty value, so the comparison fails instead of
    // the test breaking off.
    EXPECT_EQ(sent(DetailPage::kCancelPath)[0].json().value_or(Json()), (Json{{"activityInfoId", "8102"}}));
    EXPECT_EQ(sent(DetailPage::kCancelPath)[0].header("token"), "test-token");
    // After a successful cancel the page must no longer be on top. Once it has left the stack it
    // may have no navigation controller at all, and the null used then also differs from the page.
    EXPECT_NE(detail->navigationController() ? detail->navigationController()->topViewController() : nullptr,
              std::static_pointer_cast<ViewController>(detail));
}

}  // namespace
}  // namespace hv::test
