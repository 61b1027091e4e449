/*
 * Tests an activity's detail page, whose HTML, pictures and attachments come from the server. The
 * fixture serves one page with two pictures and three links, a PDF that exists and a text file
 * that answers 404. open() pushes the detail over an empty controller, and the tests then tap
 * links or call the web view's callbacks directly. Results are read from three places: the
 * requests the server recorded, the files in the cache directory and the controller on top of the
 * navigation stack.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "campus/activities/ActivityDetailTableViewController.h"
#include "campus/activities/ActivityViewController.h"
#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "platform/core/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace fs = std::filesystem;

namespace hv::test {
namespace {

using PageDetail = ActivityDetailTableViewController;

// openWithPage() gives the activity only the part from "pwtr" on; the screen puts the server's
// download path in front of it.
constexpr const char* kPagePath = "/vlhb/resources/download/pwtr/vhb/union/html/8101.html";

class ActivityPageTest : public AppFixture {
protected:
    void SetUp() override {
        // Starts the fake clock at the real time, which is also the time the file system stamps on
        // files written during a test, so that file ages and the clock agree.
        clock().setWallNow(std::chrono::system_clock::now());
        loginAs("A0001");
        // Each ref names the mark in the body that its picture replaces. Body and list both put
        // 2.png first, while photosArray() starts with 1.png, so a picture's place on the page and
        // its index in the browser differ and a mix-up of the two shows.
        server().answer("GET", kPagePath, 200,
                        Json{{"body", "<p>聯賽開始報名</p><!--IMG2--><!--IMG1-->"
                                      "<a href=\"pwtr/vhb/union/html/rules.pdf\">規程</a>"
                                      "<a href=\"pwtr/vhb/union/html/missing.txt\">須知</a>"
                                      "<a href=\"pwtr/vhb/union/html/RULES.PDF\">大寫</a>"},
                             {"imgs", {{{"src", "pwtr/vhb/union/img/2.png"}, {"ref", "<!--IMG2-->"}},
                                       {{"src", "pwtr/vhb/union/img/1.png"}, {"ref", "<!--IMG1-->"}}}}});
        server().answer("GET", "/vlhb/resources/download/pwtr/vhb/union/html/rules.pdf", 200, "%PDF-1.4 規程",
                        "application/pdf");
        // The 404 carries a body on purpose: a download that looked only at the content would
        // store this JSON as the attachment.
        server().answer("GET", "/vlhb/resources/download/pwtr/vhb/union/html/missing.txt", 404,
                        "{\"errormessage\":\"no\"}");
    }

    // Takes the activity by value because it writes the sign-up period into it: from an hour ago
    // (3600 s) to a day ahead (86400 s), so sign-up is open whenever the test runs. The check on
    // detail cannot be an ASSERT, since those need a void function; callers that use the pointer
    // check it themselves.
    std::shared_ptr<PageDetail> open(Json activity) {
        auto list = std::make_shared<ViewController>();
        window = show(list);
        activity["signStartTime"] = ServerDate(Date::now().dateByAddingTimeInterval(-3600)).text();
        activity["signEndTime"] = ServerDate(Date::now().dateByAddingTimeInterval(86400)).text();
        auto detail = Navigator::push<PageDetail>(*list, ActivityViewController::kStoryboard, PageDetail::kIdentifier,
                                                  Json{{"activityDetail", activity}});
        EXPECT_TRUE(detail);
        settle();
        return detail;
    }
    std::shared_ptr<PageDetail> openWithPage() {
        return open(Json{{"activityInfoId", "8101"}, {"activityName", "籃球賽"},
                         {"htmlContentUrl", "pwtr/vhb/union/html/8101.html"}});
    }
    // Lets the page settle and then moves the clock on by a second, so two taps in a row never
    // fall on the same moment. The assertion returns from this helper only, hence the
    // ASSERT_NO_FATAL_FAILURE around the calls.
    void tap(const std::string& text) {
        ASSERT_TRUE(driver().tap(text).ok) << driver().screen();
        settle();
        clock().advance(Seconds(1));
    }
    // Rebuilds the path the cache gives an attachment: a base address with host:8080 leads to the
    // folder http_host_8080, followed by the server's own path. The base address must contain a
    // port, because replace() throws when find() sees no colon.
    std::string cached(const std::string& name) const {
        std::string base = AppDelegate::shared().baseUrlStr;
        auto host = base.find("://") + 3;
        std::string hostPort = base.substr(host, base.find('/', host) - host);
        return AppDelegate::shared().cacheDirectory + "/http_" + hostPort.replace(hostPort.find(':'), 1, "_") +
               "/pwtr/vhb/union/html/" + name;
    }
    std::shared_ptr<Window> window;
};

TEST_F(ActivityPageTest, ThePageIsAskedWithoutTheTokenAndItsPicturesOpenTheBrowserByNumber) {
    auto detail = openWithPage();
    ASSERT_TRUE(detail);
    auto asked = server().requests(kPagePath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "GET");
    EXPECT_FALSE(asked[0].header("token"));
    EXPECT_NE(driver().screen().find("聯賽開始報名"), std::string::npos) << driver().screen();
    ASSERT_EQ(detail->photosArray().size(), 2u);
    EXPECT_NE(detail->photosArray()[0].find("img/1.png"), std::string::npos);
    // The first picture of the page carries number 2: the browser opens at its second photo.
    const auto& links = detail->myWebView->links();
    // Pictures count among the links. Link 0 is the picture at the top of the body, ahead of the
    // three attachments, and it carries the script that opens the browser.
    ASSERT_FALSE(links.empty());
    ASSERT_FALSE(links[0].script.empty());
    detail->myWebView->activateLink(0);
    settle();
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(detail->navigationController()->topViewController());
    ASSERT_TRUE(browser) << driver().screen();
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->photoCount(), 2u);
    // The page's row has the page's height once it has loaded.
    EXPECT_EQ(detail->heightForRowAtIndexPath(*detail->tableView(), IndexPath::forRow(2, 0)),
              detail->myWebView->frame().height());
    EXPECT_GT(detail->myWebView->frame().height(), 1);
}

TEST_F(ActivityPageTest, AnActivityWithoutAPageAsksNothingAndKeepsItsRowOnePointHigh) {
    auto detail = open(Json{{"activityInfoId", "8103"}, {"activityName", "親子運動會"}});
    ASSERT_TRUE(detail);
    // Goes through every request rather than asking for one path, so a request for a bare download
    // folder, built from the missing page address, would be caught as well.
    for (const auto& r : server().requests()) EXPECT_EQ(r.path.find("resources/download"), std::string::npos) << r.path;
    EXPECT_EQ(detail->heightForRowAtIndexPath(*detail->tableView(), IndexPath::forRow(2, 0)), 1.0);
    // A missing page is no error to the user, so no message may appear.
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(ActivityPageTest, PicturesWaitForATapAwayFromWifiInTheNoImageMode) {
    // Mode and network are set before the page opens, because the check below reads the picture
    // sources the page was first given.
    AppDelegate::shared().noImage = true;
    setNetwork(1);
    auto detail = openWithPage();
    ASSERT_TRUE(detail);
    const auto& links = detail->myWebView->links();
    ASSERT_FALSE(links.empty());
    EXPECT_NE(links[0].src.find("placeholder.png"), std::string::npos);
    // A tap loads the picture in place; no browser opens.
    detail->myWebView->runTapScript(0);
    settle();
    // Link 0 turns into 2.png, not 1.png, because the body has the IMG2 mark first.
    EXPECT_NE(detail->myWebView->links()[0].src.find("img/2.png"), std::string::npos);
    EXPECT_EQ(detail->navigationController()->topViewController().get(), detail.get());
}

TEST_F(ActivityPageTest, AttachmentsAreCachedForSevenDaysAndOnlyFromASuccessfulAnswer) {
    openWithPage();
    ASSERT_NO_FATAL_FAILURE(tap("規程"));
    ASSERT_TRUE(fs::exists(cached("rules.pdf")));
    EXPECT_NE(driver().screen().find("rules.pdf"), std::string::npos) << driver().screen();
    // Closes the preview, so that the next tap reaches the page's links again.
    ASSERT_NO_FATAL_FAILURE(tap("完成"));

    ASSERT_NO_FATAL_FAILURE(tap("須知"));  // the server has no such file: nothing is kept, nothing opens
    EXPECT_FALSE(fs::exists(cached("missing.txt")));
    EXPECT_EQ(driver().screen().find("missing.txt"), std::string::npos) << driver().screen();

    struct Case {
        const char* what;
        double ageDays;
        bool fetched;
    };
    // The two ages lie on either side of the seven-day limit. The first case leaves the cached
    // file in place, and the second backdates that same file further.
    for (const Case& c : {Case{"six days old: opened as it is", 6, false}, Case{"eight days old: fetched again", 8, true}}) {
        SCOPED_TRACE(c.what);
        // Ages the file instead of moving the clock: 6 days are 144 hours and 8 days are 192 hours
        // before the clock's present.
        auto when = clock().wallNow() - std::chrono::hours(static_cast<int>(c.ageDays * 24));
        // File times use a clock of their own, so the system time has to be converted before it
        // can be written.
        fs::last_write_time(cached("rules.pdf"), std::chrono::file_clock::from_sys(when));
        // Requests pile up over the whole test, so the count is taken before the tap and only the
        // difference is judged.
        std::size_t before = server().requests("/vlhb/resources/download/pwtr/vhb/union/html/rules.pdf").size();
        ASSERT_NO_FATAL_FAILURE(tap("規程"));
        EXPECT_EQ(server().requests("/vlhb/resources/download/pwtr/vhb/union/html/rules.pdf").size(),
                  before + (c.fetched ? 1 : 0));
        EXPECT_NE(driver().screen().find("rules.pdf"), std::string::npos) << driver().screen();
        ASSERT_NO_FATAL_FAILURE(tap("完成"));
    }
}

TEST_F(ActivityPageTest, OnlyTheCampusServersAttachmentsOfKnownKindsArePreviewed) {
    auto detail = openWithPage();
    ASSERT_TRUE(detail);
    auto& web = *detail->myWebView;
    // The folder the page's own attachments come from, so that for the first address only the
    // spelling of the file's kind is out of the ordinary.
    const std::string campus = AppDelegate::shared().baseUrlStr + "resources/download/pwtr/vhb/union/html/";
    // A file of a kind written otherwise is still a file, never a page.
    EXPECT_FALSE(detail->shouldStartLoadWithRequest(web, campus + "RULES.PDF", WebNavigationType::LinkClicked));
    // Folder and kind are those of an ordinary attachment; only the host is different, so the host
    // must be what decides.
    EXPECT_FALSE(detail->shouldStartLoadWithRequest(web, "http://elsewhere.example/pwtr/vhb/union/html/x.pdf",
                                                    WebNavigationType::LinkClicked));
    // The cache keeps a folder for each host, so a folder for this one would mean that the file
    // had been fetched.
    EXPECT_FALSE(fs::exists(AppDelegate::shared().cacheDirectory + "/http_elsewhere.example_80"));
    // A picture link opens the browser at the digits after "?" and is never loaded.
    EXPECT_FALSE(detail->shouldStartLoadWithRequest(web, "pic://largeImage:?1", WebNavigationType::LinkClicked));
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(detail->navigationController()->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 1u);
}

TEST_F(ActivityPageTest, AnAttachmentWithoutNetworkSaysSoAndFetchesNothing) {
    openWithPage();
    // The network goes only after the page has loaded; without the page there would be no link to
    // tap.
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(tap("規程"));
    EXPECT_TRUE(server().requests("/vlhb/resources/download/pwtr/vhb/union/html/rules.pdf").empty());
    EXPECT_FALSE(fs::exists(cached("rules.pdf")));
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "網絡不給力"), texts.end()) << driver().screen();
}

}  // namespace
}  // namespace hv::test
