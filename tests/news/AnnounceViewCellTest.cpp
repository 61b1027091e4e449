#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/records/HtmlDoc.h"
#include "news/columns/AnnounceViewCell.h"
#include "platform/media/ImageEncoding.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/fixtures/AppFixture.h"

namespace {

// A grey picture `width` pixels wide, so that which one a row shows can be told.
std::string picture(int width) {
    hv::RgbPixels pixels{width, 4, std::string(std::size_t(width) * 4 * 3, '\x80')};
    return hv::encodeJpeg(pixels, 90).value_or("");
}

class AnnounceViewCellTest : public hv::test::AppFixture {
protected:
    AnnounceViewCellTest() {
        clock().setWallNow(std::chrono::system_clock::now());  // the cached files are fresh
    }
    // The width of the picture a row of `doc` shows once its download is done.
    double shownWidth(const std::string& smallImgUrl) {
        HtmlDoc doc;
        doc.htmlTitle = "公告";
        doc.smallImgUrl = smallImgUrl;
        auto cell = std::make_shared<AnnounceViewCell>();
        cell->setHtmlDoc(doc);
        settle();
        auto image = cell->headerImageView->image();
        return image ? image->size().width : 0;
    }
};

TEST_F(AnnounceViewCellTest, PicturesOfOneNameInTwoFoldersStayApart) {
    server().answer("GET", "/vlhb/resources/download/news/a/small.jpg", 200, picture(20), "image/jpeg");
    server().answer("GET", "/vlhb/resources/download/news/b/small.jpg", 200, picture(30), "image/jpeg");
    EXPECT_EQ(shownWidth("news/a/small.jpg"), 20);
    EXPECT_EQ(shownWidth("news/b/small.jpg"), 30);
    EXPECT_EQ(shownWidth("news/a/small.jpg"), 20);  // from the cache, still its own
}

}  // namespace
