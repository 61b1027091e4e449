#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The learner's own pages of the shipped sample, asked as the app asks them, on a clock
// the test moves.
struct LearnerRoutesTest : ::testing::Test {
    ManualClockScope clock;
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    LearnerRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    std::pair<int, Json> get(const std::string& path, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        auto res = client->Get(("/vlhb/" + path).c_str(), headers);
        if (!test::answeredElseFail(res, "GET /vlhb/" + path)) return {0, nullptr};
        return {res->status, parseJson(res->body).value_or(Json(nullptr))};
    }
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& token) {
        httplib::Headers headers{{"token", token}};
        auto res = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(res, "POST /vlhb/" + path)) return {0, nullptr};
        return {res->status, parseJson(res->body).value_or(Json(nullptr))};
    }
    std::pair<int, Json> upload(const std::string& path, const std::string& bytes, const std::string& token) {
        httplib::Headers headers{{"token", token}};
        httplib::MultipartFormDataItems items{{"fileInfo", bytes, "A0002.png", "image/png"}};
        auto res = client->Post(("/vlhb/" + path).c_str(), headers, items);
        if (!test::answeredElseFail(res, "an upload to /vlhb/" + path)) return {0, nullptr};
        return {res->status, parseJson(res->body).value_or(Json(nullptr))};
    }
    Json rankings(const std::string& token, const std::string& from = "2015-01-01T00:00:00",
                  const std::string& to = "2099-12-31T23:59:59") {
        return get("kvt/mobilejuri/queryStudyRankings.action?page=1&limit=10&startDate=" + from + "&endDate=" + to +
                       "&userNo=A0001",
                   token)
            .second;
    }
    static std::string png(std::size_t size) {
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        bytes.resize(size, 'x');
        return bytes;
    }
};

TEST_F(LearnerRoutesTest, TheOwnPlaceIsTheTokensWhateverTheQueryNames) {
    struct Case {
        const char* userNo;
        std::string place;
    };
    for (const Case& c : {Case{"A0001", "2"}, Case{"A0002", "22"}, Case{"A0003", ""}}) {
        SCOPED_TRACE(c.userNo);
        Json answer = rankings(sandbox->issueSession(c.userNo));
        EXPECT_EQ(jsonText(answer["userRank"], "rankingNum"), c.place);
        EXPECT_EQ(answer["userStudyRankings"].size(), 10u);
        EXPECT_GE(jsonInt(answer, "total"), 22);
    }
    // Anybody may look, without a place of their own.
    Json anonymous = rankings("");
    EXPECT_TRUE(anonymous["userRank"].empty());
    EXPECT_EQ(jsonText(anonymous["userStudyRankings"][1], "userNo"), "A0001");
}

// The records, their total, the detail page and the rankings read one study: what A0002
// studies moves her record of a courseware, adds a record for one studied the first time,
// and adds the same time to the total and to her place in the rankings.
// A courseware's progress is one figure: A0001's 用電安全, studied in its first chapter
// only, shows on its page (which reads it from any chapter, the last one) what her study
// records show.
TEST_F(LearnerRoutesTest, ACoursewaresProgressIsOneFigureOnItsPageAndInTheRecords) {
    const std::string token = sandbox->issueSession("A0001");
    std::string recorded;
    for (const auto& r : get("kvt/mobilejuri/studyRecord.action?page=1&limit=100", token).second.value("userStuLog", Json::array()))
        if (jsonText(r, "coursewareNo") == "KJ004") recorded = jsonText(r, "stuRate");
    EXPECT_EQ(recorded, "10");
    Json chapters = get("kvt/mobilejuri/queryIosDetail.action?coursewareNo=KJ004", token).second["courseList"];
    ASSERT_GT(chapters.size(), 1u);
    for (const auto& chapter : chapters) EXPECT_EQ(jsonText(chapter, "totalStudyRate"), recorded) << chapter.dump();
}

TEST_F(LearnerRoutesTest, StudyRecordsFollowTheStudyTheDetailPageAndTheRankingsRead) {
    const std::string token = sandbox->issueSession("A0002");
    auto records = [&] { return get("kvt/mobilejuri/studyRecord.action?page=1&limit=100", token).second; };
    auto recordOf = [&](const Json& answer, const std::string& no) {
        for (const auto& r : answer.value("userStuLog", Json::array()))
            if (jsonText(r, "coursewareNo") == no) return r;
        return Json(nullptr);
    };
    auto ranked = [&] { return std::stoll("0" + jsonText(rankings(token)["userRank"], "studyLength")); };
    auto report = [&](const char* no, long long listId, long long time, long long rate) {
        return post("kvt/mobilejuri/updateCoursewareListUserStuLog.action",
                    Json{{"coursewareNo", no}, {"coursewareListId", listId}, {"studyTime", time}, {"studyRate", rate}},
                    token)
            .first;
    };
    const Json before = records();
    const long long total = jsonInt(before, "userStudyLength");
    EXPECT_EQ(total, ranked());
    EXPECT_TRUE(recordOf(before, "KJ004").is_null());
    const long long kj001 = jsonInt(recordOf(before, "KJ001"), "totalStudyLength");

    const auto othersBefore = recordOf(get("kvt/mobilejuri/studyRecord.action?page=1&limit=100",
                                           sandbox->issueSession("A0001")).second, "KJ004");

    // Both chapters opened; ten minutes of the KJ001 one, then two of the KJ004 one.
    ASSERT_EQ(get("kvt/mobilejuri/queryIosStudyDetail.action?cid=5001", token).first, 200);
    ASSERT_EQ(get("kvt/mobilejuri/queryIosStudyDetail.action?cid=5021", token).first, 200);
    clock.clock().setWallNow(clock.clock().wallNow() + std::chrono::minutes(10));
    ASSERT_EQ(report("KJ001", 6001, 600000, 100), 200);
    clock.clock().setWallNow(clock.clock().wallNow() + std::chrono::minutes(2));
    ASSERT_EQ(report("KJ004", 6021, 120000, 100), 200);

    const Json after = records();
    const Json first = recordOf(after, "KJ004");
    ASSERT_FALSE(first.is_null()) << after.dump();
    EXPECT_EQ(jsonInt(first, "totalStudyLength"), 120000);
    EXPECT_EQ(jsonText(first, "coursewareName"), "用電安全") << first.dump();
    Json detail = get("kvt/mobilejuri/queryIosDetail.action?coursewareNo=KJ004", token).second;
    EXPECT_EQ(jsonText(first, "stuRate"), jsonText(detail["courseList"][0], "totalStudyRate"));
    EXPECT_EQ(jsonText(first, "stuRate"), "20");
    EXPECT_EQ(jsonInt(recordOf(after, "KJ001"), "totalStudyLength"), kj001 + 600000);
    EXPECT_EQ(jsonInt(after, "userStudyLength"), total + 720000);
    EXPECT_EQ(ranked(), total + 720000);
    EXPECT_EQ(jsonInt(after, "total"), jsonInt(before, "total") + 1);
    // Another employee's records did not move.
    EXPECT_EQ(recordOf(get("kvt/mobilejuri/studyRecord.action?page=1&limit=100", sandbox->issueSession("A0001")).second,
                       "KJ004"),
              othersBefore);
}

// A report's figures are whole numbers; one that is none is refused, not read as nothing.
TEST_F(LearnerRoutesTest, AStudyReportWhoseFiguresAreNoWholeNumbersIsRefused) {
    const std::string token = sandbox->issueSession("A0003");
    ASSERT_EQ(get("kvt/mobilejuri/queryIosStudyDetail.action?cid=5001", token).first, 200);
    const Json report{{"coursewareNo", "KJ001"}, {"coursewareListId", 6001}, {"studyTime", 600000}, {"studyRate", 100}};
    struct Case {
        const char* key;
        Json value;
        const char* message;
    } cases[] = {{"studyTime", "十分鐘", "學習記錄有誤！"},
                 {"studyRate", Json{{"rate", 100}}, "學習記錄有誤！"},
                 {"studyTime", 6e20, "學習記錄有誤！"},
                 {"coursewareListId", "第一章", "章節不存在！"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json body = report;
        body[c.key] = c.value;
        auto [status, reply] = post("kvt/mobilejuri/updateCoursewareListUserStuLog.action", body, token);
        EXPECT_EQ(status, 552);
        EXPECT_EQ(jsonText(reply, "errormessage"), c.message);
    }
}

TEST_F(LearnerRoutesTest, StudyReportedTodayRanksTheLearnerInTodaysPeriodOnly) {
    const std::string token = sandbox->issueSession("A0003");
    const std::string today = jsonText(get("mobilejuri/queryUserInfo.htmx", token).second["userBean"], "userNo");
    ASSERT_EQ(today, "A0003");
    // The chapter opened ten minutes ago.
    get("kvt/mobilejuri/queryIosStudyDetail.action?cid=5001", token);
    clock.clock().setWallNow(clock.clock().wallNow() + std::chrono::minutes(10));
    auto [status, reply] = post("kvt/mobilejuri/updateCoursewareListUserStuLog.action",
                                Json{{"coursewareNo", "KJ001"}, {"coursewareListId", 6001}, {"studyTime", 600000},
                                     {"studyRate", 100}},
                                token);
    ASSERT_EQ(status, 200) << reply.dump();
    EXPECT_FALSE(rankings(token)["userRank"].empty());
    EXPECT_EQ(jsonText(rankings(token)["userRank"], "studyLength"), "600000");
    // Nothing of it before 2016.
    EXPECT_TRUE(rankings(token, "2015-01-01T00:00:00", "2015-12-31T23:59:59")["userRank"].empty());
}

TEST_F(LearnerRoutesTest, TheHeadImageIsOnePngPerEmployeeWithinTheSizeLimit) {
    const std::string token = sandbox->issueSession("A0002");
    constexpr std::size_t kHalfAMegabyte = 512 * 1024;
    for (const char* path : {"au/personImgUpload.action", "kvt/mobilejuri/personImgUpload.htmx"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(upload(path, "GIF89a-not-a-png", token).first, 551);
        EXPECT_EQ(upload(path, png(kHalfAMegabyte + 1), token).first, 551);
        auto [status, answer] = upload(path, png(kHalfAMegabyte), token);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(jsonText(answer, "filePath"), "portrait/A0002.png");
    }
    // The personal data pages and the learning header read the same path and picture.
    EXPECT_EQ(jsonText(get("mobilejuri/queryUserInfo.htmx", token).second["userBean"], "portraitPath"),
              "portrait/A0002.png");
    auto picture = client->Get("/vlhb/resources/download/portrait/A0002.png");
    ASSERT_TRUE(test::answered(picture));
    EXPECT_EQ(picture->body.size(), kHalfAMegabyte);
}

TEST_F(LearnerRoutesTest, RemovingAFavouriteLowersTheTotalAndTheLogoutEndsTheSession) {
    const std::string token = sandbox->issueSession("A0001");
    auto total = [&] {
        return jsonInt(get("kvt/mobilejuri/queryMyFavorites.action?page=2&limit=10&userNo=A0002", token).second, "total");
    };
    EXPECT_EQ(total(), 12);
    auto [status, answer] = post("kvt/mobilejuri/cancelMyFavorite.action", Json{{"userNo", "A0002"}, {"coursewareNo", "KJ004"}}, token);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(jsonText(answer, "msg"), "取消收藏成功！");
    EXPECT_EQ(total(), 11);
    EXPECT_EQ(post("kvt/mobilejuri/cancelMyFavorite.action", Json{{"coursewareNo", "KJ004"}}, token).first, 552);

    auto out = post("mobilejuri/kvtLogoutSingle.htmx", Json::object(), token);
    EXPECT_EQ(out.second["logoutSuccess"], true);
    EXPECT_EQ(get("mobilejuri/queryUserInfo.htmx", token).first, 550);
}

// Early in the campus morning (07:30, before the seeds' usual hours) the study seeded for
// today already lies behind: the records are stamped no later than now, and today's
// rankings so far count it.
TEST_F(LearnerRoutesTest, StudySeededForTodayLiesInThePastAtAnEarlyHour) {
    clock.clock().setWallNow(WallTime(std::chrono::seconds(1797291000)));  // 2026-12-14T23:30:00Z
    Sandbox early(Sandbox::defaultDataDir());
    const std::string now = early.clock().text();
    ASSERT_EQ(now, "2026-12-15T07:30:00");
    const std::string token = early.issueSession("A0001");
    Json records = parseJson(test::postToSandbox(early, "kvt/mobilejuri/studyRecord.action", token,
                                                 Json{{"page", 1}, {"limit", 100}})
                                 .body)
                       .value_or(Json::object());
    ASSERT_FALSE(records["userStuLog"].empty()) << records.dump();
    for (const auto& record : records["userStuLog"]) EXPECT_LE(jsonText(record, "stuTime"), now) << record.dump();
    Json today = parseJson(test::postToSandbox(early, "kvt/mobilejuri/queryStudyRankings.action", token,
                                               Json{{"page", 1}, {"limit", 100}, {"startDate", "2026-12-15T00:00:00"},
                                                    {"endDate", now}})
                               .body)
                     .value_or(Json::object());
    std::map<std::string, std::string> studied;
    for (const auto& row : today["userStudyRankings"]) studied[jsonText(row, "userNo")] = jsonText(row, "studyLength");
    EXPECT_EQ(studied["B0001"], "18000000") << today.dump();  // the 300 minutes seeded for today
    EXPECT_FALSE(studied["A0001"].empty()) << today.dump();    // his records of today
}

// Study seeded for today fits between midnight and now: at 00:10, and at 01:30 on a Monday
// (the week's ranking then holds that day alone), no learner's day holds more study than
// the time since midnight; what did not fit lies the day before.
TEST_F(LearnerRoutesTest, StudySeededForTodayFitsBetweenMidnightAndNow) {
    struct Case {
        const char* now;         // at the campus
        long long wallSeconds;   // the same instant
        long long sinceMidnight;  // milliseconds
        const char* periodEnd;   // of the period that began at midnight: the day, or the week begun Monday
        const char* dayBefore;
    };
    for (const Case& c : {Case{"2026-12-15T00:10:00", 1797264600, 600000, "2026-12-15T23:59:59", "2026-12-14"},
                          Case{"2026-12-14T01:30:00", 1797183000, 5400000, "2026-12-20T23:59:59", "2026-12-13"}}) {
        SCOPED_TRACE(c.now);
        clock.clock().setWallNow(WallTime(std::chrono::seconds(c.wallSeconds)));
        Sandbox at(Sandbox::defaultDataDir());
        ASSERT_EQ(at.clock().text(), c.now);
        const std::string midnight = std::string(c.now).substr(0, 10) + "T00:00:00";
        const std::string token = at.issueSession("A0001");
        auto ask = [&](const char* operation, const Json& body) {
            return parseJson(test::postToSandbox(at, std::string("kvt/mobilejuri/") + operation, token, body).body)
                .value_or(Json::object());
        };
        // A0001's records of today hold no more than the time since midnight.
        Json records = ask("studyRecord.action", Json{{"page", 1}, {"limit", 100}});
        ASSERT_FALSE(records["userStuLog"].empty()) << records.dump();
        long long today = 0;
        for (const auto& record : records["userStuLog"]) {
            EXPECT_LE(jsonText(record, "stuTime"), std::string(c.now)) << record.dump();
            if (jsonText(record, "stuTime") >= midnight) today += jsonInt(record, "totalStudyLength");
            if (jsonText(record, "coursewareNo") == "KJ003")  // two hours: yesterday
                EXPECT_EQ(jsonText(record, "stuTime"), std::string(c.dayBefore) + "T10:00:00");
        }
        EXPECT_GT(today, 0);  // the few minutes that fit stay today
        EXPECT_LE(today, c.sinceMidnight);
        // Nobody's ranking of the period begun at midnight holds more than that either.
        Json ranked = ask("queryStudyRankings.action",
                          Json{{"page", 1}, {"limit", 100}, {"startDate", midnight}, {"endDate", c.periodEnd}});
        ASSERT_FALSE(ranked["userStudyRankings"].empty()) << ranked.dump();
        for (const auto& row : ranked["userStudyRankings"])
            EXPECT_LE(std::stoll("0" + jsonText(row, "studyLength")), c.sinceMidnight) << row.dump();
        // B0001's five hours seeded for today lie the day before.
        Json before = ask("queryStudyRankings.action",
                          Json{{"page", 1}, {"limit", 100}, {"startDate", std::string(c.dayBefore) + "T00:00:00"},
                               {"endDate", std::string(c.dayBefore) + "T23:59:59"}});
        std::map<std::string, std::string> studied;
        for (const auto& row : before["userStudyRankings"]) studied[jsonText(row, "userNo")] = jsonText(row, "studyLength");
        EXPECT_EQ(studied["B0001"], "18000000") << before.dump();
    }
}

// Study seeded on a calendar day is a fact of that day: the week of 2026-12-21 holds it on
// every later day, and before its day and hour have come it is not there.
TEST_F(LearnerRoutesTest, StudyOfACalendarDayCountsOnceItsHourHasCome) {
    struct Case {
        const char* now;  // at the campus
        const char *from, *to;
        const char* learner;
        long long studied;  // milliseconds in the period, 0 when not ranked
    };
    const Case cases[] = {
        {"2026-12-29T09:00:00", "2026-12-21", "2026-12-27", "B0003", 7500000},
        {"2026-12-29T09:00:00", "2026-12-21", "2026-12-27", "B0004", 7080000},
        {"2026-12-29T09:00:00", "2026-12-27", "2026-12-27", "B0012", 3840000},
        {"2026-12-22T12:00:00", "2026-12-21", "2026-12-21", "B0004", 7080000},
        // Her study of that evening still to come: only what was seeded for this morning.
        {"2026-12-22T12:00:00", "2026-12-22", "2026-12-22", "B0003", 16440000},
        {"2026-12-22T12:00:00", "2026-12-23", "2026-12-27", "B0007", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.learner);
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), c.now));
        Sandbox at(Sandbox::defaultDataDir());
        Json ranked = parseJson(test::postToSandbox(at, "kvt/mobilejuri/queryStudyRankings.action", at.issueSession("A0002"),
                                                    Json{{"page", 1}, {"limit", 100},
                                                         {"startDate", std::string(c.from) + "T00:00:00"},
                                                         {"endDate", std::string(c.to) + "T23:59:59"}})
                                  .body)
                          .value_or(Json::object());
        long long studied = 0;
        for (const auto& row : ranked.value("userStudyRankings", Json::array()))
            if (jsonText(row, "userNo") == c.learner) studied = std::stoll("0" + jsonText(row, "studyLength"));
        EXPECT_EQ(studied, c.studied) << ranked.dump();
    }
}

// Study reported second after second on one chapter is one running total for the day: the
// rankings and the records show the sum.
TEST_F(LearnerRoutesTest, ManyReportsOfOneChapterOnOneDayKeepOneTotal) {
    const std::string token = sandbox->issueSession("A0003");
    ASSERT_EQ(get("kvt/mobilejuri/queryIosStudyDetail.action?cid=5001", token).first, 200);
    const long long before = std::stoll("0" + jsonText(rankings(token)["userRank"], "studyLength"));
    long long studied = 0;
    const auto reportSeconds = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.clock().setWallNow(clock.clock().wallNow() + std::chrono::seconds(1));
            studied += 1000;
            auto [status, reply] = post("kvt/mobilejuri/updateCoursewareListUserStuLog.action",
                                        Json{{"coursewareNo", "KJ001"}, {"coursewareListId", 6001},
                                             {"studyTime", studied}, {"studyRate", 0}},
                                        token);
            if (status != 200) return ::testing::AssertionFailure() << "report " << i << ": " << status << " " << reply.dump();
        }
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(reportSeconds(400));
    EXPECT_EQ(jsonText(rankings(token)["userRank"], "studyLength"), std::to_string(before + 400000));
    EXPECT_EQ(jsonInt(get("kvt/mobilejuri/studyRecord.action?page=1&limit=10", token).second, "userStudyLength"),
              before + 400000);
}

// A session that crosses campus midnight is credited to the days it spans: 40 s studied
// from 23:59:24 on Sunday 2026-12-13 to 00:00:04 on Monday give that Sunday's week 36 s
// and the Monday's week 4 s.
TEST_F(LearnerRoutesTest, StudyAcrossMidnightCountsInTheWeeksOfBothDays) {
    clock.clock().setWallNow(WallTime(std::chrono::seconds(1797177564)));  // 2026-12-13T15:59:24Z
    Sandbox at(Sandbox::defaultDataDir());
    ASSERT_EQ(at.clock().text(), "2026-12-13T23:59:24");
    const std::string token = at.issueSession("A0003");
    auto ask = [&](const char* operation, const Json& body) {
        return parseJson(test::postToSandbox(at, std::string("kvt/mobilejuri/") + operation, token, body).body)
            .value_or(Json::object());
    };
    // Her own study in a week's ranking, in milliseconds (0 when she is not ranked).
    auto week = [&](const char* monday, const char* sunday) {
        Json ranked = ask("queryStudyRankings.action", Json{{"page", 1}, {"limit", 10}, {"startDate", monday},
                                                            {"endDate", sunday}});
        return std::stoll("0" + jsonText(ranked["userRank"], "studyLength"));
    };
    const long long sundaysWeek = week("2026-12-07T00:00:00", "2026-12-13T23:59:59"),
                    mondaysWeek = week("2026-12-14T00:00:00", "2026-12-20T23:59:59");
    ASSERT_EQ(ask("queryIosStudyDetail.action", Json{{"cid", 5001}})["file"].is_object(), true);
    clock.clock().setWallNow(clock.clock().wallNow() + std::chrono::seconds(40));
    ASSERT_EQ(at.clock().text(), "2026-12-14T00:00:04");
    Json reply = ask("updateCoursewareListUserStuLog.action",
                     Json{{"coursewareNo", "KJ001"}, {"coursewareListId", 6001}, {"studyTime", 40000}, {"studyRate", 0}});
    ASSERT_EQ(reply["success"], true) << reply.dump();
    EXPECT_EQ(week("2026-12-07T00:00:00", "2026-12-13T23:59:59") - sundaysWeek, 36000);
    EXPECT_EQ(week("2026-12-14T00:00:00", "2026-12-20T23:59:59") - mondaysWeek, 4000);
}

}  // namespace
