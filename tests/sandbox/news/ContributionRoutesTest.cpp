#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <string>

#include "sandbox/Sandbox.h"
#include "sandbox/news/ContributionRoutes.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/TempHome.h"
#include "tests/support/TwoEmployeesSandboxTest.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using hv::test::repeated;
using namespace hv::sandbox;

namespace {

struct ContributionRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
    std::unique_ptr<httplib::Client> client;
    std::string token;

    ContributionRoutesTest() {
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        token = sandbox->issueSession("A0001");
    }
    // The division rows of a month: their submitted counts; status 0 when it failed.
    std::pair<int, std::string> counts(const std::string& month) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}, {"token", token}};
        auto res = client->Post("/vlhb/hr/Contribute_queryContributeNumByMonth.action", headers,
                                Json{{"keyword", month}}.dump(), "application/json");
        if (!test::answeredElseFail(res, "the counts of " + month)) return {0, ""};
        auto parsed = parseJson(res->body);
        std::string submitted;
        if (res->status == 200 && parsed)
            for (const auto& row : (*parsed)["contributeUserInfoList"]) submitted += std::to_string(jsonInt(row, "deptConNum")) + ",";
        return {res->status, submitted};
    }
};

// Stepping back through the months shows other figures, and one month gone by fails on
// every day, that month alone: the Marches of other years answer.
TEST_F(ContributionRoutesTest, DivisionCountsDifferByPeriodAndOneMonthFails) {
    const CampusClock& clock = sandbox->clock();
    std::string before = monthBefore(clock, 1), older = monthBefore(clock, 2);
    if (before == kFailingCountsMonth) before = monthBefore(clock, 4);
    if (older == kFailingCountsMonth) older = monthBefore(clock, 5);
    auto now = counts(monthBefore(clock, 0)), last = counts(before), earlier = counts(older);
    ASSERT_EQ(now.first, 200);
    EXPECT_FALSE(now.second.empty());
    EXPECT_NE(last.second, now.second);
    EXPECT_NE(earlier.second, last.second);
    EXPECT_EQ(counts("2026-03").first, 551);
    for (const char* month : {"2025-03", "2027-03", "2028-03", "2026-02", "2026-04"}) EXPECT_EQ(counts(month).first, 200) << month;
}

}  // namespace

namespace {

// The shipped themes, counted from today at the campus: T1 (text, running), T2 (photos,
// from today), T3 (either kind, running), T4 (text, opens in 5 days), T5 (photos, ended
// yesterday). A0001's own contributions: 901 open, 903 in review, 904 accepted, 905
// refused, 902 open with photos (group 1401); A0002 has none. Photo groups 1001 and 1401
// are A0001's, 1201 A0002's (her bed application's). A record naming kNewPhotosGroup is saved
// with a new group of the employee's own, for a group backs one live record.
constexpr const char* kNewPhotosGroup = "new";

class ContributionSaveTest : public test::TwoEmployeesSandboxTest {
protected:
    Answer save(const std::string& who, Json record) {
        if (jsonText(record, "affixGroupNo") == kNewPhotosGroup)
            record["affixGroupNo"] = test::uploadPicture(*sandbox, tokens[who]);
        return call("hr/Contribute_saveContributeUserInfo.action", who, Json{{"contributeUserInfo", record}});
    }
    // The employee's own contribution of an id as the history lists it; null when none.
    Json own(const std::string& who, const std::string& id) {
        Json list = json(call("hr/Contribute_queryContributeRecordByEmpNo.action", who,
                              Json{{"page", 1}, {"pageSize", 100}}))["contributeUserInfoList"];
        for (auto row : list)
            if (jsonText(row, "userContributeId") == id) {
                row.erase("totalCount");  // the list's, not the record's
                return row;
            }
        return nullptr;
    }
};

Json text(const char* theme) {
    return {{"contributeInfoId", theme}, {"contributeType", "A"}, {"contributeName", "車間小記"},
            {"contributeArticle", "交接班時確認設備已停機。"}, {"status", "0"}};
}
Json photos(const char* theme, const char* group) {
    Json r{{"contributeInfoId", theme}, {"contributeType", "B"}, {"contributeName", "園區秋色"},
           {"contributeDesc", "銀杏大道"}, {"photoPlace", "北門"}, {"photoDate", "2026-10-01T00:00:00"}, {"status", "0"}};
    if (*group) r["affixGroupNo"] = group;
    return r;
}
Json with(Json record, const Json& more) {
    for (const auto& [key, value] : more.items()) record[key] = value;
    return record;
}

// A new contribution answers a theme that runs today and asks for its kind, with what
// its form requires; whoever sends it, the contributor is HR's record of the session.
TEST_F(ContributionSaveTest, ANewContributionAnswersARunningThemeOfItsKind) {
    struct Case {
        const char* name;
        Json record;
        const char* refusal;
    };
    const Json forged{{"empNo", "A0001"}, {"empName", "王小明"}, {"departmentLevelNo", "D999"},
                      {"contributeNo", "WX1"}, {"contributeDate", "2016-01-01T00:00:00"}, {"status", "2"},
                      {"rejectReason", "無"}, {"contributeSubject", "別的主題"}};
    const Case cases[] = {
        {"a theme that has ended", photos("T5", kNewPhotosGroup), "該主題不在徵稿期間！"},
        {"a theme not yet open", text("T4"), "該主題不在徵稿期間！"},
        {"no such theme", text("T9"), "投稿主題不存在！"},
        {"no theme named", with(text("T1"), {{"contributeInfoId", ""}}), "投稿主題不存在！"},
        {"a text to a photo theme", text("T2"), "該主題不徵集此類稿件！"},
        {"photos to a text theme", photos("T1", kNewPhotosGroup), "該主題不徵集此類稿件！"},
        {"a kind of no form", with(text("T3"), {{"contributeType", "C"}}), "投稿類型有誤！"},
        {"no title", with(text("T1"), {{"contributeName", " "}}), "名稱不能為空！"},
        {"no body", with(text("T1"), {{"contributeArticle", ""}}), "正文不能為空！若附件為正文的內容，請在正文中進行說明。"},
        {"photos without a day", with(photos("T2", kNewPhotosGroup), {{"photoDate", ""}}), "拍攝時間不能為空！"},
        {"photos on no day", with(photos("T2", kNewPhotosGroup), {{"photoDate", "not-a-date"}}), "拍攝時間有誤！"},
        {"photos without pictures", photos("T2", ""), "請上傳附件！"},
        {"another's pictures", photos("T2", "1001"), "附件不存在或不是您的附件！"},
        {"photos to a theme opened today", photos("T2", kNewPhotosGroup), ""},
        {"a text to a theme of either kind", text("T3"), ""},
        {"a text with another's name and a made-up department", with(text("T1"), forged), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = save("A0002", c.record);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        Json saved = json(a)["contributeUserInfo"];
        EXPECT_EQ(saved["empNo"], "A0002");
        EXPECT_EQ(saved["empName"], "李美麗");
        EXPECT_EQ(saved["departmentLevelNo"], sandbox->answerAs("A0002", "vlhb/hr/personalApply_queryPersonalInfo.action",
                                                               Json::object())["emp"]["departmentNo"]);
        EXPECT_EQ(saved["status"], "0");
        EXPECT_EQ(saved["contributeNo"], "WX" + jsonText(saved, "userContributeId"));
        EXPECT_EQ(saved["contributeDate"], sandbox->clock().day(0));
        EXPECT_FALSE(saved.contains("rejectReason"));
        EXPECT_EQ(own("A0002", jsonText(saved, "userContributeId")), saved);
    }
}

// The forms' lengths hold on the server too, measured as the forms measure them (a
// Chinese character 1, a Latin letter 1/2): a title and a place under 16, a description
// at most 100; a refused save, new or an update, keeps nothing of what it sent.
TEST_F(ContributionSaveTest, TitlesPlacesAndDescriptionsKeepTheirFormsLengths) {
    struct Case {
        const char* name;
        Json record;
        const char* refusal;
    };
    const Case cases[] = {
        {"a title of 15 characters", with(text("T1"), {{"contributeName", repeated("園", 15)}}), ""},
        {"a title of 16 characters", with(text("T1"), {{"contributeName", repeated("園", 16)}}), "名稱長度超限！"},
        {"a title of 300 characters", with(text("T1"), {{"contributeName", repeated("園", 300)}}), "名稱長度超限！"},
        {"a title of 30 letters", with(text("T1"), {{"contributeName", std::string(30, 'a')}}), ""},
        {"a title of 31 letters", with(text("T1"), {{"contributeName", std::string(31, 'a')}}), "名稱長度超限！"},
        {"14 characters and 2 letters", with(text("T1"), {{"contributeName", repeated("園", 14) + "ab"}}), ""},
        {"14 characters and 3 letters", with(text("T1"), {{"contributeName", repeated("園", 14) + "abc"}}), "名稱長度超限！"},
        {"a photo title of 16 characters", with(photos("T2", kNewPhotosGroup), {{"contributeName", repeated("秋", 16)}}),
         "名稱長度超限！"},
        {"a description of 100 characters", with(photos("T2", kNewPhotosGroup), {{"contributeDesc", repeated("銀", 100)}}), ""},
        {"a description of 101 characters", with(photos("T2", kNewPhotosGroup), {{"contributeDesc", repeated("銀", 101)}}),
         "描述長度超限！"},
        {"a place of 15 characters", with(photos("T2", kNewPhotosGroup), {{"photoPlace", repeated("北", 15)}}), ""},
        {"a place of 16 characters", with(photos("T2", kNewPhotosGroup), {{"photoPlace", repeated("北", 16)}}), "拍攝地點長度超限！"},
        {"an article of 5000 characters", with(text("T1"), {{"contributeArticle", repeated("文", 5000)}}), ""},
        {"an article of 5001 characters", with(text("T1"), {{"contributeArticle", repeated("文", 5001)}}), "正文不能超過5000字！"},
        {"an article of a megabyte", with(text("T1"), {{"contributeArticle", std::string(1 << 20, 'a')}}), "正文不能超過5000字！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = save("A0002", c.record);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
    }
    // A0001's open contribution 901, updated with a title of 300 characters, stays as it was.
    const Json before = own("A0001", "901");
    ASSERT_TRUE(before.is_object());
    Json update = before;
    update["contributeName"] = repeated("園", 300);
    EXPECT_EQ(refusal(save("A0001", update)), "名稱長度超限！");
    EXPECT_EQ(own("A0001", "901"), before);
}

// An update changes the columns of its form only, and only of the caller's own record
// while it is open or refused: the number, day, theme, kind, state and reviewer's reason
// stay the server's.
TEST_F(ContributionSaveTest, AnUpdateChangesOnlyItsFormsColumnsOfTheCallersOpenRecord) {
    const Json open = own("A0001", "901"), refused = own("A0001", "905");
    ASSERT_FALSE(open.is_null());
    ASSERT_FALSE(refused.is_null());
    const Json forged{{"contributeNo", "WX1"}, {"contributeDate", "2016-01-01T00:00:00"}, {"status", "2"},
                      {"rejectReason", "無"}, {"contributeInfoId", "T4"}, {"contributeSubject", "別的主題"},
                      {"contributeType", "B"}, {"contributeName", "新標題"}, {"contributeArticle", "新正文"},
                      {"empName", "李美麗"}, {"departmentLevelNo", "D999"}};
    struct Case {
        const char* name;
        const char* who;
        const char* id;
        const char* refusal;
        Json kept;  // the stored record the update starts from
    };
    const Case cases[] = {
        {"another's open record", "A0002", "901", "投稿記錄不存在！", nullptr},
        {"a record in review", "A0001", "903", "稿件審核中，不能修改！", nullptr},
        {"an accepted record", "A0001", "904", "稿件審核中，不能修改！", nullptr},
        {"an open record", "A0001", "901", "", open},
        {"a refused record", "A0001", "905", "", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = save(c.who, with(forged, {{"userContributeId", c.id}}));
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        Json expected = c.kept;
        expected["contributeName"] = "新標題";
        expected["contributeArticle"] = "新正文";
        expected["empTelephone"] = "560-1234";
        EXPECT_EQ(json(a)["contributeUserInfo"], expected);
        EXPECT_EQ(own("A0001", c.id), expected);
    }
}

// A submit runs the save's checks again on the record as stored, its pictures those still
// in the contributor's group: a photo contribution whose pictures were deleted after its
// save stays open. Only the caller's own open or refused record goes to review.
TEST_F(ContributionSaveTest, ASubmitRunsTheSavesChecksOnTheStoredRecordPicturesIncluded) {
    // A0002's photo contribution to T2, saved with a picture of hers: its id.
    auto photoContribution = [&](bool keepPicture) {
        const std::string group = test::uploadPicture(*sandbox, tokens["A0002"]);
        Answer saved = save("A0002", photos("T2", group.c_str()));
        EXPECT_EQ(saved.status, 200) << saved.body;
        if (!keepPicture) EXPECT_EQ(test::removePictures(*sandbox, tokens["A0002"], group), 1);
        return jsonText(json(saved)["contributeUserInfo"], "userContributeId");
    };
    struct Case {
        const char* name;
        const char* who;    // who submits
        const char* owner;  // whose record it is
        std::function<std::string()> id;
        const char* refusal;
    };
    const Case cases[] = {
        {"photos kept", "A0002", "A0002", [&] { return photoContribution(true); }, ""},
        {"photos deleted after the save", "A0002", "A0002", [&] { return photoContribution(false); }, "請上傳附件！"},
        {"the seeded photo contribution", "A0001", "A0001", [] { return std::string("902"); }, ""},
        {"the seeded one whose photos were deleted", "A0001", "A0001",
         [&] {
             EXPECT_EQ(test::removePictures(*sandbox, tokens["A0001"], "1401"), 1);
             return std::string("902");
         },
         "請上傳附件！"},
        {"an open text", "A0001", "A0001", [] { return std::string("901"); }, ""},
        {"a refused text", "A0001", "A0001", [] { return std::string("905"); }, ""},
        {"a text in review", "A0001", "A0001", [] { return std::string("903"); }, "稿件審核中，不能修改！"},
        {"another's open record", "A0002", "A0001", [] { return std::string("901"); }, "投稿記錄不存在！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // each row on the shipped data
        const std::string id = c.id();
        const Json before = own(c.owner, id);
        ASSERT_FALSE(before.is_null());
        Answer a = call("hr/Contribute_submitContributeUserInfo.action", c.who, Json{{"userContributeId", id}});
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        EXPECT_EQ(jsonText(own(c.owner, id), "status"), *c.refusal ? jsonText(before, "status") : "S");
    }
}

}  // namespace
