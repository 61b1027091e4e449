#include <gtest/gtest.h>

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/records/User.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "profile/info/UserInfoTableViewController.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

const char* kUnion = "au/queryEmpUnionInfo.action";
const char* kHeadUpload = "au/personImgUpload.action";

class UserInfoPageTest : public AppFixture {
protected:
    void open(const Json& user, const Json& unionMap) {
        loginAs("A0001", "test-token", user);
        answer(kUnion, Json{{"unionMap", unionMap}});
        opener = std::make_shared<ViewController>();
        window = show(opener);
        page = Navigator::push<UserInfoTableViewController>(*opener, "Mine", "userInfoTVC");
        ASSERT_TRUE(page);
        settle();
    }
    std::string lastOverlay() const {
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    std::shared_ptr<ViewController> opener;
    std::shared_ptr<UserInfoTableViewController> page;
    std::shared_ptr<Window> window;
};

TEST_F(UserInfoPageTest, UnionAndGroupComeFromTheServerAndAMissingGroupLeadsNowhere) {
    struct Case {
        Json user, unionMap;
        std::string sex, unionText, group, leader;
        bool memberRow;
    };
    const Case cases[] = {
        {Json{{"empSex", "1"}}, Json{{"union", "園區工會"}, {"unionGroup", "資訊處"}, {"unionGroupNo", "UG01"}, {"groupLeader", "王小明"}},
         "男", "園區工會", "資訊處工會小組", "王小明", true},
        {Json{{"empSex", "2"}}, Json{{"union", "園區工會"}}, "女", "園區工會", "暫無", "暫無", false},
        {Json::object(), Json::object(), "女", "暫無", "暫無", "暫無", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex + c.group);
        open(c.user, c.unionMap);
        EXPECT_EQ(page->empSexLabel->text(), c.sex);
        EXPECT_EQ(page->unionLabel->text(), c.unionText);
        EXPECT_EQ(page->unionGroupLabel->text(), c.group);
        EXPECT_EQ(page->groupLeaderLabel->text(), c.leader);
        EXPECT_EQ(page->noMemberLabel->isHidden(), c.memberRow);
        ASSERT_TRUE(driver().tap("工會小組").ok) << driver().screen();
        settle();
        if (c.memberRow) EXPECT_NE(window->topViewController(), page.get());
        else EXPECT_EQ(window->topViewController(), page.get());
    }
}

TEST_F(UserInfoPageTest, ANewHeadImageIsUploadedAt150PointsAndKeptInTheStoredUser) {
    open(Json{{"empSex", "1"}}, Json::object());
    answer(kHeadUpload, Json{{"filePath", "portrait/A0001.png"}});
    ImagePickerController picker;
    ImagePickerMediaInfo info;
    // A real picture of another size.
    auto big = MixUtil::convertImageWithTargetSize(*Image::named("man.png"), Size{640, 480});
    info.editedImage = big;
    page->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    settle();
    auto upload = sent(kHeadUpload).at(0);
    ASSERT_EQ(upload.files.size(), 1u);
    EXPECT_EQ(upload.files[0].name, "fileInfo");
    EXPECT_EQ(upload.files[0].fileName, "A0001.png");
    EXPECT_EQ(upload.files[0].contentType, "image/png");
    auto sentImage = Image::fromData(std::vector<unsigned char>(upload.files[0].content.begin(), upload.files[0].content.end()));
    EXPECT_EQ(sentImage->size(), (Size{150, 150}));
    EXPECT_EQ(User::stored()->portraitPath, "portrait/A0001.png");

    // Refused: the stored user keeps its picture.
    answer(kHeadUpload, Json{{"errormessage", "上傳失敗"}}, 551);
    page->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    settle();
    EXPECT_EQ(User::stored()->portraitPath, "portrait/A0001.png");
}

}  // namespace
}  // namespace hv::test
