#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0005 (id 111) owns the photo group 900000000000000011 with a
// cover and eleven life photos; A0003 has no profile; eleven women hold a degree "05".
struct MeetingProfileRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;
    static constexpr const char* kGroup = "900000000000000011";

    MeetingProfileRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    Json post(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}, {"token", token}};
        auto res = client->Post(("/vlhb/hr/" + path).c_str(), headers, body.dump(), "application/json");
        if (!res) return nullptr;
        Json answer = parseJson(res->body).value_or(Json::object());
        answer["$status"] = res->status;
        return answer;
    }
    std::string upload(const std::string& token, const std::string& group, const char* cover, int pictures = 1) {
        httplib::MultipartFormDataItems items{{"keyword", "dating", "", ""}, {"isCoverImg", cover, "", ""}};
        if (!group.empty()) items.push_back({"affixGroupNo", group, "", ""});
        for (int i = 0; i < pictures; ++i) items.push_back({"files", test::samplePicture(), "p.jpg", "image/jpeg"});
        auto res = client->Post("/vlhb/hr/uploadImgs.action", {{"token", token}}, items);
        if (!res || res->status != 200) return {};
        return jsonText(parseJson(res->body).value_or(Json::object()), "affixGroupNo");
    }
    static Json profile(const std::string& group) {
        return Json{{"height", 172}, {"bloodType", "O"}, {"constellation", "05"}, {"incomeRange", "3"},
                    {"incomeRangeName", "anything"}, {"weChatNo", "wx_a0003"}, {"qqNo", "30003"}, {"intresting", "跑步"},
                    {"partnerRequirment", "善良"}, {"loveDeclaration", "你好"}, {"isPersonalPublic", "N"},
                    {"imgGroupNo", group}, {"empName", "冒名"}, {"likeNum", 999}, {"memberLvl", 5}};
    }
};

TEST_F(MeetingProfileRoutesTest, ANewProfileTakesTheEmployeesHrDataAndOnlyTheirOwnPhotos) {
    const std::string c = sandbox->issueSession("A0003"), a = sandbox->issueSession("A0005");
    EXPECT_EQ(post("dating_updateDatingMember.action", c, {{"datingMember", profile("")}})["$status"], 551);
    EXPECT_EQ(post("dating_updateDatingMember.action", c, {{"datingMember", profile(kGroup)}})["$status"], 551);
    const std::string group = upload(c, "", "N");
    ASSERT_FALSE(group.empty());
    Json saved = post("dating_updateDatingMember.action", c, {{"datingMember", profile(group)}, {"deptNo", "D200"}});
    ASSERT_EQ(saved["$status"], 200);
    Json m = saved["datingMember"];
    EXPECT_EQ(m["empNo"], "A0003");
    EXPECT_EQ(m["empName"], "陳志強");
    EXPECT_EQ(m["likeNum"], 0);
    EXPECT_EQ(m["memberLvl"], 0);
    EXPECT_EQ(m["bloodTypeName"], "O型");
    EXPECT_EQ(m["incomeRangeName"], "5000-8000");
    EXPECT_EQ(m["imgList"].size(), 1u);
    EXPECT_TRUE(m.contains("datingMemberId"));
    // Another employee sees the new member without its private data, and may not save over it.
    Json seen = post("dating_queryMemberByEmpNo.action", a, {{"empNo", "A0003"}})["datingMember"];
    EXPECT_FALSE(seen.contains("weChatNo"));
    Json overwrite = profile(group);
    overwrite["datingMemberId"] = m["datingMemberId"];
    EXPECT_EQ(post("dating_updateDatingMember.action", a, {{"datingMember", overwrite}})["$status"], 551);
}

TEST_F(MeetingProfileRoutesTest, AGroupKeepsOneCoverAndAtMostTwelveLifePhotos) {
    const std::string a = sandbox->issueSession("A0005");
    EXPECT_TRUE(upload(a, kGroup, "N", 2).empty());  // eleven held, twelve at most
    EXPECT_EQ(upload(a, kGroup, "N"), kGroup);
    EXPECT_EQ(upload(a, kGroup, "Y"), kGroup);
    Json list = post("queryImgs.action", a, {{"affixGroupNo", kGroup}})["fileInfoList"];
    int covers = 0;
    for (Json& f : list) covers += f["isCoverImg"] == "Y";
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(list.size(), 13u);
    Json own = profile(kGroup);
    own["datingMemberId"] = 111;
    Json saved = post("dating_updateDatingMember.action", a, {{"datingMember", own}});
    ASSERT_EQ(saved["$status"], 200);
    EXPECT_EQ(saved["datingMember"]["likeNum"], 19);
    EXPECT_EQ(saved["datingMember"]["empName"], "林志遠");
    EXPECT_EQ(saved["datingMember"]["imgList"].size(), 13u);
}

TEST_F(MeetingProfileRoutesTest, TheSearchLeavesTheSearcherOutAndWithholdsPrivateData) {
    const std::string a = sandbox->issueSession("A0005");
    const Json none{{"sex", nullptr}, {"keyword", nullptr}, {"minAge", nullptr}, {"maxAge", nullptr},
                    {"minHeit", nullptr}, {"maxHeit", nullptr}, {"degree", nullptr}, {"province", nullptr},
                    {"city", nullptr}, {"page", 1}, {"pageSize", 10}};
    Json women = none;
    women["sex"] = "0";
    women["degree"] = "05";
    Json first = post("dating_queryMemberByCon.action", a, women)["datMemberList"];
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[0]["totalCount"], 11);
    women["page"] = 2;
    EXPECT_EQ(post("dating_queryMemberByCon.action", a, women)["datMemberList"].size(), 1u);
    for (Json& m : first) {
        EXPECT_EQ(m["sex"], "0");
        const bool granted = m.contains("datAuthority") && m["datAuthority"]["status"] == "Y";
        if (m["isPersonalPublic"] != "Y" && !granted) EXPECT_FALSE(m.contains("weChatNo")) << m["empNo"];
    }
    Json everyone = post("dating_queryMemberByCon.action", a, none)["datMemberList"];
    for (Json& m : everyone) EXPECT_NE(m["empNo"], "A0005");
    Json tall = none;
    tall["minHeit"] = 181;
    tall["maxHeit"] = 200;
    Json found = post("dating_queryMemberByCon.action", a, tall)["datMemberList"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["empNo"], "B2005");
}

}  // namespace
