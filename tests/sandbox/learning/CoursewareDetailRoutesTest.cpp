#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/Clock.h"
#include "sandbox/AccountBook.h"
#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The courseware pages of the shipped sample, asked as the app asks them, on a clock the
// test moves.
struct CoursewareDetailRoutesTest : ::testing::Test {
    ManualClockScope clock;
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    CoursewareDetailRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        // A megabyte key on a busy machine takes longer than the library's five seconds.
        client->set_read_timeout(60, 0);
        client->set_write_timeout(60, 0);
    }
    std::pair<int, Json> call(const std::string& method, const std::string& operation, const Json& body,
                              const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        const std::string path = "/vlhb/kvt/mobilejuri/" + operation;
        auto res = method == "GET" ? client->Get(path.c_str(), headers)
                                   : client->Post(path.c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(res, method + " " + path)) return {0, nullptr};
        auto parsed = parseJson(res->body);
        return {res->status, parsed ? *parsed : Json(nullptr)};
    }
    void pass(double seconds) {
        clock.clock().setWallNow(clock.clock().wallNow() +
                                 std::chrono::duration_cast<WallTime::duration>(Seconds(seconds)));
    }
};

TEST_F(CoursewareDetailRoutesTest, StudyAndFavouritesBelongToTheTokensEmployeeWhateverTheBodyNames) {
    const std::string own = sandbox->issueSession("A0001"), other = sandbox->issueSession("A0002");
    auto studied = [&](const std::string& token, const std::string& userNo) {
        auto [status, answer] = call("GET", "queryIosDetail.action?coursewareNo=KJ001&userNo=" + userNo, {}, token);
        EXPECT_EQ(status, 200);
        return jsonInt(answer["courseList"][0], "studyLength");
    };
    EXPECT_EQ(studied(own, "A0001"), 198000);
    EXPECT_EQ(studied(other, "A0001"), 0);  // another's number in the query changes nothing
    EXPECT_EQ(studied("", "A0001"), 0);

    auto favourite = [&](const std::string& token, const std::string& userNo) {
        return call("POST", "addFav.action", Json{{"coursewareNo", "KJ002"}, {"userNo", userNo}}, token);
    };
    EXPECT_EQ(favourite(other, "A0001").second["hasFav"], false);
    EXPECT_EQ(favourite(own, "A0001").second["hasFav"], false);  // A0002's favourite was not A0001's
    EXPECT_EQ(favourite(own, "A0002").second["hasFav"], true);
    EXPECT_EQ(favourite("", "A0001").first, 550);
}

// The detail page shows each courseware's class hours and credits as the server's record
// holds them: every courseware has figures of its own.
TEST_F(CoursewareDetailRoutesTest, EachCoursewareCarriesItsOwnHoursAndCredits) {
    struct Case {
        const char* no;
        double hours, credits;
    };
    for (const Case& c : {Case{"KJ001", 2, 1.5}, Case{"KJ003", 3, 2}, Case{"KJ006", 0.5, 0.5}, Case{"KJ007", 4, 3}}) {
        auto [status, answer] = call("GET", std::string("queryIosDetail.action?coursewareNo=") + c.no, {}, "");
        ASSERT_EQ(status, 200) << c.no;
        EXPECT_EQ(answer["courseware"]["stuLength"], c.hours) << c.no;
        EXPECT_EQ(answer["courseware"]["stuScore"], c.credits) << c.no;
    }
}

TEST_F(CoursewareDetailRoutesTest, RatingsAreHalfStepsUpToFiveWithAtMost200CharactersAndSignedByTheToken) {
    const std::string token = sandbox->issueSession("A0001");
    std::string longest, tooLong;  // 200 and 201 Chinese characters
    for (int i = 0; i < 200; ++i) longest += "課";
    tooLong = longest + "課";
    struct Case {
        const char* score;
        std::string comment;
        int status;
    } cases[] = {{"3.5", "好", 200}, {"0", "好", 200}, {"5.0", longest, 200}, {"5.5", "好", 552},
                 {"-0.5", "好", 552}, {"3.3", "好", 552}, {"four", "好", 552}, {"4", tooLong, 552}, {"4", " \n ", 552},
                 // Kept as the half step it is, nothing around it.
                 {" 3.5", "好", 552}};
    for (const auto& c : cases)
        EXPECT_EQ(call("POST", "addCoursewareGradeLog.action",
                       Json{{"userComment", c.comment}, {"scoreNum", c.score}, {"userNo", "A0009"}, {"coursewareNo", "KJ003"}},
                       token).first,
                  c.status)
            << c.score << " " << c.comment.size();
    auto [status, page] = call("GET", "queryCoursewareUserGradesByPage.action?coursewareNo=KJ003&page=1&limit=10", {}, "");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(jsonInt(page, "total"), 3);
    EXPECT_EQ(jsonText(page["coursewareGradeLogs"][0], "creater"), "A0001");
    EXPECT_EQ(jsonText(page["coursewareGradeLogs"][0], "empSex"), "1");
    // A woman's comment carries her own sex, not a man's.
    ASSERT_EQ(call("POST", "addCoursewareGradeLog.action",
                   Json{{"userComment", "好"}, {"scoreNum", "4"}, {"coursewareNo", "KJ003"}}, sandbox->issueSession("A0002"))
                  .first,
              200);
    auto [again, latest] = call("GET", "queryCoursewareUserGradesByPage.action?coursewareNo=KJ003&page=1&limit=10", {}, "");
    ASSERT_EQ(again, 200);
    EXPECT_EQ(jsonText(latest["coursewareGradeLogs"][0], "creater"), "A0002");
    EXPECT_EQ(jsonText(latest["coursewareGradeLogs"][0], "empSex"), "0");
}

// Study credit grows by no more than the time that passed since the chapter was opened
// or the learner's last report; each learner on their own clock.
TEST_F(CoursewareDetailRoutesTest, StudyTimeGrowsByNoMoreThanTheTimeSinceTheChapterWasOpened) {
    const std::string a0002 = sandbox->issueSession("A0002"), a0003 = sandbox->issueSession("A0003");
    auto report = [&](const std::string& token, long long listId, long long studyTime) {
        auto [status, answer] = call("POST", "updateCoursewareListUserStuLog.action",
                                     Json{{"coursewareNo", "KJ001"}, {"coursewareListId", listId},
                                          {"studyTime", studyTime}, {"studyRate", 100}},
                                     token);
        EXPECT_EQ(status, 200) << answer.dump();
        for (const auto& chapter : answer.value("courseList", Json::array()))
            if (jsonInt(chapter, "coursewareListId") == listId) return jsonInt(chapter, "studyLength");
        return -1LL;
    };
    // Never opened (the courseware's page lists the chapter, it does not open it): nothing
    // is credited.
    ASSERT_EQ(call("GET", "queryIosDetail.action?coursewareNo=KJ001", {}, a0002).first, 200);
    pass(5);
    EXPECT_EQ(report(a0002, 6001, 600000), 0);
    ASSERT_EQ(call("GET", "queryIosStudyDetail.action?cid=5001", {}, a0002).first, 200);
    struct Step {
        double seconds;
        long long claimed, kept;
    } steps[] = {
        {5, 600000, 5000},       // the whole chapter claimed after five seconds
        {60, 30000, 30000},      // less than the time that passed: as claimed
        {60, 90000, 90000},      // exactly the time since the last report
        {0, 600000, 90000},      // no time passed since the last report
        {600, 900000, 600000},   // never beyond the chapter's length
    };
    for (const auto& step : steps) {
        pass(step.seconds);
        EXPECT_EQ(report(a0002, 6001, step.claimed), step.kept) << step.seconds << " s, claiming " << step.claimed;
    }
    // Another learner's opening is not hers: A0003 opens the chapter alone.
    EXPECT_EQ(report(a0003, 6003, 300000), 0);
    ASSERT_EQ(call("GET", "queryIosStudyDetail.action?cid=5003", {}, a0003).first, 200);
    pass(120);
    EXPECT_EQ(report(a0003, 6003, 300000), 120000);
}

// The click count grows only with a session, by one a campus day for each employee and
// courseware however often she opens it.
TEST_F(CoursewareDetailRoutesTest, AClickCountsOnceADayForEachEmployeeWithASession) {
    auto clicks = [&](const char* no) {
        return jsonInt(call("GET", std::string("queryIosDetail.action?coursewareNo=") + no, {}, "").second["courseware"],
                       "totalClickNum");
    };
    const long long first = clicks("KJ001"), second = clicks("KJ002");
    const std::string a0002 = sandbox->issueSession("A0002"), a0003 = sandbox->issueSession("A0003");
    auto click = [&](const char* no, const std::string& token) {
        call("POST", "updateCoursewareClickNum.action", Json{{"coursewareNo", no}}, token);
    };
    struct Case {
        const char* what;
        const char* courseware;
        const std::string& token;
        int times;
        long long first, second;  // the counts after it, above the start
    } cases[] = {
        {"three clicks without a session", "KJ001", "", 3, 0, 0},
        {"A0002 opens it three times", "KJ001", a0002, 3, 1, 0},
        {"A0002 opens another", "KJ002", a0002, 2, 1, 1},
        {"A0003 opens the first", "KJ001", a0003, 5, 2, 1},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < c.times; ++i) click(c.courseware, c.token);
        EXPECT_EQ(clicks("KJ001") - first, c.first) << c.what;
        EXPECT_EQ(clicks("KJ002") - second, c.second) << c.what;
    }
    // The next campus day her click counts again.
    sandbox->operate("clock", {"advance", "86400"});
    click("KJ001", a0002);
    click("KJ001", a0002);
    EXPECT_EQ(clicks("KJ001") - first, 3);
}

TEST_F(CoursewareDetailRoutesTest, CommentsOfTheSampleComeInThreePages) {
    std::vector<std::size_t> sizes;
    for (int p = 1; p <= 3; ++p) {
        auto [status, page] = call(
            "GET", "queryCoursewareUserGradesByPage.action?coursewareNo=KJ002&limit=10&page=" + std::to_string(p), {}, "");
        EXPECT_EQ(jsonInt(page, "total"), 25);
        sizes.push_back(page["coursewareGradeLogs"].size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 5}));
    // Every comment is signed as the employee book names its writer.
    for (const char* no : {"KJ001", "KJ002"}) {
        Json page = call("GET", std::string("queryCoursewareUserGradesByPage.action?limit=100&page=1&coursewareNo=") + no,
                         {}, "")
                        .second;
        ASSERT_FALSE(page["coursewareGradeLogs"].empty()) << no;
        for (const auto& comment : page["coursewareGradeLogs"]) {
            const Account* writer = sandbox->accounts().find(jsonText(comment, "creater"));
            ASSERT_NE(writer, nullptr) << comment.dump();
            EXPECT_EQ(jsonText(comment, "empName"), writer->empName) << comment.dump();
            EXPECT_EQ(jsonText(comment, "empSex"), jsonText(writer->user, "empSex", "1")) << comment.dump();
        }
    }
}

// Without a login, a courseware's ratings are read by its number: one nobody rated, or a
// number longer than any courseware's, reads as none.
TEST_F(CoursewareDetailRoutesTest, AnUnknownOrOverlongCoursewareReadsAsOneWithoutRatings) {
    struct Case {
        std::string no;
        long long total;
    };
    const Case cases[] = {
        {"KJ002", 25}, {"KJ999", 0}, {std::string(50, 'K'), 0}, {std::string(51, 'K'), 0}, {std::string(1 << 20, 'K'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.no.size()) + " characters");
        auto [status, grades] = call("POST", "queryCoursewareUserGrades.action", Json{{"showCount", "1"}, {"coursewareNo", c.no}}, "");
        ASSERT_EQ(status, 200);
        EXPECT_EQ(jsonInt(grades, "total", -1), c.total);
        EXPECT_EQ(grades["coursewareGradeLogs"].size(), c.total ? 1u : 0u);
    }
}

}  // namespace
