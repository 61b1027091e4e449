#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/DBConnect.h"
#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/study/ReaderViewController.h"
#include "platform/ui/Storyboard.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;

// The courseware page against the sandbox, whose clock is the test's: the server credits a
// chapter's study only from the chapter's own opening, and what the learner studies through
// the screens is what it credits.
class StudyCreditTest : public hv::test::AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        AppDelegate::shared().baseUrlStrKvtImg = sandbox_.origin() + "/kvt/";
        // Page counts are kept in the app database.
        DBConnect::sharedDBConnect().openDB();
        DBConnect::sharedDBConnect().createTables();
        setNetwork(2);
        loginAs("A0002", sandbox_.issueSession("A0002"));
    }
    void TearDown() override { DBConnect::sharedDBConnect().closeDB(); }

    std::shared_ptr<CoursewareDetailViewController> openCourseware(const std::string& coursewareNo) {
        auto vc = std::dynamic_pointer_cast<CoursewareDetailViewController>(
            hv::Storyboard::storyboardWithName("CloudStudy")
                ->instantiateViewControllerWithIdentifier("coursewareDetailTVC", Json{{"coursewareNo", coursewareNo}}));
        window_ = show(vc);
        settle();
        return vc;
    }
    void waitFor(double seconds) {
        clock().advance(hv::Seconds(seconds));
        settle();
    }

    hv::sandbox::Sandbox sandbox_;
    std::shared_ptr<hv::Window> window_;
};

// The one-page 用電檢查卡 of 用電安全 has a minute's play time. Opened from the courseware
// page and read for that minute in the reader, it is credited whole: the row and the
// courseware's progress show it as the server took it.
TEST_F(StudyCreditTest, ADocumentReadThroughTheReaderEarnsItsCredit) {
    auto vc = openCourseware("KJ004");
    ASSERT_TRUE(vc);
    EXPECT_NE(driver().screen().find("學習進度：0%"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("第四章 用電檢查卡").ok) << driver().screen();
    settle();
    auto reader = vc->presentedViewController();
    ASSERT_TRUE(reader && dynamic_cast<ReaderViewController*>(reader)) << driver().screen();
    waitFor(60);
    ASSERT_TRUE(driver().tap("完成").ok) << driver().screen();
    waitFor(1);  // the reader leaves, then the report goes
    EXPECT_FALSE(vc->presentedViewController());
    const std::string screen = driver().screen();
    EXPECT_NE(screen.find("1/1頁(100%)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("學習進度：20%"), std::string::npos) << screen;  // one chapter of five
}

}  // namespace
