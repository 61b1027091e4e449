#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"
#include "news/comments/AnnLeaveMsgViewController.h"
#include "news/comments/LeaveMsgBtn.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ProgressView.h"
#include "ui/lists/PagedList.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/support/AppFixture.h"

namespace fs = std::filesystem;

namespace {

class AnnounceDetailTest : public hv::test::AppFixture {
protected:
    AnnounceDetailTest() {
        clock().setWallNow(std::chrono::system_clock::now());
        AppDelegate::shared().cacheDirectory = MixUtil::appendPathComponent(MixUtil::getCacheDirectory(), "vhbCache");
        doc.htmlDocId = 301;
        doc.htmlTitle = "端午節放假";
        doc.createDate = "2016-06-02T09:00:00";
        doc.htmlContentUrl = "pubnotice/html/301.html";
        server().answer("GET", "/vlhb/resources/download/pubnotice/html/301.html", 200,
                        hv::Json{{"body", "<p>正文</p><!--IMG2--><!--IMG1-->"
                                          "<a href=\"pubnotice/html/a/f.txt\">附件甲</a>"
                                          "<a href=\"pubnotice/html/b/f.txt\">附件乙</a>"
                                          "<a href=\"http://elsewhere.example/x\">外站</a>"},
                                 {"imgs", {{{"src", "img/1.png"}, {"ref", "<!--IMG1-->"}},
                                           {{"src", "img/2.png"}, {"ref", "<!--IMG2-->"}}}}});
        answer("nau/announcementMsg_queryMsgFirst3.action",
               {{"list", {{{"htmlDocMessageId", "7"}, {"messageContent", "好"}, {"priseNum", 1}}}}});
        answer("nau/announcementMsg_queryMessageCount.action", {{"total", 0}});
    }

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
        ASSERT_TRUE(driver().tap(text).ok) << driver().screen();
        settle();
        clock().advance(hv::Seconds(1));
    }

    HtmlDoc doc;
};

TEST_F(AnnounceDetailTest, PageShowsWithPicturesThatOpenTheBrowserAtTheirPosition) {
    auto vc = open();
    EXPECT_NE(vc->bodyWebView()->text().find("正文"), std::string::npos)
        << sent("resources/download/pubnotice/html/301.html").size() << " " << vc->htmlString() << " "
        << (overlayTexts().empty() ? "" : overlayTexts()[0]);
    ASSERT_EQ(vc->photosArray().size(), 2u);
    // The first picture of the page is marker 2: position 1.
    auto links = vc->bodyWebView()->links();
    ASSERT_FALSE(links.empty());
    ASSERT_FALSE(links[0].script.empty());
    vc->bodyWebView()->activateLink(0);
    settle();
    clock().advance(hv::Seconds(1));
    auto* nav = vc->navigationController();
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(nav->topViewController());
    ASSERT_TRUE(browser) << links[0].script << " | " << driver().screen();
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->photoCount(), 2u);
}

TEST_F(AnnounceDetailTest, LinksLeaveThePageOnlyForTheCampusServer) {
    auto vc = open();
    auto& web = *vc->bodyWebView();
    EXPECT_FALSE(vc->shouldStartLoadWithRequest(web, "http://elsewhere.example/x", hv::WebNavigationType::LinkClicked));
    EXPECT_FALSE(vc->shouldStartLoadWithRequest(web, "file:///etc/passwd", hv::WebNavigationType::LinkClicked));
    std::string own = AppDelegate::shared().baseUrlStr + "nau/page.html";
    EXPECT_TRUE(vc->shouldStartLoadWithRequest(web, own, hv::WebNavigationType::LinkClicked));
    // Not one of the preview's kinds: loads as a page.
    EXPECT_TRUE(vc->shouldStartLoadWithRequest(web, AppDelegate::shared().baseUrlStr +
                                                        "resources/download/pubnotice/html/a/f.PDF",
                                               hv::WebNavigationType::LinkClicked));
}

TEST_F(AnnounceDetailTest, AttachmentsAreCachedPerFolderAndOnlyOnSuccess) {
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/a/f.txt", 200, "甲的內容", "text/plain");
    server().answer("GET", "/vlhb/resources/download/pubnotice/html/b/f.txt", 404, "{\"errormessage\":\"no\"}");
    auto vc = open();
    tapLink("附件甲");
    settle();
    clock().advance(hv::Seconds(1));
    const std::string cache = AppDelegate::shared().cacheDirectory;
    ASSERT_TRUE(fs::exists(cache + "/pubnotice/html/a/f.txt"));
    EXPECT_NE(driver().screen().find("甲的內容"), std::string::npos) << driver().screen();
    driver().tap("完成");
    settle();
    clock().advance(hv::Seconds(1));

    tapLink("附件乙");  // the server has no such file
    settle();
    clock().advance(hv::Seconds(1));
    EXPECT_FALSE(fs::exists(cache + "/pubnotice/html/b/f.txt"));
    EXPECT_EQ(vc->downLoadProgressView()->progress(), 0);

    // A second tap within seven days opens the copy without asking the server.
    std::size_t before = sent("resources/download/pubnotice/html/a/f.txt").size();
    tapLink("附件甲");
    settle();
    EXPECT_EQ(sent("resources/download/pubnotice/html/a/f.txt").size(), before);
}

TEST(AnnounceDetailCache, AttachmentNamesThatAreNoFileAreRefused) {
    const std::string cache = "/tmp/c";
    EXPECT_EQ(AnnounceDetailViewController::attachmentCachePath("http://h/vlhb/resources/download/pubnotice/html/a/x.pdf", cache),
              std::optional<std::string>("/tmp/c/pubnotice/html/a/x.pdf"));
    for (const char* bad : {"http://h/vlhb/resources/download/pubnotice/html/a/", "http://h/download/pubnotice/..",
                            "http://h/download/pubnotice/html/../../../etc/x.txt", "http://h/x.pdf"})
        EXPECT_EQ(AnnounceDetailViewController::attachmentCachePath(bad, cache), std::nullopt) << bad;
}

TEST_F(AnnounceDetailTest, FavouriteTogglesForALoggedInUser) {
    loginAs("F1234");
    answer("au/personalsetupservice_queryFavoriteExsit.action", {{"saveSate", true}});
    answer("au/personalsetupservice_deleteFavorite.action", {{"success", true}});
    answer("au/personalsetupservice_insertUserFavorite.action", {{"success", true}});
    auto vc = open();
    EXPECT_TRUE(vc->saveFlag());
    ASSERT_EQ(sent("au/personalsetupservice_queryFavoriteExsit.action").size(), 1u);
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

    server().answer("POST", "/vlhb/au/personalsetupservice_deleteFavorite.action", 551, hv::Json{{"errormessage", "忙"}});
    vc->favorate();
    settle();
    EXPECT_TRUE(vc->saveFlag());  // a failure keeps the state
}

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
    EXPECT_EQ(vc->tableViewH(), vc->leaveMsgArray()[0]->heightCell() + 40 + 30);
    EXPECT_EQ(vc->leaveMsgBtn()->currentTitle(), "0");
    vc->leaveMsgBtnClick();
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "還沒有留言呦~"), texts.end());
    EXPECT_EQ(vc->navigationController()->topViewController(), vc);

    // A like without login is not sent.
    vc->bodyWebView()->noLogin();
    texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "沒有登陸不能點讚呦～"), texts.end());
}

TEST_F(AnnounceDetailTest, LayoutPassesExtendThePageOnlyOnce) {
    auto vc = open();
    auto& web = *vc->bodyWebView();
    double once = web.scrollView()->contentSize().height;
    web.layoutSubviews();
    web.layoutSubviews();
    EXPECT_EQ(web.scrollView()->contentSize().height, once);
}

class CommentsListTest : public hv::test::AppFixture {
protected:
    CommentsListTest() {
        for (int i = 0; i < 25; ++i)
            all.push_back({{"htmlDocMessageId", std::to_string(100 + i)}, {"messageContent", "留言" + std::to_string(i)},
                           {"priseNum", 0}});
        server().answer("POST", "/vlhb/nau/announcementMsg_queryMessageByDocID.action",
                        [this](const hv::test::RecordedRequest& r) {
                            hv::Json body = r.json().value_or(hv::Json::object());
                            long long page = hv::jsonInt(body, "page", 1);
                            hv::Json list = hv::Json::array();
                            for (long long i = (page - 1) * 10; i < std::min<long long>(page * 10, 25); ++i)
                                list.push_back(all[static_cast<std::size_t>(i)]);
                            return hv::test::FakeResponse{200, hv::Json{{"list", list}, {"total", 25}}.dump()};
                        });
        answer("au/announcementMsg_addPrise.action", {{"success", true}});
        vc = std::dynamic_pointer_cast<AnnLeaveMsgViewController>(
            hv::Storyboard::storyboardWithName("Announcement")->instantiateViewControllerWithIdentifier("annLeaveMsgVC"));
        vc->docID = 301;
        show(vc);
        settle();
    }
    std::vector<hv::Json> all;
    std::shared_ptr<AnnLeaveMsgViewController> vc;
};

TEST_F(CommentsListTest, PagesOfTenUntilTheTotalAndLikesSurviveARefresh) {
    ASSERT_EQ(vc->msgArray().size(), 10u);
    EXPECT_EQ(*sent("nau/announcementMsg_queryMessageByDocID.action")[0].json(),
              (hv::Json{{"keyword", 301}, {"page", 1}, {"pageSize", 10}}));
    vc->pagedList().loadMoreData();
    settle();
    vc->pagedList().loadMoreData();
    settle();
    EXPECT_EQ(vc->msgArray().size(), 25u);

    loginAs("F1234");
    auto cell = std::dynamic_pointer_cast<LeaveMessageCell>(
        vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->zanButton()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    EXPECT_FALSE(cell->zanButton()->isEnabled());
    EXPECT_EQ(cell->zanButton()->currentTitle(), "1");

    vc->pagedList().beginRefreshing();
    settle();
    ASSERT_EQ(vc->msgArray().size(), 10u);
    EXPECT_TRUE(vc->msgArray()[0]->mesage()->hasZan);  // remembered, though the server does not say so
    EXPECT_FALSE(vc->msgArray()[1]->mesage()->hasZan);
}

TEST_F(CommentsListTest, LikeWithoutLoginSendsNothing) {
    auto cell = std::dynamic_pointer_cast<LeaveMessageCell>(
        vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->zanButton()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    settle();
    EXPECT_TRUE(sent("au/announcementMsg_addPrise.action").empty());
    EXPECT_TRUE(cell->zanButton()->isEnabled());
}

}  // namespace
