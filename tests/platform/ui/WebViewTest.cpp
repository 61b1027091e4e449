/*
 * Feeds HTML to a web view and checks the text and links it extracts and how navigations are put
 * to the delegate. Pages come from strings or from a loader function that a test installs, so no
 * network is needed. A load starts inside the call, but its finish or failure arrives through the
 * main run loop, which is why tests call runUntilIdle before they read the page. The last tests
 * skip the view and call the static parser directly.
 */
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/WebView.h"

using namespace hv;

namespace {

// Packs in what the extraction must fold or drop: repeated spaces, a title, style and script
// bodies, a line break inside a div, and a link with padded, partly bold text.
const char* kPage = R"(<html><head><title>T</title><style>p{color:red}</style></head>
<body><h1>通知  公告</h1>
<p>第一段   文字 <a href="/nau/detail.action?id=7">詳情</a></p>
<script>document.write("hidden")</script>
<div>line<br>break</div><a href="https://other.example/x"> 外部 <b>連結</b> </a></body></html>)";

struct WebRecorder : WebViewDelegate {
    std::vector<std::string> asked;
    std::vector<std::string> events;
    bool allowLinks = true;
    bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebNavigationType type) override {
        // Recorded before the decision, so a test can read the address of a refused navigation
        // too.
        asked.push_back(url);
        // The switch affects link clicks alone; pages loaded by the tests themselves still pass
        // while it is off.
        return type != WebNavigationType::LinkClicked || allowLinks;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoad(WebView&, const std::string& e) override { events.push_back("fail " + e); }
};

struct WebViewTest : ::testing::Test {
    ManualClockScope clock;
    std::shared_ptr<WebRecorder> rec = std::make_shared<WebRecorder>();
    std::shared_ptr<WebView> web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
        web->setDelegate(rec);
    }
    void TearDown() override {
        // The loader is static and so shared between views. One test's loader captures its locals
        // by reference and must not stay installed after they are gone.
        WebView::setLoader({});
        RunLoop::main().reset();
    }
};

}  // namespace

TEST_F(WebViewTest, ShowsVisibleTextAndLinksButNeverScriptText) {
    ASSERT_TRUE(web->loadHTMLString(kPage, "http://campus.example/vlhb/page.html"));
    EXPECT_EQ(rec->events, std::vector<std::string>{"start"});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(web->html(), kPage);
    // Runs of spaces become one, block elements and br start new lines, and the line ends in the
    // source add no empty lines. Title, style and script leave no text.
    EXPECT_EQ(web->text(), "通知 公告\n第一段 文字 詳情\nline\nbreak\n外部 連結");
    // Addresses are kept as the page writes them; they are resolved when the link is activated.
    EXPECT_EQ(web->links(), (std::vector<WebView::Link>{{"詳情", "/nau/detail.action?id=7"},
                                                        {"外部 連結", "https://other.example/x"}}));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "");
    EXPECT_EQ(web->evaluatedScripts(), std::vector<std::string>{"document.title"});
}

TEST_F(WebViewTest, DelegateDecidesEveryNavigationIncludingLinks) {
    web->loadHTMLString(kPage, "http://campus.example/vlhb/page.html");
    RunLoop::main().runUntilIdle();
    rec->allowLinks = false;
    EXPECT_FALSE(web->activateLink(0));
    // The link starts with a slash, so it replaces the whole path of the page's address and keeps
    // the host.
    EXPECT_EQ(rec->asked.back(), "http://campus.example/nau/detail.action?id=7");
    EXPECT_EQ(web->url(), "http://campus.example/vlhb/page.html");
    // The page has two links, so index 9 is out of range; that gives false and no navigation.
    EXPECT_FALSE(web->activateLink(9));

    rec->allowLinks = true;
    std::vector<std::string> fetched;
    WebView::setLoader([&](const std::string& url, auto done) {
        fetched.push_back(url);
        // Answers before the loader returns, so the view has to cope with a reply that arrives
        // during its own call.
        done(std::string("<p>詳情頁</p>"), "");
    });
    EXPECT_TRUE(web->activateLink(0));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fetched, std::vector<std::string>{"http://campus.example/nau/detail.action?id=7"});
    EXPECT_EQ(web->text(), "詳情頁");
    // The first page and the link that was allowed; the refused click is not counted.
    EXPECT_EQ(web->navigations().size(), 2u);

    // No content plus a reason means failure, and the reason reaches the delegate's fail event.
    WebView::setLoader([](const std::string&, auto done) { done(std::nullopt, "offline"); });
    web->loadRequest("http://campus.example/down");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(rec->events.back(), "fail offline");
    EXPECT_EQ(web->text(), "詳情頁");  // a failed load keeps the page shown
}

TEST_F(WebViewTest, PictureClickHandlersNavigateOrSwapThePictureInPlace) {
    // The four pictures differ in their handler: the first navigates, the second changes its own
    // text and source, the third runs some other script, and the fourth has none.
    web->loadHTMLString(
        "<img src=\"a.png\" alt=\"甲\" onclick=\"javascripts:window.location.href='pic://largeImage:?3';\">"
        "<img src=\"file:///p.png\" alt=\"乙\" onclick=\"javascripts:if(this.src!='http://h/b.png'){this.alt='下載中';this.src='http://h/b.png';}\">"
        "<img src=\"c.png\" onclick=\"alert(1)\"><img src=\"d.png\">",
        "http://campus.example/vlhb/page.html");
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(web->links().size(), 3u);  // a picture without a handler is no link
    rec->allowLinks = false;
    EXPECT_FALSE(web->activateLink(0));
    EXPECT_EQ(rec->asked.back(), "pic://largeImage:?3");

    // Succeeds although link clicks are still refused, because swapping a picture is not a
    // navigation.
    EXPECT_TRUE(web->activateLink(1));
    EXPECT_EQ(web->links()[1].text, "下載中");
    EXPECT_EQ(web->links()[1].src, "http://h/b.png");
    // The handler's own condition now fails: the source already equals the address it compares
    // with.
    EXPECT_FALSE(web->activateLink(1));  // already swapped: nothing more happens

    std::size_t asked = rec->asked.size();
    EXPECT_FALSE(web->activateLink(2));  // any other script is only recorded
    EXPECT_EQ(rec->asked.size(), asked);
    EXPECT_EQ(web->evaluatedScripts().back(), "alert(1)");
}

TEST(WebViewParse, APageNestedTensOfThousandsDeepStillShowsItsTextAndLinks) {
    // Deep enough that a parser calling itself once per open element could run out of stack.
    constexpr int kDepth = 40000;
    std::string html = "<p>開頭<a href=\"/a\">甲</a></p>";
    // The quoted attribute holds a ">", which must not be taken for the end of the tag.
    for (int i = 0; i < kDepth; ++i) html += i % 2 ? "<div>" : "<span class='x>y'>";
    // The script body contains "<b" and "<div>"; read as tags, they would upset the nesting or
    // leak script text.
    html += "深處<script>if (a<b) document.write('<div>')</script>";
    for (int i = kDepth - 1; i >= 0; --i) html += i % 2 ? "</div>" : "</span>";
    html += "<a href=\"/b\">乙</a>";
    auto [text, links] = WebView::parse(html);
    EXPECT_EQ(text.substr(0, text.find('\n')), "開頭甲");
    EXPECT_NE(text.find("深處"), std::string::npos);
    EXPECT_EQ(text.find("document"), std::string::npos);
    EXPECT_EQ(links, (std::vector<WebView::Link>{{"甲", "/a"}, {"乙", "/b"}}));

    // Left open to the end, the deep part still shows its text.
    auto [open, none] = WebView::parse(html.substr(0, html.find("<script>")));
    EXPECT_NE(open.find("深處"), std::string::npos);
}

TEST(WebViewParse, OrdinaryNestingAndListsWithoutEndTagsKeepTheirLines) {
    std::string html;
    // With no end tags, each new li has to close the line of the one before it.
    for (int i = 0; i < 300; ++i) html += "<li>第" + std::to_string(i) + "項";
    html += "<table>";
    for (int i = 0; i < 200; ++i) html += "<tr><td>甲<td>乙";
    html += "</table><div><div><p>尾<br/>行</p></div></div>";
    auto [text, links] = WebView::parse(html);
    EXPECT_NE(text.find("\n第299項\n"), std::string::npos);
    // Cells of a row are joined by a space and rows by a line end, again without end tags to go
    // by.
    EXPECT_NE(text.find("\n甲 乙\n甲 乙\n"), std::string::npos);
    // The comparison runs to the end of the text, so the closing divs must not leave a trailing
    // line end.
    EXPECT_EQ(text.substr(text.rfind("尾")), "尾\n行");
}
