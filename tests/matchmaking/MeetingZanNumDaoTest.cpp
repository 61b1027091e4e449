/*
 * Checks the count of zans that one employee gives one member in a day, kept in the database that
 * DBConnect opens. The fixture opens the database for each test, and a helper alternates asking
 * and counting until the DAO refuses. The counts belong to the logged-in employee, so a test logs
 * in before it uses the DAO. The last test needs no login and checks only which calendar day a
 * moment falls on.
 */
#include "matchmaking/records/MeetingZanNumDao.h"

#include "core/DBConnect.h"
#include "platform/core/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

class MeetingZanNumDaoTest : public MeetingFixture {
protected:
    MeetingZanNumDaoTest() {
        DBConnect::sharedDBConnect().openDB();
        DBConnect::sharedDBConnect().createTables();
    }
    ~MeetingZanNumDaoTest() override { DBConnect::sharedDBConnect().closeDB(); }
    // Zans as the member page gives them: asked, then counted once taken.
    int zanUntilRefused(const std::string& empNo, const std::string& day) {
        int taken = 0;
        // The bound of 20 ends the loop if the DAO never refuses, so a lost limit shows up as 20
        // instead of 10 and not as a hang.
        while (taken < 20 && dao.mayZan(empNo, day)) {
            EXPECT_TRUE(dao.countZan(empNo, day));
            ++taken;
        }
        return taken;
    }
    // Built before the constructor body runs, thus before openDB; its own construction must not
    // need an open connection.
    MeetingZanNumDao dao;
};

TEST_F(MeetingZanNumDaoTest, TenADayPerMemberThenTheCountStartsAgainTheNextDay) {
    loginMember("A0001", "1", true);
    // The refusal is read back as an overlay text, so a screen is up before the eleventh ask.
    window = show(std::make_shared<ViewController>());
    EXPECT_EQ(zanUntilRefused("B1001", "20260101"), 10);
    EXPECT_EQ(dao.queryZanNumByEmpNo("B1001", "20260101"), 10);
    settle();
    EXPECT_EQ(errors(), std::vector<std::string>{"每天最多給ta點10個贊哦。"});
    EXPECT_TRUE(dao.mayZan("B1001", "20260102"));
    EXPECT_TRUE(dao.countZan("B1001", "20260102"));
    // Carrying the old day's number over would give 11 here.
    EXPECT_EQ(dao.queryZanNumByEmpNo("B1001", "20260102"), 1);
    EXPECT_EQ(dao.queryZanNumByEmpNo("B1001"), 1);  // one row per pair, reused
}

TEST_F(MeetingZanNumDaoTest, EachEmployeeOnThePhoneHasTheirOwnCount) {
    loginMember("A0001", "1", true);
    EXPECT_EQ(zanUntilRefused("B1001", "20260101"), 10);
    loginMember("A0002", "0", true);
    EXPECT_EQ(dao.queryZanNumByEmpNo("B1001", "20260101"), 0);
    EXPECT_TRUE(dao.mayZan("B1001", "20260101"));
}

// Numbers are bound, never written into the statement.
TEST_F(MeetingZanNumDaoTest, AQuoteInANumberIsData) {
    loginMember("A0001", "1", true);
    // Pasted into a quoted SQL literal, this text would close the quote and add a condition that
    // holds for every row.
    const std::string odd = "B1' OR '1'='1";
    EXPECT_TRUE(dao.countZan(odd, "20260101"));
    EXPECT_EQ(dao.queryZanNumByEmpNo(odd, "20260101"), 1);
    EXPECT_EQ(dao.queryZanNumByEmpNo("B1001", "20260101"), 0);
}

// The day the server counts its ten by: the campus's, whatever the phone's zone.
TEST_F(MeetingZanNumDaoTest, TheDayIsTheCampusDay) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-01-01 15:59", "20260101"},  // campus 23:59
        {"2026-01-01 16:00", "20260102"},  // campus midnight
        {"2026-01-01 23:59", "20260102"},  // campus 07:59
        {"2026-01-02 00:00", "20260102"},  // campus 08:00, a new GMT day
    };
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Shanghai"}) {
        DeviceZone device(zone);
        for (const auto& [gmt, day] : cases) {
            // Parsed as GMT explicitly, so the zone set for this round can affect only dayOf.
            const Date moment = *DateFormatter("yyyy-MM-dd HH:mm", std::nullopt, TimeZone::gmt()).parse(gmt);
            EXPECT_EQ(MeetingZanNumDao::dayOf(moment), day) << gmt << " GMT in " << zone;
        }
    }
}

}  // namespace
}  // namespace hv::test
