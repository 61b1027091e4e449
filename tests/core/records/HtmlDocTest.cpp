/*
 * Checks how HtmlDoc builds full addresses from the base URL, the download folder and the record's
 * own path. Both bases live in the shared AppDelegate, so the fixture sets them before each test
 * and resets them afterwards, keeping them from later tests. FileInfo is parsed under the same
 * bases, but its paths are expected back unjoined.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/records/FileInfo.h"
#include "core/records/HtmlDoc.h"

namespace {

// The bases as the launch sets them; the getters read them at each call.
struct DownloadFolderFixture : ::testing::Test {
    void SetUp() override {
        setBase("http://10.0.0.5:8080/vlhb/");
        AppDelegate::shared().baseDownLoadPathStr = "resources/download/";
    }
    void TearDown() override { AppDelegate::resetForTesting(); }
    static void setBase(const std::string& base) { AppDelegate::shared().baseUrlStr = base; }
};

}  // namespace

TEST_F(DownloadFolderFixture, FullAddressesJoinWithOneSlashAtEachJoint) {
    auto doc = hv::recordFromJson<HtmlDoc>(hv::Json::parse(R"({
        "htmlDocId": 12, "htmlTitle": "通知", "smallImgUrl": "/img/2016/05/s.png",
        "middleImgUrl": "img/m.png/", "htmlContentUrl": "html/a.html", "imgUrl": "img/raw.png",
        "imgs": [{"imgUrl": "x"}], "createDate": "2016-05-01T08:00:00", "totalCount": 3})"));
    // The base ends in a slash and this path begins with one, yet a single slash joins them; the
    // middle path below loses its trailing slash.
    EXPECT_EQ(doc.fullSmallImgUrl(), "http://10.0.0.5:8080/vlhb/resources/download/img/2016/05/s.png");
    EXPECT_EQ(doc.fullMiddleImgUrl(), "http://10.0.0.5:8080/vlhb/resources/download/img/m.png");
    EXPECT_EQ(doc.fullHtmlContentUrl(), "http://10.0.0.5:8080/vlhb/resources/download/html/a.html");
    // Stored values stay as received.
    EXPECT_EQ(doc.smallImgUrl, "/img/2016/05/s.png");
    EXPECT_EQ(doc.imgUrl, "img/raw.png");
    EXPECT_EQ(doc.htmlDocId, 12);
    EXPECT_EQ(doc.imgs[0]["imgUrl"], "x");
    EXPECT_EQ(doc.totalCount, 3);
}

TEST_F(DownloadFolderFixture, EmptyPathGivesTheFolderItselfAndBasesAreReadAtEachCall) {
    HtmlDoc doc;
    setBase("");
    // An empty base adds no leading slash, and the folder's own trailing slash goes.
    EXPECT_EQ(doc.fullSmallImgUrl(), "resources/download");
    setBase("http://h/vlhb");  // known only after the record was made
    std::string url = doc.fullSmallImgUrl();
    EXPECT_EQ(url, "http://h/vlhb/resources/download");
    // The last segment, "/download", has no dot, so it cannot pass for a file name with an
    // extension.
    EXPECT_EQ(url.substr(url.rfind('/')).find('.'), std::string::npos);
}

TEST_F(DownloadFolderFixture, FileInfoFieldsAreReturnedAsStored) {
    auto file = hv::recordFromJson<FileInfo>(hv::Json::parse(R"({
        "affixId": "88", "afffixGroupNo": 5, "itemNo": 2, "filePath": "affix/2016", "fileName": "a.jpg",
        "imgUrl": "p/i.jpg", "smallImgUrl": "p/s.jpg", "imgInfoId": 9, "affixGroupNo": "ignored"})"));
    // Values take the field's type: the text "88" becomes 88, the number 5 becomes "5". The key
    // spelled with two f's does not fill the three-f field.
    EXPECT_EQ(file.affixId, 88);
    EXPECT_EQ(file.afffixGroupNo, "5");
    EXPECT_EQ(file.itemNo, 2);
    EXPECT_EQ(file.imgUrl, "p/i.jpg");
    EXPECT_EQ(file.smallImgUrl, "p/s.jpg");
    EXPECT_EQ(file.imgInfoId, "9");
}
