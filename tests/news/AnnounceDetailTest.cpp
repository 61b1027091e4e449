/*
 * Drives the announcement page and its full comment list through a simulated screen, network,
 * clock and server, checking what the user sees, what is sent and what lands in the cache folder.
 * The two fixtures script the server's answers in their constructors, since both screens ask for
 * data as soon as they are shown. A test then taps or calls the controller, calls settle() to let
 * answers arrive and, where something takes time, advances the clock. What is checked before
 * settle() is therefore the waiting state, and what is checked after it is the outcome. Tests that
 * need another answer register it before the action that asks for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "news/comments/CommentsViewController.h"
#include "news/comments/CommentInputHost.h"
#include "news/comments/CommentCell.h"
#include "news/comments/CommentCountButton.h"
#include "news/comments/CommenterHeaderView.h"
#include "news/comments/CommentSendView.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "platform/foundation/Text.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ProgressView.h"
#include "ui/lists/PagedList.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace fs = std::filesystem;

namespace {

// Fixture for one announcement, document 301. Nothing is shown until a test calls open(), so a
// test can first change the document, the login, the network or an answer.
class AnnounceDetailTest : public hv::test::AppFixture {
protected:
    AnnounceDetailTest() {
        // Files written to the cache get real timestamps, so the test clock starts at the real
        // time too; the test of the seven-day copy works with such a file.
        clock().setWallNow(std::chrono::system_clock::now());
        doc.htmlDocId = 301;
        doc.htmlTitle = "端午節放假";
        doc.createDate = "2016-06-02T09:00:00";
        doc.htmlContentUrl = "pubnotice/html/301.html";
        // The page names its pictures in the order IMG2, IMG1 while the imgs list has them as 1,
        // 2, so position in the text and position in the list cannot be confused. The two
        // attachments called f.txt differ only by folder, which shows whether the cache keeps
        // folders apart.
        server().answer("GET", "/vlhb/resources/download/pubnotice/html/301.html", 200,
                        hv::Json{{"body", "<p>正文</p><!--IMG2--><!--IMG1-->"
                                          "<a href=\"pubnotice/html/a/f.txt\">附件甲</a>"
                                          "<a href=\"pubnotice/html/b/f.txt\">附件乙</a>"
                                          "<a href=\"pubnotice/html/a/data.rar\">資料.rar</a>"
                                          "<a href=\"http://elsewhere.example/x\">外站</a>"},
                                 {"imgs", {{{"src", "img/1.png"}, {"ref", "<!--IMG1-->"}},
                                           {{"src", "img/2.png"}, {"ref", "<!--IMG2-->"}}}}});
        answer("nau/announcementMsg_queryMsgFirst3.action",
               {{"list", {{{"htmlDocMessageId", "7"}, {"messageContent", "好"}, {"priseNum", 1}}}}});
        // The count comes from its own request, independent of the list above: the page shows one
        // comment and still a total of 0. The test of the latest comments relies on this
        // difference.
        answer("nau/announcementMsg_queryMessageCount.action", {{"total", 0}});
    }

    // Builds the screen from the storyboard, hands it the document before it is shown, and returns
    // once the first answers are in. The cast is checked with EXPECT_TRUE because an ASSERT macro
    // can only be used in a function that returns void.
    std::shared_ptr<AnnounceDetailViewController> open() {
        auto vc = std::dynamic_pointer_cast<AnnounceDetailViewController>(
            hv::Storyboard::storyboardWithName("Announcement")->instantiateViewControllerWithIdentifier("DetailViewController"));
        EXPECT_TRUE(vc);
        vc->setHtmDoc(doc);
        show(vc);
        settle();
        return vc;
    }
    // Taps the page link or picture whose text is `text`.
    void tapLink(const std::string& text) {
        // A fatal failure here leaves only this helper, not the test that called it. Callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_TRUE(driver().tap(text).ok) << driver().screen();
        settle();
        clock().advance(hv::Seconds(1));
    }

    // The cache folder of the campus server's files ("http_127.0.0.1_PORT").
    static std::string originFolder() {
        std::string base = AppDelegate::shared().baseUrlStr;
        auto host = base.find("://") + 3;
        auto end = base.find('/', host);
        std::string hostPort = base.substr(host, end - host);
        return "http_" + hostPort.replace(hostPort.find(':'), 1, "_");
    }

    // open() passes this to the screen, so a test has to make its changes before that call.
    HtmlDoc doc;
};

TEST_F(AnnounceDetailTest, PageShowsWithPicturesThatOpenTheBrowserAtTheirPosition) {
    auto vc = open();
    EXPECT_NE(vc->bodyWebView()->text().find("正文"), std::string::npos)
        << sent("resources/download/pubnotice/html/301.html").size() << " " << vc->htmlString() << " "
        << (overlayTexts().empty() ? "" : overlayTexts()[0]);
    ASSERT_EQ(vc->photosArray().size(), 2u);
    EXPECT_NE(driver().screen().find("== 公告詳情 |"), std::string::npos) << driver().screen();  // the page's title
    // The first picture of the page is marker 2: position 1.
    auto links = vc->bodyWebView()->links();
    // Stop here if the page has no links: the next lines index the first one, and an empty script
    // would mean that it is not a picture that can be opened.
    ASSERT_FALSE(links.empty());
    ASSERT_FALSE(links[0].script.empty());
    vc->bodyWebView()->activateLink(0);
    settle();
    clock().advance(hv::Seconds(1));
    auto* nav = vc->navigationController();
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(nav->topViewController());
    ASSERT_TRUE(browser) << links[0].script << " | " << driver().screen();
    // The expected index is the picture's place in the imgs list. Counting pictures in the order
    // of the page text would give 0 for this one.
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->photoCount(), 2u);
}

// With an empty content address there is no page to ask for. The recorded requests must hold none
// under the download folder, and no alert may be raised on account of the missing page.
TEST_F(AnnounceDetailTest, ADocumentWithoutItsPageAsksNothingOfTheDownloadFolder) {
    doc.htmlContentUrl.clear();
    answer("resources/download", hv::Json{{"errormessage", "未知異常！"}}, 500, "GET");
    open();
    for (const auto& r : server().requests()) EXPECT_EQ(r.path.find("/vlhb/resources/download"), std::string::npos) << r.path;
    EXPECT_TRUE(hv::AlertView::visibleAlerts().empty());
}

// A true result lets the web view load the address itself; false keeps the article in place.
// Another host and a file address are refused, while a page of the campus server is let through.
// Within the download folder the kind of file decides: f.PDF is held back despite its capitals,
// 302.html is loaded.
TEST_F(AnnounceDetailTest, LinksLeaveThePageOnlyForTheCampusServer) {
    auto vc = open();
    auto& web = *vc->bodyWebView();
    EXPECT_FALSE(vc->shouldStartLoadWithRequest(web, "http://elsewhere.example/x", hv::WebNavigationType::LinkClicked));
    EXPECT_FALSE(vc->shouldStartLoadWithRequest(web, "file:///etc/passwd", hv::WebNavigationType::LinkClicked));
    std::string own = AppDelegate::shared().baseUrlStr + "nau/page.html";
    EXPECT_TRUE(vc->shouldStartLoadWithRequest(web, own, hv::WebNavigationType::LinkClicked));
    // A file of a kind written otherwise is still a file, never a page.
    EXPECT_FALSE(vc->shouldStartLoadWithRequest(web, AppDelegate::shared().baseUrlStr +
                                                         "resources/download/pubnotice/html/a/f.PDF",
                                                hv::WebNavigationType::LinkClicked));
    EXPECT_TRUE(vc->shouldStartLoadWithRequest(web, AppDelegate::shared().baseUrlStr +
                                                        "resources/download/pubnotice/html/302.html",
                                               hv::WebNavigationType::LinkClicked));
}

// An archive the app cannot show opens as a file that the preview names; the article stays.
TEST_F(AnnounceDetailTest, AnAttachmentOfAKindThePreviewCannotShowOpensAsAFileNotAsPageText) {
    // The length is given because the content has a zero byte at index 6; built from the literal
    // alone, the string would end there with 6 bytes instead of 8.
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/a/data.rar", 200, std::string("Rar!\x1a\x07\x00\xcf", 8),
                    "application/octet-stream");
    auto vc = open();
    ASSERT_NO_FATAL_FAILURE(tapLink("資料.rar"));
    settle();
    clock().advance(hv::Seconds(1));
    const std::string shown = driver().screen();
    // The raw bytes must not appear as text anywhere on the screen, while the file's name must,
    // which is how the preview shows a file it cannot render.
    EXPECT_EQ(shown.find("Rar!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("data.rar"), std::string::npos) << shown;
    EXPECT_TRUE(fs::exists(AppDelegate::shared().cacheDirectory + "/" + originFolder() + "/pubnotice/html/a/data.rar"));
    ASSERT_TRUE(driver().tap("完成").ok) << driver().screen();
    settle();
    clock().advance(hv::Seconds(1));
    // Closing the preview must bring back the article: the first check looks at the controller's
    // page source, the second at what is really on the screen.
    EXPECT_NE(vc->htmlString().find("正文"), std::string::npos);
    EXPECT_NE(driver().screen().find("正文"), std::string::npos) << driver().screen();
}

// Two attachments share the name f.txt, one answered and one missing. A cache keyed by name alone
// would open the first file's copy for the second link, and the download failure expected below
// would never show.
TEST_F(AnnounceDetailTest, AttachmentsAreCachedPerFolderAndOnlyOnSuccess) {
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/a/f.txt", 200, "甲的內容", "text/plain");
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/b/f.txt", 404, "{\"errormessage\":\"no\"}");
    auto vc = open();
    ASSERT_NO_FATAL_FAILURE(tapLink("附件甲"));
    settle();
    clock().advance(hv::Seconds(1));
    const std::string cache = AppDelegate::shared().cacheDirectory;
    ASSERT_TRUE(fs::exists(cache + "/" + originFolder() + "/pubnotice/html/a/f.txt"));
    EXPECT_NE(driver().screen().find("甲的內容"), std::string::npos) << driver().screen();
    driver().tap("完成");
    settle();
    clock().advance(hv::Seconds(1));

    ASSERT_NO_FATAL_FAILURE(tapLink("附件乙"));  // the server has no such file
    settle();
    EXPECT_TRUE(std::ranges::count(overlayTexts(), std::string("文件下載失敗！"))) << driver().screen();
    clock().advance(hv::Seconds(1));
    // The 404 answer has a body too. Storing it would make the next tap open the error text as if
    // it were the attachment.
    EXPECT_FALSE(fs::exists(cache + "/" + originFolder() + "/pubnotice/html/b/f.txt"));
    // After a failure the progress bar is back at zero and out of sight, so the next download does
    // not begin with a leftover value.
    EXPECT_EQ(vc->downLoadProgressView()->progress(), 0);
    EXPECT_TRUE(vc->downLoadProgressView()->isHidden());

    // A second tap within seven days opens the copy without asking the server.
    std::size_t before = sent("resources/download/pubnotice/html/a/f.txt").size();
    ASSERT_NO_FATAL_FAILURE(tapLink("附件甲"));
    settle();
    // Compared with the number of requests before the tap, not with a fixed number, so only a
    // request made by this second tap would fail the check.
    EXPECT_EQ(sent("resources/download/pubnotice/html/a/f.txt").size(), before);
}

// The file left in place is a true beginning of the right stylesheet and is readable by others.
// Merely checking that the file exists would keep it, and writing into it without setting
// permissions would leave it open to group and others.
TEST_F(AnnounceDetailTest, TheStylesheetIsOwnerOnlyAndACopyCutShortIsReplaced) {
    const std::string css = AppDelegate::shared().cacheDirectory + "/announce.css";
    fs::create_directories(AppDelegate::shared().cacheDirectory);
    std::ofstream(css) << "body{font-size:1";  // what a crash mid-write once left
    fs::permissions(css, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    auto vc = open();
    std::ifstream in(css);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 matches only at the very start, so this asks whether the text begins
    // with the full rule. The cut copy ends after "1" and would not match.
    EXPECT_EQ(written.rfind("body{font-size:16px;", 0), 0u) << written;
    // Masks out the owner's bits; none may remain for group or others, whatever the owner may do.
    EXPECT_EQ(fs::status(css).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_NE(vc->htmlString().find("announce.css"), std::string::npos);
}

TEST_F(AnnounceDetailTest, AnotherServersAttachmentIsNeitherFetchedNorCached) {
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/a/f.txt", 200, "甲的內容", "text/plain");
    auto vc = open();
    // The same file's address with another origin (the same test server by another name).
    std::string foreign = AppDelegate::shared().baseUrlStr;
    foreign.replace(foreign.find("127.0.0.1"), 9, "localhost");
    foreign += "resources/download/pubnotice/html/a/f.txt";
    EXPECT_FALSE(vc->shouldStartLoadWithRequest(*vc->bodyWebView(), foreign, hv::WebNavigationType::LinkClicked));
    settle();
    clock().advance(hv::Seconds(1));
    EXPECT_TRUE(sent("resources/download/pubnotice/html/a/f.txt").empty());
    // Looks for a cached copy in both places it could be: directly under the cache folder, and
    // under the campus server's folder, where it would later pass for that server's file.
    EXPECT_FALSE(fs::exists(AppDelegate::shared().cacheDirectory + "/pubnotice"));
    EXPECT_FALSE(fs::exists(AppDelegate::shared().cacheDirectory + "/" + originFolder()));

    ASSERT_NO_FATAL_FAILURE(tapLink("附件甲"));  // the campus server's own copy
    // Exactly one request shows that the campus server's file was fetched now, and not taken from
    // anything the refused address left behind.
    EXPECT_EQ(sent("resources/download/pubnotice/html/a/f.txt").size(), 1u);
    EXPECT_NE(driver().screen().find("甲的內容"), std::string::npos) << driver().screen();
}

// The server first says that the page is a favourite, so the calls to favorate() go in the order
// delete, insert, delete. The last one is answered with an error and must leave the flag as it
// was.
TEST_F(AnnounceDetailTest, FavouriteTogglesForALoggedInUser) {
    loginAs("F1234");
    answer("au/personalsetupservice_queryFavoriteExsit.action", {{"saveSate", true}});
    answer("au/personalsetupservice_deleteFavorite.action", {{"success", true}});
    answer("au/personalsetupservice_insertUserFavorite.action", {{"success", true}});
    auto vc = open();
    EXPECT_TRUE(vc->saveFlag());
    ASSERT_EQ(sent("au/personalsetupservice_queryFavoriteExsit.action").size(), 1u);
    // Compares the whole body, so a missing field or an extra one fails as well as a wrong value.
    EXPECT_EQ(*sent("au/personalsetupservice_queryFavoriteExsit.action")[0].json(),
              (hv::Json{{"sourceId", 301}, {"type", "A"}}));

    vc->favorate();
    EXPECT_FALSE(vc->shareItem()->isEnabled());  // both buttons wait for the answer
    settle();
    EXPECT_FALSE(vc->saveFlag());
    EXPECT_TRUE(vc->shareItem()->isEnabled());
    vc->favorate();
    settle();
    EXPECT_TRUE(vc->saveFlag());
    EXPECT_EQ(sent("au/personalsetupservice_insertUserFavorite.action").size(), 1u);

    // Replaces the earlier answer for deleting. The flag is true at this point, so the next call
    // is a delete and meets this error.
    server().answer("POST", "/vlhb/au/personalsetupservice_deleteFavorite.action", 551, hv::Json{{"errormessage", "忙"}});
    vc->favorate();
    settle();
    EXPECT_TRUE(vc->saveFlag());  // a failure keeps the state
}

// The star's tint says whether the page is a favourite; the printed bar says it too.
TEST_F(AnnounceDetailTest, TheFavouriteStarReadsTintedWhileThePageIsKept) {
    loginAs("F1234");
    answer("au/personalsetupservice_queryFavoriteExsit.action", {{"saveSate", false}});
    answer("au/personalsetupservice_insertUserFavorite.action", {{"success", true}});
    answer("au/personalsetupservice_deleteFavorite.action", {{"success", true}});
    open();
    // Takes the first line of the printed screen, where the bar is, so a tint further down cannot
    // be mistaken for the star's. It reads the screen anew at each call and so follows the taps.
    auto bar = [&] {
        const std::string screen = driver().screen();
        return screen.substr(0, screen.find('\n'));
    };
    EXPECT_EQ(bar().find("(tinted)"), std::string::npos) << bar();
    ASSERT_TRUE(driver().tap("收藏").ok) << driver().screen();
    settle();
    EXPECT_NE(bar().find("收藏 (tinted)"), std::string::npos) << bar();
    EXPECT_EQ(sent("au/personalsetupservice_insertUserFavorite.action").size(), 1u);
    ASSERT_TRUE(driver().tap("收藏").ok) << driver().screen();
    settle();
    EXPECT_EQ(bar().find("(tinted)"), std::string::npos) << bar();
    EXPECT_EQ(sent("au/personalsetupservice_deleteFavorite.action").size(), 1u);
}

// Two halves: with no network the tap is refused at once and nothing is sent; with the network
// back, the same tap sends the request and holds the button until the answer comes.
TEST_F(AnnounceDetailTest, OfflineTheFavouriteIsRefusedAndBothButtonsStayUsable) {
    loginAs("F1234");
    answer("au/personalsetupservice_queryFavoriteExsit.action", {{"saveSate", false}});
    auto vc = open();
    // The network goes only after open(), so the page and the favourite state have loaded and the
    // tap alone meets the missing connection.
    setNetwork(0);
    ASSERT_TRUE(driver().tap("收藏").ok) << driver().screen();
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "無可用的網路連結！"), texts.end());
    EXPECT_TRUE(sent("au/personalsetupservice_insertUserFavorite.action").empty());
    EXPECT_TRUE(vc->favorbtnItem()->isEnabled());
    EXPECT_TRUE(vc->shareItem()->isEnabled());

    setNetwork(2);
    // The answer is held back for 0.2 seconds so that the busy message and the disabled button can
    // be seen before settle() lets it in.
    server().answer("POST", "/vlhb/au/personalsetupservice_insertUserFavorite.action", 200,
                    hv::Json{{"success", true}}.dump(), "application/json", hv::Seconds(0.2));
    ASSERT_TRUE(driver().tap("收藏").ok) << driver().screen();
    texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "操作中，請稍候。。。"), texts.end());
    EXPECT_FALSE(vc->favorbtnItem()->isEnabled());
    settle();
    texts = overlayTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "操作中，請稍候。。。"), texts.end());
    EXPECT_TRUE(vc->saveFlag());
    EXPECT_TRUE(vc->favorbtnItem()->isEnabled());
}

// Here the network is off before the screen is built, so even the first requests must not go out.
// The exact comparison of the messages also rules out a second one lying beside the last.
TEST_F(AnnounceDetailTest, OfflineNothingIsAskedAndThePageSaysWhy) {
    loginAs("F1234");
    setNetwork(0);
    auto vc = open();
    auto texts = overlayTexts();
    // The latest comments, asked for as the screen appears, say it last.
    EXPECT_EQ(texts, std::vector<std::string>{"網絡不給力！"});
    EXPECT_TRUE(sent("resources/download/pubnotice/html/301.html").empty());
    EXPECT_TRUE(sent("au/personalsetupservice_queryFavoriteExsit.action").empty());
}

// Without a login the screen does not ask for the favourite state. The action still answers with a
// message, so the user learns why nothing is saved.
TEST_F(AnnounceDetailTest, WithoutLoginNoFavouriteQueryAndTheButtonSaysSo) {
    auto vc = open();
    EXPECT_TRUE(sent("au/personalsetupservice_queryFavoriteExsit.action").empty());
    vc->favorate();
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "登陸後才能收藏哦！"), texts.end());
}

TEST_F(AnnounceDetailTest, LatestCommentsAndCountUnderThePage) {
    auto vc = open();
    ASSERT_EQ(vc->leaveMsgArray().size(), 1u);
    EXPECT_EQ(vc->bodyWebView()->htmlDocMsgArray().size(), 1u);
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // comments to read; their buttons act
    // At rest the page offers no tap of its own: the comments' heading is only read.
    EXPECT_EQ(driver().screen().find("tap: 最新留言"), std::string::npos) << driver().screen();
    // With a single comment the table is as high as that comment's cell plus a fixed 70; a cell of
    // 60, for example, gives 130.
    EXPECT_EQ(vc->tableViewH(), vc->leaveMsgArray()[0]->heightCell() + 40 + 30);
    EXPECT_EQ(vc->leaveMsgBtn()->currentTitle(), "0");
    // The button goes by the total of 0 and not by the one comment listed: it shows a message, and
    // the controller on top must still be this page.
    vc->leaveMsgBtnClick();
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "還沒有留言呦~"), texts.end());
    EXPECT_EQ(vc->navigationController()->topViewController(), vc);

    // A like without login is not sent.
    vc->bodyWebView()->noLogin();
    texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "沒有登陸不能點讚呦～"), texts.end());
}

// The comment block lies below the article because the content height is extended for it. Layout
// can run at any time, so two more passes must give exactly the same height; adding the block
// again would make the page grow with each pass.
TEST_F(AnnounceDetailTest, LayoutPassesExtendThePageOnlyOnce) {
    auto vc = open();
    auto& web = *vc->bodyWebView();
    double once = web.scrollView()->contentSize().height;
    web.layoutSubviews();
    web.layoutSubviews();
    EXPECT_EQ(web.scrollView()->contentSize().height, once);
}

// The other way to hand over the document: as creation parameters, where open() uses a setter. The
// document travels as JSON and must be readable from the controller before the screen is shown.
TEST_F(AnnounceDetailTest, TheScreenTakesItsDocumentAndFirstFlagAtCreation) {
    auto vc = std::dynamic_pointer_cast<AnnounceDetailViewController>(
        hv::Storyboard::storyboardWithName("Announcement")
            ->instantiateViewControllerWithIdentifier("DetailViewController",
                                                      hv::Json{{"htmDoc", hv::recordToJson(doc)}, {"isFirst", true}}));
    ASSERT_TRUE(vc);
    ASSERT_TRUE(vc->htmDoc());
    EXPECT_EQ(vc->htmDoc()->htmlDocId, 301);
    EXPECT_TRUE(vc->isFirst());
    show(vc);
    settle();
    // The first comments answer enlarged the page once, and only once.
    EXPECT_FALSE(vc->isFirst());
    EXPECT_NE(vc->bodyWebView()->text().find("正文"), std::string::npos);
}

TEST_F(AnnounceDetailTest, BackButtonFollowsThePageHistoryAndDragsAlong) {
    std::string own = AppDelegate::shared().baseUrlStr + "nau/page.html";
    server().answer("GET", "/vlhb/nau/page.html", 200, "<p>另一頁</p>", "text/html");
    auto vc = open();
    auto back = vc->backBtn();
    EXPECT_TRUE(back->isHidden());  // nothing to go back to yet
    // Loading a second page directly gives the web view a history to go back through, which is
    // what brings the button out of hiding.
    ASSERT_TRUE(vc->bodyWebView()->loadRequest(own));
    settle();
    clock().advance(hv::Seconds(1));
    EXPECT_FALSE(back->isHidden());
    back->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    clock().advance(hv::Seconds(1));
    EXPECT_NE(vc->bodyWebView()->text().find("正文"), std::string::npos);
    EXPECT_TRUE(back->isHidden());

    // A drag moves the button by the finger's way and starts afresh each move.
    back->setHidden(false);
    hv::Rect before = back->frame();
    ASSERT_TRUE(hv::simulatePan(*back, hv::Point{-30, -40}));
    // The button moves by the drag once: x by -30 and y by -40, with its size unchanged. If the
    // handler did not reset the translation after using it, a later move would add the earlier
    // distance again.
    EXPECT_EQ(back->frame(), hv::Rect(before.x() - 30, before.y() - 40, before.width(), before.height()));
    EXPECT_EQ(vc->view()->subviews().back().get(), back.get());  // brought to the front
    auto pan = std::dynamic_pointer_cast<hv::PanGestureRecognizer>(back->gestureRecognizers().front());
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->translation(), (hv::Point{0, 0}));
    // A pan that has ended moves nothing, whatever translation it reports.
    struct FinishedPan : hv::PanGestureRecognizer {
        void finish() { transition(State::Ended); }
    } finished;
    finished.setView(back.get());
    finished.finish();
    finished.setTranslation({50, 50});
    hv::Rect moved = back->frame();
    // Called directly with a translation of (50, 50) waiting. A handler that ignored the state
    // would shift the button by that much.
    vc->handlePan(finished);
    EXPECT_EQ(back->frame(), moved);
}

// Zooming must scale the comment block together with the article and undo it without a remainder.
// The heights are read before the zoom, as all later expectations are worked out from them.
TEST_F(AnnounceDetailTest, ZoomScalesTheCommentBlockAndBack) {
    auto vc = open();
    auto& web = *vc->bodyWebView();
    auto scroll = web.scrollView();
    const double W = 375, block = web.blockHeight(), extended = web.contentSizeHeight();
    ASSERT_GT(extended, 0);
    // Asks the page for the row height at each call rather than keeping a value, so the same
    // lambda serves before and after the zoom.
    auto row = [&] { return web.heightForRowAtIndexPath(*web.TVAnnou(), {0, 0}); };
    double plainRow = web.htmlDocMsgArray()[0]->heightCell();

    ASSERT_TRUE(scroll->zoomByUser(2));
    EXPECT_EQ(web.zoomScale(), 2);
    EXPECT_FALSE(web.verImgView()->isHidden());
    hv::Size zoomed = scroll->contentSize();
    EXPECT_EQ(zoomed.height, extended * 2);
    // With an extended height of 1000 and a block of 100, the marker lies at y = 2000 - 240 =
    // 1760. The heading then starts at (40, 1740) and is 140 by 80, the rule starts at (185, 1778)
    // and is 550 wide, and the table begins at 1820.
    EXPECT_EQ(web.verImgView()->frame(), hv::Rect(5, extended * 2 - (block + 20) * 2, 30, 32));
    hv::Rect heading = web.leaveMsgNewLabel()->frame();
    EXPECT_EQ(heading, hv::Rect(5 + 30 + 5, web.verImgView()->frame().y() - 20, 140, 80));
    EXPECT_EQ(web.leaveMsgNewLabel()->font().size, 34);
    EXPECT_EQ(web.cutOffRuleView()->frame(), hv::Rect(heading.maxX() + 5, heading.y() + 38, (W - 100) * 2, 2));
    EXPECT_EQ(web.TVAnnou()->frame(), hv::Rect(0, heading.maxY(), W * 2, block * 2));
    EXPECT_EQ(row(), plainRow * 2);
    auto cell = std::dynamic_pointer_cast<CommentCell>(web.TVAnnou()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // (375 - 78) * 2 = 594. This is not twice the unscaled position, which is 375 - 68 = 307 and
    // is checked after zooming back.
    EXPECT_EQ(cell->zanButton()->frame().x(), (W - 78) * 2);

    // Later layout passes leave the block where the zoom put it.
    hv::Rect marker = web.verImgView()->frame();
    web.layoutSubviews();
    EXPECT_EQ(web.verImgView()->frame(), marker);

    // Back to 1: rows and headers are built unscaled again.
    ASSERT_TRUE(scroll->zoomByUser(1));
    EXPECT_EQ(web.zoomScale(), 1);
    EXPECT_EQ(scroll->contentSize().height, extended);
    EXPECT_EQ(row(), plainRow);
    // The cell is fetched again, since the one above was built for the zoomed page and says
    // nothing about how rows are built at scale 1.
    cell = std::dynamic_pointer_cast<CommentCell>(web.TVAnnou()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->zanButton()->frame().x(), W - 68);
}

TEST_F(AnnounceDetailTest, AcceptedCommentClosesTheInputAndCountsAgain) {
    loginAs("F1234");
    answer("au/announcementMsg_saveReply.action", {{"success", true}});
    auto vc = open();
    // Opening the page has already asked for the count, so the number of requests so far is kept
    // and the check at the end expects exactly one more.
    std::size_t counted = sent("nau/announcementMsg_queryMessageCount.action").size();
    auto input = vc->commentInput()->leaveMsgTView();
    ASSERT_TRUE(driver().tap(vc->commentInput()->leaveMsgText()).ok);
    ASSERT_TRUE(driver().type(input->textView(), "說得好").ok);
    // A tap on the screen closes the input and keeps what was typed.
    EXPECT_TRUE(vc->commentInput()->isOpen());
    ASSERT_TRUE(driver().tap("收起鍵盤").ok) << driver().screen();
    clock().advance(hv::Seconds(1));
    EXPECT_FALSE(vc->commentInput()->isOpen());
    EXPECT_EQ(input->textView()->text(), "說得好");
    ASSERT_TRUE(driver().tap(vc->commentInput()->leaveMsgText()).ok);
    EXPECT_TRUE(vc->commentInput()->isOpen());
    input->sendBtn()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    // at(0) throws when nothing was sent, which the test framework reports as a failure; plain
    // indexing would read past the end.
    EXPECT_EQ(*sent("au/announcementMsg_saveReply.action").at(0).json(),
              (hv::Json{{"keyword", 301}, {"message", "說得好"}, {"userNo", "F1234"}}));
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "發表成功!"), texts.end());
    // The message of success is checked first; only after the clock has moved on is the input
    // expected to be empty and closed.
    clock().advance(hv::Seconds(1));
    EXPECT_EQ(input->textView()->text(), "");
    EXPECT_FALSE(vc->commentInput()->isOpen());
    EXPECT_EQ(sent("nau/announcementMsg_queryMessageCount.action").size(), counted + 1);
}

TEST_F(AnnounceDetailTest, SharingSendsTheLinkAndTellsHowItWent) {
    auto& kit = hv::ShareKit::shared();
    // The kit is one shared object, so platforms or results left by another test are cleared
    // before this one registers mail alone.
    kit.resetForTesting();
    kit.registerApp("kit-key", {hv::ShareKit::kMail}, {}, {});
    // The summary becomes the shared text. It has to be set before open(), which hands the
    // document to the screen.
    doc.roundup = "端午放假三天";
    auto vc = open();
    // Gives the newest alert, or null when none is visible. Callers assert on it before reading
    // its title. Each alert is dismissed before the next share, so an old one cannot pass for the
    // new result.
    auto lastAlert = [] {
        auto alerts = hv::AlertView::visibleAlerts();
        return alerts.empty() ? std::shared_ptr<hv::AlertView>() : alerts.back();
    };

    ASSERT_TRUE(vc->shareItem()->press());
    ASSERT_TRUE(driver().tap("邮件").ok) << driver().screen();
    ASSERT_TRUE(kit.lastShared());
    EXPECT_EQ(kit.lastShared()->url, AppDelegate::shared().baseUrlStr + "share.jsp?id=301");
    EXPECT_EQ(kit.lastShared()->title, "端午節放假");
    EXPECT_EQ(kit.lastShared()->text, "端午放假三天");
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "分享成功");
    ASSERT_TRUE(driver().tapAlertButton("确定").ok);

    // Applies to the next share only. The kit's reason must reach the user as the alert's message,
    // under the title of failure.
    kit.failNextShare("網絡錯誤");
    ASSERT_TRUE(vc->shareItem()->press());
    ASSERT_TRUE(driver().tap("邮件").ok);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "分享失败");
    EXPECT_EQ(lastAlert()->message(), "網絡錯誤");
    ASSERT_TRUE(driver().tapAlertButton("OK").ok);

    // A kit never set up offers nothing to share to: the tap says the share failed.
    kit.resetForTesting();
    ASSERT_TRUE(driver().tap("分享").ok) << driver().screen();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "分享失败");
    EXPECT_EQ(lastAlert()->message(), AnnounceDetailViewController::kNoSharingPlatforms);
    ASSERT_TRUE(driver().tapAlertButton("OK").ok);
}

// Fixture for the full comment list, fed by a small server that pages through `all`. The screen is
// already shown with its first page when a test starts, so each test begins with ten rows, one
// list request and nobody logged in.
class CommentsListTest : public hv::test::AppFixture {
protected:
    CommentsListTest() {
        for (int i = 0; i < 25; ++i)
            all.push_back({{"htmlDocMessageId", std::to_string(100 + i)}, {"messageContent", "留言" + std::to_string(i)},
                           {"userNoName", i == 0 ? std::string("王小明") : "同事" + std::to_string(i)},
                           {"priseNum", 0}});
        // The pages are cut from `all` when a request arrives, so a comment that a test adds later
        // appears at the next reload.
        server().answer("POST", "/vlhb/nau/announcementMsg_queryMessageByDocID.action",
                        [this](const hv::test::RecordedRequest& r) {
                            hv::Json body = r.json().value_or(hv::Json::object());
                            long long page = hv::jsonInt(body, "page", 1);
                            hv::Json list = hv::Json::array();
                            // Page 1 covers 0 to 9 and page 3 covers 20 to 24, five rows, as the
                            // end is capped at 25. Page 4 would start at 30 and give an empty
                            // list.
                            for (long long i = (page - 1) * 10; i < std::min<long long>(page * 10, 25); ++i)
                                list.push_back(all[static_cast<std::size_t>(i)]);
                            return hv::test::FakeResponse{200, hv::Json{{"list", list}, {"total", 25}}.dump()};
                        });
        answer("au/announcementMsg_addPrise.action", {{"success", true}});
        vc = std::dynamic_pointer_cast<CommentsViewController>(
            hv::Storyboard::storyboardWithName("Announcement")->instantiateViewControllerWithIdentifier("annLeaveMsgVC"));
        // The document's id must be set before the screen is shown, because the first request
        // carries it as its keyword.
        vc->docID = 301;
        window = show(vc);
        settle();
    }
    std::vector<hv::Json> all;
    std::shared_ptr<hv::Window> window;
    std::shared_ptr<CommentsViewController> vc;
};

TEST_F(CommentsListTest, PagesOfTenUntilTheTotalAndLikesSurviveARefresh) {
    ASSERT_EQ(vc->msgArray().size(), 10u);
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // comments to read; their buttons act
    EXPECT_EQ(*sent("nau/announcementMsg_queryMessageByDocID.action")[0].json(),
              (hv::Json{{"keyword", 301}, {"page", 1}, {"pageSize", 10}}));
    // Two further loads bring the rows from 10 to 20 and then, with the short last page, to 25.
    vc->pagedList().loadMoreData();
    settle();
    vc->pagedList().loadMoreData();
    settle();
    EXPECT_EQ(vc->msgArray().size(), 25u);

    loginAs("F1234");
    auto cell = std::dynamic_pointer_cast<CommentCell>(
        vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    // The comment starts with no likes, so an accepted one shows "1", and the button goes off so
    // that the same comment cannot be liked twice.
    cell->zanButton()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    EXPECT_FALSE(cell->zanButton()->isEnabled());
    EXPECT_EQ(cell->zanButton()->currentTitle(), "1");

    vc->pagedList().beginRefreshing();
    settle();
    // A refresh starts over from page one, so the 25 rows are replaced by 10 new ones and not
    // added to. The mark of a like therefore has to outlive the comment objects it was set on.
    ASSERT_EQ(vc->msgArray().size(), 10u);
    EXPECT_TRUE(vc->msgArray()[0]->mesage()->hasZan);  // remembered, though the server does not say so
    EXPECT_FALSE(vc->msgArray()[1]->mesage()->hasZan);
}

// The first commenter's name reads as his, not as the name of a tap on the whole page: at
// rest the list offers no such tap; with the input open a tap beside it closes it.
TEST_F(CommentsListTest, TheFirstCommentersNameIsReadAndThePageTapComesOnlyWithTheInput) {
    const std::string screen = driver().screen();
    EXPECT_NE(screen.find("王小明"), std::string::npos) << screen;
    EXPECT_NE(screen.find("同事1"), std::string::npos) << screen;
    // The name can be read, but it must not be the label of something to tap; the failed tap is
    // the expected result here, as is the next one.
    EXPECT_FALSE(driver().tap("王小明").ok) << screen;
    EXPECT_FALSE(driver().tap("收起鍵盤").ok) << screen;
    loginAs("F1234");
    ASSERT_TRUE(driver().tap(vc->commentInput()->leaveMsgText()).ok);
    EXPECT_TRUE(vc->commentInput()->isOpen());
    ASSERT_TRUE(driver().tap("收起鍵盤").ok) << driver().screen();
    clock().advance(hv::Seconds(1));
    EXPECT_FALSE(vc->commentInput()->isOpen());
    EXPECT_NE(driver().screen().find("王小明"), std::string::npos);
}

// Two kinds of failure: with no network, loading more sends nothing and only says so; with an
// error from the server, a refresh is sent and fails. In both cases the ten rows already shown
// must stay.
TEST_F(CommentsListTest, OfflineMoreSaysSoAndAFailureStaysOnTheList) {
    const char* path = "nau/announcementMsg_queryMessageByDocID.action";
    EXPECT_EQ(vc->tableView()->rectForHeaderInSection(0).height(), 45);
    setNetwork(0);
    ASSERT_TRUE(driver().loadMore(vc->tableView()).ok);
    EXPECT_TRUE(std::ranges::count(overlayTexts(), std::string("網絡不給力!"))) << driver().screen();
    settle();
    EXPECT_EQ(sent(path).size(), 1u);
    EXPECT_EQ(vc->msgArray().size(), 10u);

    setNetwork(2);
    // Only the next request gets the error. The status and its text speak of an expired login, and
    // the user must still be left on the list and not taken to another screen.
    server().answerOnce("POST", std::string("/vlhb/") + path, 550, hv::Json{{"errormessage", "登錄超時"}});
    vc->pagedList().beginRefreshing();
    // Checked before settle(), while the request is under way, as this message belongs to the
    // waiting time.
    EXPECT_TRUE(std::ranges::count(overlayTexts(), std::string("查詢中，請稍候...")));
    settle();
    EXPECT_EQ(vc->navigationController()->topViewController(), vc);
    EXPECT_EQ(vc->msgArray().size(), 10u);
}

// No loginAs() here: the tap must neither reach the server nor use up the button, which stays
// enabled for a try after logging in.
TEST_F(CommentsListTest, LikeWithoutLoginSendsNothing) {
    auto cell = std::dynamic_pointer_cast<CommentCell>(
        vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->zanButton()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    EXPECT_TRUE(sent("au/announcementMsg_addPrise.action").empty());
    EXPECT_TRUE(cell->zanButton()->isEnabled());
}

TEST_F(CommentsListTest, SendingACommentPostsTheLimitedTextAndReloadsFromPageOne) {
    loginAs("F1234");
    server().answer("POST", "/vlhb/au/announcementMsg_saveReply.action", [this](const hv::test::RecordedRequest& r) {
        hv::Json body = r.json().value_or(hv::Json::object());
        // Puts the new comment first, as the reload is expected to show it on top. Its id of 900
        // is outside the fixture's 100 to 124 and so cannot be mistaken for one of them.
        all.insert(all.begin(), hv::Json{{"htmlDocMessageId", "900"}, {"messageContent", body["message"]}});
        return hv::test::FakeResponse{200, hv::Json{{"success", true}}.dump()};
    });
    auto input = vc->commentInput()->leaveMsgTView();
    ASSERT_TRUE(driver().tap(vc->commentInput()->leaveMsgText()).ok);
    EXPECT_TRUE(input->textView()->isFirstResponder());

    // Blank text leaves the send button off.
    ASSERT_TRUE(driver().type(input->textView(), " \n ").ok);
    EXPECT_FALSE(input->sendBtn()->isEnabled());
    EXPECT_DOUBLE_EQ(input->sendBtn()->alpha(), 0.4);

    // 3 + 196 units typed, then more than fits: the text stops at 200 units, the
    // emoji (2 units) is not split.
    input->textView()->setText("");
    // 196 letters and 2 characters make 198 units, and the emoji brings it to 200, so the two
    // characters after it are dropped. Counted in UTF-8 bytes the kept text would be 196 + 6 + 4 =
    // 206, so a limit in bytes would cut it earlier.
    std::string text = std::string(196, 'a') + "留言";
    ASSERT_TRUE(driver().type(input->textView(), text + "😀再多").ok);
    EXPECT_EQ(input->textView()->text(), text + "😀");
    EXPECT_EQ(hv::Text::utf16Length(input->textView()->text()), 200u);
    EXPECT_TRUE(input->sendBtn()->isEnabled());
    EXPECT_DOUBLE_EQ(input->sendBtn()->alpha(), 1.0);

    // Taken just before sending, so that the reload caused by the new comment can be told from the
    // requests made before.
    std::size_t pagesAsked = sent("nau/announcementMsg_queryMessageByDocID.action").size();
    input->sendBtn()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    EXPECT_FALSE(input->sendBtn()->isEnabled());  // one send at a time
    settle();
    auto posted = sent("au/announcementMsg_saveReply.action");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ((*posted[0].json())["message"], text + "😀");
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "發表成功!"), texts.end());
    clock().advance(hv::Seconds(1));
    settle();
    EXPECT_EQ(input->textView()->text(), "");
    EXPECT_FALSE(input->sendBtn()->isEnabled());  // an emptied input cannot post a blank comment
    auto pages = sent("nau/announcementMsg_queryMessageByDocID.action");
    ASSERT_GT(pages.size(), pagesAsked);
    // The last request must be for page one, where the new comment is; asking for the next page
    // instead would leave it out of sight.
    EXPECT_EQ(hv::jsonInt(*pages.back().json(), "page"), 1);
    ASSERT_EQ(vc->msgArray().size(), 10u);
    EXPECT_EQ(vc->msgArray()[0]->mesage()->htmlDocMessageId, "900");
}

// The server turns the comment down, and what was typed must not be lost. isSendClick is still
// true after the refusal, and the send button is on again because the text is still there.
TEST_F(CommentsListTest, SendRefusedForAMissingLoginKeepsTheText) {
    answer("au/announcementMsg_saveReply.action", {{"errormessage", "請先登錄"}}, 550);
    auto input = vc->commentInput()->leaveMsgTView();
    ASSERT_TRUE(driver().tap(vc->commentInput()->leaveMsgText()).ok);
    ASSERT_TRUE(driver().type(input->textView(), "你好").ok);
    input->sendBtn()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    EXPECT_TRUE(input->isSendClick);
    EXPECT_EQ(input->textView()->text(), "你好");
    EXPECT_TRUE(input->sendBtn()->isEnabled());  // the user may try again
}

}  // namespace
