#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Sets the process's zone (what `localtime` reads) for its lifetime.
class ProcessZone {
public:
    explicit ProcessZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) previous_ = was, had_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ProcessZone() {
        if (had_) setenv("TZ", previous_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string previous_;
    bool had_ = false;
};

Json jsonOf(const Answer& answer) { return parseJson(answer.body).value_or(Json()); }

// A server apart keeps campus time whatever zone its machine is in. At 23:30 GMT on the
// last day of November (07:30 on 1 December at the campus) on a machine set to GMT and on
// one set to Los Angeles (15:30 on 30 November), what it stamps, the days its seeds count
// from and its "today" are the campus's.
TEST(CampusClockTest, StampsSeedDaysAndTodayAreTheCampussInAnyZone) {
    for (const char* zone : {"UTC", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        ProcessZone process(zone);
        test::DeviceZone device(zone);
        ManualClockScope scope;
        scope.clock().setWallNow(WallTime(std::chrono::seconds(1796081400)));  // 2026-11-30T23:30:00Z
        Sandbox sandbox;
        const std::string token = sandbox.issueSession("A0001");

        EXPECT_EQ(sandbox.clock().text(), "2026-12-01T07:30:00");
        // A comment written now.
        ASSERT_EQ(test::postToSandbox(sandbox, "au/announcementMsg_saveReply.action", token,
                                      Json{{"keyword", "301"}, {"message", "菜單很實用"}})
                      .status,
                  200);
        Json comments = jsonOf(test::postToSandbox(sandbox, "nau/announcementMsg_queryMsgFirst3.action", token,
                                                   Json{{"keyword", "301"}}));
        EXPECT_EQ(jsonText(comments["list"][0], "messageTime"), "2026-12-01T07:30:00") << comments.dump();
        // Offer 503 opens today and closes for sign-ups at 18:00 today, both at the campus.
        Json offers = jsonOf(test::postToSandbox(sandbox, "hr_nau/MoviesApply_queryMovieInfoNew.action", token,
                                                 Json{{"page", 1}, {"pageSize", 10}}));
        bool found = false;
        for (Json& offer : offers["movieInfoList"])
            if (jsonInt(offer, "moviesInfoId") == 503) {
                found = true;
                EXPECT_EQ(jsonText(offer, "movieStartDate"), "2026-12-01T00:00:00");
                EXPECT_EQ(jsonText(offer, "applyEndDate"), "2026-12-01T18:00:00");
            }
        EXPECT_TRUE(found) << offers.dump();
        // The payslips run to last month at the campus.
        Json range = jsonOf(test::postToSandbox(sandbox, "au/employeeSearch_querySalaryInfoStartDate.action", token, Json::object()));
        EXPECT_EQ(jsonText(range, "salaryEndDate").substr(0, 7), "2026-11") << range.dump();
    }
}

// What falls due after minutes can be seen to fall due: the server's clock moves on as a
// whole.
TEST(CampusClockTest, TheClockOperationMovesEveryStampOn) {
    ManualClockScope scope;
    scope.clock().setWallNow(WallTime(std::chrono::seconds(1797291000)));  // 2026-12-14T23:30:00Z
    Sandbox sandbox;
    EXPECT_EQ(sandbox.operate("clock", {"advance", "1800"}).value_or(""), "clock: 2026-12-15T08:00:00");
    EXPECT_EQ(sandbox.clock().day(0), "2026-12-15T00:00:00");
    EXPECT_EQ(sandbox.clock().day(-15), "2026-11-30T00:00:00");
    EXPECT_EQ(sandbox.operate("clock", {"advance", "-5"}).value_or(""), "usage: clock advance SECONDS");
}

}  // namespace
