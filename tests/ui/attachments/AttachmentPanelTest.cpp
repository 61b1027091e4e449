/*
 * Drives the attachment panel, mounted in a recording host screen, through uploads, list loads,
 * deletions, picks and browsing against the test server, and tries the document picker on its own.
 * A test first sets the server's answers, then acts through the panel, the host or the screen
 * driver, lets the work settle, and finally reads the recorded requests, the panel's public fields
 * and the overlay texts. The answers have to be in place before the action, since a successful
 * upload at once asks for the list again. The dating tests reuse the same fixture with the panel
 * switched to a cover and life photos.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/draw/ImagePixels.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/ManyScanJpeg.h"
#include "ui/attachments/FilesTableViewController.h"
#include "ui/attachments/ThumbnailView.h"
#include "ui/attachments/AttachmentPanelHost.h"
#include "ui/attachments/ThumbnailView.h"

namespace fs = std::filesystem;

namespace {

// One flat grey JPEG of the given size. The content is the same everywhere, so tests tell pictures
// apart by their pixel size alone, such as the 64-wide pick among 40-wide ones.
std::string jpegBytes(int w, int h) {
    hv::RgbPixels p;
    p.width = w;
    p.height = h;
    // The cast comes first so that the whole product is worked out as std::size_t: 40 x 30 x 3
    // gives 3600 bytes, three to a pixel.
    p.rgb.assign(static_cast<std::size_t>(w) * h * 3, '\x60');
    return *hv::encodeJpeg(p, 90);
}

// Built from encoded bytes, not from bare pixels, so the image starts out as a picture file would.
hv::ImagePtr picture(int w = 40, int h = 30) {
    auto b = jpegBytes(w, h);
    return hv::Image::fromData({b.begin(), b.end()});
}

// Stands in for the screen that owns a panel. It only notes the browsers and file paths it is
// asked to open and pushes nothing, so a test that needs a browser on screen has to push it
// itself. The picker callbacks are not overridden here: tests that call them on the host run the
// forwarding of AttachmentPanelHost. The panel is null until the fixture sets it.
class Host : public hv::ViewController, public AttachmentPanelHost {
public:
    std::shared_ptr<AttachmentPanel> panel;
    std::vector<std::shared_ptr<PhotoBrowser>> browsers;
    std::vector<std::string> files;
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return panel; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> b) override { browsers.push_back(b); }
    void pushToFileView(const std::string& path) override { files.push_back(path); }
};

class AttachmentPanelTest : public hv::test::AppFixture {
protected:
    // Stores a login token, shows the host, and only then builds the panel and hangs it into the
    // host's view. The limit of 8 pictures and edit mode set here are what the tests start from;
    // the group number stays unset, as for a new record.
    AttachmentPanelTest() {
        clock().setWallNow(std::chrono::system_clock::now());
        hv::UserDefaults::standard().setString("inNetToken", "tok");
        host = std::make_shared<Host>();
        show(host);
        host->panel = std::make_shared<AttachmentPanel>(hv::Rect(0, 70, 375, 160));
        auto& p = *host->panel;
        p.setMaxPhotoNum(8);
        p.setName("附件上傳:");
        p.setPhotoItem({});
        p.setPhotoViewType(4);
        p.setDelegate(host);
        p.setIsEdit(true);
        p.scrollV->view = host->view();
        host->view()->addSubview(host->panel);
        observer = hv::NotificationCenter::defaultCenter().addObserver("uploadAffix", [this](const hv::Notification&) {
            ++uploadAffix;
        });
    }
    // The observer's closure holds `this`, so it has to go before the fixture does; a later
    // "uploadAffix" would otherwise count into a destroyed object.
    ~AttachmentPanelTest() override { hv::NotificationCenter::defaultCenter().removeObserver(observer); }

    AttachmentPanel& panel() { return *host->panel; }
    // Three stored pictures, as a finished list load leaves them.
    void storeThree() {
        // myPhotoPoint is the border between stored pictures and new picks: with 3 here, whatever
        // a test appends from index 3 on is still to be uploaded. Only the fields are filled. A
        // test that touches thumbnails also calls setImgList, and one that deletes stored pictures
        // sets their ids.
        for (int i = 0; i < 3; ++i) panel().photoItem.push_back({picture(), {}});
        panel().myPhotoPoint = 3;
        panel().affixGroupNo = "G7";
    }
    void answerList(const hv::Json& list) { answer("hr/queryAffix.action", hv::Json{{"fileInfoList", list}}); }
    // Uploads the pictures not stored yet against a server that adopts "G9"; what went out.
    hv::test::RecordedRequests uploadToG9() {
        // Both answers are needed: the upload's gives the group to adopt, and the list query that
        // follows it finds an empty list. The returned requests are the uploads only.
        answer("hr/permissionImgUpload.action", hv::Json{{"affixGroupNo", "G9"}});
        answerList(hv::Json::array());
        panel().upload();
        settle();
        return sent("hr/permissionImgUpload.action");
    }
    void serveFile(const std::string& path, const std::string& bytes, int status = 200) {
        // `path` is the list entry's folder and file name joined by a slash, the form in which the
        // panel asks for a download.
        server().answer("GET", "/vlhb/resources/download/" + path, status, bytes, "image/jpeg");
    }

    std::shared_ptr<Host> host;
    int uploadAffix = 0;
    hv::ObserverToken observer{};
};

// The two picks sit at indexes 3 and 4 behind three stored pictures, so they leave as "3.png" and
// "4.png". The request still names the old group G7; the answer's G9 replaces it afterwards, and
// one list query follows.
TEST_F(AttachmentPanelTest, UploadSendsOnlyNewPicturesAsJpegPartsAndAdoptsTheGroup) {
    storeThree();
    panel().photoItem.push_back({picture(64, 48), {}});
    panel().photoItem.push_back({picture(), {}});
    auto sent = uploadToG9();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("token"), "tok");
    EXPECT_EQ(sent[0].form.at("affixGroupNo"), "G7");
    ASSERT_EQ(sent[0].files.size(), 2u);
    EXPECT_EQ(sent[0].files[0].fileName, "3.png");
    EXPECT_EQ(sent[0].files[1].fileName, "4.png");
    EXPECT_EQ(sent[0].files[0].contentType, "image/png");
    // The width of 64 shows that the first part is the first pick and not one of the stored
    // 40-wide pictures.
    auto uploaded = hv::Image::fromData({sent[0].files[0].content.begin(), sent[0].files[0].content.end()});
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->pixelSize().width, 64);
    EXPECT_EQ(static_cast<unsigned char>(sent[0].files[0].content[0]), 0xFF);  // JPEG whatever the name says
    EXPECT_EQ(panel().affixGroupNo, "G9");
    // `this->` is needed because the local variable `sent` hides the fixture's method of that
    // name.
    EXPECT_EQ(this->sent("hr/queryAffix.action").size(), 1u);
}

// A PNG from the album leaves as the JPEG of quality 20 of its pixels.
TEST_F(AttachmentPanelTest, APngPictureIsUploadedAsAQuality20Jpeg) {
    hv::ImagePixels pixels{32, 24, {}};
    // A gradient, so that the encoder has real content to compress. The largest values, 31 x 8 =
    // 248 in red and 23 x 10 = 230 in green, fit a byte and cannot spill into the neighbouring
    // channel.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.argb.push_back(0xFF000000u | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 10) << 8 | 0x40u);
    auto png = pixels.pngData();
    ASSERT_FALSE(png.empty());
    std::string pngBytes(png.begin(), png.end());
    panel().photoItem.push_back({hv::Image::fromData(png), {}});
    auto sent = uploadToG9();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].files.size(), 1u);
    // The expected bytes come from the same decoder and encoder, so the comparison is exact, down
    // to the quality setting. If the encoding failed, the empty optional would equal no content
    // and the test would fail.
    auto decoded = hv::decodePicture(pngBytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(sent[0].files[0].content, hv::encodeJpeg(*decoded, 20));
}

// The pick at index 3 goes and the three stored pictures stay. The test never fills the strip, so
// the three thumbnails found there were put in by the panel when it redrew after the failure.
TEST_F(AttachmentPanelTest, FailedUploadDropsThePicksAndSaysSo) {
    storeThree();
    panel().photoItem.push_back({picture(), {}});
    answer("hr/permissionImgUpload.action", hv::Json{{"errormessage", "x"}}, 500);
    panel().upload();
    settle();
    EXPECT_EQ(panel().photoItem.size(), 3u);
    EXPECT_EQ(panel().scrollV->imgViewArray.size(), 3u);
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "上傳附件失敗!"), texts.end());
}

// Pictures the decoder refuses before their pixels cost much: one whose header claims
// billions of pixels, and one in more scans than any camera writes (each a pass over its
// pixels).
TEST_F(AttachmentPanelTest, APictureTheDecoderRefusesFailsTheUploadWithoutSendingIt) {
    storeThree();
    // A few kilobytes whose header claims 65500 x 65500.
    std::string bomb = jpegBytes(16, 16);
    // In a baseline JPEG the frame header starts with FF C0, followed by a two-byte length and one
    // byte of precision; the height is at offsets 5 and 6 and the width at 7 and 8, high byte
    // first. The loop sets all four bytes to FF, then the low ones become DC: FFDC is 65500. The
    // compressed data still belongs to a 16 x 16 picture.
    auto sof = bomb.find("\xFF\xC0");
    for (int k : {5, 7}) bomb[sof + k] = bomb[sof + k + 1] = '\xFF';
    bomb[sof + 6] = bomb[sof + 8] = '\xDC';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a header claiming 65500 x 65500", bomb},
        {"2,000 scans", hv::test::manyScanJpeg(504, 756, 2000)},
    };
    // Each case leaves the panel with its three stored pictures again, so the next one starts from
    // the same state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = hv::Image::fromData({c.bytes.begin(), c.bytes.end()});
        // The image object can be made from these bytes; the refusal comes only when the upload
        // needs the pixels.
        ASSERT_TRUE(image);
        // A good pick goes in ahead of the bad one: a single refused picture holds back the whole
        // upload, and both picks are dropped.
        panel().photoItem.push_back({picture(), {}});
        panel().photoItem.push_back({image, {}});
        // The server would accept the upload, so the failure message can only come from the
        // panel's own refusal.
        answer("hr/permissionImgUpload.action", hv::Json{{"affixGroupNo", "G9"}});
        panel().upload();
        settle();
        EXPECT_TRUE(sent("hr/permissionImgUpload.action").empty());
        EXPECT_EQ(panel().photoItem.size(), 3u);
        auto texts = overlayTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "上傳附件失敗!"), texts.end());
    }
}

// Replaces both addresses with full ones. The upload then goes without the token although one is
// stored, while the list query still carries it. With no group yet, the form has no affixGroupNo
// field at all, not an empty one, and the N1 from the answer is what the list query asks for.
TEST_F(AttachmentPanelTest, NewRecordSendsNoGroupAndFixedAddressUploadCarriesNoToken) {
    panel().uploadPicRequestRUL = server().url("/vlhb/hr_nau/permissionImgUpload.action");
    panel().queryAffixRequestRul = server().url("/vlhb/hr_nau/queryAffix.action");
    panel().photoItem.push_back({picture(), {}});
    answer("hr_nau/permissionImgUpload.action", hv::Json{{"affixGroupNo", "N1"}});
    answer("hr_nau/queryAffix.action", hv::Json{{"fileInfoList", hv::Json::array()}});
    panel().upload();
    settle();
    auto sent = this->sent("hr_nau/permissionImgUpload.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].header("token"));
    EXPECT_EQ(sent[0].form.count("affixGroupNo"), 0u);
    auto list = this->sent("hr_nau/queryAffix.action");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].header("token"), "tok");
    EXPECT_EQ(list[0].json()->at("affixGroupNo"), "N1");
}

// Three entries with three outcomes: a picture that is served, one answered 404, and one whose
// folder climbs out of the cache.
TEST_F(AttachmentPanelTest, ListLoadFetchesFromTheConfiguredServerAndKeepsPathsInsideTheCache) {
    panel().affixGroupNo = "G1";
    serveFile("affix/G1/a.jpg", jpegBytes(20, 20));
    serveFile("affix/G1/b.jpg", "missing", 404);
    answerList(hv::Json::array({
        {{"affixId", 11}, {"itemNo", 1}, {"filePath", "affix/G1"}, {"fileName", "a.jpg"}},
        {{"affixId", 12}, {"itemNo", 2}, {"filePath", "affix/G1"}, {"fileName", "b.jpg"}},
        {{"affixId", 13}, {"itemNo", 3}, {"filePath", "../../.."}, {"fileName", "escape.jpg"}},
    }));
    panel().queryAffix();
    settle();

    // The count follows the list, not the downloads: entries whose picture could not be had still
    // keep their place, their thumbnail and their share of the notifications.
    EXPECT_EQ(panel().myPhotoPoint, 3);
    EXPECT_EQ(panel().photoItem.size(), 3u);
    EXPECT_EQ(panel().scrollV->imgViewArray.size(), 3u);
    EXPECT_EQ(uploadAffix, 3);
    std::string cache = AppDelegate::shared().cacheDirectory;
    EXPECT_TRUE(fs::exists(cache + "/affix/G1/a.jpg"));
    EXPECT_FALSE(fs::exists(cache + "/affix/G1/b.jpg"));  // a failed download leaves no file
    EXPECT_FALSE(fs::exists(fs::path(cache).parent_path().parent_path() / "escape.jpg"));
    // The two placeholders are the 404 and the path that climbs out; the picture that was served
    // shows itself.
    int placeholders = 0;
    for (auto& item : panel().photoItem) placeholders += item.image && item.image->name() == "placeholder";
    EXPECT_EQ(placeholders, 2);
}

// A server path of absurd length or depth is refused before the disk is touched: its
// thumbnail is the placeholder, nothing is fetched and no folder is made for it.
TEST_F(AttachmentPanelTest, AServerPathTooLongOrTooDeepIsRefusedBeforeTheDiskIsTouched) {
    // Joins `count` copies of `name` with slashes, none at either end. With the file name added,
    // 31 folders make 32 names and 32 folders make 33, one on each side of the limit.
    auto folders = [](const std::string& name, int count) {
        std::string path;
        for (int i = 0; i < count; ++i) path += (i ? "/" : "") + name;
        return path;
    };
    struct Row {
        const char* what;
        std::string folder;
        std::string file;
        bool kept;
    };
    // Thirty folders of eleven characters (33 bytes) and their slashes, 1019 bytes, with
    // "/" and a name of four bytes or five: the whole path 1024 bytes, or 1025.
    const std::vector<Row> rows = {
        {"32 names", folders("d1", 31), "r0.jpg", true},
        {"33 names", folders("d2", 32), "r1.jpg", false},
        {"1024 bytes", folders("園區附件照片資料目錄甲", 30), "r2.j", true},
        {"1025 bytes", folders("園區附件照片資料目錄乙", 30), "r3.jp", false},
        {"200 KB", folders("目錄", 28000), "r4.jpg", false},
    };
    ASSERT_EQ(rows[2].folder.size() + 1 + rows[2].file.size(), 1024u);
    ASSERT_EQ(rows[3].folder.size() + 1 + rows[3].file.size(), 1025u);
    hv::Json list = hv::Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.push_back({{"affixId", 20 + i}, {"itemNo", i + 1}, {"filePath", rows[i].folder}, {"fileName", rows[i].file}});
    panel().affixGroupNo = "G1";
    answerList(list);
    panel().queryAffix();
    settle();

    EXPECT_EQ(panel().photoItem.size(), rows.size());
    const std::string cache = AppDelegate::shared().cacheDirectory;
    auto requests = server().requests();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Looks for the row's file name at the end of a request's path, so the check does not
        // depend on how the long folder part is written there. The size is compared first because
        // the subtraction would wrap around for a path shorter than the name.
        bool fetched = std::any_of(requests.begin(), requests.end(), [&](const hv::test::RecordedRequest& r) {
            return r.path.size() >= row.file.size() && r.path.compare(r.path.size() - row.file.size(), row.file.size(), row.file) == 0;
        });
        EXPECT_EQ(fetched, row.kept);
        std::string top = row.folder.substr(0, row.folder.find('/'));
        EXPECT_EQ(fs::exists(fs::path(cache) / top), row.kept);
    }
    // The two accepted rows end as placeholders too, since this test sets no answer for their
    // downloads; only the request and the folder tell them from the refused ones.
    for (auto& item : panel().photoItem) EXPECT_EQ(item.image ? item.image->name() : "", "placeholder");
}

// An empty list clears the pictures but leaves myPhotoPoint at 2 and posts no notification, unlike
// a list with entries, which sets the count to its length.
TEST_F(AttachmentPanelTest, EmptyListPostsNothingAndKeepsTheCount) {
    panel().myPhotoPoint = 2;
    answerList(hv::Json::array());
    panel().queryAffix();
    settle();
    EXPECT_TRUE(panel().photoItem.empty());
    EXPECT_EQ(panel().myPhotoPoint, 2);
    EXPECT_EQ(uploadAffix, 0);
}

TEST_F(AttachmentPanelTest, DeleteAsksFirstAndOnlyStoredAttachmentsGoToTheServer) {
    storeThree();
    // The ids run parallel to the stored pictures. The pick appended next has none, which is right
    // for something the server has not seen.
    panel().affixIdArray = {"21", "22", "23"};
    panel().photoItem.push_back({picture(), {}});  // a pick not yet stored
    panel().scrollV->setImgList(panel().photoItem);
    panel().scrollV->setCanTap(true);  // an editable record
    answer("hr/deletePermissionImg.action", hv::Json{{"success", true}});
    int deleted = 0;
    auto token = hv::NotificationCenter::defaultCenter().addObserver("deleteAffix",
                                                                     [&](const hv::Notification&) { ++deleted; });
    // A press held on a picture sets them wobbling with their badges; a badge asks.
    auto tapBadge = [this](std::size_t i) {
        // The press is needed only while the badges are hidden; after a cancelled question they
        // are still out. An ASSERT inside a lambda leaves just the lambda, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        auto item = panel().scrollV->imgViewArray.at(i);
        if (item->deleteBtn()->isHidden()) ASSERT_TRUE(driver().longPress(item->imageView()).ok) << driver().screen();
        auto tapped = driver().tap(item->deleteBtn());
        ASSERT_TRUE(tapped.ok) << tapped.message << "\n" << driver().screen();
    };

    ASSERT_NO_FATAL_FAILURE(tapBadge(3));
    ASSERT_TRUE(panel().deleteQuestion());
    EXPECT_EQ(panel().deleteQuestion()->title(), "是否刪除此附件？");
    EXPECT_TRUE(driver().tapAlertButton("確定"));
    settle();
    EXPECT_EQ(panel().photoItem.size(), 3u);
    // The picture at index 3 was not stored yet, so it goes from the panel alone and no request is
    // made.
    EXPECT_TRUE(sent("hr/deletePermissionImg.action").empty());

    ASSERT_NO_FATAL_FAILURE(tapBadge(1));
    EXPECT_TRUE(driver().tapAlertButton("取消"));
    EXPECT_EQ(panel().photoItem.size(), 3u);
    EXPECT_FALSE(panel().scrollV->imgViewArray[0]->deleteBtn()->isHidden());  // still wobbling

    ASSERT_NO_FATAL_FAILURE(tapBadge(1));
    EXPECT_TRUE(driver().tapAlertButton("確定"));
    settle();
    auto sent = this->sent("hr/deletePermissionImg.action");
    ASSERT_EQ(sent.size(), 1u);
    // The second thumbnail has index 1, hence both names "1.png" and the id at place 1. The id is
    // kept as the text "22" but leaves as a number, and comparing the dumped text also fixes the
    // order of the fields.
    EXPECT_EQ(sent[0].json()->dump(),
              R"({"affixGroupNo":"G7","deletefileName":"1.png","deletefileOldName":"1.png","affixId":22})");
    // The count, the ids and the pictures have to shrink together; if they drifted apart, a later
    // delete would name the wrong id.
    EXPECT_EQ(panel().myPhotoPoint, 2);
    EXPECT_EQ(panel().affixIdArray, (std::vector<std::string>{"21", "23"}));
    // Two pictures were deleted in this test, one of them unsaved, yet the notification came only
    // once.
    EXPECT_EQ(deleted, 1);
    hv::NotificationCenter::defaultCenter().removeObserver(token);
}

// A thumbnail's badge reports the place the thumbnail has when it is tapped, also when
// the place was given after the picture.
TEST_F(AttachmentPanelTest, ADeleteBadgeReportsItsThumbnailsPlaceWhenTapped) {
    struct Recorder : ThumbnailViewDelegate {
        std::vector<int> deleted;
        void imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView&, int index) override { deleted.push_back(index); }
    };
    auto recorder = std::make_shared<Recorder>();
    auto item = std::make_shared<ThumbnailView>(hv::Rect(20, 300, 57, 62));
    item->Delegate = recorder;
    item->setImg(picture());
    // Set after the picture on purpose: a badge that had copied the index when the picture was
    // given would not report 2.
    item->index = 2;
    host->view()->addSubview(item);
    item->deleteShow();
    ASSERT_TRUE(driver().tap(item->deleteBtn()).ok) << driver().screen();
    item->index = 1;  // an earlier thumbnail went
    ASSERT_TRUE(driver().tap(item->deleteBtn()).ok) << driver().screen();
    EXPECT_EQ(recorder->deleted, (std::vector<int>{2, 1}));
}

// Six pictures are held and the limit is 8. Three more would make 9, and the pick is refused as a
// whole, not cut down to fit; two more make exactly 8 and go through.
TEST_F(AttachmentPanelTest, AlbumPickOverTheLimitIsRefusedAndThePickerStays) {
    fs::create_directories(hv::PhotoLibrary::albumDirectory());
    for (int i = 0; i < 3; ++i) {
        std::ofstream(hv::PhotoLibrary::albumDirectory() + "/p" + std::to_string(i) + ".jpg", std::ios::binary)
            << jpegBytes(10, 10);
    }
    for (int i = 0; i < 6; ++i) panel().photoItem.push_back({picture(), {}});
    panel().myPhotoPoint = 6;
    auto picker = std::make_shared<hv::AssetsPickerController>();
    std::vector<hv::Asset> three;
    for (auto& path : hv::PhotoLibrary::albumPictures()) three.push_back({path});
    host->assetPickerControllerDidFinishPickingAssets(*picker, three);
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "最多可上傳8個附件!已上傳6個附件."), texts.end());
    EXPECT_EQ(panel().photoItem.size(), 6u);
    EXPECT_TRUE(sent("hr/permissionImgUpload.action").empty());
    // The strip still shows the six it held.
    EXPECT_EQ(std::ranges::count_if(panel().scrollV->subviews(),
                                    [](const auto& v) { return bool(std::dynamic_pointer_cast<ThumbnailView>(v)); }),
              6);

    // Set only now that the refused pick is known to have sent nothing.
    answer("hr/permissionImgUpload.action", hv::Json{{"affixGroupNo", "G2"}});
    answerList(hv::Json::array());
    three.pop_back();
    host->assetPickerControllerDidFinishPickingAssets(*picker, three);
    settle();
    auto sent = this->sent("hr/permissionImgUpload.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].files.size(), 2u);
}

TEST_F(AttachmentPanelTest, APickedDocumentIsUploadedFromItsFileWithItsBytes) {
    std::filesystem::create_directories(MixUtil::getDocumentDirectory());
    const std::string file = MixUtil::getDocumentDirectory() + "/請假說明.txt";
    // The explicit length of 8 (two single bytes and two characters of three bytes each) keeps the
    // leading zero byte, at which a plain C string would end. FF never occurs in UTF-8, so
    // handling the file as text on the way would show in the comparison.
    std::ofstream(file, std::ios::binary) << std::string("\x00\xFF請假", 8);
    answer("hr/permissionImgUpload.action", hv::Json{{"affixGroupNo", "G2"}});
    answerList(hv::Json::array());
    auto picker = std::make_shared<FilesTableViewController>();
    host->assetFilesPickerControllerDidFinishPickingAssets(
        *picker, {{{"fileUrl", file}, {"fileName", "請假說明.txt"}, {"mimeType", "text/plain"}}});
    settle();
    auto sent = this->sent("hr/permissionImgUpload.action");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].files.size(), 1u);
    EXPECT_EQ(sent[0].files[0].fileName, "請假說明.txt");
    EXPECT_EQ(sent[0].files[0].contentType, "text/plain");
    EXPECT_EQ(sent[0].files[0].content, std::string("\x00\xFF請假", 8));
    EXPECT_EQ(panel().affixGroupNo, "G2");
}

TEST_F(AttachmentPanelTest, TheAddMenuClosesWhenTheScreenLeavesTheWindow) {
    panel().scrollV->openMenu();
    ASSERT_EQ(hv::ActionSheet::visibleSheets().size(), 1u);
    // Another tab takes the window: the host's views leave it.
    host->navigationController()->view()->removeFromSuperview();
    // Both have to go: the sheet from the list of visible ones, and the host's record of having
    // something presented, which would otherwise outlive the menu.
    EXPECT_TRUE(hv::ActionSheet::visibleSheets().empty());
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(AttachmentPanelTest, ATouchBesideTheThumbnailsEndsDeleteModeForTheOnesItMisses) {
    storeThree();
    auto& strip = *panel().scrollV;
    strip.setImgList(panel().photoItem);
    strip.setCanTap(true);
    ASSERT_EQ(strip.imgViewArray.size(), 3u);
    strip.shakeAll();
    // On the first thumbnail (panel coordinates): the other two stop.
    auto& first = *strip.imgViewArray[0];
    // touchesBegan takes points in the panel's own coordinates, so the spot 5 points inside the
    // thumbnail is converted first.
    hv::Point onFirst = first.convertPointToView({5, 5}, host->panel.get());
    panel().touchesBegan(onFirst);
    // The touched thumbnail keeps wobbling, so that a touch on it can still be meant for it or its
    // badge; the ones the touch misses stop.
    EXPECT_TRUE(first.hasRotation);
    EXPECT_FALSE(strip.imgViewArray[1]->hasRotation);
    // Beside them all, under the strip: none wobbles.
    panel().touchesBegan({300, 150});
    EXPECT_FALSE(first.hasRotation);
}

// A person ends delete mode with a tap beside the thumbnails, on the panel's own text:
// the platform hands the panel that touch, which no control takes, and the delete badges go.
TEST_F(AttachmentPanelTest, ATapOnThePanelsTextEndsDeleteMode) {
    storeThree();
    auto& strip = *panel().scrollV;
    strip.setImgList(panel().photoItem);
    strip.setCanTap(true);
    auto badges = [this] {
        // Counts the delete buttons in the driver's text of the screen, so only badges that a
        // person could see there are counted. The search goes on one character past each find
        // until none is left.
        const std::string shown = driver().screen();
        std::size_t n = 0;
        for (auto at = shown.find("button: 刪除"); at != std::string::npos; at = shown.find("button: 刪除", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(badges(), 0u) << driver().screen();
    // One press on the second picture brings out the badges of all three.
    ASSERT_TRUE(driver().longPress("附件2").ok) << driver().screen();
    EXPECT_EQ(badges(), 3u) << driver().screen();
    ASSERT_TRUE(driver().tap("附件上傳:").ok) << driver().screen();
    EXPECT_EQ(badges(), 0u) << driver().screen();
    EXPECT_NE(driver().screen().find("tap: 附件3"), std::string::npos) << driver().screen();  // nothing else went
}

// The joined ID-card picture reaches the panel through its host, is uploaded, and the
// capture screen closes.
TEST_F(AttachmentPanelTest, TheHostHandsTheIdCardPictureToItsPanel) {
    // A plain screen stands in for the capture screen; the host needs it presented in order to
    // have something to close.
    auto capture = std::make_shared<hv::ViewController>();
    host->presentViewController(capture, false);
    answer("hr/permissionImgUpload.action", hv::Json{{"affixGroupNo", "G3"}});
    answerList(hv::Json::array());
    host->assetIDCardPickerControllerDidFinishPickingImage(*capture, picture(80, 50));
    settle();
    // Moves the fixture's clock on before the host is asked what it presents, so closing the
    // capture screen may take a moment.
    clock().advance(hv::Seconds(1));
    EXPECT_EQ(sent("hr/permissionImgUpload.action").size(), 1u);
    EXPECT_EQ(panel().affixGroupNo, "G3");
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(AttachmentPanelTest, LayoutWithTheDefaultTitleAndNotice) {
    auto p = std::make_shared<AttachmentPanel>(hv::Rect(0, 0, 375, 200));
    p->setPhotoItem({});
    p->setNotice("短");
    p->setPhotoViewType(2);
    EXPECT_EQ(p->nameLabel()->text(), "附件上傳:");
    EXPECT_EQ(p->scrollV->frame().y(), 37);
    EXPECT_EQ(p->photoBigViewHeight(), 62 + 37 + 8 + 20 + 8);
    // The first sum is 135, with 37 being the top of the strip checked above and 20 the notice's
    // share. A second setNotice adds another 20 even with the same text, which gives 155.
    p->setNotice("短");
    EXPECT_EQ(p->photoBigViewHeight(), 62 + 37 + 8 + 40 + 8);
}

// The comparison uses myPhotoPoint, not the pictures on show: 1 of 3 fails with a message, and
// exactly 3 is enough.
TEST_F(AttachmentPanelTest, IsEnoughComparesStoredWithTheMinimum) {
    panel().setMinPhotoNum(3);
    panel().myPhotoPoint = 1;
    EXPECT_FALSE(panel().isEnough());
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "最少上傳3張照片"), texts.end());
    panel().myPhotoPoint = 3;
    EXPECT_TRUE(panel().isEnough());
}

TEST_F(AttachmentPanelTest, TappingAPictureOpensTheBrowserOnItFromTheServer) {
    storeThree();
    answerList(hv::Json::array({{{"affixId", 1}, {"filePath", "a"}, {"fileName", "1.jpg"}},
                                {{"affixId", 2}, {"filePath", "a"}, {"fileName", "2.jpg"}},
                                {{"affixId", 3}, {"filePath", "a"}, {"fileName", "3.jpg"}}}));
    // The first picture arrives last: the strip still keeps the list's order.
    for (auto f : {"a/2.jpg", "a/3.jpg"}) serveFile(f, jpegBytes(8, 8));
    // The answer is held back by 0.15 seconds, so the first entry finishes after the other two.
    // The bytes are captured by value because the handler runs after this statement is over.
    server().answer("GET", "/vlhb/resources/download/a/1.jpg", [bytes = jpegBytes(8, 8)](const hv::test::RecordedRequest&) {
        return hv::test::FakeResponse{200, bytes, "image/jpeg", {}, hv::Seconds(0.15)};
    });
    panel().queryAffix();
    settle();
    EXPECT_EQ(panel().imgNameArray(), (std::vector<std::string>{"a/1.jpg", "a/2.jpg", "a/3.jpg"}));
    // The host receives the tap as a thumbnail would report it and hands the new browser to
    // pushToBigImgView, which only records it.
    host->imgViewItemLargeImgAtIndex(*panel().scrollV->imgViewArray[2], 2);
    ASSERT_EQ(host->browsers.size(), 1u);
    auto& browser = *host->browsers[0];
    EXPECT_EQ(browser.currentIndex(), 2u);
    EXPECT_EQ(browser.photoCount(), 3u);
    EXPECT_EQ(panel().photoBrowserPhotoAtIndex(browser, 2)->url, server().url("/vlhb/resources/download/a/3.jpg"));
    // Index 3 is one past the last of three photos and yields null, not an error.
    EXPECT_FALSE(panel().photoBrowserPhotoAtIndex(browser, 3));

    // Shown, the browser pages by a finger drawn across the photo, as by its buttons.
    browser.setCurrentPhotoIndex(0);
    // The host has only recorded the browser, so it is pushed here; a finger can be drawn only
    // across a view that is on screen.
    host->navigationController()->pushViewController(host->browsers[0], false);
    settle();
    // Used here only for its stroke across the photo: it moves from the first photo to the second
    // and deletes nothing.
    ASSERT_TRUE(driver().swipeDelete("照片").ok) << driver().screen();
    EXPECT_EQ(browser.currentIndex(), 1u);
}

TEST_F(AttachmentPanelTest, SavingFromTheBrowserWritesToTheAlbumAndReports) {
    // An empty data source is enough, because saving takes its picture from the image view passed
    // in and not from the browser's photos.
    auto browser = std::make_shared<PhotoBrowser>(std::weak_ptr<PhotoBrowserDataSource>());
    browser->view();
    hv::ImageView holder;
    holder.setImage(picture());
    browser->showSavePhotoMessage(holder);
    auto sheets = hv::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), "保存圖片到手機");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), "取消");
    sheets[0]->tapButtonAtIndex(0);
    // The saved file and the alert are read only after the work has settled and a little more time
    // has passed.
    settle();
    driver().wait(0.1);
    EXPECT_EQ(hv::PhotoLibrary::savedPictures().size(), 1u);
    auto alerts = hv::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "已存入手机相册");
}


// The dating variant: a group of one cover and life photos.
class DatingPanelTest : public AttachmentPanelTest {
protected:
    // Runs after the base constructor, so the limit of 12 replaces the 8 set there. The big image
    // view is separate from the strip and shows the cover, while the life photos go into the
    // strip.
    DatingPanelTest() {
        panel().setMaxPhotoNum(12);
        panel().isNoAround = true;
        panel().isSeparate = true;
        panel().bigImgView = std::make_shared<hv::ImageView>();
        panel().affixGroupNo = "G5";
    }
    std::string address(const std::string& name) { return server().url("/vlhb/resources/download/dating/" + name); }
    // `delay` is in seconds and lets a test choose the order in which downloads finish.
    void servePicture(const std::string& name, const std::string& bytes, int status = 200, double delay = 0) {
        server().answer("GET", "/vlhb/resources/download/dating/" + name, status, bytes, "image/jpeg",
                        hv::Seconds(delay));
    }
    // An entry of the dating list carries full addresses instead of a folder and a file name. The
    // cover is fetched from imgUrl and a life photo's thumbnail from smallImgUrl, which is why
    // tests serve "cover.jpg" but "small-a.jpg".
    hv::Json photo(long long id, const std::string& name, bool cover) {
        return {{"imgInfoId", id}, {"isCoverImg", cover ? "Y" : "N"}, {"imgUrl", address(name)},
                {"smallImgUrl", address("small-" + name)}};
    }
    // Settles before returning, so delayed downloads are in as well when a test looks at the
    // panel.
    void listGroup(const hv::Json& list) {
        answer("hr/queryImgs.action", hv::Json{{"fileInfoList", list}});
        panel().queryAffixOfSperate();
        settle();
    }
};

TEST_F(DatingPanelTest, LifePhotosKeepTheListsOrderWhateverOrderTheirDownloadsFinishIn) {
    servePicture("cover.jpg", jpegBytes(30, 30));
    servePicture("small-a.jpg", jpegBytes(8, 8), 200, 0.3);  // the first one arrives last
    servePicture("small-b.jpg", jpegBytes(12, 12));
    servePicture("small-c.jpg", jpegBytes(16, 16), 200, 0.1);
    listGroup(hv::Json::array({photo(51, "a.jpg", false), photo(50, "cover.jpg", true), photo(52, "b.jpg", false),
                               photo(53, "c.jpg", false)}));
    // The cover is listed second but its id moves to the front, and photoItem holds the life
    // photos alone. The id of life photo i is therefore at place i + 1.
    EXPECT_EQ(panel().affixIdArray, (std::vector<std::string>{"50", "51", "52", "53"}));
    ASSERT_EQ(panel().photoItem.size(), 3u);
    // The widths name the pictures: 8 is a, 12 is b and 16 is c. They arrive as b, c, a but have
    // to stand as a, b, c; a missing image would show up as 0.
    std::vector<int> widths;
    for (const auto& item : panel().photoItem) widths.push_back(item.image ? item.image->pixelSize().width : 0);
    EXPECT_EQ(widths, (std::vector<int>{8, 12, 16}));
    EXPECT_EQ(panel().imgNameArray().front(), address("cover.jpg"));
}

TEST_F(DatingPanelTest, ACoverWhosePictureFailedStillKeepsItsIdOutOfALifePhotosDelete) {
    servePicture("cover.jpg", "gone", 404);
    servePicture("small-a.jpg", jpegBytes(8, 8));
    servePicture("small-b.jpg", jpegBytes(8, 8));
    listGroup(hv::Json::array({photo(50, "cover.jpg", true), photo(51, "a.jpg", false), photo(52, "b.jpg", false)}));
    // No cover picture arrived, yet the list named one. The shift between thumbnails and ids has
    // to follow hasListedCover: going by bigImage, the first thumbnail would take place 0 and
    // delete the cover's id 50 instead of 51.
    ASSERT_FALSE(panel().bigImage);
    EXPECT_TRUE(panel().hasListedCover());
    answer("hr/deleteImg.action", hv::Json{{"success", true}});
    panel().setIsEdit(true);
    auto item = panel().scrollV->imgViewArray.at(0);
    ASSERT_TRUE(driver().longPress(item->imageView()).ok) << driver().screen();
    ASSERT_TRUE(driver().tap(item->deleteBtn()).ok) << driver().screen();
    ASSERT_TRUE(driver().tapAlertButton("確定").ok);
    settle();
    auto deleted = sent("hr/deleteImg.action");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].json().value_or(hv::Json()), (hv::Json{{"keyword", "51"}}));
}

TEST_F(DatingPanelTest, ANewCoverTakesTheOldOnesPlaceOnlyOnceItsUploadSucceeded) {
    servePicture("cover.jpg", jpegBytes(30, 30));
    listGroup(hv::Json::array({photo(50, "cover.jpg", true)}));
    // Kept so that the checks after the failed upload can compare the very same image object, not
    // just a similar picture.
    auto old = panel().bigImage;
    ASSERT_TRUE(old);
    answer("hr/uploadImgs.action", hv::Json{{"errormessage", "x"}}, 500);
    answer("hr/deleteImg.action", hv::Json{{"success", true}});
    // Marks the next pick as a cover, which the upload then states as isCoverImg "Y".
    panel().setIsBigImg(true);
    auto camera = std::make_shared<hv::ImagePickerController>();
    panel().imagePickerController(*camera, {"public.image", picture(64, 48), nullptr});
    settle();
    EXPECT_TRUE(sent("hr/deleteImg.action").empty());  // the old cover stays on the server
    ASSERT_EQ(sent("hr/uploadImgs.action").size(), 1u);
    EXPECT_EQ(sent("hr/uploadImgs.action")[0].form.at("isCoverImg"), "Y");
    EXPECT_EQ(panel().bigImage, old);
    EXPECT_EQ(panel().bigImgView->image(), old);

    // From here the server accepts the upload and lists only the new cover. All three answers are
    // set before the pick, since a successful upload fetches the list and then the picture.
    answer("hr/uploadImgs.action", hv::Json{{"affixGroupNo", "G5"}});
    servePicture("new.jpg", jpegBytes(64, 48));
    answer("hr/queryImgs.action", hv::Json{{"fileInfoList", hv::Json::array({photo(60, "new.jpg", true)})}});
    panel().imagePickerController(*camera, {"public.image", picture(64, 48), nullptr});
    settle();
    // Even after success the panel sends no delete for the old cover; it disappears because the
    // fresh list no longer names it, leaving 60 as the only id.
    EXPECT_TRUE(sent("hr/deleteImg.action").empty());
    ASSERT_TRUE(panel().bigImage);
    EXPECT_EQ(panel().bigImage->pixelSize().width, 64);
    EXPECT_EQ(panel().affixIdArray, (std::vector<std::string>{"60"}));
}

class FilesPickerTest : public hv::test::AppFixture {};

// Fills the documents folder with a subfolder, two files of the user's and two .plist files. The
// subfolder is listed, and the two .plist files are left out.
TEST_F(FilesPickerTest, ListsUserFilesOnlyAndReportsTheTickedOne) {
    std::string docs = MixUtil::getDocumentDirectory();
    fs::create_directories(docs + "/folder");
    std::ofstream(docs + "/a.txt") << "hello";
    std::ofstream(docs + "/userColumn.plist") << "x";
    std::ofstream(docs + "/searches.plist") << "x";
    std::ofstream(docs + "/weird.zzz") << "x";
    struct Receiver : FilesTableViewControllerDelegate {
        std::vector<PickedFile> got;
        void assetFilesPickerControllerDidFinishPickingAssets(FilesTableViewController&,
                                                              const std::vector<PickedFile>& f) override {
            got = f;
        }
    };
    auto receiver = std::make_shared<Receiver>();
    auto picker = std::make_shared<FilesTableViewController>();
    picker->delegate = receiver;
    show(picker);
    // A copy is sorted because a folder's entries come in no fixed order; dirArray keeps its own
    // order, which the rows follow.
    auto names = picker->dirArray;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "folder", "weird.zzz"}));

    picker->finishPickingAssets();  // nothing ticked
    EXPECT_TRUE(receiver->got.empty());

    // Finds the row by name in the picker's current order. A name that is not listed would give a
    // row one past the end.
    auto row = [&](const std::string& n) {
        return hv::IndexPath::forRow(std::find(picker->dirArray.begin(), picker->dirArray.end(), n) -
                                         picker->dirArray.begin(), 0);
    };
    // A file whose type is not accepted can be ticked; it is turned down on finishing, with a
    // message and nothing handed over.
    picker->tableView()->tapRow(row("weird.zzz"));
    picker->finishPickingAssets();
    EXPECT_TRUE(receiver->got.empty());
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "文件類型錯誤"), texts.end());

    picker->tableView()->tapRow(row("a.txt"));
    // The refused file was ticked before, so a single selected row shows that the new tick
    // replaced the old one.
    EXPECT_EQ(picker->tableView()->indexPathsForSelectedRows().size(), 1u);
    picker->finishPickingAssets();
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].at("fileName"), "a.txt");
    EXPECT_EQ(receiver->got[0].at("mimeType"), "text/plain");
    // The address is the plain path in the documents folder, without a scheme, the same form in
    // which the panel's document test hands a file over.
    EXPECT_EQ(receiver->got[0].at("fileUrl"), docs + "/a.txt");
}

}  // namespace
