#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Attachment groups belong to whoever made them: an employee, or the no-login flow.
class AttachmentRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        a0001 = sandbox.issueSession("A0001");
        a0002 = sandbox.issueSession("A0002");
    }
    // A call on a route as the session of `token` (empty: no login).
    Answer call(const std::string& path, const std::string& token, const Json& params, bool withFile = false) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/" + path;
        if (!token.empty()) r.headers.emplace("token", token);
        for (auto it = params.begin(); it != params.end(); ++it) r.params.emplace(it.key(), jsonAsText(it.value()));
        if (withFile) r.files.push_back({"file", "證明.png", "image/png", test::samplePicture()});
        return sandbox.dispatch(r);
    }
    std::string upload(const std::string& path, const std::string& token, const std::string& group = "") {
        Answer a = call(path, token, Json{{"affixGroupNo", group}}, true);
        EXPECT_EQ(a.status, 200) << a.body;
        return jsonText(parseJson(a.body).value_or(Json()), "affixGroupNo");
    }
    std::size_t listed(const std::string& path, const std::string& token, const std::string& group) {
        Answer a = call(path, token, Json{{"affixGroupNo", group}});
        EXPECT_EQ(a.status, 200) << a.body;
        const Json answer = parseJson(a.body).value_or(Json());
        const Json* list = jsonFind(answer, "fileInfoList");
        return list && list->is_array() ? list->size() : 0;
    }
    long long firstId(const std::string& path, const std::string& token, const std::string& group) {
        Json list = parseJson(call(path, token, Json{{"affixGroupNo", group}}).body).value_or(Json())["fileInfoList"];
        return list.empty() ? -1 : jsonInt(list[0], "affixId", -1);
    }

    Sandbox sandbox;
    std::string a0001, a0002;
};

TEST_F(AttachmentRoutesTest, AGroupIsReachedByItsOwnerOnly) {
    const std::string mine = upload("hr/permissionImgUpload.action", a0001);
    ASSERT_FALSE(mine.empty());
    const long long id = firstId("hr/queryAffix.action", a0001, mine);
    ASSERT_GT(id, 0);

    // Another employee, and the no-login routes, neither see nor change it.
    struct Attempt {
        const char* path;
        std::string token;
        Json params;
        bool withFile;
    } attempts[] = {
        {"hr/uploadImgs.action", a0002, {{"affixGroupNo", mine}}, true},
        {"hvAffix/uploadImgs.action", a0002, {{"affixGroupNo", mine}}, true},
        {"hr_nau/permissionImgUpload.action", "", {{"affixGroupNo", mine}}, true},
        {"hr/deletePermissionImg.action", a0002, {{"affixGroupNo", mine}, {"affixId", id}}, false},
        {"hr/deletePermissionImg.action", a0002, {{"affixId", id}}, false},
        {"hr_nau/deletePermissionImg.action", "", {{"affixGroupNo", mine}, {"affixId", id}}, false},
        {"hvAffix/deleteImg.action", a0002, {{"keyword", id}}, false},
        {"hr/deleteImg.action", a0002, {{"keyword", id}}, false},
        {"hr/deletePermissionImgs.action", a0002, {{"affixGroupNo", mine}}, false},
        {"hvAffix/deleteImgs.action", a0002, {{"affixGroupNo", mine}}, false},
        {"hr/deleteImgs.action", a0002, {{"affixGroupNo", mine}}, false},
    };
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.path);
        EXPECT_NE(call(attempt.path, attempt.token, attempt.params, attempt.withFile).status, 200);
    }
    for (const char* path : {"hr/queryAffix.action", "hvAffix/queryAffix.action", "hr/queryImgs.action"})
        EXPECT_EQ(listed(path, a0002, mine), 0u) << path;
    EXPECT_EQ(listed("hr_nau/queryAffix.action", "", mine), 0u);
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, mine), 1u);  // nothing was added or taken

    // Its owner adds, deletes and empties it.
    EXPECT_EQ(upload("hvAffix/uploadImgs.action", a0001, mine), mine);
    EXPECT_EQ(call("hr/deletePermissionImg.action", a0001, Json{{"affixGroupNo", mine}, {"affixId", id}}).status, 200);
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, mine), 1u);
    EXPECT_EQ(call("hr/deleteImgs.action", a0001, Json{{"affixGroupNo", mine}}).status, 200);
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, mine), 0u);
    // A number the caller makes up is no group to add to: the upload starts a group of its
    // own under a number the server draws.
    const std::string drawn = upload("hr/uploadImgs.action", a0001, "123456");
    EXPECT_FALSE(drawn.empty());
    EXPECT_NE(drawn, "123456");
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, "123456"), 0u);
}

// A group emptied of its last file, by every route that deletes one file, is let go: it
// no longer counts among her groups; the form that still names it adds to it again, and
// then it counts once more. Past twenty emptied groups her longest-empty one is forgotten,
// and an upload naming it starts a new group.
TEST_F(AttachmentRoutesTest, AGroupEmptiedOfItsLastFileIsLetGo) {
    struct Case {
        const char* route;
        const char* idKey;
        bool namesGroup;
    } cases[] = {
        {"hr/deletePermissionImg.action", "affixId", true},
        {"hr/deletePermissionImg.action", "affixId", false},
        {"hvAffix/deleteImg.action", "keyword", false},
        {"hr/deleteImg.action", "keyword", false},
    };
    const auto groups = [&] { return sandbox.ledger().count("A0001", "attachment groups"); };
    const auto empty = [&](const Case& c, const std::string& group) {
        while (listed("hr/queryAffix.action", a0001, group) > 0) {
            Json params{{c.idKey, firstId("hr/queryAffix.action", a0001, group)}};
            if (c.namesGroup) params["affixGroupNo"] = group;
            const Answer deleted = call(c.route, a0001, params);
            if (deleted.status != 200) return deleted.body;
        }
        return std::string();
    };
    std::vector<std::string> emptied;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + (c.namesGroup ? " naming its group" : ""));
        const std::string group = upload("hvAffix/uploadImgs.action", a0001);
        EXPECT_EQ(upload("hvAffix/uploadImgs.action", a0001, group), group);
        const std::size_t held = groups();
        ASSERT_EQ(empty(c, group), "");
        EXPECT_EQ(groups(), held - 1);
        EXPECT_EQ(upload("hvAffix/uploadImgs.action", a0001, group), group) << "filled again";
        EXPECT_EQ(groups(), held);
        ASSERT_EQ(empty(c, group), "");
        emptied.push_back(group);
    }
    // Twenty emptied groups are all kept: the first still takes an upload, and is then
    // emptied last. A twenty-first forgets the longest-empty, now the second.
    const auto emptyAnother = [&] {
        const std::string group = upload("hvAffix/uploadImgs.action", a0001);
        return empty(cases[0], group);
    };
    while (emptied.size() < 20) {
        ASSERT_EQ(emptyAnother(), "");
        emptied.push_back("");
    }
    EXPECT_EQ(upload("hvAffix/uploadImgs.action", a0001, emptied[0]), emptied[0]) << "the twentieth kept";
    ASSERT_EQ(empty(cases[0], emptied[0]), "");
    ASSERT_EQ(emptyAnother(), "");
    const std::string next = upload("hvAffix/uploadImgs.action", a0001, emptied[1]);
    EXPECT_NE(next, emptied[1]) << "the twenty-first forgets the longest-empty: a new group";
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, next), 1u);
}

TEST_F(AttachmentRoutesTest, TheNoLoginFlowReachesOnlyTheGroupsItMade) {
    const std::string flow = upload("hr_nau/permissionImgUpload.action", "");
    EXPECT_EQ(listed("hr_nau/queryAffix.action", "", flow), 1u);
    EXPECT_EQ(upload("hr_nau/permissionImgUpload.action", "", flow), flow);
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, flow), 0u);
    const long long id = firstId("hr_nau/queryAffix.action", "", flow);
    EXPECT_NE(call("hr/deletePermissionImg.action", a0001, Json{{"affixGroupNo", flow}, {"affixId", id}}).status, 200);
    EXPECT_EQ(call("hr_nau/deletePermissionImg.action", "", Json{{"affixGroupNo", flow}, {"affixId", id}}).status, 200);
    EXPECT_EQ(listed("hr_nau/queryAffix.action", "", flow), 1u);

    // The seeded groups are their employee's.
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, "1001"), 2u);
    EXPECT_EQ(listed("hr/queryAffix.action", a0002, "1001"), 0u);
    EXPECT_EQ(listed("hr_nau/queryAffix.action", "", "1002"), 0u);
}

// An upload that brings no file makes no group, on every upload route, with a group
// named or without.
TEST_F(AttachmentRoutesTest, AnUploadWithoutAFileIsRefusedAndMakesNoGroup) {
    const std::string mine = upload("hr/permissionImgUpload.action", a0001);
    const std::size_t groups = sandbox.ledger().count("A0001", "attachment groups");
    for (const char* path : {"hr/permissionImgUpload.action", "hvAffix/uploadImgs.action", "hr/uploadImgs.action"})
        for (const std::string& group : {std::string(), mine}) {
            SCOPED_TRACE(std::string(path) + " group '" + group + "'");
            const Answer a = call(path, a0001, Json{{"affixGroupNo", group}});
            EXPECT_EQ(a.status, 551) << a.body;
            EXPECT_NE(a.body.find("請選擇要上傳的附件！"), std::string::npos) << a.body;
        }
    EXPECT_EQ(sandbox.ledger().count("A0001", "attachment groups"), groups);
    EXPECT_EQ(listed("hr/queryAffix.action", a0001, mine), 1u);
}

TEST_F(AttachmentRoutesTest, NewGroupNumbersCannotBeGuessed) {
    std::vector<std::string> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(upload("hr/uploadImgs.action", i % 2 ? a0001 : a0002));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_TRUE(std::regex_match(numbers[i], std::regex("[1-9]\\d{17}"))) << numbers[i];
        if (i == 0) continue;
        EXPECT_NE(numbers[i], numbers[i - 1]);
        // Not the next number after the last one.
        EXPECT_NE(std::stoll(numbers[i]) - std::stoll(numbers[i - 1]), 1);
    }
}

// A file that calls itself a picture, by name or type, must decode as one; other files
// are kept as they are when of a kind the app opens, but for a profile's photo group,
// which takes pictures only.
TEST_F(AttachmentRoutesTest, WhatCallsItselfAPictureMustBeOne) {
    const std::string html = "<html><body>not a picture</body></html>";
    struct Case {
        const char* name;
        const char* type;
        std::string bytes;
        int status;
        int noLoginStatus;  // without a login only pictures are taken
        int datingStatus;   // nor into a profile's photos
    } cases[] = {
        {"證明.jpg", "image/jpeg", html, 551, 551, 551},
        {"證明.JPG", "application/octet-stream", html, 551, 551, 551},
        {"證明.png", "image/png", "\x89PNG\r\n\x1a\n broken", 551, 551, 551},
        {"證明", "image/jpeg", html, 551, 551, 551},
        {"證明.gif", "image/gif", "GIF89a", 551, 551, 551},
        {"證明.jpg", "image/jpeg", test::samplePicture(), 200, 200, 200},
        {"說明.txt", "text/plain", "本人因家中有事，申請事假一天。", 200, 551, 551},
        {"醫院證明.pdf", "application/pdf", "%PDF-1.4", 200, 551, 551},
        {"醫院證明.html", "text/html", html, 551, 551, 551},
    };
    for (const char* path : {"hr/permissionImgUpload.action", "hvAffix/uploadImgs.action", "hr/uploadImgs.action",
                             "hr_nau/permissionImgUpload.action"})
        for (const auto& c : cases) {
            Request r;
            r.method = "POST";
            r.path = std::string("vlhb/") + path;
            r.headers.emplace("token", a0002);
            r.files.push_back({"file", c.name, c.type, c.bytes});
            const bool noLogin = std::string(path).starts_with("hr_nau/");
            const bool dating = std::string(path) == "hr/uploadImgs.action";
            EXPECT_EQ(sandbox.dispatch(r).status, noLogin ? c.noLoginStatus : dating ? c.datingStatus : c.status)
                << path << " " << c.name << " " << c.type;
        }
}

}  // namespace
