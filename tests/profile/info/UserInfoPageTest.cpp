/*
 * Drives the user information page against canned server answers: union details, head image upload
 * and joining the union. Each test calls open(), which logs a user in, sets the union answer and
 * pushes the page over a plain opener. Actions then go through the driver or straight to the
 * picker callback, and results are read from the labels, the recorded requests and the stored
 * user. Answers have to be set before the action that asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/records/User.h"
#include "platform/draw/ImagePixels.h"
#include "platform/foundation/Date.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "profile/info/UserInfoTableViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"

namespace hv::test {
namespace {

const char* kUnion = "au/queryEmpUnionInfo.action";
const char* kHeadUpload = "au/personImgUpload.action";

// Keeps the opener, page and window as members so that a test can still inspect them after other
// screens have come and gone.
class UserInfoPageTest : public AppFixture {
protected:
    // The login and the union answer come first, because the page may ask as soon as it is pushed.
    // A failed ASSERT leaves this helper but not the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void open(const Json& user, const Json& unionMap) {
        loginAs("A0001", "test-token", user);
        answer(kUnion, Json{{"unionMap", unionMap}});
        opener = std::make_shared<ViewController>();
        window = show(opener);
        page = Navigator::push<UserInfoTableViewController>(*opener, "Mine", "userInfoTVC");
        ASSERT_TRUE(page);
        settle();
    }
    // The fake clock moves half a second after the tap so that timed work can run before settle().
    // A failed tap reports the screen's contents.
    void tapAndSettle(const std::string& text) {
        auto r = driver().tap(text);
        ASSERT_TRUE(r.ok) << r.message << driver().screen();
        clock().advance(Seconds(0.5));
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
    // The group label is the server's name plus a suffix: 資訊處 becomes 資訊處工會小組. Without a group the
    // label reads 暫無, with no suffix.
    const Case cases[] = {
        {Json{{"empSex", "1"}}, Json{{"union", "園區工會"}, {"unionGroup", "資訊處"}, {"unionGroupNo", "UG01"}, {"groupLeader", "王小明"}},
         "男", "園區工會", "資訊處工會小組", "王小明", true},
        {Json{{"empSex", "2"}}, Json{{"union", "園區工會"}}, "女", "園區工會", "暫無", "暫無", false},
        {Json::object(), Json::object(), "女", "暫無", "暫無", "暫無", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex + c.group);
        // Every case logs in again and gets a fresh opener, window and page, so nothing is carried
        // over from the case before.
        ASSERT_NO_FATAL_FAILURE(open(c.user, c.unionMap));
        EXPECT_EQ(page->empSexLabel->text(), c.sex);
        EXPECT_EQ(page->unionLabel->text(), c.unionText);
        EXPECT_EQ(page->unionGroupLabel->text(), c.group);
        EXPECT_EQ(page->groupLeaderLabel->text(), c.leader);
        EXPECT_EQ(page->noMemberLabel->isHidden(), c.memberRow);
        // The tap itself succeeds with or without a group; what differs is whether another screen
        // ends up on top.
        ASSERT_TRUE(driver().tap("工會小組").ok) << driver().screen();
        settle();
        if (c.memberRow) EXPECT_NE(window->topViewController(), page.get());
        else EXPECT_EQ(window->topViewController(), page.get());
    }
}

TEST_F(UserInfoPageTest, ANewHeadImageIsUploadedAt150PointsAndKeptInTheStoredUser) {
    ASSERT_NO_FATAL_FAILURE(open(Json{{"empSex", "1"}}, Json::object()));
    answer(kHeadUpload, Json{{"filePath", "portrait/A0001.png"}});
    ImagePickerController picker;
    ImagePickerMediaInfo info;
    // A real picture of another size.
    auto big = MixUtil::convertImageWithTargetSize(*Image::named("man.png"), Size{640, 480});
    info.editedImage = big;
    // Calls the delegate method directly with a picker that was never shown, so this covers the
    // upload without the choosing of a photo.
    page->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    settle();
    auto upload = sent(kHeadUpload).at(0);
    ASSERT_EQ(upload.files.size(), 1u);
    EXPECT_EQ(upload.files[0].name, "fileInfo");
    EXPECT_EQ(upload.files[0].fileName, "A0001.png");
    EXPECT_EQ(upload.files[0].contentType, "image/png");
    // Decodes the bytes that were sent, so the size checked is that of the uploaded picture. The
    // source was 640 by 480, so a picture passed on unscaled would fail here.
    auto sentImage = Image::fromData(std::vector<unsigned char>(upload.files[0].content.begin(), upload.files[0].content.end()));
    EXPECT_EQ(sentImage->size(), (Size{150, 150}));
    EXPECT_EQ(User::stored()->portraitPath, "portrait/A0001.png");

    // Refused: the stored user keeps its picture.
    answer(kHeadUpload, Json{{"errormessage", "上傳失敗"}}, 551);
    page->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    settle();
    // The refused answer held no path; the value expected is the one left by the first upload.
    EXPECT_EQ(User::stored()->portraitPath, "portrait/A0001.png");
}

TEST_F(UserInfoPageTest, AnUploadAnsweredWithoutAPathKeepsTheStoredImageAndThePickerOpen) {
    // The photo must be in the album before the picker is opened and looks for it.
    std::filesystem::create_directories(PhotoLibrary::albumDirectory());
    RgbPixels pixels;
    pixels.width = 64;
    pixels.height = 48;
    // Three bytes a pixel: 64 * 48 * 3 = 9216 bytes, all alike, which makes a plain grey picture.
    pixels.rgb.assign(64 * 48 * 3, '\x50');
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(PhotoLibrary::albumDirectory() + "/IMG_0001.jpg", std::ios::binary) << *encodeJpeg(pixels, 90);
    ASSERT_NO_FATAL_FAILURE(open(Json{{"empSex", "1"}, {"portraitPath", "portrait/old.png"}}, Json::object()));
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("頭像"));
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("從手機相冊選擇"));

    // The request succeeds but names no filePath, and without one there is nothing to store as the
    // new portrait.
    answer(kHeadUpload, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("IMG_0001.jpg"));
    ASSERT_EQ(sent(kHeadUpload).size(), 1u);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("頭像上傳失敗！")), 0) << driver().screen();
    EXPECT_EQ(User::stored()->portraitPath, "portrait/old.png");
    EXPECT_NE(window->topViewController(), page.get());  // the picker is still there for another try

    // Replaces the earlier answer, so choosing the same photo again now succeeds, stores the path
    // and returns to the page.
    answer(kHeadUpload, Json{{"filePath", "portrait/A0001.png"}});
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("IMG_0001.jpg"));
    EXPECT_EQ(User::stored()->portraitPath, "portrait/A0001.png");
    EXPECT_EQ(window->topViewController(), page.get());
}

// Joined on a device west of the campus late in the GMT day: the day of joining is the
// campus's (the 15th), not the device's (the 14th).
TEST_F(UserInfoPageTest, ANonMemberJoinsThroughTheAgreementAndTheRowThenTellsTheDayOfJoining) {
    DeviceZone losAngeles("America/Los_Angeles");
    // The test depends on a moment when device and campus have different dates; at any other hour
    // it could not tell which of the two supplied the day.
    clock().setWallNow(DeviceMoment{"America/Los_Angeles", 23, 30}.on("2026-12-14"));
    ASSERT_NO_FATAL_FAILURE(open(Json{{"isUnionMembers", "N"}, {"joinUnionDate", ""}}, Json::object()));
    EXPECT_EQ(page->joinCell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    answer("au/joinUnion.action", Json{{"success", true}});
    // The row lies below the first screenful (the group row's note also reads 加入工會).
    ASSERT_TRUE(driver().nextPage(page->tableView()).ok);
    // Tapping the row sends nothing by itself; it leads to the agreement, and 同意 there is what
    // joins.
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("加入工會"));
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("同意"));
    clock().advance(Seconds(1));
    settle();

    ASSERT_EQ(sent("au/joinUnion.action").size(), 1u);
    EXPECT_EQ(sent("au/joinUnion.action")[0].header("token"), "test-token");
    EXPECT_EQ(window->topViewController(), page.get());
    const std::string today = "2026-12-15";
    // The answer said just success, so both the membership flag and the date in the stored user
    // are filled in by the app.
    EXPECT_EQ(User::stored()->isUnionMembers, "Y");
    EXPECT_EQ(User::stored()->joinUnionDate, today);
    // A member's row tells the day, ticked, and leads nowhere any more.
    EXPECT_EQ(page->joinCell->textLabel()->text(), "入會日期");
    EXPECT_EQ(page->joinDateLabel->text(), today);
    EXPECT_EQ(page->joinCell->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    // The row is found by its new text, as the cell no longer reads 加入工會.
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("入會日期"));
    EXPECT_EQ(window->topViewController(), page.get());
    // Still the one request from before: tapping a member's row must not join again.
    EXPECT_EQ(sent("au/joinUnion.action").size(), 1u);
}

}  // namespace
}  // namespace hv::test
