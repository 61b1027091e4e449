#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The activity routes over the shipped activities: 8101 taking sign-ups with a choice
// and a typed question, 8102 taking them (A0001 signed up), 8103 not open yet, 8104
// closed (A0001 signed up), 8105 full, 8106 taking them with three questions.
class ActivityRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        a0001 = sandbox.issueSession("A0001");
        a0002 = sandbox.issueSession("A0002");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body) {
        return test::postToSandbox(sandbox, "party/" + path, token, body);
    }
    Answer signUp(const std::string& token, const std::string& activity, Json replies) {
        // A body naming another employee changes nothing: the session's employee signs up.
        return call("activity_submitActivityApply.action", token,
                    {{"activityEnter",
                      {{"activityEntReqList", std::move(replies)}, {"empNo", "A0003"}, {"activityInfoId", activity}}}});
    }
    Answer cancel(const std::string& token, const std::string& activity) {
        return call("activity_cancelEnter.action", token, {{"activityInfoId", activity}, {"empNo", "A0001"}});
    }
    // The activity's row as `token`'s employee sees it in the list.
    Json row(const std::string& token, const std::string& activity) {
        Json page = parseJson(call("activity_queryActivityList.action", token, {{"page", 1}, {"limit", 100}}).body)
                        .value_or(Json());
        for (const Json& entry : page["activityList"])
            if (jsonText(entry, "activityInfoId") == activity) return entry;
        return Json();
    }
    static Json reply(const std::string& question, const std::string& text) {
        return {{"activityRequestId", question}, {"requestReply", text}};
    }
    static Json basketball(const std::string& size, const std::string& position = "前鋒") {
        return Json::array({reply("81011", size), reply("81012", position)});
    }

    Sandbox sandbox;  // the shipped data
    std::string a0001, a0002;
};

TEST_F(ActivityRoutesTest, ASignUpNeedsTheOpenPeriodAPlaceAndAnAnswerToEachOwnQuestion) {
    struct Case {
        const char* what;
        std::string activity;
        Json replies;
        int status;
    };
    const Case cases[] = {
        {"not open yet", "8103", Json::array(), 551},
        {"closed", "8104", Json::array(), 551},
        {"full", "8105", Json::array({reply("81051", "是")}), 551},
        {"no such activity", "9999", Json::array(), 551},
        {"a choice the question does not offer", "8101", basketball("XXL"), 551},
        {"a question left out", "8101", Json::array({reply("81011", "M")}), 551},
        {"an empty answer", "8101", basketball("M", ""), 551},
        {"another activity's question", "8101", Json::array({reply("81011", "M"), reply("81051", "前鋒")}), 551},
        {"an offered choice and a typed answer", "8101", basketball("M"), 200},
        {"the same employee again", "8101", basketball("L"), 551},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signUp(a0001, c.activity, c.replies).status, c.status) << c.what;
    EXPECT_EQ(signUp("", "8102", Json::array()).status, 550);  // no session, no sign-up

    EXPECT_EQ(row(a0001, "8101")["isEnter"], "Y");
    EXPECT_EQ(row(a0001, "8101")["enterCount"], 14);  // 12 before, A0002 and now A0001
    EXPECT_EQ(row(sandbox.issueSession("A0003"), "8101")["isEnter"], "N");

    // Other employees' sign-ups fill it: the 40th of 40 places is taken, the next one refused.
    for (int i = 1; i <= 25; ++i)
        ASSERT_EQ(signUp(sandbox.issueSession("T" + std::to_string(1000 + i)), "8101", basketball("M")).status, 200) << i;
    EXPECT_EQ(signUp(sandbox.issueSession("A0003"), "8101", basketball("M")).status, 200);
    EXPECT_EQ(row(a0001, "8101")["enterCount"], 40);
    Answer refused = signUp(sandbox.issueSession("A0004"), "8101", basketball("M"));
    EXPECT_EQ(refused.status, 551);
    EXPECT_NE(refused.body.find("報名人數已滿！"), std::string::npos) << refused.body;
}

// A typed answer holds at most 50 characters, as its field's hint says, Chinese or not; a
// longer one is refused in words that name the bound, an empty one as missing.
TEST_F(ActivityRoutesTest, ATypedAnswerIsBoundedInCharactersAndTheWordsSayTheBound) {
    const auto repeated = [](const std::string& character, std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += character;
        return text;
    };
    struct Case {
        std::string answer;
        const char* refusal;  // empty: signed up
    };
    const Case cases[] = {
        {repeated("中", 50), ""},
        {repeated("中", 51), "答案不能超過50字！"},
        {repeated("a", 50), ""},
        {repeated("a", 51), "答案不能超過50字！"},
        {"", "請完善相關信息！"},
    };
    int employee = 2000;
    for (const Case& c : cases) {
        // Each answer another employee's: one sign-up each.
        const Answer answer = signUp(sandbox.issueSession("T" + std::to_string(++employee)), "8101", basketball("M", c.answer));
        EXPECT_EQ(answer.status, *c.refusal ? 551 : 200) << c.answer.size() << " bytes";
        EXPECT_EQ(jsonText(parseJson(answer.body).value_or(Json()), "errormessage"), c.refusal) << c.answer.size() << " bytes";
    }
}

TEST_F(ActivityRoutesTest, OnlyTheSessionsEmployeeCancelsTheirOwnSignUpOnceWhileSignUpsRun) {
    EXPECT_EQ(cancel(a0002, "8102").status, 551);  // A0001's sign-up is not A0002's to cancel
    EXPECT_EQ(row(a0001, "8102")["isEnter"], "Y");
    EXPECT_EQ(cancel(a0001, "8104").status, 551);  // sign-ups over: it stands
    EXPECT_EQ(row(a0001, "8104")["isEnter"], "Y");

    EXPECT_EQ(cancel(a0001, "8102").status, 200);
    EXPECT_EQ(row(a0001, "8102")["isEnter"], "N");
    EXPECT_EQ(cancel(a0001, "8102").status, 551);
    EXPECT_EQ(cancel("", "8102").status, 550);
}

}  // namespace
