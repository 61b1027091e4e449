/*
 * Checks the HTML page built from a server reply holding a body and a list of pictures. The
 * builder replaces numbered markers in the body with pictures, collects their full addresses for
 * the picture browser, completes relative links and puts an escaped header on top. Two small
 * parsers go with it: one reads the number in a marker, the other the position in a tapped
 * picture's link. The tests search the HTML for fragments, so they pin those parts and not the
 * whole page.
 */
#include <gtest/gtest.h>

#include "ui/documents/DocumentPage.h"

namespace {

// Fills the settings the tests share. The title contains markup on purpose, so the header test can
// see it escaped.
DocumentPage::Input input(hv::Json reply) {
    DocumentPage::Input in;
    in.reply = std::move(reply);
    in.title = "端午<b>放假</b>";
    in.createDate = "2016-06-02T09:05:07";
    in.downloadBase = "http://h/vlhb/resources/download";
    in.linkFolder = "pubnotice/html";
    in.screenWidth = 375;
    in.placeholderFile = "file:///res/placeholder.png";
    in.stylesheetFile = "file:///cache/announce.css";
    return in;
}

TEST(DocumentPage, PicturesAreNumberedByTheirMarkersNotByReplyOrder) {
    auto page = DocumentPage::build(input({{"body", "<p>a</p><!--IMG2--><p>b</p><!--IMG1-->"},
                                           {"imgs", {{{"src", "img/one.png"}, {"ref", "<!--IMG1-->"}},
                                                     {{"src", "img/two.png"}, {"ref", "<!--IMG2-->"}}}}}));
    ASSERT_EQ(page.photos.size(), 2u);
    EXPECT_EQ(page.photos[0], "http://h/vlhb/resources/download/img/one.png");
    EXPECT_EQ(page.photos[1], "http://h/vlhb/resources/download/img/two.png");
    // The picture of marker 2 opens the browser at position 1.
    auto two = page.html.find("img/two.png");
    ASSERT_NE(two, std::string::npos);
    // The search starts at the second picture's address, so a link in front of it cannot satisfy
    // the check. Markers count from 1 and positions from 0.
    EXPECT_NE(page.html.find("pic://largeImage:?1", two), std::string::npos);
    // The screen width of 375 less 20.
    EXPECT_NE(page.html.find("width=\"355.000000\""), std::string::npos);
    EXPECT_EQ(page.html.find("<!--IMG"), std::string::npos);
}

TEST(DocumentPage, BadMarkersAreSkippedAndTheRestStillNumbered) {
    struct Case {
        const char* name;
        hv::Json imgs;
        std::size_t photos;
    };
    // With two pictures the number 5 is past the end, and 0 is below the first marker. A repeated
    // marker yields one photo, not two.
    const Case cases[] = {
        {"out of range", {{{"src", "a.png"}, {"ref", "<!--IMG5-->"}}, {{"src", "b.png"}, {"ref", "<!--IMG1-->"}}}, 1},
        {"repeated", {{{"src", "a.png"}, {"ref", "<!--IMG1-->"}}, {{"src", "b.png"}, {"ref", "<!--IMG1-->"}}}, 1},
        {"no number", {{{"src", "a.png"}, {"ref", "--IMG"}}, {{"src", "b.png"}, {"ref", "x"}}}, 0},
        {"zero", {{{"src", "a.png"}, {"ref", "<!--IMG0-->"}}}, 0},
        {"empty", hv::Json::array(), 0},
    };
    // The body holds markers 1 and 5 in every case, so markers without a usable picture are
    // covered too and must not cost the surrounding text.
    for (const auto& c : cases) {
        auto page = DocumentPage::build(input({{"body", "<p>x</p><!--IMG1--><!--IMG5-->"}, {"imgs", c.imgs}}));
        EXPECT_EQ(page.photos.size(), c.photos) << c.name;
        EXPECT_NE(page.html.find("<p>x</p>"), std::string::npos) << c.name;
    }
}

TEST(DocumentPage, HeaderIsEscapedAndShowsTheSourceOnlyWhenThereIsOne) {
    auto in = input({{"body", ""}, {"imgs", hv::Json::array()}});
    auto plain = DocumentPage::build(in);
    // The date loses its year and the T: 2016-06-02T09:05:07 shows as 06-02 09:05:07.
    EXPECT_NE(plain.html.find("<div class=\"title\">端午&lt;b&gt;放假&lt;/b&gt;</div><div class=\"time\">06-02 09:05:07</div>"),
              std::string::npos)
        << plain.html;
    in.hasSource = true;
    in.source = "工會<script>";
    auto sourced = DocumentPage::build(in);
    EXPECT_NE(sourced.html.find("工會&lt;script&gt;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;06-02 09:05:07"), std::string::npos);
    EXPECT_NE(sourced.html.find("<link rel=\"stylesheet\" href=\"file:///cache/announce.css\">"), std::string::npos);
}

TEST(DocumentPage, BodyLinksAndPicturesPointIntoTheDownloadFolder) {
    auto in = input({{"body", "<img src=\"x/y.png\"><a href=\"pubnotice/html/a/b.pdf\">b</a>"},
                     {"imgs", {{{"src", "p.png"}, {"ref", "<!--IMG1-->"}}}}});
    auto page = DocumentPage::build(in);
    // The body's own relative addresses get the download base in front, separately from the
    // pictures that markers bring in.
    EXPECT_NE(page.html.find("<img src=\"http://h/vlhb/resources/download/x/y.png\">"), std::string::npos);
    EXPECT_NE(page.html.find("href=\"http://h/vlhb/resources/download/pubnotice/html/a/b.pdf\""), std::string::npos);
}

TEST(DocumentPage, NoImageModeShowsPlaceholdersThatLoadInPlace) {
    auto in = input({{"body", "<!--IMG1-->"}, {"imgs", {{{"src", "p.png"}, {"ref", "<!--IMG1-->"}}}}});
    in.placeholdersOnly = true;
    auto page = DocumentPage::build(in);
    EXPECT_NE(page.html.find("src=\"file:///res/placeholder.png\""), std::string::npos);
    // The quotes are written as entities because the script sits in an attribute; the browser
    // turns them back before running it.
    EXPECT_NE(page.html.find("this.alt=&#39;下載中......&#39;"), std::string::npos);
    // A placeholder loads its picture in place, so it carries no link to the picture browser.
    EXPECT_EQ(page.html.find("pic://"), std::string::npos);
}

TEST(DocumentPage, PictureAddressesStayOneTextInTheirScriptAndAttribute) {
    // Both modes put the address into a script inside an attribute, so both must keep its quotes
    // from ending either one.
    for (bool placeholders : {false, true}) {
        auto in = input({{"body", "<!--IMG1-->"},
                         {"imgs", {{{"src", "a');location.href=('http://x/\" onload=\"evil()"}, {"ref", "<!--IMG1-->"}}}}});
        in.placeholdersOnly = placeholders;
        auto page = DocumentPage::build(in);
        EXPECT_NE(page.html.find("a%27);location.href=(%27http://x/%22 onload=%22evil()"), std::string::npos)
            << page.html;
        EXPECT_EQ(page.html.find("a');"), std::string::npos) << page.html;
        // An entity would not be enough here: it becomes a plain quote again before the script is
        // read. Percent encoding survives that step.
        EXPECT_EQ(page.html.find("a&#39;);"), std::string::npos) << page.html;
    }
}

TEST(DocumentPage, APictureLinkGivesTheDigitsAfterTheQuestionMark) {
    EXPECT_EQ(DocumentPage::pictureIndex("pic://largeImage:?3"), 3u);
    EXPECT_EQ(DocumentPage::pictureIndex("pic://largeimage/?12"), 12u);  // as an engine may rewrite it
    // Without digits directly after the question mark the answer is 0, which is also the first
    // picture's position.
    EXPECT_EQ(DocumentPage::pictureIndex("pic://largeImage:"), 0u);
    EXPECT_EQ(DocumentPage::pictureIndex("pic://largeImage:?x7"), 0u);
}

TEST(DocumentPage, PictureNumberReadsTheMarker) {
    EXPECT_EQ(DocumentPage::pictureNumber("<!--IMG12-->"), 12);
    // The number counts only after the full <!--IMG opening; otherwise there is no value rather
    // than 0.
    EXPECT_EQ(DocumentPage::pictureNumber("IMG3"), std::nullopt);
    EXPECT_EQ(DocumentPage::pictureNumber("<!--IMG-->"), std::nullopt);
    EXPECT_EQ(DocumentPage::pictureNumber(""), std::nullopt);
}

}  // namespace
