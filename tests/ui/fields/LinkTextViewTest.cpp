/*
 * Checks that a text view finds web links in a text, styles them and reports taps on them. A test
 * hands its text to addLinkLabelWithCount, reads back the links, their attributes or their areas,
 * and then ends touches at chosen points. The recorder, set as the view's delegate, keeps link
 * strings in a list and plain taps in a counter, so a test can tell the two apart.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "ui/fields/LinkTextView.h"

namespace {

struct LinkRecorder : LinkTextViewDelegate {
    bool takesLinks = true;
    std::vector<std::string> links;
    int plainTaps = 0;
    bool answersClickLink() const override { return takesLinks; }
    void clickLinkTextView(const std::string& link) override { links.push_back(link); }
    void selectedPush(LinkTextView&) override { ++plainTaps; }
};

class LinkTextViewTest : public ::testing::Test {
protected:
    // Members are built in this order, so the manual clock exists before the view is made.
    hv::ManualClockScope clock;
    std::shared_ptr<LinkRecorder> recorder = std::make_shared<LinkRecorder>();
    // 12 pt text: 15-pt lines; the view wraps at its width + 10 (insets of -5).
    std::shared_ptr<LinkTextView> view = std::make_shared<LinkTextView>(hv::Rect(0, 0, 200, 60));

    LinkTextViewTest() { view->hvTextViewDelegate = recorder; }
    void tapAt(const hv::Rect& r, int count = 1) { view->touchesEndedWithTapCount({r.midX(), r.midY()}, count); }
};

TEST_F(LinkTextViewTest, FindsLinksByTheRulesOfTheirForm) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"請看 www.campus.cn/news?id=3&p=1 謝謝", {"www.campus.cn/news?id=3&p=1"}},
        {"HTTPS://Host.example.com:8080/a/b 見", {"HTTPS://Host.example.com:8080/a/b"}},
        {"ftp://files.org 與 http://a.io/x", {"ftp://files.org", "http://a.io/x"}},
        // A last label longer than four letters is the host's whole end, never a cut one.
        {"詳情見 http://www.campus.example/meeting 。", {"http://www.campus.example/meeting"}},
        {"見 www.campus.example/app 。", {"www.campus.example/app"}},
        {"https://intranet.campus.technology:8443/a?b=1 與 http://mail.campus.museum。",
         {"https://intranet.campus.technology:8443/a?b=1", "http://mail.campus.museum"}},
        {"句末的點不算 http://a.io.", {"http://a.io"}},
        {"末段不是字母的不是鏈接 http://www.campus.example2/x", {}},
        {"只寫 campus.cn 不算", {}},
        {"沒有鏈接的文字", {}},
    };
    for (const auto& c : cases) {
        view->addLinkLabelWithCount(c.text);
        EXPECT_EQ(view->link(), c.links) << c.text;
        EXPECT_EQ(view->text(), c.text);
        EXPECT_FALSE(view->isScrollEnabled());
    }
}

TEST_F(LinkTextViewTest, EveryLinkKeepsItsStyleAndATapReportsTheLinkHit) {
    view->addLinkLabelWithCount("a http://one.com b http://two.com");
    ASSERT_EQ(view->link().size(), 2u);
    const auto& text = view->attributedText();
    for (const auto& link : view->link()) {
        std::size_t at = text.text().find(link);  // ASCII: bytes are UTF-16 units here
        // One unit past the start lies inside the link: the first starts at 2 and is read at 3,
        // the second starts at 19 and is read at 20.
        auto attrs = text.attributesAt(at + 1);
        EXPECT_TRUE(attrs.underline) << link;
        EXPECT_EQ(attrs.color, view->linkTextColor) << link;
    }
    EXPECT_FALSE(text.attributesAt(0).underline);

    ASSERT_EQ(view->linkAreas().size(), 2u);
    // The second link is tapped first, so the expected list follows the order of the taps, not
    // that of the text.
    tapAt(view->linkAreas()[1].rect);
    tapAt(view->linkAreas()[0].rect);
    EXPECT_EQ(recorder->links, (std::vector<std::string>{"http://two.com", "http://one.com"}));
    EXPECT_EQ(recorder->plainTaps, 0);
}

TEST_F(LinkTextViewTest, AWrappedLinkHasTwoAreasEachReportingIt) {
    // 200 + 10 = 210 pt per line; the long link starts late on the first line and
    // cannot fit there.
    std::string link = "http://www.averyveryverylonghostname.com/path/to/page";
    view->addLinkLabelWithCount("看這裡看這裡看這裡看這裡看這裡 " + link);
    auto areas = view->linkAreas();
    ASSERT_GE(areas.size(), 2u);
    EXPECT_NE(areas[0].rect.y(), areas[1].rect.y());
    for (const auto& a : areas) tapAt(a.rect);
    EXPECT_EQ(recorder->links, std::vector<std::string>(areas.size(), link));
}

TEST_F(LinkTextViewTest, PlainTapsDoubleTapsAndDelegatesThatTakeNoLinks) {
    view->addLinkLabelWithCount("文字 www.x.com 文字");
    hv::Rect linkArea = view->linkAreas().at(0).rect;

    // The text takes one 15-pt line, so y = 55 lies well below it and the touch hits no link.
    view->touchesEndedWithTapCount({1, 55}, 1);
    EXPECT_EQ(recorder->plainTaps, 1);
    // A double tap on a link reports no link, and the counter still at 1 at the end shows that it
    // is no plain tap either.
    tapAt(linkArea, 2);
    EXPECT_TRUE(recorder->links.empty());

    recorder->takesLinks = false;
    tapAt(linkArea);
    EXPECT_TRUE(recorder->links.empty());
    EXPECT_EQ(recorder->plainTaps, 1);
}

TEST_F(LinkTextViewTest, ANewTextForgetsTheOldLinks) {
    view->addLinkLabelWithCount("http://old.com");
    hv::Rect old = view->linkAreas().at(0).rect;
    view->addLinkLabelWithCount("沒有鏈接");
    EXPECT_TRUE(view->link().empty());
    EXPECT_TRUE(view->linkPoints().empty());
    // The spot where the link used to be now counts as plain text.
    tapAt(old);
    EXPECT_TRUE(recorder->links.empty());
    EXPECT_EQ(recorder->plainTaps, 1);
}

}  // namespace
