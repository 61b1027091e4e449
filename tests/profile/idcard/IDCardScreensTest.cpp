#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/Log.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/ImagePixels.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/CaptureSession.h"
#include "platform/testing/Driver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "profile/idcard/IDCardCameraViewController.h"
#include "profile/idcard/IDCardOverlayView.h"
#include "profile/idcard/IDCardViewController.h"
#include "tests/profile/idcard/CameraFixture.h"
#include "ui/attachments/AttachmentPanelHost.h"

namespace {

// A form with an attachment panel whose strip offers the ID card.
class CardHost : public hv::ViewController, public AttachmentPanelHost {
public:
    // Null until the fixture fills it, after the host has been shown.
    std::shared_ptr<AttachmentPanel> panel;
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return panel; }
    // Empty, as no test here enlarges a photo from the panel itself.
    void pushToBigImgView(std::shared_ptr<PhotoBrowser>) override {}
};

class IDCardScreensTest : public hv::test::CameraFixture {
protected:
    // The base constructor has already installed a new engine and cleared the last reading when
    // this body runs. It shows the host first and then builds an empty, editable panel on the
    // host's view.
    IDCardScreensTest() {
        clock().setWallNow(std::chrono::system_clock::now());
        hv::UserDefaults::standard().setString("inNetToken", "tok");
        host = std::make_shared<CardHost>();
        show(host);
        host->panel = std::make_shared<AttachmentPanel>(hv::Rect(0, 70, 375, 160));
        auto& p = *host->panel;
        // The limit of two is what the full-panel test runs into, and its message quotes the
        // number.
        p.setMaxPhotoNum(2);
        p.setPhotoItem({});
        p.setPhotoViewType(4);
        p.setDelegate(host);
        p.setIsEdit(true);
        // The strip is given the host's view, and the flag below puts the ID card entry into its
        // menu.
        p.scrollV->view = host->view();
        p.scrollV->hasIDCardUpload = true;
        host->view()->addSubview(host->panel);
    }

    // The first settle lets pending work start its timers and animations, the advance makes them
    // due, and the second settle runs what follows from them.
    void pass(double seconds = 1) {
        settle();
        clock().advance(hv::Seconds(seconds));
        settle();
    }
    // Through the strip's menu, as a person opens it.
    std::shared_ptr<IDCardViewController> openCardScreen() {
        EXPECT_TRUE(driver().tap("添加附件"));
        EXPECT_TRUE(driver().tap("上傳身份證"));
        pass();
        // The card screen comes inside its own presented navigation controller. Anything else
        // gives null, which callers must check.
        auto* nav = dynamic_cast<hv::NavigationController*>(host->presentedViewController());
        return nav ? std::dynamic_pointer_cast<IDCardViewController>(nav->viewControllers().front()) : nullptr;
    }
    // Null when the camera is not on top, for instance after it has closed itself.
    std::shared_ptr<IDCardCameraViewController> camera(IDCardViewController& screen) {
        return std::dynamic_pointer_cast<IDCardCameraViewController>(screen.navigationController()->topViewController());
    }
    // Takes one side through the camera; the frames are width x height.
    void take(IDCardViewController& screen, const char* button, const std::string& reading, int width, int height) {
        // The same reading is shown twice because a side is reported only when two complete
        // readings in a row agree. The last pass lets the camera leave and the picture arrive.
        ASSERT_TRUE(driver().tap(button));
        pass();
        ASSERT_TRUE(camera(screen));
        showCard({reading, reading}, width, height);
        pass();
    }
    bool showsMessage(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::shared_ptr<CardHost> host;
};

// Both sides through the camera, refusals on the way, then the joined picture uploaded
// by the panel and the screen closed.
TEST_F(IDCardScreensTest, BothSidesAreTakenAndSavedIntoThePanel) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(driver().tap("刪除正面"));  // nothing to delete yet
    ASSERT_TRUE(driver().tap("保存"));
    EXPECT_TRUE(showsMessage("請上傳身份證正面照片！"));
    pass(3);

    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝正面", hv::test::frontReading(), 64, 36));
    // The camera has closed by itself after its report; nobody tapped back.
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    ASSERT_TRUE(screen->frontImg());
    EXPECT_EQ(screen->frontImg()->pixelSize(), (hv::Size{64, 36}));
    // A side that is already taken offers no camera button until it is deleted.
    EXPECT_FALSE(driver().tap("拍攝正面"));
    ASSERT_TRUE(driver().tap("保存"));
    EXPECT_TRUE(showsMessage("請上傳身份證背面照片！"));
    pass(3);

    // The back is taller than the front: the joined picture is twice the front's height.
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝背面", hv::test::backReading(), 64, 48));
    // Both answers must be there before the save: the upload returns the group and the panel can
    // then load its list.
    answer("hr/permissionImgUpload.action", hv::Json{{"affixGroupNo", "G3"}});
    answer("hr/queryAffix.action", hv::Json{{"fileInfoList", hv::Json::array()}});
    ASSERT_TRUE(driver().tap("保存"));
    pass();
    auto uploads = sent("hr/permissionImgUpload.action");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].files.size(), 1u);
    const std::string& picture = uploads[0].files[0].content;
    // Measured from the uploaded bytes themselves. The front is 64 x 36, so the canvas is 64 x 72,
    // and the lowest 12 of the back's 48 rows are cut.
    EXPECT_EQ(hv::Image::pixelSizeOfData(reinterpret_cast<const unsigned char*>(picture.data()), picture.size()),
              (hv::Size{64, 72}));
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(IDCardScreensTest, TheJoinedPictureHasTheFrontAboveTheBackCutToTheCanvas) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    // A 40 x 20 front gives a 40 x 40 canvas. The 30 x 30 back starts at row 20, so its last 10
    // rows fall off and columns 30 to 39 beside it stay empty.
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝正面", hv::test::frontReading(), 40, 20));
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝背面", hv::test::backReading(), 30, 30));
    auto joined = screen->composeImg();
    ASSERT_TRUE(joined);
    auto pixels = hv::ImagePixels::of(*joined);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 40);
    EXPECT_EQ(pixels->height, 40);
    // Alpha tells drawn from undrawn: row 2 lies in the front and row 25 in the back, while column
    // 35 is past the back's right edge.
    EXPECT_EQ(pixels->colorAt(2, 2).a, 1.0);    // the front
    EXPECT_EQ(pixels->colorAt(2, 25).a, 1.0);   // the back
    EXPECT_EQ(pixels->colorAt(35, 25).a, 0.0);  // beside the narrower back: clear
}

TEST_F(IDCardScreensTest, ADeletedSideShowsThePlaceholderAndIsTakenAgain) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    // Starts with the back, which shows that the sides need not be taken in order.
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝背面", hv::test::backReading(), 32, 18));
    // Keeping this pointer holds the old picture in memory, so the new one cannot get the same
    // address and the comparison below is sound.
    auto first = screen->backImg();
    ASSERT_TRUE(driver().tap("刪除背面"));
    EXPECT_FALSE(screen->backImg());
    auto shown = driver().find<hv::ImageView>("身份證背面");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image()->name(), "idCardFront");  // both sides share the one placeholder
    ASSERT_TRUE(driver().tap("拍攝背面"));
    pass();
    // The reading from the first take is still remembered, so the first of these frames may
    // already be reported. Both are 48 wide, against 32 before, so the width check holds either
    // way.
    showCard({hv::test::backReading(), hv::test::backReading()}, 48, 18);
    pass();
    ASSERT_TRUE(screen->backImg());
    EXPECT_NE(screen->backImg(), first);
    EXPECT_EQ(screen->backImg()->pixelSize().width, 48);
}

// Enlarging shows one photo, the last one asked for, without arrows to page on.
TEST_F(IDCardScreensTest, TheBrowserHoldsOnlyThePhotoLastEnlarged) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝正面", hv::test::frontReading(), 20, 10));
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝背面", hv::test::backReading(), 30, 10));
    ASSERT_TRUE(driver().tap("放大正面"));
    pass();
    ASSERT_TRUE(driver().goBack());
    pass();
    ASSERT_TRUE(driver().tap("放大背面"));
    pass();
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(screen->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(screen->numberOfPhotosInPhotoBrowser(*browser), 1u);
    // The front was enlarged before, yet index 0 is the back: the second request replaced the
    // first instead of adding to it.
    EXPECT_EQ(screen->photoBrowserPhotoAtIndex(*browser, 0)->image, screen->backImg());
    // An index past the end gives null.
    EXPECT_FALSE(screen->photoBrowserPhotoAtIndex(*browser, 1));
    EXPECT_FALSE(driver().tap("下一張"));
    EXPECT_FALSE(driver().tap("上一張"));
}

// A full panel refuses the picture with its message, and the screen stays open.
TEST_F(IDCardScreensTest, AFullPanelRefusesThePictureAndTheScreenStays) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝正面", hv::test::frontReading(), 20, 10));
    ASSERT_NO_FATAL_FAILURE(take(*screen, "拍攝背面", hv::test::backReading(), 20, 10));
    // The screen was opened while there was room; filling both places now means the limit has to
    // be checked again at the save.
    host->panel->photoItem.assign(2, {screen->frontImg(), {}});  // a list load that ended meanwhile
    ASSERT_TRUE(driver().tap("保存"));
    EXPECT_TRUE(showsMessage("最多可上傳2個附件!已上傳2個附件."));
    EXPECT_TRUE(host->presentedViewController());
    // The refusal comes before any upload is sent.
    EXPECT_TRUE(sent("hr/permissionImgUpload.action").empty());
}

// Frames reported while the camera leaves reach nobody: one picture, one return.
TEST_F(IDCardScreensTest, TheCameraHandsOnASideOnceEvenWhenFramesKeepAgreeing) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    auto nav = screen->navigationController();
    ASSERT_TRUE(driver().tap("拍攝正面"));
    pass();
    auto cam = camera(*screen);
    ASSERT_TRUE(cam);
    int handed = 0;
    // Counts the results handed on by the camera that is already open.
    cam->achieveResult([&](const IDInfo&, const hv::ImagePtr&) { ++handed; });
    // The letters are unused; the loop just runs four times. The second, third and fourth frames
    // each agree with the one before, which would make three reports.
    for (const char* r : {"a", "b", "c", "d"}) {
        (void)r;
        // Frames are delivered by hand because showCard settles at its end. Here all four are read
        // before the pass below, while the camera has had no chance to leave.
        engine->enqueue(hv::test::frontReading());
        hv::CameraFeed::shared().deliver(std::shared_ptr<const hv::PixelBuffer>(hv::test::greyPicture(16, 8, 80)));
        hv::CameraFeed::shared().drain();
    }
    pass();
    EXPECT_EQ(handed, 1);
    // A second return would show here or in the count: the camera must be gone and the card screen
    // still in place.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(IDCardScreensTest, LeavingTheCameraByBackStopsItAndChangesNothing) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(driver().tap("拍攝正面"));
    pass();
    EXPECT_EQ(hv::CameraFeed::shared().runningSessions(), 1u);
    // The side is read just before the tap: its report is on its way to the screen.
    for (int frame = 0; frame < 2; ++frame) {
        // The second frame completes the agreement, and nothing settles before the back tap, so
        // the report is still waiting when the camera is left.
        engine->enqueue(hv::test::frontReading());
        hv::CameraFeed::shared().deliver(std::shared_ptr<const hv::PixelBuffer>(hv::test::greyPicture(16, 8, 80)));
        hv::CameraFeed::shared().drain();
    }
    ASSERT_TRUE(driver().goBack());
    pass();
    // The session is stopped on the background queue; counting before that queue is idle could
    // still find it running.
    hv::BackgroundQueue::shared().waitIdle();
    EXPECT_EQ(hv::CameraFeed::shared().runningSessions(), 0u);
    // The late report was dropped, so the front is still free and its camera button is offered
    // again below.
    EXPECT_FALSE(screen->frontImg());
    EXPECT_TRUE(driver().tap("拍攝正面"));
}

TEST_F(IDCardScreensTest, WithoutABackCameraTheCameraScreenClosesAtOnce) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    std::vector<std::string> logged;
    hv::Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
    // An empty list leaves no back camera to find; the fixture's destructor restores the normal
    // devices.
    hv::CaptureDevice::setVideoDevices({});
    ASSERT_TRUE(driver().tap("拍攝正面"));
    pass();
    // The sink writes into the local vector, so it is removed before that vector goes away.
    hv::Log::setSink(nullptr);
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "打开相机失败"), logged.end());
}

// A failed initialisation is tried again when the camera opens next; a successful one
// is not repeated.
TEST_F(IDCardScreensTest, TheEngineIsInitialisedAgainOnlyAfterAFailure) {
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    engine->setInitialiseResult(3);
    // The first opening fails with 3, the second succeeds, and the third must not initialise
    // again: two calls for three openings.
    for (int opening = 0; opening < 3; ++opening) {
        if (opening == 1) engine->setInitialiseResult(0);
        ASSERT_TRUE(driver().tap("拍攝正面"));
        pass();
        ASSERT_TRUE(driver().goBack());
        pass();
    }
    auto folders = engine->initialisedWith();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], hv::Image::resourceDirectory().string());
}

TEST_F(IDCardScreensTest, TheCameraShowsTheSidesGuideOverThePicture) {
    struct Case {
        double w, h;
        hv::Rect guide;
    };
    // The guide takes 0.8 of the width and is centred both ways: 375 gives 300 with 37.5 on each
    // side, and a height of 475 in 603 leaves 64 above and below. In the second case 405 in 504
    // leaves 49.5.
    for (const auto& c : {Case{375, 603, {37.5, 64, 300, 475}}, Case{320, 504, {32, 49.5, 256, 405}}}) {
        // The origin of 10, 10 must not show in the result, which is relative to the bounds' own
        // corner.
        hv::Rect got = IDCardOverlayView::guideFrame({10, 10, c.w, c.h});
        EXPECT_EQ(got, c.guide) << c.w;
    }
    auto screen = openCardScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(driver().tap("拍攝背面"));
    pass();
    auto cam = camera(*screen);
    ASSERT_TRUE(cam);
    // The first case above again, this time as laid out on the real camera screen.
    EXPECT_EQ(cam->overlayView()->frame(), (hv::Rect{37.5, 64, 300, 475}));
    EXPECT_EQ(cam->overlayView()->outlineView()->image()->name(), "id_card_back.png");
    EXPECT_EQ(cam->overlayView()->imageView()->image()->name(), "scan_net");
    // The scan sweeps in again after each pass.
    pass(1.6);
    EXPECT_EQ(cam->overlayView()->imageView()->frame().x(), 0);
}

TEST_F(IDCardScreensTest, TheWatermarkKeepsTheFrameSizeAndLightensItsMiddle) {
    // An opaque canvas with nothing drawn on it is black, so any red above zero comes from the
    // watermark.
    hv::ImageContext dark({1920, 1080}, true, 1);
    auto marked = IDCardCameraViewController::watermarkImage(dark.image(), IDCardCameraViewController::kWatermark);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->pixelSize(), (hv::Size{1920, 1080}));
    auto pixels = hv::ImagePixels::of(*marked);
    ASSERT_TRUE(pixels);
    int lit = 0;
    // Samples the middle row at 180 points, every fourth pixel from 600 to 1316. One bright point
    // is enough, so the check does not depend on the exact shape of the letters.
    for (int x = 600; x < 1320; x += 4) lit += pixels->colorAt(x, 540).r > 0.2;
    EXPECT_GT(lit, 0);
    EXPECT_EQ(pixels->colorAt(10, 10).r, 0.0);
    // The same middle row near the left edge stays black: the mark does not reach across the whole
    // picture.
    EXPECT_EQ(pixels->colorAt(10, 540).r, 0.0);
}

}  // namespace
