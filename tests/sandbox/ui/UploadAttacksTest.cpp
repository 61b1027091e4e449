#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/UploadSpool.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "tests/support/AttackWalk.h"
#include "tests/support/ManyScanJpeg.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/ProcessSize.h"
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
    // A photo of `size` bytes: the sample picture, padded (a JPEG read ends at its end
    // mark: what follows is padding).
    static std::vector<Request::File> pictureOf(std::size_t size) {
        std::string bytes = test::samplePicture();
        bytes.resize(size, '\0');
        return file("相片.jpg", "image/jpeg", bytes);
    }
    static std::function<void(const Json&)> says(const char* message) {
        return [message](const Json& answer) { EXPECT_EQ(jsonText(answer, "errormessage"), message); };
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

    // Budgets and bounds, not the calendar: the day's and week's turns are stepped on a
    // manual clock where they matter.
    test::OwnInstantScope instant;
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
    auto fresh = [] { return Json::object(); };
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

// Strangers' small pictures, as many as five addresses of five networks may send in a day,
// leave room for an employee's own number change: over all addresses only the bytes held
// are bounded, not the pictures.
TEST_F(UploadAttacksTest, StrangersSmallPicturesLeaveRoomForAnEmployeesNumberChange) {
    ManualClockScope still;  // the hour is the test's to step
    const char* upload = "hr_nau/permissionImgUpload.action";
    auto fresh = [] { return Json::object(); };
    const std::string strangers[] = {"127.0.1.1", "127.0.2.1", "127.0.3.1", "127.0.4.1", "127.0.5.1"};
    std::vector<test::AttackStep> steps;
    for (const auto& stranger : strangers)
        for (int group = 0; group < 5; ++group)
            steps.push_back({"nine small pictures from a stranger", "", upload, fresh, 200, {}, photos(9),
                             stranger.c_str()});
    attack.walk(steps);
    attack.walk({
        {"A0002's ID card and badge, before she logs in", "", upload, fresh, 200, keepGroup("hers"), photos(2),
         "127.0.9.5"},
        {"she files her new number with them", "", "hr_nau/savePhoneWhenNoLogin.action",
         filing("A0002", "hers", "13800001111"), 200, {}, {}, "127.0.9.5"},
        {"A0004's photos, never filed", "", upload, fresh, 200, keepGroup("late"), photos(2), "127.0.9.6"},
    });
    // An hour on, the group nobody filed is let go: filed no more. The filed one stays.
    sandbox.operate("clock", {"advance", "3600"});
    attack.walk({
        {"a filing with the group let go", "", "hr_nau/savePhoneWhenNoLogin.action",
         filing("A0004", "late", "13800002222"), 551, {}, {}, "127.0.9.6"},
        {"the filed group is still listed", "", "hr_nau/queryAffix.action", inGroup("hers"), 200,
         [](const Json& answer) { EXPECT_EQ(answer.value("fileInfoList", Json::array()).size(), 2u); }},
    });
}

// The no-login uploads are held on disk, not in the server's memory, within a budget of
// bytes over all addresses; a group no filing took is let go after an hour, and its bytes
// with it.
TEST_F(UploadAttacksTest, NoLoginUploadsAreHeldOnDiskWithinABudgetOfBytes) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    constexpr std::size_t kPicture = 5u << 20;
    constexpr int kPictures = 8;
    ManualClockScope still;  // the hour is the test's to step
    sandbox.setNoLoginUploadBytes(kPictures * kPicture);
    auto fresh = [] { return Json::object(); };
    auto from = [](int network) { return "127.0." + std::to_string(network) + ".1"; };
    const std::vector<Request::File> picture = pictureOf(kPicture);
    std::vector<std::string> addresses;
    for (int i = 1; i <= kPictures + 1; ++i) addresses.push_back(from(i));
    const std::size_t before = test::heapBytesInUse();
    for (int i = 0; i < kPictures; ++i)
        attack.walk({{"5 MB from an address of its own network, within the bytes held", "", upload, fresh, 200,
                      i == 0 ? keepGroup("first") : nullptr, picture, addresses[std::size_t(i)].c_str()}});
    const std::size_t after = test::heapBytesInUse();
    EXPECT_LT(after, before + kPicture) << "the server holds the uploads' bytes in memory";
    const std::string last = addresses.back();
    attack.walk({{"5 MB more: past the bytes held", "", upload, fresh, 551, says("上傳的附件過多，請稍後再試！"),
                  picture, last.c_str()}});
    auto listed = [this](const std::string& key) {
        const Answer a = test::postToSandbox(sandbox, "hr_nau/queryAffix.action", "",
                                             Json{{"affixGroupNo", attack.keptText(key)}});
        return parseJson(a.body).value_or(Json()).value("fileInfoList", Json::array()).size();
    };
    // A second short of an hour nothing is let go; at the hour every unfiled group is.
    sandbox.operate("clock", {"advance", "3599"});
    EXPECT_EQ(listed("first"), 1u);
    attack.walk({{"a second short of the hour: still past the bytes held", "", upload, fresh, 551,
                  says("上傳的附件過多，請稍後再試！"), picture, last.c_str()}});
    sandbox.operate("clock", {"advance", "1"});
    EXPECT_EQ(listed("first"), 0u);
    attack.walk({{"at the hour the unfiled groups are gone, and their bytes", "", upload, fresh, 200, {}, picture,
                  last.c_str()}});
}

// An address's budget is its network's as well: many addresses of one network (a /24,
// a /64) make no more groups a day than two addresses would; another network is apart.
TEST_F(UploadAttacksTest, AddressesOfOneNetworkShareItsBudget) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    auto fresh = [] { return Json::object(); };
    struct Case {
        const char* what;
        std::vector<std::string> addresses;  // of one network, each making groups in turn
        std::string elsewhere;
    } cases[] = {
        {"IPv4", {"10.1.2.3", "10.1.2.4", "10.1.2.5", "10.1.2.200"}, "10.1.3.3"},
        {"IPv6", {"2001:db8:1:2::a", "2001:db8:1:2:ffff::b", "2001:db8:1:2::c", "2001:db8:1:2::d"}, "2001:db8:1:3::a"},
        {"IPv4 mapped into IPv6", {"::ffff:10.9.8.1", "10.9.8.2", "::ffff:10.9.8.3", "10.9.8.4"}, "::ffff:10.9.9.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox fresher;
        test::AttackWalk walk{fresher};
        for (int group = 0; group < 2 * 5; ++group) {
            const std::string& address = c.addresses[std::size_t(group) % c.addresses.size()];
            walk.walk({{"a group within the network's ten", "", upload, fresh, 200, {}, photos(1), address.c_str()}});
        }
        for (const auto& address : c.addresses)
            walk.walk({{"one more from any address of it", "", upload, fresh, 551, says("上傳的附件過多，請明天再試！"),
                        photos(1), address.c_str()}});
        walk.walk({{"an address of another network", "", upload, fresh, 200, {}, photos(1), c.elsewhere.c_str()}});
    }
}

// An employee keeps at most 100 MB over all her attachment groups: thirty archives of
// 15 MB grow the server by that at most; past it, files are refused (a picture before
// it is looked at); deleting makes room, and another employee has her own budget.
TEST_F(UploadAttacksTest, AnEmployeeKeepsABudgetOfAttachmentBytes) {
    attack.tokens["A0003"] = sandbox.issueSession("A0003");  // she has no attachments yet
    const char* upload = "hr/permissionImgUpload.action";
    const char* kFull = "附件空間已滿，請刪除部分附件後再上傳！";
    auto fresh = [] { return Json::object(); };
    auto archive = [](std::size_t bytes) { return file("資料.zip", "application/zip", std::string(bytes, 'z')); };
    const std::size_t growth = test::growthWhile(test::heapBytesInUse, [&] {
        for (int i = 0; i < 30; ++i) {
            const bool within = i < 6;  // 90 MB
            attack.walk({{within ? "an archive of 15 MB within her 100 MB" : "an archive of 15 MB past them", "A0003",
                          upload, fresh, within ? 200 : 551, within ? nullptr : says(kFull), archive(15u << 20)}});
        }
    });
    // Her 450 MB would be held; 90 MB are, and the walk's copies of a request.
    EXPECT_LT(growth, std::size_t(256) << 20) << "her archives grew the server past her budget";
    attack.walk({
        {"10 MB and a byte more", "A0003", upload, fresh, 551, says(kFull), archive((10u << 20) + 1)},
        {"10 MB more: 100 MB", "A0003", upload, fresh, 200, keepGroup("last"), archive(10u << 20)},
        {"a damaged picture once she is full", "A0003", upload, fresh, 551, says(kFull),
         file("壞.png", "image/png", "no picture")},
        {"A0002 has a budget of her own", "A0002", upload, fresh, 200, {}, archive(15u << 20)},
        {"A0003 deletes her last group", "A0003", "hr/deletePermissionImgs.action", inGroup("last"), 200},
        {"then a photo fits", "A0003", upload, fresh, 200, {}, photos(1)},
    });
}

// A PNG of `width` x `height` black pixels, written a row at a time by `png`: many pixels
// in few bytes. Only plain data lives across the jump.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
bool writeBlankPng(png_structp png, png_infop info, std::uint32_t width, std::uint32_t height, unsigned char* row,
                   std::string* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendPng, nullptr);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row);
    png_write_end(png, nullptr);
    return true;
}
std::string blankPng(std::uint32_t width, std::uint32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(std::size_t(width) * 3);
    std::string bytes;
    const bool written = info && writeBlankPng(png, info, width, height, row.data(), &bytes);
    png_destroy_write_struct(&png, &info);
    return written ? bytes : std::string();
}

// A picture is measured by its header, after the caps: one larger than the app sends (a
// phone photo, or two joined one above the other for the ID card's sides) is refused
// unread, with a login or without; and an address past its caps is refused before its
// picture is looked at at all.
TEST_F(UploadAttacksTest, PicturesAreMeasuredByTheirHeadersAfterTheCaps) {
    struct Case {
        const char* what;
        std::uint32_t width, height;
        int count;
        const char* as;
        const char* path;
        int status;
    } cases[] = {
        {"a phone photo", 4032, 3024, 1, "A0001", "hr/permissionImgUpload.action", 200},
        {"two phone photos joined", 3024, 8064, 1, "A0001", "hr/permissionImgUpload.action", 200},
        {"a row more", 3024, 8065, 1, "A0001", "hr/permissionImgUpload.action", 551},
        {"a column wider than two photos side by side", 8065, 100, 1, "A0001", "hr/permissionImgUpload.action", 551},
        {"8000 x 8000 without a login", 8000, 8000, 1, "", "hr_nau/permissionImgUpload.action", 551},
        {"nine of them in one request", 8000, 8000, 9, "", "hr_nau/permissionImgUpload.action", 551},
    };
    auto fresh = [] { return Json::object(); };
    for (const auto& c : cases) {
        const std::string png = blankPng(c.width, c.height);
        ASSERT_FALSE(png.empty()) << c.what;
        std::vector<Request::File> files(std::size_t(c.count), {"files", "0.png", "image/png", png});
        attack.walk({{c.what, c.as, c.path, fresh, c.status, c.status == 200 ? nullptr : says("圖片過大"), files,
                      "127.0.0.74"}});
    }
    std::vector<test::AttackStep> steps;
    for (int i = 1; i <= 5; ++i)
        steps.push_back({"a group from an address", "", "hr_nau/permissionImgUpload.action", fresh, 200, {}, photos(1),
                         "127.0.0.75"});
    steps.push_back({"a damaged picture in a sixth group from it", "", "hr_nau/permissionImgUpload.action", fresh, 551,
                     says("上傳的附件過多，請明天再試！"), file("壞.png", "image/png", "no picture"), "127.0.0.75"});
    attack.walk(steps);
}

// A picture of many scans costs a pass over its pixels each: the decoder stops at the
// first scan past its cap, and says so, with a login or without. A picture that fails to
// decode (spoiled in its last scan, after all its passes) costs its sender's day what a
// stored one does: six of 5 MB spend an address's 30 MB.
TEST_F(UploadAttacksTest, ManyScanAndSpoiledPicturesAreRefusedAndCountedAgainstTheirSender) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    const char* kScans = "圖片的掃描層數超過32層，無法處理！";
    auto fresh = [] { return Json::object(); };
    const std::string manyScans = test::manyScanJpeg(504, 756, 2000);
    std::string spoiled = test::manyScanJpegSpoiledInLastScan(504, 756, 20);
    ASSERT_FALSE(manyScans.empty() || spoiled.empty());
    spoiled.resize(5u << 20, '\0');  // a JPEG read ends at its end mark: what follows is padding
    std::vector<test::AttackStep> steps = {
        {"A0001 attaches 2,000 scans", "A0001", "hr/permissionImgUpload.action", fresh, 551, says(kScans),
         file("相片.jpg", "image/jpeg", manyScans)},
        {"a stranger sends 2,000 scans", "", upload, fresh, 551, says(kScans), file("相片.jpg", "image/jpeg", manyScans),
         "127.0.0.81"},
    };
    for (int i = 1; i <= 6; ++i)
        steps.push_back({"5 MB spoiled in its last scan", "", upload, fresh, 551, says("圖片格式有誤！"),
                         file("相片.jpg", "image/jpeg", spoiled), "127.0.0.82"});
    steps.push_back({"then a small photo from that address", "", upload, fresh, 551, says("上傳的附件過多，請明天再試！"),
                     photos(1), "127.0.0.82"});
    steps.push_back({"a small photo from another network", "", upload, fresh, 200, {}, photos(1), "127.0.1.82"});
    attack.walk(steps);

    // The pictures an address's day holds, five groups of nine, count the refused ones too.
    struct Case {
        const char* what;
        const char* from;
        int damaged;
        int status;
    } cases[] = {
        {"44 damaged pictures, then a photo", "127.0.2.83", 44, 200},
        {"45 damaged pictures, then a photo", "127.0.3.83", 45, 551},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<test::AttackStep> sent;
        for (int left = c.damaged; left > 0; left -= 9) {
            std::vector<Request::File> damaged(std::size_t(std::min(left, 9)), {"files", "壞.png", "image/png", "no picture"});
            sent.push_back({"damaged pictures", "", upload, fresh, 551, says("圖片格式有誤！"), damaged, c.from});
        }
        sent.push_back({"a photo", "", upload, fresh, c.status, c.status == 200 ? nullptr : says("上傳的附件過多，請明天再試！"),
                        photos(1), c.from});
        attack.walk(sent);
    }
}

// Twelve of the largest pictures the app sends, uploaded at once: they are decoded two at a
// time at most (one at a time for one employee), so the server holds the pixels of two
// (73 MB each) at most, not of twelve.
TEST_F(UploadAttacksTest, PicturesUploadedAtOnceAreDecodedTwoAtATime) {
    const std::string png = blankPng(3024, 8064);
    ASSERT_FALSE(png.empty());
    const std::string token = attack.tokens["A0001"];
    std::vector<int> statuses(12);
    const std::size_t growth = test::growthWhile(test::heapBytesInUse, [&] {
        std::vector<std::thread> uploads;
        for (std::size_t i = 0; i < statuses.size(); ++i)
            uploads.emplace_back([&, i] {
                Request r;
                r.method = "POST";
                r.path = "vlhb/hr/permissionImgUpload.action";
                r.headers.emplace("token", token);
                r.files = {{"files", "0.png", "image/png", png}};
                statuses[i] = sandbox.dispatch(r).status;
            });
        for (auto& upload : uploads) upload.join();
    });
    for (int status : statuses) EXPECT_EQ(status, 200);
    // Twelve at once would hold 876 MB of pixels.
    EXPECT_LT(growth, std::size_t(256) << 20) << "the pictures' pixels were held all at once";
}

}  // namespace

namespace {

// Strangers filing number changes for A0004 spend their own network's three a day, not
// hers: from her own network she still files hers.
TEST_F(UploadAttacksTest, StrangersFilingsForAnEmployeeSpendTheirOwnNetworksDay) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    const char* save = "hr_nau/savePhoneWhenNoLogin.action";
    auto fresh = [] { return Json::object(); };
    std::vector<test::AttackStep> steps;
    const std::string strangers[] = {"127.0.5.1", "127.0.5.2", "127.0.5.3", "127.0.5.4"};
    for (int i = 0; i < 4; ++i) {
        const std::string group = "stranger " + std::to_string(i);
        steps.push_back({"a stranger's photos", "", upload, fresh, 200, keepGroup(group), photos(2), strangers[i].c_str()});
        steps.push_back({i < 3 ? "he files a number for A0004" : "a fourth from his network", "", save,
                         filing("A0004", group, "1380000777" + std::to_string(i)), i < 3 ? 200 : 551,
                         i < 3 ? nullptr : says("今日提交次數已達上限，請明日再試！"), {}, strangers[i].c_str()});
    }
    steps.push_back({"A0004's own photos, from her network", "", upload, fresh, 200, keepGroup("hers"), photos(2),
                     "127.0.9.5"});
    steps.push_back({"she files her new number", "", save, filing("A0004", "hers", "13800001234"), 200, {}, {},
                     "127.0.9.5"});
    attack.walk(steps);
}

// One network files ten a day over all employees, from any of its addresses: the tenth is
// taken, the eleventh refused in words, from a new address of it too; another network
// still files.
TEST_F(UploadAttacksTest, ANetworkFilesTenADayOverAllEmployees) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    const char* save = "hr_nau/savePhoneWhenNoLogin.action";
    auto fresh = [] { return Json::object(); };
    // Three filings for each of them at most from one network.
    const char* employees[] = {"A0002", "A0002", "A0002", "A0003", "A0003", "A0003", "A0004", "A0004", "A0004", "A0005"};
    struct Case {
        const char* what;
        const char* empNo;
        const char* from;
        int status;
        const char* refusal;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 10; ++i)
        cases.push_back({i < 9 ? "a filing from the network" : "its tenth", employees[i], i < 5 ? "127.0.7.1" : "127.0.7.2",
                         200, nullptr});
    cases.push_back({"an eleventh, from a new address of the network", "A0005", "127.0.7.3", 551,
                     "此網絡今日已提交10份申請，請明日再試！"});
    cases.push_back({"the same from another network", "A0005", "127.0.17.1", 200, nullptr});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string group = "group " + std::to_string(i), uploader = "127.0." + std::to_string(100 + i) + ".1";
        attack.walk({{"photos, from a network of their own", "", upload, fresh, 200, keepGroup(group), photos(2),
                      uploader.c_str()},
                     {c.what, "", save, filing(c.empNo, group, "138000066" + std::to_string(10 + i)), c.status,
                      c.refusal ? says(c.refusal) : nullptr, {}, c.from}});
    }
}

// A filing refused for what it holds spends nothing of the filer's three a day: after
// three filings with one photo each, refused, the fourth with both photos is taken.
TEST_F(UploadAttacksTest, AFilingRefusedForItsPhotosSpendsNothingOfTheDay) {
    const char* upload = "hr_nau/permissionImgUpload.action";
    const char* save = "hr_nau/savePhoneWhenNoLogin.action";
    const char* address = "127.0.6.1";
    auto fresh = [] { return Json::object(); };
    std::vector<test::AttackStep> steps;
    for (int i = 0; i < 3; ++i) {
        const std::string group = "one photo " + std::to_string(i);
        steps.push_back({"a single photo", "", upload, fresh, 200, keepGroup(group), photos(1), address});
        steps.push_back({"a filing with it", "", save, filing("A0004", group, "1380000555" + std::to_string(i)), 551,
                         says("請上傳身份證和廠牌照片（至少2張）"), {}, address});
    }
    steps.push_back({"both photos", "", upload, fresh, 200, keepGroup("both"), photos(2), address});
    steps.push_back({"the filing with them", "", save, filing("A0004", "both", "13800005559"), 200, {}, {}, address});
    attack.walk(steps);
}

// A filed no-login group is let go when its filing is withdrawn, and once the week for its
// papers at the service centre is over; till then it stays.
TEST_F(UploadAttacksTest, AFiledNoLoginGroupIsLetGoWithItsFilingOrItsWeek) {
    ManualClockScope still;  // the week is the test's to step
    const char* upload = "hr_nau/permissionImgUpload.action";
    const char* save = "hr_nau/savePhoneWhenNoLogin.action";
    auto fresh = [] { return Json::object(); };
    attack.walk({
        {"A0002's ID card and badge", "", upload, fresh, 200, keepGroup("hers"), photos(2), "127.0.9.5"},
        {"she files her new number", "", save, filing("A0002", "hers", "13800001111"), 200, {}, {}, "127.0.9.5"},
        {"A0003's ID card and badge", "", upload, fresh, 200, keepGroup("A0003's"), photos(2), "127.0.8.5"},
        {"she files hers", "", save, filing("A0003", "A0003's", "13800002222"), 200, {}, {}, "127.0.8.5"},
    });
    auto listed = [this](const std::string& key) {
        const Answer a = test::postToSandbox(sandbox, "hr_nau/queryAffix.action", "",
                                             Json{{"affixGroupNo", attack.keptText(key)}});
        return parseJson(a.body).value_or(Json()).value("fileInfoList", Json::array()).size();
    };
    // Logged in, A0002 withdraws her filing: its photos go with it.
    Json applications =
        parseJson(test::postToSandbox(sandbox, "hr/personalApply_queryPersonalApplys.action", attack.tokens["A0002"], {})
                      .body)
            .value_or(Json());
    Json filed;
    for (const Json& a : applications.value("personApplyBs", Json::array()))
        if (jsonText(a, "affixGroupNo") == attack.keptText("hers")) filed = a;
    ASSERT_FALSE(filed.is_null()) << applications.dump();
    EXPECT_EQ(listed("hers"), 2u);
    EXPECT_EQ(test::postToSandbox(sandbox, "hr/personalApply_deletePersonalApply.action", attack.tokens["A0002"],
                                  Json{{"personalInfoApplyBId", filed["personalInfoApplyBId"]}})
                  .status,
              200);
    EXPECT_EQ(listed("hers"), 0u);
    // A0003's stays its week, to the second.
    sandbox.operate("clock", {"advance", std::to_string(7 * 24 * 3600 - 1)});
    EXPECT_EQ(listed("A0003's"), 2u);
    sandbox.operate("clock", {"advance", "1"});
    EXPECT_EQ(listed("A0003's"), 0u);
}

// The uploads without a login are spooled in one fixed folder; a server's start empties it
// of what a killed server left there, and leaves a running server's alone.
TEST_F(UploadAttacksTest, TheSpoolIsOneFolderThatAStartEmptiesOfAKilledServersFiles) {
    attack.walk({{"a stranger's photo", "", "hr_nau/permissionImgUpload.action", [] { return Json::object(); }, 200,
                  keepGroup("stranger"), photos(1), "127.0.0.77"},
                 {"he lists it", "", "hr_nau/queryAffix.action", inGroup("stranger"), 200, keepFirst("stranger")}});
    // What a killed server left: a folder of the spool nobody holds.
    const auto killed = UploadSpool::root() / ("server-killed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(killed);
    { std::ofstream(killed / "1", std::ios::binary) << std::string(1000, 'x'); }
    ASSERT_TRUE(std::filesystem::exists(killed / "1"));
    {
        Sandbox next;
        EXPECT_FALSE(std::filesystem::exists(killed));
        // The running server's spooled photo is still there.
        const Answer photo = served("stranger");
        EXPECT_EQ(photo.status, 200);
        EXPECT_EQ(photo.body, test::samplePicture());
    }
    EXPECT_EQ(served("stranger").body, test::samplePicture());
}

// A dating profile's group holds one cover and twelve life photos whichever upload route
// adds to it: the attachment routes keep the dating route's limits, for a group the dating
// route made and for one a profile shows.
TEST_F(UploadAttacksTest, ADatingGroupKeepsItsLimitsOnEveryUploadRoute) {
    const char* routes[] = {"hr/uploadImgs.action", "hr/permissionImgUpload.action", "hvAffix/uploadImgs.action"};
    for (const char* route : routes) {
        SCOPED_TRACE(route);
        const std::string key = std::string("dating ") + route;
        auto cover = [this, key] { return Json{{"affixGroupNo", attack.keptText(key)}, {"isCoverImg", "Y"}}; };
        std::vector<test::AttackStep> steps = {
            {"the profile's cover", "A0001", "hr/uploadImgs.action", [] { return Json{{"isCoverImg", "Y"}}; }, 200,
             keepGroup(key), photos(1)},
            {"twelve life photos", "A0001", route, inGroup(key), 200, {}, photos(12)},
            {"a thirteenth", "A0001", route, inGroup(key), 551, says("生活照最多12張"), photos(1)},
            {"two covers at once", "A0001", route, cover, 551, says("封面只能上傳一張"), photos(2)},
            {"a new cover takes the old one's place", "A0001", route, cover, 200, {}, photos(1)},
        };
        attack.walk(steps);
        const Json listed = parseJson(test::postToSandbox(sandbox, "hr/queryImgs.action", attack.tokens["A0001"],
                                                          Json{{"affixGroupNo", attack.keptText(key)}})
                                          .body)
                                .value_or(Json());
        EXPECT_EQ(listed.value("fileInfoList", Json::array()).size(), 13u);
    }
    // A profile's group is one however it was made: A0004's seeded profile shows hers.
    attack.tokens["A0004"] = sandbox.issueSession("A0004");
    // It holds a cover and two life photos.
    attack.walk({{"eleven life photos into A0004's profile group", "A0004", "hr/permissionImgUpload.action",
                  [] { return Json{{"affixGroupNo", "900000000000000102"}}; }, 551, says("生活照最多12張"), photos(11)}});
}

}  // namespace

namespace {

// A progressive JPEG whose header claims a phone photo's size (4032 x 3024) in fifteen
// scans, over the data of a small picture: the decoder gives up on it at once, but what it
// may cost is read from its header before it is decoded.
std::string claimsAManyScanPhonePhoto() {
    std::string jpeg = test::manyScanJpeg(64, 48, 15);
    const auto frame = jpeg.find("\xff\xc2");
    if (jpeg.empty() || frame == std::string::npos) return {};
    // The marker, the length and the precision; then the height and the width.
    const std::pair<std::size_t, int> sides[] = {{frame + 5, 3024}, {frame + 7, 4032}};
    for (const auto& [at, side] : sides) {
        jpeg[at] = static_cast<char>(side >> 8);
        jpeg[at + 1] = static_cast<char>(side & 0xff);
    }
    return jpeg;
}

unsigned long long picturesDecoded(Sandbox& sandbox) {
    return std::stoull(sandbox.operate(kDecodedPicturesOperation, {}).value_or("0"));
}

// One upload carries what the fullest panel sends, twelve files, on every route with a
// login; one more is refused before any of them is decoded.
TEST_F(UploadAttacksTest, AnUploadCarriesTwelveFilesAtMostRefusedBeforeAnyIsDecoded) {
    struct Case {
        std::size_t files;
        int status;
        unsigned long long decoded;
    } cases[] = {{12, 200, 12}, {13, 551, 0}, {150, 551, 0}};
    for (const char* route : {"hr/permissionImgUpload.action", "hvAffix/uploadImgs.action", "hr/uploadImgs.action"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(route) + " " + std::to_string(c.files));
            const auto before = picturesDecoded(sandbox);
            attack.walk({{"photos", "A0001", route, [] { return Json{{"isCoverImg", "N"}}; }, c.status,
                          c.status == 200 ? nullptr : says("一次最多上傳12個附件！"), photos(int(c.files))}});
            EXPECT_EQ(picturesDecoded(sandbox) - before, c.decoded);
        }
}

// An employee's decoding time is charged to her in the ledger before her pictures are
// decoded, at what their headers say they may cost, whatever the decoding then finds:
// twelve pictures claiming a phone photo's size in fifteen scans cost 11 of her 60
// seconds. Once she has spent them her next upload is refused before anything is decoded,
// while another employee decodes on her own budget and a person's photo costs next to
// nothing; an hour gives the seconds back.
TEST_F(UploadAttacksTest, AnEmployeesDecodingIsPaidBeforeItStartsAndLeavesOthersTheirs) {
    ManualClockScope still;  // the hour is the test's to step
    const std::string claimed = claimsAManyScanPhonePhoto();
    ASSERT_FALSE(claimed.empty());
    const std::vector<Request::File> twelve(12, {"files", "0.png", "image/png", claimed});
    struct Case {
        const char* what;
        const char* as;
        std::vector<Request::File> files;
        int status;
        const char* message;
        unsigned long long decoded;
        int advance = 0;  // seconds, before it is sent
    } cases[] = {
        {"A0001's first twelve", "A0001", twelve, 551, "圖片格式有誤！", 1},
        {"her second", "A0001", twelve, 551, "圖片格式有誤！", 1},
        {"her third", "A0001", twelve, 551, "圖片格式有誤！", 1},
        {"her fourth", "A0001", twelve, 551, "圖片格式有誤！", 1},
        {"her fifth: 55 of her 60 seconds", "A0001", twelve, 551, "圖片格式有誤！", 1},
        {"her sixth would pass them", "A0001", twelve, 551, "圖片處理時間已達上限，請稍後再試！", 0},
        {"A0002's twelve, on her own budget", "A0002", twelve, 551, "圖片格式有誤！", 1},
        {"A0002's photo", "A0002", photos(1), 200, nullptr, 1},
        {"A0001's photo", "A0001", photos(1), 200, nullptr, 1},
        {"A0001's twelve a minute on", "A0001", twelve, 551, "圖片處理時間已達上限，請稍後再試！", 0, 60},
        {"A0001's twelve an hour on", "A0001", twelve, 551, "圖片格式有誤！", 1, 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.advance) sandbox.operate("clock", {"advance", std::to_string(c.advance)});
        const auto before = picturesDecoded(sandbox);
        attack.walk({{c.what, c.as, "hr/permissionImgUpload.action", [] { return Json::object(); }, c.status,
                      c.message ? says(c.message) : nullptr, c.files}});
        EXPECT_EQ(picturesDecoded(sandbox) - before, c.decoded);
    }
}

}  // namespace

namespace {

// Whatever route a request goes to, it is decoded only as an upload is: once an employee
// has spent her decoding time, no route of the server's table decodes her pictures, and
// none decodes one of thirteen sent at once.
TEST_F(UploadAttacksTest, NoRouteDecodesBeyondWhatAnUploadMayCost) {
    const std::string claimed = claimsAManyScanPhonePhoto();
    ASSERT_FALSE(claimed.empty());
    const std::vector<Request::File> twelve(12, {"files", "0.png", "image/png", claimed});
    for (int i = 0; i < 5; ++i)
        attack.walk({{"A0001 spends her decoding time", "A0001", "hr/permissionImgUpload.action",
                      [] { return Json::object(); }, 551, says("圖片格式有誤！"), twelve}});
    struct Case {
        const char* what;
        std::vector<Request::File> files;
    } cases[] = {{"twelve pictures past her decoding time", twelve}, {"thirteen photos", photos(13)}};
    for (const auto& c : cases)
        for (const std::string& path : sandbox.routePaths()) {
            SCOPED_TRACE(std::string(c.what) + " to " + path);
            Request r;
            r.method = "POST";
            r.path = path;
            // A session of her own for each: a route before may have ended the last one.
            r.headers.emplace("token", sandbox.issueSession("A0001"));
            r.body = "{}";
            r.files = c.files;
            const auto before = picturesDecoded(sandbox);
            const Answer answer = sandbox.dispatch(r);
            EXPECT_NE(answer.status, 550) << "a session of her own, whatever the routes before did with hers";
            EXPECT_EQ(picturesDecoded(sandbox), before) << answer.body;
        }
}

}  // namespace
