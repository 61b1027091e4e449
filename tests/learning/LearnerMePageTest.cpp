/*
 * Walks through the learner's own page and the profile behind it: rows that need a login, the
 * header filled from the user query, logging out, and sending a new head image. open() makes a
 * page and settles its first query, tapAndSettle() presses a row by its visible text, and top()
 * tells which page that led to. The login lives in several places, namely the stored user, the
 * stored token and the flag in AppDelegate, and the log-out tests check that they change together.
 * Logins and server answers have to be in place before open().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/LoginViewController.h"
#include "core/AppDelegate.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "learning/study/LearnerMeViewController.h"
#include "learning/study/LearnerProfileViewController.h"
#include "platform/draw/ImagePixels.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/learning/LearningFixture.h"

namespace {

using hv::Json;

// These two are written out in full because they lie outside the directory that actionPath() puts
// before an operation.
const char* kUserInfo = "/vlhb/mobilejuri/queryUserInfo.htmx";
const char* kLogout = "/vlhb/mobilejuri/kvtLogoutSingle.htmx";

// The learning module's own page and the learner profile it opens.
class LearnerMePageTest : public hv::test::LearningFixture {
protected:
    // Fields passed in replace the defaults of the same name, so a test names just what matters to
    // it, such as an empty portraitPath.
    void answerUser(const Json& fields) {
        Json user{{"userNo", "A0001"}, {"userName", "王小明"}, {"portraitPath", "portrait/A0001.png"}};
        user.update(fields);
        server().answer("GET", kUserInfo, 200, Json{{"userBean", user}});
    }
    // Replaces the page held by the fixture, so a test may call it repeatedly and work with a
    // fresh page each time.
    std::shared_ptr<LearnerMeViewController> open() {
        page = std::make_shared<LearnerMeViewController>();
        show(page);
        settle();
        return page;
    }
    // Goes through the page's navigation controller, so open() must have run first.
    std::shared_ptr<hv::ViewController> top() { return page->navigationController()->topViewController(); }
    // A failed ASSERT leaves just this helper and not the test that called it. Callers therefore
    // wrap it in ASSERT_NO_FATAL_FAILURE, without which they would go on from the wrong page.
    void tapAndSettle(const std::string& text) {
        ASSERT_TRUE(driver().tap(text).ok) << driver().screen();
        clock().advance(hv::Seconds(0.35));
        settle();
    }
    std::shared_ptr<LearnerMeViewController> page;
};

TEST_F(LearnerMePageTest, WithoutALoginTheGatedRowsSayWhyAndTheOthersOpen) {
    open();
    EXPECT_EQ(page->userNameLabel->text(), "尚未登錄");
    EXPECT_EQ(page->cacheLabel->text(), "0.00 M");
    EXPECT_EQ(page->versionLabel->text(), "當前版本V" + AppDelegate::shortVersion());
    // Without a login the header is filled locally and the server isn't asked who the learner is.
    EXPECT_TRUE(server().requests(kUserInfo).empty());
    struct Gate {
        const char* row;
        const char* message;
    };
    for (const Gate& gate : {Gate{"我的收藏", "請登錄後再查看收藏！"}, Gate{"個人資料", "尚未登錄！"},
                             Gate{"學習記錄", "請登錄後再查看學習記錄！"}}) {
        SCOPED_TRACE(gate.row);
        ASSERT_NO_FATAL_FAILURE(tapAndSettle(gate.row));
        EXPECT_EQ(top(), page);
        EXPECT_NE(std::ranges::count(overlayTexts(), std::string(gate.message)), 0) << driver().screen();
    }
    // The segue is refused as well, so the courseware page can't be reached past the rows while
    // logged out.
    EXPECT_FALSE(page->shouldPerformSegueWithIdentifier("showCoursewareDetail", {}));

    ASSERT_NO_FATAL_FAILURE(tapAndSettle("學霸排行"));
    EXPECT_EQ(top()->title(), "學霸排行");
    page->navigationController()->popViewControllerAnimated(false);
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("我的下載"));
    // Holding the page keeps it alive after the pop. A new page therefore can't land on the same
    // address and pass the comparison below by chance.
    auto downloads = top();
    EXPECT_EQ(downloads->title(), "我的下載");
    page->navigationController()->popViewControllerAnimated(false);
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("我的下載"));
    EXPECT_EQ(top(), downloads);  // the one downloads page, kept
}

TEST_F(LearnerMePageTest, TheHeaderShowsTheLearnerTheServerNamesWithAPlaceholderBySex) {
    loginAs("A0001");
    AppDelegate::shared().setLogined(true);
    struct Case {
        std::string sex, placeholder;
    };
    // Only "1" gives the man's picture. An empty sex falls to the woman's, just as "2" does.
    for (const Case& c : {Case{"1", "man.png"}, Case{"2", "woman.png"}, Case{"", "woman.png"}}) {
        SCOPED_TRACE(c.sex);
        // The portrait path is emptied so that no loaded portrait takes the place of the
        // placeholder.
        answerUser(Json{{"empSex", c.sex}, {"portraitPath", ""}});
        open();
        EXPECT_EQ(page->userNameLabel->text(), "王小明");
        EXPECT_EQ(page->userNoLabel->text(), "工號：A0001");
        ASSERT_TRUE(page->userImageView->image());
        EXPECT_EQ(page->userImageView->image()->name(), c.placeholder);
    }
    EXPECT_EQ(server().requests(kUserInfo).back().header("token").value_or(""), "test-token");
}

TEST_F(LearnerMePageTest, LoggingOutEndsTheSessionOnThePhoneAndTheServer) {
    loginAs("A0001");
    AppDelegate::shared().setLogined(true);
    answerUser(Json::object());
    // The single answer is used up by the first press and the lasting one serves the second, so
    // the same row is first refused and then let through.
    server().answerOnce("POST", kLogout, 200, Json{{"logoutSuccess", false}});
    server().answer("POST", kLogout, 200, Json{{"logoutSuccess", true}});
    open();

    // Refused: nothing changes.
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("退出登錄"));
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("登出失敗！")), 0);
    // The token must outlive a refusal, because the next log-out request has to carry it again.
    EXPECT_EQ(ServerRequest::storedToken(), "test-token");
    EXPECT_TRUE(AppDelegate::shared().isLogined());

    ASSERT_NO_FATAL_FAILURE(tapAndSettle("退出登錄"));
    // Shows that the request went out with the token before the phone forgot it. Clearing it first
    // would leave the server unable to tell whose session to end.
    EXPECT_EQ(server().requests(kLogout).back().header("token").value_or(""), "test-token");
    EXPECT_EQ(ServerRequest::storedToken(), "");
    EXPECT_FALSE(User::stored().has_value());
    EXPECT_FALSE(AppDelegate::shared().isLogined());
    auto login = std::dynamic_pointer_cast<LoginViewController>(top());
    ASSERT_TRUE(login) << driver().screen();
    // The cast gives the address of the page's delegate part, which is what the login screen
    // holds.
    EXPECT_EQ(login->delegate().get(), static_cast<LoginViewControllerDelegate*>(page.get()));

    // Logged in again: the page takes the login screen off and asks for its learner.
    loginAs("A0001");
    // Stands for a completed login by calling the delegate directly. The new user is stored first,
    // since the page asks for its learner in response.
    login->delegate()->backAndSkip(*login);
    settle();
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(AppDelegate::shared().isLogined());
    EXPECT_EQ(page->userNameLabel->text(), "王小明");
}

TEST_F(LearnerMePageTest, BackFromTheLoginAfterLoggingOutLeavesThePersonLoggedOutOnThePage) {
    loginAs("A0001");
    AppDelegate::shared().setLogined(true);
    answerUser(Json::object());
    server().answer("POST", kLogout, 200, Json{{"logoutSuccess", true}});
    open();
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("退出登錄"));
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top())) << driver().screen();

    // Going back leaves the login screen without a new login, so the delegate call of the test
    // above doesn't happen and the page must show the logged-out state.
    ASSERT_TRUE(driver().goBack().ok) << driver().screen();
    clock().advance(hv::Seconds(0.35));
    settle();
    EXPECT_EQ(top(), page);
    EXPECT_EQ(page->userNameLabel->text(), "尚未登錄");
    EXPECT_FALSE(AppDelegate::shared().isLogined());
    EXPECT_EQ(ServerRequest::storedToken(), "");
    // Back on the page, a gated row still refuses.
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("我的收藏"));
    EXPECT_EQ(top(), page);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("請登錄後再查看收藏！")), 0);
}

TEST_F(LearnerMePageTest, ANewHeadImageGoesUpAsA150PointPngAndAnAnswerWithoutPathKeepsTheOldOne) {
    loginAs("A0001");
    AppDelegate::shared().setLogined(true);
    answerUser(Json{{"empSex", "1"}, {"idFactory", "F1"}, {"deptNo", "D100"}});
    std::filesystem::create_directories(hv::PhotoLibrary::albumDirectory());
    hv::RgbPixels pixels;
    pixels.width = 64;
    pixels.height = 48;
    // Three bytes a pixel, 9216 in all. The picture is neither square nor 150 wide, so a 150 by
    // 150 result can only come from the page's own scaling.
    pixels.rgb.assign(64 * 48 * 3, '\x50');
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the picker looks into the album.
    std::ofstream(hv::PhotoLibrary::albumDirectory() + "/IMG_0001.jpg", std::ios::binary) << *hv::encodeJpeg(pixels, 90);
    open();
    ASSERT_NO_FATAL_FAILURE(tapAndSettle("個人資料"));
    auto profile = std::dynamic_pointer_cast<LearnerProfileViewController>(top());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->empSexLabel->text(), "男");
    EXPECT_EQ(profile->factoryLabel->text(), "F1");
    const auto upload = actionPath(LearnerProfileViewController::kUploadOperation);
    // An ASSERT in here ends the lambda alone, so its calls are wrapped in the same way as
    // tapAndSettle().
    auto choose = [&] {
        ASSERT_NO_FATAL_FAILURE(tapAndSettle("頭像"));
        ASSERT_NO_FATAL_FAILURE(tapAndSettle("從手機相冊選擇"));
        ASSERT_NO_FATAL_FAILURE(tapAndSettle("IMG_0001.jpg"));
        // The picker goes before anything is said.
        clock().advance(hv::Seconds(0.5));
        settle();
    };

    // The answer says success but names no filePath. The page goes by the path, so this counts as
    // a failed upload.
    server().answerOnce("POST", upload, 200, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(choose());
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("頭像上傳失敗！")), 0) << driver().screen();
    // The head image changes after an accepted upload and not when the picture is chosen, so it
    // must not have the new size yet.
    EXPECT_NE(profile->headImageView->image()->size(), (hv::Size{150, 150}));

    server().answerOnce("POST", upload, 200, Json{{"filePath", "portrait/A0001.png"}});
    ASSERT_NO_FATAL_FAILURE(choose());
    auto sent = server().requests(upload);
    // The refused upload was sent too, which makes the accepted one the second request, at index
    // 1.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1].files.size(), 1u);
    EXPECT_EQ(sent[1].files[0].name, "fileInfo");
    EXPECT_EQ(sent[1].files[0].fileName, "A0001.png");
    EXPECT_EQ(sent[1].files[0].contentType, "image/png");
    // Decoding the bytes that were sent checks the picture itself and not just its declared type.
    auto image = hv::Image::fromData(std::vector<unsigned char>(sent[1].files[0].content.begin(), sent[1].files[0].content.end()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (hv::Size{150, 150}));
    EXPECT_EQ(profile->headImageView->image()->size(), (hv::Size{150, 150}));
    EXPECT_EQ(top(), profile);  // the picker closed
}

}  // namespace
