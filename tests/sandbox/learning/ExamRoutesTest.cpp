#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with its sample exams, asked by two employees, on a clock the test moves.
struct ExamRoutesTest : ::testing::Test {
    ManualClockScope clock;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;
    std::string a0001, a0002;

    ExamRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        a0001 = sandbox->issueSession("A0001");
        a0002 = sandbox->issueSession("A0002");
    }
    std::pair<int, Json> call(const std::string& token, const std::string& operation, const Json& body = nullptr) {
        httplib::Headers headers{{"token", token}};
        const std::string path = "/vlhb/kvt/mobilejuri/" + operation;
        auto res = body.is_null() ? client->Get(path.c_str(), headers)
                                  : client->Post(path.c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(res, path)) return {0, nullptr};
        auto parsed = parseJson(res->body);
        return {res->status, parsed ? *parsed : Json(nullptr)};
    }
    Json row(const std::string& token, const char* operation, const char* key, const std::string& coursewareNo) {
        Json rows = call(token, std::string(operation) + "?page=1&limit=100").second[key];
        for (const auto& r : rows)
            if (jsonText(r, "coursewareNo") == coursewareNo) return r;
        return nullptr;
    }
    Json savedHead(const std::string& token, const std::string& coursewareNo) {
        Json heads = call(token, "courseTest_queryTest.action?coursewareNo=" + coursewareNo).second["testHeads"];
        return heads.empty() ? Json(nullptr) : heads[0];
    }
    // A look at the paper, as the start page takes one.
    int fetchPaper(const std::string& token, const std::string& coursewareNo) {
        return call(token, "courseTest_queryTestPaper.action?coursewareNo=" + coursewareNo).first;
    }
    // The paper taken up, as the exam page does: the first head of the answer (null
    // when none came), and the status.
    std::pair<int, Json> takeUp(const std::string& token, const std::string& coursewareNo,
                                const char* operation = "courseTest_queryTestPaper.action") {
        auto [status, answer] = call(token, std::string(operation) + "?start=Y&coursewareNo=" + coursewareNo);
        Json heads = answer["testHeads"];
        return {status, heads.is_array() && !heads.empty() ? heads[0] : Json(nullptr)};
    }
    void pass(double seconds) {
        clock.clock().setWallNow(clock.clock().wallNow() +
                                 std::chrono::duration_cast<WallTime::duration>(Seconds(seconds)));
    }
    Json save(const std::string& token, const std::string& coursewareNo, const Json& answers, const char* restTime) {
        return call(token, "courseTest_saveTest.action",
                    {{"coursewareNo", coursewareNo}, {"qusAns", answers}, {"restTime", restTime}, {"qsbs", Json::array()}})
            .second;
    }
};

TEST_F(ExamRoutesTest, ListsAreTheTokensEmployeesAndNeedASession) {
    EXPECT_EQ(call("", "courseTest_queryTestCourse.action?page=1&limit=10").first, 550);
    auto [status, first] = call(a0001, "courseTest_queryTestCourse.action?page=1&limit=10");
    EXPECT_EQ(status, 200);
    EXPECT_GT(jsonInt(first, "total"), 10);  // two pages
    EXPECT_EQ(first["course"].size(), 10u);
    // A0002 passed KJ-E01, A0001 never took it.
    EXPECT_TRUE(row(a0002, "courseTest_queryTestCourse.action", "course", "KJ-E01").is_null());
    EXPECT_FALSE(row(a0001, "courseTest_queryTestCourse.action", "course", "KJ-E01").is_null());
    EXPECT_EQ(jsonDouble(row(a0002, "courseTest_queryTestScore.action", "score", "KJ-E01"), "testScore"), 100);
    EXPECT_TRUE(row(a0001, "courseTest_queryTestScore.action", "score", "KJ-E01").is_null());
    // Nobody reads another's saved exam.
    EXPECT_FALSE(savedHead(a0001, "KJ-E02").is_null());
    EXPECT_TRUE(savedHead(a0002, "KJ-E02").is_null());
    // The answer key never leaves the sandbox.
    Json paper = call(a0001, "courseTest_queryTestPaper.action?coursewareNo=KJ-E01").second;
    EXPECT_EQ(paper["qsbs"].dump().find("\"answer\""), std::string::npos);
}

TEST_F(ExamRoutesTest, GradesFromItsOwnKeyOnceAnAttemptAndKeepsTheTimeFromGrowing) {
    Json answers = Json::array({{{"id", "101"}, {"value", "1011"}, {"score", 999}},
                                {{"id", "102"}, {"value", "1021,1023"}, {"score", 999}},
                                {{"id", "103"}, {"value", "1031"}, {"score", 999}}});  // wrong
    ASSERT_EQ(takeUp(a0001, "KJ-E01").first, 200);
    pass(600);
    Json saved = save(a0001, "KJ-E01", answers, "60:00");
    ASSERT_FALSE(saved["testHeads"].empty()) << saved.dump();
    Json head = saved["testHeads"][0];
    EXPECT_EQ(jsonText(head, "restTime"), "50:00");
    // A later save cannot give time back.
    ASSERT_FALSE(takeUp(a0001, "KJ-E01", "courseTest_queryTest.action").second.is_null());
    pass(30);
    head["restTime"] = "59:00";
    Json updated = call(a0001, "courseTest_updateTest.action", {{"testHead", head}, {"testBodys", head["bodys"]}}).second;
    EXPECT_EQ(jsonText(updated["testHead"], "restTime"), "49:30");
    // The client's scores and questions are not what counts.
    Json submit{{"coursewareNo", "KJ-E01"}, {"testHead", head}, {"testBodys", head["bodys"]},
                {"qsbs", Json::array({{{"qsType", 1}, {"itemScore", 100}}})}};
    EXPECT_EQ(call(a0001, "courseTest_submitTest.action", submit).first, 200);
    EXPECT_EQ(call(a0001, "courseTest_submitTest.action", submit).first, 551);  // once an attempt
    Json result = row(a0001, "courseTest_queryTestScore.action", "score", "KJ-E01");
    EXPECT_EQ(jsonDouble(result, "testScore"), 70);
    EXPECT_EQ(jsonInt(result, "testTime"), 1);
}

TEST_F(ExamRoutesTest, AnswersAfterTheTimeRanOutAreRefusedAndAttemptsStayWithinTheAllowance) {
    // Beyond the allowance, saved with 0:30 left and one answer wrong.
    auto [status, head] = takeUp(a0001, "KJ-E11", "courseTest_queryTest.action");
    ASSERT_FALSE(head.is_null());
    pass(31 + 30);  // past the time and the grace for a save on its way
    Json late = head;
    late["bodys"][0]["testAns"] = "11011";
    auto [refused, message] = call(a0001, "courseTest_updateTest.action", {{"testHead", late}, {"testBodys", late["bodys"]}});
    EXPECT_EQ(refused, 551);
    EXPECT_EQ(jsonText(message, "errormessage"), "考試時間已到，本次答案未能保存！");
    // The attempt ended on what it saved in time.
    EXPECT_EQ(jsonDouble(row(a0001, "courseTest_queryTestScore.action", "score", "KJ-E11"), "testScore"), 0);
    EXPECT_EQ(call(a0001, "courseTest_submitTest.action", {{"coursewareNo", "KJ-E11"}, {"testHead", head}}).first, 551);
    // No make-up left now, nor for the exam failed beyond it.
    for (const char* no : {"KJ-E11", "KJ-E07"})
        EXPECT_EQ(call(a0001, std::string("courseTest_queryTestPaper.action?coursewareNo=") + no).first, 551) << no;
    // A report: 800 characters at most, one submission.
    EXPECT_EQ(call(a0001, "courseTest_insertReportContent.action",
                   {{"coursewareNo", "KJ-E03"}, {"reportContent", std::string(801 * 3, 'x').substr(0, 801)}})
                  .first,
              551);
    std::string longest;  // 800 Chinese characters, then one more
    for (int i = 0; i < 800; ++i) longest += "學";
    EXPECT_EQ(call(a0001, "courseTest_insertReportContent.action", {{"coursewareNo", "KJ-E03"}, {"reportContent", longest + "學"}})
                  .first,
              551);
    auto [saved, report] =
        call(a0001, "courseTest_insertReportContent.action", {{"coursewareNo", "KJ-E03"}, {"reportContent", longest}});
    EXPECT_EQ(saved, 200);
    Json id = report["reportId"];
    EXPECT_EQ(call(a0002, "courseTest_submitReportContent.action", {{"coursewareNo", "KJ-E03"}, {"reportId", id}}).first,
              551);
    EXPECT_EQ(call(a0001, "courseTest_submitReportContent.action", {{"coursewareNo", "KJ-E03"}, {"reportId", id}}).first,
              200);
    EXPECT_EQ(jsonInt(row(a0001, "courseTest_queryTestScore.action", "score", "KJ-E03"), "status"), 1);
}

// An answer keeps only its own question's options, and is read within bounds: 200
// characters at most, one answer a question at most, on the save and the update alike.
TEST_F(ExamRoutesTest, AnAnswerIsReadWithinItsLengthAndTheSheetsQuestions) {
    auto answer = [](int chinese) {
        std::string value = "1011,";  // five characters, then Chinese ones
        for (int i = 0; i < chinese; ++i) value += "學";
        return value;
    };
    ASSERT_EQ(takeUp(a0001, "KJ-E01").first, 200);
    struct Case {
        const char* name;
        Json answers;
        int status;
        const char* message;
    } cases[] = {
        {"201 characters", Json::array({{{"id", "101"}, {"value", answer(196)}}}), 551, "每題答案不能超過200字！"},
        {"five answers to four questions",
         Json::array({{{"id", "101"}, {"value", "1011"}}, {{"id", "102"}, {"value", "1021"}},
                      {{"id", "103"}, {"value", "1031"}}, {{"id", "104"}, {"value", ""}},
                      {{"id", "101"}, {"value", "1012"}}}),
         551, "考試答案有誤！"},
        {"200 characters", Json::array({{{"id", "101"}, {"value", answer(195)}, {"note", "x"}}}), 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [status, reply] = call(a0001, "courseTest_saveTest.action",
                                    {{"coursewareNo", "KJ-E01"}, {"qusAns", c.answers}, {"restTime", "60:00"}});
        EXPECT_EQ(status, c.status) << reply.dump();
        if (*c.message) EXPECT_EQ(jsonText(reply, "errormessage"), c.message);
    }
    // Kept: the question's own option, nothing else of the entry.
    Json head = savedHead(a0001, "KJ-E01");
    ASSERT_FALSE(head.is_null());
    EXPECT_EQ(jsonText(head["bodys"][0], "testAns"), "1011");
    ASSERT_FALSE(takeUp(a0001, "KJ-E01", "courseTest_queryTest.action").second.is_null());
    Json update = head;
    update["bodys"][0]["testAns"] = answer(196);
    auto [refused, message] = call(a0001, "courseTest_updateTest.action", {{"testHead", head}, {"testBodys", update["bodys"]}});
    EXPECT_EQ(refused, 551);
    EXPECT_EQ(jsonText(message, "errormessage"), "每題答案不能超過200字！");
    update["bodys"][0]["testAns"] = answer(195);
    EXPECT_EQ(call(a0001, "courseTest_updateTest.action", {{"testHead", head}, {"testBodys", update["bodys"]}}).first, 200);
    EXPECT_EQ(jsonText(savedHead(a0001, "KJ-E01")["bodys"][0], "testAns"), "1011");
}

// Looking at a paper costs nothing; the attempt counts when the exam page takes it up,
// and its clock is the server's from then: taking it up again is the same attempt on the
// same clock, no save stops or turns it back, an attempt that ran out with nothing saved
// is over, and a save after its time is refused, never taken as a blank sheet.
TEST_F(ExamRoutesTest, TheAttemptAndTheClockStartWhenThePaperIsTakenUp) {
    const Json answer = Json::array({{{"id", "101"}, {"value", "1011"}}});
    auto attempts = [&](const std::string& token, const char* no = "KJ-E01") {
        return jsonInt(row(token, "courseTest_queryTestCourse.action", "course", no), "testTime", 0);
    };
    // No paper taken up, no save; looks an hour apart count nothing.
    for (int look = 0; look < 4; ++look) {
        ASSERT_EQ(fetchPaper(a0001, "KJ-E01"), 200);
        pass(3600);
    }
    EXPECT_EQ(attempts(a0001), 0);
    EXPECT_EQ(call(a0001, "courseTest_saveTest.action", {{"coursewareNo", "KJ-E01"}, {"qusAns", answer}}).first, 551);
    auto [status, taken] = takeUp(a0001, "KJ-E01");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(jsonText(taken, "restTime"), "60:00");
    EXPECT_EQ(attempts(a0001), 1);
    pass(1200);
    // A look now (the app ended mid-exam) carries the time the attempt has left.
    Json look = call(a0001, "courseTest_queryTestPaper.action?coursewareNo=KJ-E01").second;
    EXPECT_EQ(jsonText(look["testHeads"][0], "restTime"), "40:00") << look.dump();
    EXPECT_EQ(jsonText(takeUp(a0001, "KJ-E01").second, "restTime"), "40:00");  // the same attempt
    EXPECT_EQ(attempts(a0001), 1);
    pass(600);
    Json head = save(a0001, "KJ-E01", answer, "60:00")["testHeads"][0];
    EXPECT_EQ(jsonText(head, "restTime"), "30:00");
    // Another employee's attempt is her own.
    EXPECT_EQ(takeUp(a0002, "KJ-E02").first, 200);
    EXPECT_EQ(attempts(a0002, "KJ-E02"), 1);
    EXPECT_EQ(attempts(a0001), 1);

    // The clock runs while the saved attempt is open again, whatever the head claims;
    // a look at it does not start the clock.
    struct Step {
        double seconds;
        const char* claimed;
        const char* kept;
    } steps[] = {{60, "60:00", "29:00"}, {0, "59:59", "29:00"}, {1739, "30:00", "0:01"}, {1, "10:00", "0:00"}};
    for (const auto& step : steps) {
        ASSERT_FALSE(savedHead(a0001, "KJ-E01").is_null());
        pass(600);
        Json open = takeUp(a0001, "KJ-E01", "courseTest_queryTest.action").second;
        ASSERT_FALSE(open.is_null());
        pass(step.seconds);
        open["restTime"] = step.claimed;
        Json kept = call(a0001, "courseTest_updateTest.action", {{"testHead", open}, {"testBodys", open["bodys"]}}).second;
        EXPECT_EQ(jsonText(kept["testHead"], "restTime"), step.kept) << step.seconds << " s, claiming " << step.claimed;
    }

    // A paper taken up and left until its time ran out is a spent attempt: the next
    // take-up is the next attempt.
    ASSERT_EQ(takeUp(a0002, "KJ-E05").first, 200);
    pass(3600);
    ASSERT_EQ(takeUp(a0002, "KJ-E05").first, 200);
    EXPECT_EQ(attempts(a0002, "KJ-E05"), 2);
    // The countdown's own save at 0:00 is still taken on its way; a later one is refused.
    pass(3600 + 20);
    Json inTime = save(a0002, "KJ-E05", Json::array({{{"id", "501"}, {"value", "5011"}}}), "0:00")["testHeads"];
    ASSERT_FALSE(inTime.empty());
    EXPECT_EQ(jsonText(inTime[0]["bodys"][0], "testAns"), "5011");
    EXPECT_EQ(call(a0002, "courseTest_submitTest.action", {{"coursewareNo", "KJ-E05"}, {"testHead", inTime[0]}}).first,
              200);
    EXPECT_EQ(jsonDouble(row(a0002, "courseTest_queryTestScore.action", "score", "KJ-E05"), "testScore"), 30);
    ASSERT_EQ(takeUp(a0002, "KJ-E05").first, 200);
    pass(3600 + 31);
    auto [late, refusal] = call(a0002, "courseTest_saveTest.action",
                                {{"coursewareNo", "KJ-E05"}, {"qusAns", Json::array({{{"id", "501"}, {"value", "5011"}}})},
                                 {"restTime", "60:00"}});
    EXPECT_EQ(late, 551);
    EXPECT_EQ(jsonText(refusal, "errormessage"), "考試時間已到，本次答案未能保存！");
}

// The last attempt left until its time ran out: the look that finds it over (the exam
// page back from a suspension) is told the time is up; a look after that, that no
// make-up is left.
TEST_F(ExamRoutesTest, ALookThatFindsTheLastAttemptOverSaysTheTimeIsUp) {
    const std::string look = "courseTest_queryTestPaper.action?coursewareNo=KJ-E01";
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_EQ(takeUp(a0001, "KJ-E01").first, 200) << attempt;
        pass(3600 + 1);
    }
    auto [status, refusal] = call(a0001, look);
    EXPECT_EQ(status, 551);
    EXPECT_EQ(jsonText(refusal, "errormessage"), "考試時間已到，本次答案未能保存！");
    auto [again, noMore] = call(a0001, look);
    EXPECT_EQ(again, 551);
    EXPECT_EQ(jsonText(noMore, "errormessage"), "本門考試已無補考機會");
    EXPECT_TRUE(takeUp(a0001, "KJ-E01").second.is_null());
}

}  // namespace
