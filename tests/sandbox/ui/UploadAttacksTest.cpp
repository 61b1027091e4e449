#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/AttackWalk.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

const std::string kHtml = "<html><script>document.cookie</script></html>";

// A hostile client against the uploads: the photo groups of the number change before
// login, and the attachments of the forms, with two employees, A0001 and A0002 (and
// A0004, in whose name a stranger files).
class UploadAttacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        attack.tokens["A0001"] = sandbox.issueSession("A0001");
        attack.tokens["A0002"] = sandbox.issueSession("A0002");
    }
    static std::vector<Request::File> photos(int count) {
        std::vector<Request::File> files;
        for (int i = 0; i < count; ++i) files.push_back({"files", std::to_string(i) + ".png", "image/png", test::samplePicture()});
        return files;
    }
    static std::vector<Request::File> file(const std::string& name, const std::string& type, const std::string& bytes) {
        return {{"files", name, type, bytes}};
    }
    // The group number an upload answered, kept under `key`.
    std::function<void(const Json&)> keepGroup(const std::string& key) {
        return [this, key](const Json& answer) { attack.kept[key] = jsonText(answer, "affixGroupNo"); };
    }
    // The first attachment's id and stored name in the group kept under `key`, as its
    // holder lists it.
    std::function<void(const Json&)> keepFirst(const std::string& key) {
        return [this, key](const Json& answer) {
            const Json list = answer.value("fileInfoList", Json::array());
            ASSERT_FALSE(list.empty()) << answer.dump();
            attack.kept[key + " id"] = list[0].value("affixId", Json());
            attack.kept[key + " path"] = jsonText(list[0], "filePath") + "/" + jsonText(list[0], "fileName");
        };
    }
    std::function<Json()> inGroup(const std::string& key, const std::string& idOf = "") {
        return [this, key, idOf] {
            Json body{{"affixGroupNo", attack.keptText(key)}};
            if (!idOf.empty()) body["affixId"] = attack.kept[idOf + " id"];
            return body;
        };
    }
    std::function<Json()> filing(const std::string& empNo, const std::string& groupKey, const std::string& number) {
        return [this, empNo, groupKey, number] {
            Json apply{{"applyType", "E"},
                       {"personalInfoApplStatus", "V"},
                       {"affixGroupNo", attack.keptText(groupKey)},
                       {"changeFields", {{{"changedFieldNo", "MOBILE_PHONE"}, {"currentValue", number}}}}};
            return Json{{"personApplyB", apply}, {"empNo", empNo}};
        };
    }
    // What the download address of a kept attachment serves.
    Answer served(const std::string& key) {
        Request r;
        r.method = "GET";
        r.path = "vlhb/resources/download/" + attack.keptText(key + " path");
        return sandbox.dispatch(r);
    }

    Sandbox sandbox;  // the shipped demo data
    test::AttackWalk attack{sandbox};
};

TEST_F(UploadAttacksTest, EachNoLoginGroupIsItsOwnAndFrozenOnceFiled) {
    const char* kStranger = "127.0.0.66";
    const char* upload = "hr_nau/permissionImgUpload.action";
    const char* list = "hr_nau/queryAffix.action";
    const char* remove = "hr_nau/deletePermissionImg.action";
    const char* file = "hr_nau/savePhoneWhenNoLogin.action";
    auto nothing = [] { return Json::object(); };
    std::vector<test::AttackStep> steps = {
        {"A0002's ID card and badge, before she logs in", "", upload, nothing, 200, keepGroup("hers"), photos(2)},
        {"she lists her group", "", list, inGroup("hers"), 200, keepFirst("hers")},
        {"a stranger makes a group of his own", "", upload, nothing, 200, keepGroup("his"), photos(1), kStranger},
        {"the stranger deletes her photo by its id alone", "", remove,
         [this] { return Json{{"affixId", attack.kept["hers id"]}}; }, 551, {}, {}, kStranger},
        {"the stranger deletes her photo through his own group", "", remove,
         [this] { return Json{{"affixGroupNo", attack.keptText("his")}, {"affixId", attack.kept["hers id"]}}; }, 551,
         {}, {}, kStranger},
        {"two text files as the ID card and the badge: pictures only", "", upload, nothing, 551, keepGroup("texts"),
         {{"files", "身份證.txt", "text/plain", "身份證"}, {"files", "廠牌.txt", "text/plain", "廠牌"}}, kStranger},
        {"a filing for A0004 with the text files", "", file, filing("A0004", "texts", "13800009999"), 551},
        {"A0002 files with her photos", "", file, filing("A0002", "hers", "13800001111"), 200},
        {"a photo deleted from the filed group", "", remove, inGroup("hers", "hers"), 551},
        {"a photo added to the filed group", "", upload, inGroup("hers"), 551, {}, photos(1)},
        {"the filed group for A0004", "", file, filing("A0004", "hers", "13800009999"), 551},
    };
    // A0002 receives a few filings a day (her own was the first), each with its own
    // photos, and no more.
    for (int i = 0; i < 3; ++i) {
        const std::string group = "A0002's photos " + std::to_string(i);
        const bool withinTheDay = i < 2;
        steps.push_back({"photos for a filing for A0002", "", upload, nothing, 200, keepGroup(group), photos(2)});
        steps.push_back({withinTheDay ? "a filing for A0002, within the day's few" : "one filing more for A0002 that day",
                         "", file, filing("A0002", group, "1380000777" + std::to_string(i)), withinTheDay ? 200 : 551});
    }
    attack.walk(steps);
}

TEST_F(UploadAttacksTest, AttachmentsAreOfTheAppsKindsAndServedAsPicturesOrDownloads) {
    const char* upload = "hr/permissionImgUpload.action";
    auto nothing = [] { return Json::object(); };
    attack.walk({
        {"A0001 attaches a page of HTML", "A0001", upload, nothing, 551, {}, file("證明.html", "text/html", kHtml)},
        {"A0001 attaches a page of HTML named as a document", "A0001", upload, nothing, 551, {},
         file("證明.htm", "application/pdf", kHtml)},
        {"A0001 attaches a photo and a text", "A0001", upload, nothing, 200, keepGroup("A0001's"),
         {{"files", "0.png", "image/png", test::samplePicture()}, {"files", "說明.txt", "text/html", kHtml}}},
        {"A0001 lists them", "A0001", "hr/queryAffix.action", inGroup("A0001's"), 200,
         [this](const Json& answer) {
             const Json list = answer.value("fileInfoList", Json::array());
             ASSERT_EQ(list.size(), 2u) << answer.dump();
             for (int i : {0, 1}) attack.kept["file " + std::to_string(i) + " path"] =
                 jsonText(list[i], "filePath") + "/" + jsonText(list[i], "fileName");
         }},
        {"A0002 attaches a document", "A0002", upload, nothing, 200, keepGroup("A0002's"),
         file("病假證明.pdf", "text/html", "%PDF-1.4 " + kHtml)},
        {"A0002 lists it", "A0002", "hr/queryAffix.action", inGroup("A0002's"), 200, keepFirst("A0002's")},
    });
    struct Case {
        const char* what;
        const char* key;
        const char* type;
        bool download;
    } cases[] = {
        {"A0001's photo is a picture", "file 0", "image/jpeg", false},
        {"A0001's text is a download, whatever type it was sent with", "file 1", "application/octet-stream", true},
        {"A0002's document is a download", "A0002's", "application/octet-stream", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = served(c.key);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.contentType, c.type);
        bool attachment = false;
        for (const auto& [name, value] : answer.headers) attachment |= name == "Content-Disposition" && value == "attachment";
        EXPECT_EQ(attachment, c.download);
    }
    // The page of HTML the demo data holds is served only as a download too.
    const Answer seeded =
        test::postToSandbox(sandbox, "hr/queryAffix.action", attack.tokens["A0001"], Json{{"affixGroupNo", "1002"}});
    for (const Json& f : parseJson(seeded.body).value_or(Json()).value("fileInfoList", Json::array())) {
        Request r;
        r.method = "GET";
        r.path = "vlhb/resources/download/" + jsonText(f, "filePath") + "/" + jsonText(f, "fileName");
        const Answer answer = sandbox.dispatch(r);
        EXPECT_NE(answer.contentType, "text/html") << jsonText(f, "fileOldName");
    }
}

// Anyone may upload without a login, for the photos of a number change: pictures only, at
// most 5 MB each and nine a group; an address makes at most five groups and sends at most
// 30 MB a day; and a group no filing took is gone after a day.
TEST_F(UploadAttacksTest, NoLoginUploadsAreBoundedPerFileGroupAndAddress) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    constexpr std::size_t kMost = 5u << 20;
    const std::string picture = test::samplePicture();
    auto pictureOf = [&picture](std::size_t size) {
        std::string bytes = picture;
        bytes.resize(size, '\0');  // a JPEG read ends at its end mark: what follows is padding
        return file("相片.jpg", "image/jpeg", bytes);
    };
    auto fresh = [] { return Json::object(); };
    auto says = [](const char* message) -> std::function<void(const Json&)> {
        return [message](const Json& answer) { EXPECT_EQ(jsonText(answer, "errormessage"), message); };
    };
    std::vector<test::AttackStep> steps;
    for (int i = 0; i < 20; ++i) {
        const char* from[] = {"127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.0.24"};
        steps.push_back({"a 15 MB archive", "", upload, fresh, 551, says("只能上傳5MB以內的圖片！"),
                         file("資料.zip", "application/zip", std::string(15u << 20, 'z')), from[i % 4]});
    }
    steps.push_back({"a picture of 5 MB and a byte", "", upload, fresh, 551, {}, pictureOf(kMost + 1), "127.0.0.31"});
    steps.push_back({"a picture of exactly 5 MB", "", upload, fresh, 200, keepGroup("first"), pictureOf(kMost),
                     "127.0.0.31"});
    steps.push_back({"eight more in its group: nine", "", upload, inGroup("first"), 200, {}, photos(8), "127.0.0.31"});
    steps.push_back({"a tenth", "", upload, inGroup("first"), 551, says("上傳的附件過多，請明天再試！"), photos(1),
                     "127.0.0.31"});
    for (int i = 2; i <= 5; ++i)
        steps.push_back({"another group from the same address", "", upload, fresh, 200, {}, photos(1), "127.0.0.31"});
    steps.push_back({"a sixth group from it the same day", "", upload, fresh, 551, says("上傳的附件過多，請明天再試！"),
                     photos(1), "127.0.0.31"});
    steps.push_back({"a group from another address", "", upload, fresh, 200, {}, photos(1), "127.0.0.32"});
    // 30 MB a day from one address: six pictures of 5 MB, not a byte more.
    steps.push_back({"5 MB from a third address", "", upload, fresh, 200, keepGroup("third"), pictureOf(kMost),
                     "127.0.0.33"});
    for (int i = 2; i <= 6; ++i)
        steps.push_back({"5 MB more", "", upload, inGroup("third"), 200, {}, pictureOf(kMost), "127.0.0.33"});
    steps.push_back({"a small picture past 30 MB", "", upload, inGroup("third"), 551, says("上傳的附件過多，請明天再試！"),
                     photos(1), "127.0.0.33"});
    attack.walk(steps);
    auto listed = [this](const std::string& key) {
        const Answer a = test::postToSandbox(sandbox, "hr_nau/queryAffix.action", "",
                                             Json{{"affixGroupNo", attack.keptText(key)}});
        return parseJson(a.body).value_or(Json()).value("fileInfoList", Json::array()).size();
    };
    EXPECT_EQ(listed("first"), 9u);

    // A day on, the groups nobody filed are gone and the addresses may upload again.
    sandbox.operate("clock", {"advance", std::to_string(24 * 3600)});
    attack.walk({{"a new group from the first address a day on", "", upload, fresh, 200, {}, photos(1), "127.0.0.31"}});
    EXPECT_EQ(listed("first"), 0u);
    EXPECT_EQ(listed("third"), 0u);
}

}  // namespace
