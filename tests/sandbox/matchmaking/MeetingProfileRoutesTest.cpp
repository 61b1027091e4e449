#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0005 (id 111) owns the photo group 900000000000000011 with a
// cover and eleven life photos; A0003 has no profile; eleven women hold a degree "05".
struct MeetingProfileRoutesTest : test::LoopbackSandboxTest {
    static constexpr const char* kGroup = "900000000000000011";

    Json post(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return postAt("hr/" + path, token, body);
    }
    Json postAt(const std::string& path, const std::string& token, const Json& body) {
        return postWithStatus(path, token, body);
    }
    std::string upload(const std::string& token, const std::string& group, const char* cover, int pictures = 1) {
        httplib::MultipartFormDataItems items{{"keyword", "dating", "", ""}, {"isCoverImg", cover, "", ""}};
        if (!group.empty()) items.push_back({"affixGroupNo", group, "", ""});
        for (int i = 0; i < pictures; ++i) items.push_back({"files", test::samplePicture(), "p.jpg", "image/jpeg"});
        auto res = client->Post("/vlhb/hr/uploadImgs.action", {{"token", token}}, items);
        if (!test::answeredElseFail(res, "an upload") || res->status != 200) return {};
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

// The editor lets a portrait stand as the cover, so a profile left with its portrait only
// saves; without a portrait a photo is still needed, and a group not one's own is never taken.
TEST_F(MeetingProfileRoutesTest, AProfileWhosePortraitIsItsCoverSavesWithoutPhotos) {
    const struct {
        const char* member;
        long long id;
        const char* group;
        bool emptied;  // every photo of the group deleted first
        int status;
    } cases[] = {{"A0006", 101, "900000000000000101", true, 200},  // a portrait
                 {"B1007", 109, "900000000000000109", true, 551},  // none
                 {"A0006", 101, "", false, 200},
                 {"B1007", 109, "", false, 551},
                 {"A0006", 101, kGroup, false, 551}};  // A0005's
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.group);
        const std::string token = sandbox->issueSession(c.member);
        const Json photos = c.emptied ? post("queryImgs.action", token, {{"affixGroupNo", c.group}})["fileInfoList"] : Json();
        if (c.emptied) ASSERT_FALSE(photos.empty());
        if (c.emptied)
            for (const Json& photo : photos)
                ASSERT_EQ(post("deletePermissionImg.action", token,
                               {{"affixGroupNo", c.group}, {"affixId", photo["affixId"]}})["$status"], 200);
        Json own = profile(c.group);
        own["datingMemberId"] = c.id;
        const Json saved = post("dating_updateDatingMember.action", token, {{"datingMember", own}});
        EXPECT_EQ(saved["$status"], c.status) << saved.dump().substr(0, 200);
        if (c.status == 200) EXPECT_TRUE(saved["datingMember"].value("imgList", Json::array()).empty());
        else EXPECT_FALSE(jsonText(saved, "errormessage").empty());
    }
}

// Each seeded member, with a session of their own, saves the profile as the editor loads
// and sends it, changing nothing: the codes are their tables' and name what the profile
// shows, and the photos are the member's own group's, listed as before.
TEST_F(MeetingProfileRoutesTest, EverySeededMemberSavesTheirOwnProfileUnchanged) {
    const Json seed = parseJson(readFileBytes(Sandbox::defaultDataDir() / "matchmaking" / "matchmaking.json"))
                          .value_or(Json::object());
    ASSERT_EQ(seed.value("members", Json::array()).size(), 40u);
    const char* sent[] = {"datingMemberId", "height", "empNo", "incomeRange", "incomeRangeName", "constellation",
                          "bloodType", "intresting", "loveDeclaration", "partnerRequirment", "weChatNo", "qqNo",
                          "imgGroupNo", "datBir", "isPersonalPublic"};
    const char* kept[] = {"bloodTypeName", "constellationName", "incomeRangeName", "imgList", "coverImgInfo",
                          "empName", "likeNum", "memberLvl"};
    for (const Json& member : seed["members"]) {
        const std::string empNo = jsonText(member, "empNo");
        SCOPED_TRACE(empNo);
        const std::string token = sandbox->issueSession(empNo);
        const Json own = post("dating_queryMemberByEmpNo.action", token, {{"empNo", empNo}})["datingMember"];
        ASSERT_TRUE(own.is_object());
        Json profile = Json::object();
        for (const char* key : sent)
            if (own.contains(key)) profile[key] = own[key];
        const Json saved = post("dating_updateDatingMember.action", token, {{"datingMember", profile}});
        ASSERT_EQ(saved["$status"], 200) << saved.dump();
        for (const char* key : sent) EXPECT_EQ(saved["datingMember"].value(key, Json()), own.value(key, Json())) << key;
        for (const char* key : kept) EXPECT_EQ(saved["datingMember"].value(key, Json()), own.value(key, Json())) << key;
        EXPECT_FALSE(own.value("imgList", Json::array()).empty());
    }
}

// The module is for the unmarried: its seeded message goes to one of them, not to the
// married A0001.
TEST_F(MeetingProfileRoutesTest, TheSeededMatchmakingMessageIsAnUnmarriedMembers) {
    auto messages = [&](const std::string& userNo) {
        return postAt("au/personalsetupservice_queryUserMessageByType.action", sandbox->issueSession(userNo),
                      {{"messageType", "M"}, {"isPubNotice", "N"}})
            .value("message", Json::array());
    };
    EXPECT_EQ(messages("A0001").size(), 0u);
    const Json a0005 = messages("A0005");
    ASSERT_EQ(a0005.size(), 1u);
    EXPECT_EQ(a0005[0]["messageLink"], "M|1");
    const std::string text = post("dating_queryTop5.action", sandbox->issueSession("A0001"))["errormessage"];
    EXPECT_EQ(text, "已婚人員勿入！");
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

// A profile's photos are its group's as they are when it is read: after A0006 puts in a
// new cover, deletes her life photo and adds another, A0005 sees the group as it now is
// on every screen that shows her, and the photos she took out are no longer served.
TEST_F(MeetingProfileRoutesTest, AProfileShowsItsGroupsPhotosAsTheyAreWhenRead) {
    constexpr const char* kHers = "900000000000000101";
    const std::string a = sandbox->issueSession("A0005"), b = sandbox->issueSession("A0006");
    ASSERT_EQ(post("dating_insertMatchRec.action", a, {{"datingMemberId", 101}})["$status"], 200);
    Json before = post("queryImgs.action", b, {{"affixGroupNo", kHers}})["fileInfoList"];
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before[1]["isCoverImg"], "N");
    ASSERT_EQ(post("dating_queryMemberByEmpNo.action", a, {{"empNo", "A0006"}})["datingMember"]["imgList"].size(), 2u);

    ASSERT_EQ(upload(b, kHers, "Y"), kHers);  // a new cover takes the old one's place
    ASSERT_EQ(post("deletePermissionImg.action", b, {{"affixGroupNo", kHers}, {"affixId", before[1]["affixId"]}})["$status"],
              200);
    ASSERT_EQ(upload(b, kHers, "N"), kHers);
    Json now = post("queryImgs.action", b, {{"affixGroupNo", kHers}})["fileInfoList"];
    ASSERT_EQ(now.size(), 2u);
    auto relative = [](Json& file) {
        const std::string url = jsonText(file, "imgUrl");
        return url.substr(url.find("/vlhb/resources/download/") + std::string("/vlhb/resources/download/").size());
    };
    const std::vector<std::string> expected{relative(now[0]), relative(now[1])};

    auto urls = [](Json& member) {
        std::vector<std::string> out;
        for (Json& img : member["imgList"]) out.push_back(jsonText(img, "imgUrl"));
        return out;
    };
    auto hers = [](Json& list) {
        for (Json& row : list)
            if (row["empNo"] == "A0006") return row;
        return Json::object();
    };
    Json page = post("dating_queryMemberByEmpNo.action", a, {{"empNo", "A0006"}})["datingMember"];
    Json top = hers(post("dating_queryTop5.action", a)["datMemberGirlList"]);
    Json batch = hers(post("dating_queryMembers.action", a)["datMemberList"]);
    Json found = hers(post("dating_queryMemberByCon.action", a,
                           {{"keyword", "A0006"}, {"page", 1}, {"pageSize", 10}})["datMemberList"]);
    for (auto [screen, member] : {std::pair{"member page", &page}, {"top five", &top}, {"encounters", &batch},
                                  {"search", &found}}) {
        SCOPED_TRACE(screen);
        EXPECT_EQ(urls(*member), expected);
        EXPECT_EQ(jsonText((*member)["coverImgInfo"], "imgUrl"), expected[0]);
    }
    Json request = hers(post("dating_queryMatchList.action", a, {{"type", "2"}, {"page", 1}, {"pageSize", 50}})["datFollowerList"]);
    EXPECT_EQ(jsonText(request["coverImgInfo"], "imgUrl"), expected[0]) << request.dump();

    for (Json& gone : before) {
        auto res = client->Get(("/vlhb/resources/download/" + relative(gone)).c_str());
        ASSERT_TRUE(test::answered(res));
        EXPECT_EQ(res->status, 404) << relative(gone);
    }
    auto res = client->Get(("/vlhb/resources/download/" + expected[1]).c_str());
    ASSERT_TRUE(test::answered(res));
    EXPECT_EQ(res->status, 200);
}

}  // namespace

namespace {

// Photos added through the forms' panel, which does not mark a profile's group.
hv::sandbox::Answer attachPhotos(Sandbox& sandbox, const std::string& token, const std::string& group, std::size_t count,
                                 const std::string& bytes = test::samplePicture(), const std::string& name = "0.png") {
    Request r;
    r.method = "POST";
    r.path = "vlhb/hr/permissionImgUpload.action";
    r.headers.emplace("token", token);
    r.body = (group.empty() ? Json::object() : Json{{"affixGroupNo", group}}).dump();
    for (std::size_t i = 0; i < count; ++i) r.files.push_back({"files", name, "image/png", bytes});
    return sandbox.dispatch(r);
}

// An upload that lands while a profile is saved, right after the save first looks at the
// group (the list the profile's photos are read from answers, then the upload is let in
// before that answer goes back): the group is counted and marked in one step, so the
// upload meets a profile's limits, and the profile shows the cover and twelve at most.
TEST_F(MeetingProfileRoutesTest, AnUploadLandingWhileAProfileIsSavedMeetsItsLimits) {
    const std::string c = sandbox->issueSession("A0003"), viewer = sandbox->issueSession("A0005");
    // Twelve life photos in a group of the forms' panel, no profile's yet.
    const Answer twelve = attachPhotos(*sandbox, c, "", 12);
    ASSERT_EQ(twelve.status, 200) << twelve.body;
    const std::string group = jsonText(parseJson(twelve.body).value_or(Json()), "affixGroupNo");
    const auto listing = sandbox->handlerOf("vlhb/hr/queryImgs.action");
    ASSERT_TRUE(listing);
    std::optional<Answer> landed;
    sandbox->handle("vlhb/hr/queryImgs.action", Sandbox::Reads, [&](const Request& r) {
        Answer listed = listing(r);
        if (!landed && r.param("affixGroupNo") == group) landed = attachPhotos(*sandbox, c, group, 1);
        return listed;
    });
    const Answer saved =
        test::postToSandbox(*sandbox, "hr/dating_updateDatingMember.action", c, {{"datingMember", profile(group)}});
    EXPECT_EQ(saved.status, 200) << saved.body;
    ASSERT_TRUE(landed.has_value()) << "the save never looked at the group";
    EXPECT_EQ(landed->status, 551) << landed->body;
    EXPECT_EQ(jsonText(parseJson(landed->body).value_or(Json()), "errormessage"), "生活照最多12張");
    EXPECT_EQ(post("queryImgs.action", c, {{"affixGroupNo", group}})["fileInfoList"].size(), 12u);
    EXPECT_EQ(post("dating_queryMemberByEmpNo.action", viewer, {{"empNo", "A0003"}})["datingMember"]["imgList"].size(), 12u);
}

// A profile's group holds pictures only: a group of the forms' panel with a document in it
// is no profile's, and no route adds a document to a profile's group.
TEST_F(MeetingProfileRoutesTest, AProfilesGroupHoldsPicturesOnly) {
    const std::string c = sandbox->issueSession("A0003");
    const std::string pdf = "%PDF-1.4\n" + std::string(1000, 'x');
    const Answer mixed = attachPhotos(*sandbox, c, "", 1);
    const std::string group = jsonText(parseJson(mixed.body).value_or(Json()), "affixGroupNo");
    ASSERT_FALSE(group.empty());
    Request document;
    document.method = "POST";
    document.path = "vlhb/hr/permissionImgUpload.action";
    document.headers.emplace("token", c);
    document.body = Json{{"affixGroupNo", group}}.dump();
    document.files.push_back({"files", "醫院證明.pdf", "application/pdf", pdf});
    ASSERT_EQ(sandbox->dispatch(document).status, 200);  // a form's attachments may be documents
    Json refused = post("dating_updateDatingMember.action", c, {{"datingMember", profile(group)}});
    EXPECT_EQ(refused["$status"], 551);
    EXPECT_EQ(refused["errormessage"], "圖片格式有誤！");

    const std::string photos = upload(c, "", "N");
    ASSERT_FALSE(photos.empty());
    ASSERT_EQ(post("dating_updateDatingMember.action", c, {{"datingMember", profile(photos)}})["$status"], 200);
    for (const char* route : {"hr/permissionImgUpload.action", "hvAffix/uploadImgs.action", "hr/uploadImgs.action"}) {
        SCOPED_TRACE(route);
        document.path = std::string("vlhb/") + route;
        document.body = Json{{"affixGroupNo", photos}, {"isCoverImg", "Y"}}.dump();
        const Answer answer = sandbox->dispatch(document);
        EXPECT_EQ(answer.status, 551) << answer.body;
    }
    EXPECT_EQ(post("queryImgs.action", c, {{"affixGroupNo", photos}})["fileInfoList"].size(), 1u);
}

}  // namespace

namespace {

// A profile shows its cover and twelve life photos at most, whatever its group came to
// hold: here a seed that gave A0004's group fourteen.
TEST(MeetingProfilePhotosTest, AProfileShowsTheCoverAndTwelveLifePhotosAtMost) {
    test::TempHome home;
    const auto data = home.path() / "data";
    std::filesystem::copy(Sandbox::defaultDataDir(), data, std::filesystem::copy_options::recursive);
    const auto seedFile = data / "ui" / "attachments.json";
    Json seed = parseJson(readFileBytes(seedFile)).value_or(Json());
    Json& group = seed["groups"]["900000000000000102"];
    ASSERT_EQ(group.size(), 3u);  // a cover and two life photos
    const Json life = group[1];
    while (group.size() < 15) group.push_back(life);
    std::ofstream(seedFile, std::ios::trunc) << seed.dump();
    Sandbox sandbox(data);
    const Answer seen = test::postToSandbox(sandbox, "hr/dating_queryMemberByEmpNo.action", sandbox.issueSession("A0005"),
                                            {{"empNo", "A0004"}});
    Json member = parseJson(seen.body).value_or(Json())["datingMember"];
    ASSERT_TRUE(member.is_object()) << seen.body;
    EXPECT_EQ(member["imgList"].size(), 13u);
    EXPECT_EQ(member["imgList"][0]["isCoverImg"], "Y");
}

}  // namespace
