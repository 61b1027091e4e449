/*
 * Checks how ImgInfo::coverOf() chooses a cover from a JSON list of pictures, and how stored
 * picture paths join the shared bases into full addresses.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/records/ImgInfo.h"

TEST(ImgInfoTest, CoverIsTheFirstMarkedPicture) {
    // cover is the expected imgInfoId, or nullopt for none. With 2 and 3 both marked "Y", 2 wins;
    // a lowercase "y", a missing mark or a value that is no list gives none.
    struct Case { const char* list; std::optional<long long> cover; };
    const Case cases[] = {
        {R"([])", std::nullopt},
        {R"([{"imgInfoId": 1, "isCoverImg": "N"}, {"imgInfoId": 2}])", std::nullopt},
        {R"([{"imgInfoId": 1, "isCoverImg": "N"}, {"imgInfoId": 2, "isCoverImg": "Y"},
             {"imgInfoId": 3, "isCoverImg": "Y"}])", 2},
        {R"([{"imgInfoId": 4, "isCoverImg": "y"}])", std::nullopt},
        {R"("not a list")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        auto cover = ImgInfo::coverOf(hv::Json::parse(c.list));
        ASSERT_EQ(cover.has_value(), c.cover.has_value());
        if (cover) {
            EXPECT_EQ(cover->imgInfoId, c.cover);
        }
    }
}

TEST(ImgInfoTest, PicturePathsBecomeFullAddresses) {
    AppDelegate::shared().baseUrlStr = "http://h/vlhb/";
    AppDelegate::shared().baseDownLoadPathStr = "resources/download/";
    auto img = hv::recordFromJson<ImgInfo>(
        hv::Json::parse(R"({"imgUrl": "ware/1/a.jpg", "smallImgUrl": "ware/1/s_a.jpg", "middleImgUrl": ""})"));
    EXPECT_EQ(img.fullImgUrl(), "http://h/vlhb/resources/download/ware/1/a.jpg");
    EXPECT_EQ(img.fullSmallImgUrl(), "http://h/vlhb/resources/download/ware/1/s_a.jpg");
    EXPECT_EQ(img.fullMiddleImgUrl(), "http://h/vlhb/resources/download");
    // No fixture resets the shared bases here. A failed EXPECT still runs on to this line; a
    // failed ASSERT would return before it.
    AppDelegate::resetForTesting();
}
