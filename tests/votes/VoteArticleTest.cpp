/*
 * Checks the article page: it fetches an article from the paper folder, rewrites its picture tags
 * and shows it in a web view, and it turns away links and navigations that lead elsewhere. open()
 * shows a page for a link, after which the tests compare the web view's HTML, the requests the
 * fake server recorded and the answers of shouldStartLoadWithRequest().
 */
#include "votes/article/VoteArticleViewController.h"

#include "core/AppDelegate.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "tests/votes/VoteTestSupport.h"
#include "votes/records/PaperPictures.h"

namespace hv::test {
namespace {

using A = VoteArticleViewController;

class VoteArticleTest : public AppFixture {
protected:
    std::shared_ptr<A> open(const std::string& link) {
        auto page = std::dynamic_pointer_cast<A>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("votesArtVC"));
        // Set before the page is shown, because loading starts when the page appears.
        page->setAnsLink(link);
        page->setTitle("內容詳情");
        window = show(page);
        settle();
        return page;
    }
    std::shared_ptr<Window> window;
};

TEST_F(VoteArticleTest, TheArticleComesFromThePaperFolderWithItsPicturesFitted) {
    server().answer("GET", "/vlhb/resources/download/qss/articles/a.html", 200,
                    Json{{"body", "<p>說明</p><img src=\"a/b.png\"><p>完</p>"}});
    auto page = open("articles/a.html");
    auto asked = sentContaining(server(), "articles/a.html");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "GET");
    EXPECT_FALSE(asked[0].header("token").has_value());
    EXPECT_EQ(asked[0].header("x-requested-with"), "XMLHttpRequest");
    // The relative picture source becomes a full address in the paper folder and gets a fixed
    // width in front. The comparison is exact, so the six decimals of the width matter too.
    EXPECT_EQ(page->webView()->html(),
              "<p>說明</p><img width=\"355.000000\" src=\"" + PaperPictures::folderUrl() + "/a/b.png\"><p>完</p>");
    EXPECT_EQ(A::fittedBody("<p>無圖</p>"), "<p>無圖</p>");

    page->viewWillAppear(false);  // shown again: loaded again
    settle();
    EXPECT_EQ(sentContaining(server(), "articles/a.html").size(), 2u);

    // Offline, an appearance shows a message and sends nothing, so the count stays at 2.
    setNetwork(0);
    page->viewWillAppear(false);
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
    EXPECT_EQ(sentContaining(server(), "articles/a.html").size(), 2u);
}

TEST_F(VoteArticleTest, OnlyLinksInsideThePaperFolderOpenAndOnlyServerPagesFollow) {
    // Covers absolute and scheme-relative addresses, paths that climb out of the folder, plain or
    // percent-encoded, a script and an empty link.
    for (const char* link : {"http://example.org/a.html", "//example.org/a.html", "/etc/passwd", "../../secret.html",
                             "a/../../b.html", "a/%2e%2e/%2e%2e/b.html", "javascript:alert(1)", ""}) {
        auto page = open(link);
        EXPECT_TRUE(page->webView()->html().empty()) << link;
    }
    EXPECT_TRUE(sentContaining(server(), "qss").empty());
    // What counts is where the path ends: this one goes down one folder and up one, so it is still
    // inside, while a/../../b.html above ends one level too high.
    EXPECT_TRUE(A::isInsideFolder("a/../b.html"));

    auto page = open("x.html");
    const std::string base = AppDelegate::shared().baseUrlStr;
    // These cases ask the page's navigation hook directly, so no link has to be tapped within the
    // HTML.
    struct Case { std::string url; bool allowed; };
    for (const Case& c : {Case{base + "resources/download/qss/y.html", true}, Case{"about:blank", true},
                          Case{"http://example.org/", false}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}}) {
        EXPECT_EQ(page->shouldStartLoadWithRequest(*page->webView(), c.url, WebNavigationType::LinkClicked), c.allowed)
            << c.url;
    }
}

}  // namespace
}  // namespace hv::test
