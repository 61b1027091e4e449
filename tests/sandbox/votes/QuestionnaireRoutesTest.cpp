#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the questionnaires as shipped.
struct QuestionnaireRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    QuestionnaireRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    Json post(const std::string& path, const std::string& token, const Json& body) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}};
        if (!token.empty()) headers.emplace("token", token);
        auto res = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        if (!res) return nullptr;
        Json answer = parseJson(res->body).value_or(Json::object());
        answer["$status"] = res->status;
        return answer;
    }
    static std::vector<std::string> numbers(Json page) {
        std::vector<std::string> out;
        for (Json& head : page["paperHeads"]) out.push_back(head["paperNo"]);
        return out;
    }
    // A whole sheet for the anonymous shuttle paper Q302.
    static Json shuttleSheet(const std::string& terminal, Json first = {{"paperBodyId", 401}, {"ansA", "Y"}},
                             std::string shortAnswer = "準點") {
        return {{"terminalNo", terminal}, {"paperNo", "Q302"}, {"ansEmpInfos", Json::array()},
                {"paperAnsBodies", Json::array({first, {{"paperBodyId", 402}, {"ansB", "Y"}, {"ansC", "Y"}},
                                                {{"paperBodyId", 403}, {"ansA", shortAnswer}}})}};
    }
};

TEST_F(QuestionnaireRoutesTest, RealNameSheetsBelongToTheSessionsEmployeeWhateverTheBodySays) {
    const std::string a = sandbox->issueSession("A0001");
    Json read = post("au/questionnaire_queryAnswersByUserNo.action", a, {{"paperNo", "Q307"}, {"userNo", "A0002"}});
    ASSERT_EQ(read["$status"], 200);
    EXPECT_EQ(read["paperHead"]["paperBodies"][0]["paperAnsBodies"][0]["ansB"], "垂直綠化牆");  // A0001's, not A0002's
    Json answered = post("au/questionnaire_queryPaperJoinedWhenLogin.action", a,
                         {{"terminalNo", "dev-1"}, {"userNo", "A0002"}, {"page", 1}, {"pageSize", 10}});
    EXPECT_EQ(numbers(answered), (std::vector<std::string>{"Q306", "Q307"}));
    // Logged out, a real-name paper is never answered; the device's own sheets show.
    Json out = post("nau/questionnaire_queryPaperJoinedWhenNoLogin.action", "",
                    {{"terminalNo", "seed-device-1"}, {"page", 1}, {"pageSize", 10}});
    EXPECT_EQ(numbers(out), (std::vector<std::string>{"Q305"}));
    EXPECT_EQ(post("au/questionnaire_queryAnswersByUserNo.action", "", {{"paperNo", "Q307"}})["$status"], 550);
}

TEST_F(QuestionnaireRoutesTest, ASheetIsTakenOncePerRespondentWithThePapersOwnOptionsWhileItRuns) {
    std::string longText;
    for (int i = 0; i < 201; ++i) longText += "字";
    struct Refused {
        Json body;
        std::string message;
    };
    const std::vector<Refused> refused = {
        {shuttleSheet(""), "缺少答卷人！"},
        {shuttleSheet("dev-9", {{"paperBodyId", 401}, {"ansD", "Y"}}), "問卷選項不存在！"},
        {shuttleSheet("dev-9", {{"paperBodyId", 401}, {"ansA", "Y"}, {"ansB", "Y"}}), "問卷選項內容不正確！"},
        {shuttleSheet("dev-9", {{"paperBodyId", 401}, {"ansC", longText}}), "問卷選項內容不正確！"},
        {shuttleSheet("dev-9", {{"paperBodyId", 401}, {"ansA", "Y"}}, longText), "簡答內容須在1到200個字之間！"},
        {shuttleSheet("dev-9", {{"paperBodyId", 999}, {"ansA", "Y"}}), "問卷題目不存在！"},
    };
    for (const auto& r : refused) {
        Json answer = post("nau/questionnaire_saveAnswersByTerminalNo.action", "", r.body);
        EXPECT_EQ(answer["$status"], 551) << r.message;
        EXPECT_EQ(answer["errormessage"], r.message);
    }
    Json ended = shuttleSheet("dev-9");
    ended["paperNo"] = "Q305";
    EXPECT_EQ(post("nau/questionnaire_saveAnswersByTerminalNo.action", "", ended)["errormessage"], "問卷未在進行中！");

    Json taken = shuttleSheet("dev-9", {{"paperBodyId", 401}, {"ansC", "騎車"}});
    EXPECT_EQ(post("nau/questionnaire_saveAnswersByTerminalNo.action", "", taken)["$status"], 200);
    EXPECT_EQ(post("nau/questionnaire_saveAnswersByTerminalNo.action", "", taken)["errormessage"], "您已參與過此問卷！");
    Json back = post("nau/questionnaire_queryAnswersByTerminalNo.action", "", {{"terminalNo", "dev-9"}, {"paperNo", "Q302"}});
    EXPECT_EQ(back["paperBodies"][0]["paperAnsBodies"][0]["ansC"], "騎車");
    Json report = post("nau/questionnaire_queryReport.action", "", {{"paperNo", "Q302"}});
    EXPECT_EQ(report["paperHead"]["attendance"], "1");
    EXPECT_EQ(report["paperAnsReports"][0]["ansCCount"], 1);
    EXPECT_EQ(report["paperAnsReports"][2]["qustionTyp"], "簡答題");
}

}  // namespace
