#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A device's terminal number, as the app sends it.
const std::string kDevice = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// The sandbox with the questionnaires as shipped.
struct QuestionnaireRoutesTest : test::LoopbackSandboxTest {

    Json post(const std::string& path, const std::string& token, const Json& body) {
        return postWithStatus(path, token, body);
    }
    static std::vector<std::string> numbers(Json page) {
        std::vector<std::string> out;
        for (Json& head : page["paperHeads"]) out.push_back(head["paperNo"]);
        return out;
    }
    // An anonymous sheet answered in-process from `address`: the status and the answer.
    std::pair<int, Json> sendFrom(const std::string& address, const Json& body) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/nau/questionnaire_saveAnswersByTerminalNo.action";
        r.body = body.dump();
        r.peer = address;
        Answer answer = sandbox->dispatch(r);
        return {answer.status, parseJson(answer.body).value_or(Json::object())};
    }
    // The n-th terminal number of a made-up fleet of devices.
    static std::string device(int n) {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
        return text;
    }
    std::string attendance(const char* paperNo) {
        return jsonText(post("nau/questionnaire_queryReport.action", "", {{"paperNo", paperNo}})["paperHead"], "attendance");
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
        {shuttleSheet(kDevice, {{"paperBodyId", 401}, {"ansD", "Y"}}), "問卷選項不存在！"},
        {shuttleSheet(kDevice, {{"paperBodyId", 401}, {"ansA", "Y"}, {"ansB", "Y"}}), "問卷選項內容不正確！"},
        {shuttleSheet(kDevice, {{"paperBodyId", 401}, {"ansC", longText}}), "問卷選項內容不正確！"},
        {shuttleSheet(kDevice, {{"paperBodyId", 401}, {"ansA", "Y"}}, longText), "簡答內容須在1到200個字之間！"},
        {shuttleSheet(kDevice, {{"paperBodyId", 999}, {"ansA", "Y"}}), "問卷題目不存在！"},
    };
    for (const auto& r : refused) {
        Json answer = post("nau/questionnaire_saveAnswersByTerminalNo.action", "", r.body);
        EXPECT_EQ(answer["$status"], 551) << r.message;
        EXPECT_EQ(answer["errormessage"], r.message);
    }
    Json ended = shuttleSheet(kDevice);
    ended["paperNo"] = "Q305";
    EXPECT_EQ(post("nau/questionnaire_saveAnswersByTerminalNo.action", "", ended)["errormessage"], "問卷未在進行中！");

    Json taken = shuttleSheet(kDevice, {{"paperBodyId", 401}, {"ansC", "騎車"}});
    EXPECT_EQ(post("nau/questionnaire_saveAnswersByTerminalNo.action", "", taken)["$status"], 200);
    EXPECT_EQ(post("nau/questionnaire_saveAnswersByTerminalNo.action", "", taken)["errormessage"], "您已參與過此問卷！");
    Json back = post("nau/questionnaire_queryAnswersByTerminalNo.action", "", {{"terminalNo", kDevice}, {"paperNo", "Q302"}});
    EXPECT_EQ(back["paperBodies"][0]["paperAnsBodies"][0]["ansC"], "騎車");
    Json report = post("nau/questionnaire_queryReport.action", "", {{"paperNo", "Q302"}});
    EXPECT_EQ(report["paperHead"]["attendance"], "1");
    EXPECT_EQ(report["paperAnsReports"][0]["ansCCount"], 1);
    EXPECT_EQ(report["paperAnsReports"][2]["qustionTyp"], "簡答題");
}

// A terminal number is UUID text, and a paper counts one sheet a terminal: a made-up or
// huge number stores nothing, and no sheet sets the paper's count.
TEST_F(QuestionnaireRoutesTest, ASheetNeedsATerminalNumberAsUuidText) {
    const std::string before = attendance("Q302");
    struct Case {
        std::string terminal;
        int status;
        const char* message;
    } cases[] = {
        {"abc", 551, "終端號有誤！"},
        {std::string(100 * 1024, '7'), 551, "終端號有誤！"},
        {"6F9619FF-8B86-D011-B42D-00C04FC964F", 551, "終端號有誤！"},    // one digit short
        {"6F9619FF-8B86-D011-B42D-00C04FC964FFF", 551, "終端號有誤！"},  // one digit over
        {"6F9619FF_8B86-D011-B42D-00C04FC964FF", 551, "終端號有誤！"},
        {"6F9619FG-8B86-D011-B42D-00C04FC964FF", 551, "終端號有誤！"},
        {kDevice, 200, ""},
        {kDevice, 551, "您已參與過此問卷！"},
        {"6f9619ff-8b86-d011-b42d-00c04fc964fe", 200, ""},
    };
    for (const auto& c : cases) {
        auto [status, answer] = sendFrom("10.0.0.1", shuttleSheet(c.terminal));
        EXPECT_EQ(status, c.status) << c.terminal.substr(0, 40);
        EXPECT_EQ(jsonText(answer, "errormessage"), c.message) << c.terminal.substr(0, 40);
    }
    EXPECT_EQ(std::stoi(attendance("Q302")), std::stoi(before) + 2);
}

// Anonymous sheets a campus day are bounded per address and over all addresses, on the
// server's clock: the next day an address has room again.
TEST_F(QuestionnaireRoutesTest, AnonymousSheetsADayAreBoundedPerAddressAndOverAll) {
    const int before = std::stoi(attendance("Q302"));
    int sent = 0;
    auto sheetFrom = [&](const std::string& address) { return sendFrom(address, shuttleSheet(device(++sent))); };
    // One address: its tenth sheet is taken, its eleventh not.
    for (int i = 1; i <= 10; ++i) ASSERT_EQ(sheetFrom("10.0.0.1").first, 200) << i;
    auto [refused, answer] = sheetFrom("10.0.0.1");
    EXPECT_EQ(refused, 551);
    EXPECT_EQ(jsonText(answer, "errormessage"), "提交的問卷過多，請明天再試！");
    // Over all addresses: the five-hundredth sheet of the day is taken, the next not.
    // Twenty networks give their share of the paper, 25 each, from three addresses.
    for (int network = 1; network <= 20; ++network)
        for (int i = network == 1 ? 10 : 0; i < 25; ++i)
            ASSERT_EQ(sheetFrom("10.0." + std::to_string(network) + "." + std::to_string(i / 10 + 1)).first, 200)
                << network << " " << i;
    EXPECT_EQ(std::stoi(attendance("Q302")), before + 500);
    EXPECT_EQ(sheetFrom("10.0.99.1").first, 551);
    EXPECT_EQ(std::stoi(attendance("Q302")), before + 500);
    // The next campus day the bounds start afresh.
    sandbox->operate("clock", {"advance", "86400"});
    EXPECT_EQ(sheetFrom("10.0.0.1").first, 200);
    EXPECT_EQ(std::stoi(attendance("Q302")), before + 501);
}

// Fifty addresses of one network give a paper 25 anonymous sheets a day and the day 50
// over all papers, each refusal saying so; a sheet from another network is still taken,
// an IPv6 network's addresses share its /64 alike.
TEST_F(QuestionnaireRoutesTest, OneNetworksAddressesLeaveThePapersAndTheDaysSheetsToOthers) {
    const int before = std::stoi(attendance("Q302"));
    int sent = 0;
    auto sheetFrom = [&](const std::string& address, const char* paperNo) {
        Json sheet = shuttleSheet(device(++sent));
        if (std::string(paperNo) == "Q303") {
            // The dormitory paper: two short answers.
            sheet["paperNo"] = "Q303";
            sheet["paperAnsBodies"] = Json::array({{{"paperBodyId", 501}, {"ansA", "好"}}, {{"paperBodyId", 502}, {"ansA", "好"}}});
        }
        return sendFrom(address, sheet);
    };
    struct Case {
        const char* network;  // the addresses' start
        const char* paperNo;
        int taken;
        const char* refusal;
    } cases[] = {
        {"10.9.9.", "Q302", 25, "此網絡今日已有25人匿名參與此問卷，請明天再試！"},
        {"10.9.9.", "Q303", 25, "此網絡今日已提交50份匿名問卷，請明天再試！"},
        {"fd00:9:9:9::", "Q302", 25, "此網絡今日已有25人匿名參與此問卷，請明天再試！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.paperNo);
        int taken = 0;
        Json refusal;
        for (int address = 1; address <= 50; ++address) {
            auto [status, answer] = sheetFrom(c.network + std::to_string(address), c.paperNo);
            if (status == 200) ++taken;
            else if (refusal.is_null()) refusal = answer;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(jsonText(refusal, "errormessage"), c.refusal);
    }
    // Another network's sheet is taken: the paper shows every network's share.
    EXPECT_EQ(sheetFrom("10.9.10.1", "Q302").first, 200);
    EXPECT_EQ(std::stoi(attendance("Q302")), before + 25 + 25 + 1);
}

}  // namespace
