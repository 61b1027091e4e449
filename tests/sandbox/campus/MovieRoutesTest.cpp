#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The movie routes over the shipped offers (501 one day, 502 whole period, 503 closing
// today, 504 closed) and A0001's 23 seeded sign-ups.
class MovieRoutesTest : public ::testing::Test {
protected:
    Answer call(const std::string& path, const std::string& token, const Json& body) {
        return test::postToSandbox(sandbox, path, token, body);
    }
    Json records(const std::string& token) {
        return parseJson(call("hr/MoviesApply_queryMovieRecord.action", token, {{"page", 1}, {"pageSize", 100}}).body)
            .value_or(Json());
    }
    static Json signUp(long long offer, long long count, const std::string& day = {}) {
        Json movies{{"moviesInfoId", offer}, {"movieNum", count}, {"movieInfo", {{"filmName", "x"}}}};
        if (!day.empty()) movies["movieDate"] = day;
        return Json{{"userMovies", movies}, {"deptNo", "D999"}};
    }
    static std::string day(long long fromToday) { return CampusClock().day(fromToday); }

    test::StillClockScope still;  // one today for the test and the server
    Sandbox sandbox;
};

TEST_F(MovieRoutesTest, ASignUpIsFiledForTheTokensEmployeeWithinTheOffersRules) {
    const std::string token = sandbox.issueSession("A0002");
    struct Case {
        Json body;
        int status;
    };
    const Case cases[] = {
        {signUp(501, 2, day(1)), 200},
        {signUp(502, 1), 200},          // whole period: no day
        {signUp(502, 1, "2026-02-30"), 551},  // nor a day that does not exist
        {signUp(503, 1, day(0)), 200},  // closing today
        {signUp(504, 1, day(0)), 551},  // closed
        {signUp(999, 1, day(1)), 551},  // no such offer
        {signUp(501, 0, day(1)), 551},
        {signUp(501, 100, day(1)), 551},
        {signUp(501, 1, day(-1)), 551},  // a day gone
        {signUp(501, 1, day(11)), 551},  // after the last showing day
        {signUp(501, 1), 551},           // a one-day ticket needs its day
        {signUp(501, 1, "2026-02-30"), 551},
    };
    for (const Case& c : cases) EXPECT_EQ(call("hr_nau/MoviesApply_insertUserMovieInfo.action", token, c.body).status, c.status) << c.body.dump();
    // Without a session nothing is filed, although the path is outside the login groups.
    EXPECT_EQ(call("hr_nau/MoviesApply_insertUserMovieInfo.action", "", signUp(501, 1, day(1))).status, 550);

    Json mine = records(token);
    ASSERT_EQ(mine["userMoviesList"].size(), 5u);  // two seeded, three filed
    Json newest = mine["userMoviesList"][0];
    EXPECT_EQ(newest["empNo"], "A0002");
    EXPECT_EQ(newest["deptNo"], "D100");  // the employee's own department, not the one sent
    EXPECT_EQ(newest["status"], "1");
}

TEST_F(MovieRoutesTest, RecordsPageForTheirEmployeeAndOnlyUnpaidOnesGo) {
    const std::string a = sandbox.issueSession("A0001"), b = sandbox.issueSession("A0002");
    Json page3 = parseJson(call("hr/MoviesApply_queryMovieRecord.action", a, {{"page", 3}, {"pageSize", 10}}).body).value();
    EXPECT_EQ(page3["total"], 23);
    EXPECT_EQ(page3["userMoviesList"].size(), 3u);

    std::map<std::string, long long> byState;
    Json all = records(a);
    for (const Json& record : all["userMoviesList"]) byState.emplace(jsonText(record, "status"), jsonInt(record, "userMoviesId"));
    auto remove = [&](const std::string& token, long long id) {
        Answer answer = call("hr/MoviesApply_deleteMovieRecordById.action", token, {{"userMovieId", id}});
        return answer.status;
    };
    EXPECT_EQ(remove(b, byState["1"]), 551);  // another's
    for (const char* paid : {"2", "3", "4"}) EXPECT_EQ(remove(a, byState[paid]), 551) << paid;
    EXPECT_EQ(remove(a, byState["1"]), 200);
    EXPECT_EQ(remove(a, byState["5"]), 200);
    EXPECT_EQ(records(a)["total"], 21);
}

// Every seeded record that names the day of its showing names one of its film's showing
// days.
TEST_F(MovieRoutesTest, SeededRecordsNameADayTheirFilmIsShown) {
    for (const char* who : {"A0001", "A0002"}) {
        Json all = records(sandbox.issueSession(who));
        ASSERT_FALSE(all["userMoviesList"].empty()) << who;
        for (const Json& record : all["userMoviesList"]) {
            const std::string shown = jsonText(record, "movieDate").substr(0, 10);
            if (shown.empty()) continue;
            const Json& film = record["movieInfo"];
            SCOPED_TRACE(jsonText(film, "filmName"));
            EXPECT_GE(shown, jsonText(film, "movieStartDate").substr(0, 10));
            EXPECT_LE(shown, jsonText(film, "movieEndDate").substr(0, 10));
        }
    }
}

}  // namespace
