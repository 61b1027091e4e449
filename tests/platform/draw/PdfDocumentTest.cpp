/*
 * Checks the reading of PDF files that the tests write themselves in a temporary home. One test
 * reads back the text, links and a thumbnail of a three-page document, the other offers files that
 * cannot be opened. Pages are numbered from 1 when read, while the vector given to the writer
 * starts at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/draw/PdfDocument.h"
#include "platform/draw/PdfWriter.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

TEST(PdfDocumentTest, ReadsPagesTextAndLinksOfAWrittenDocument) {
    test::TempHome home;
    std::vector<PdfWriter::Page> pages(3);
    pages[0].lines = {"Fire drill", "Step one"};
    // A link leads either to a page, with an empty address, or to an address, with page 0.
    pages[0].links = {{"Summary", "", 3}, {"Office", "https://safety.campus.example/a", 0}};
    pages[2].lines = {"Summary page"};
    const auto path = (home / "drill.pdf").string();
    std::ofstream(path, std::ios::binary) << PdfWriter::write(pages);

    auto pdf = PdfDocument::open(path);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pageCount(), 3);
    EXPECT_NE(pdf->pageText(1).find("Step one"), std::string::npos);
    EXPECT_NE(pdf->pageText(3).find("Summary page"), std::string::npos);
    EXPECT_EQ(pdf->pageText(4), "");
    auto links = pdf->links(1);
    ASSERT_EQ(links.size(), 2u);
    // Sorting by page, highest first, puts the link to page 3 ahead of the web link whatever order
    // the document returns them in.
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.page > b.page; });
    EXPECT_EQ(links[0].page, 3);
    EXPECT_EQ(links[1].uri, "https://safety.campus.example/a");
    EXPECT_GT(links[1].area.size.width, 0);
    auto thumb = pdf->thumbnail(1, 60);
    ASSERT_TRUE(thumb);
    EXPECT_NEAR(thumb->size().width, 60, 1);
}

TEST(PdfDocumentTest, RefusesWhatIsNoReadablePdf) {
    test::TempHome home;
    struct Case { const char* name; std::string bytes; bool pdf; };
    for (const auto& c : {Case{"picture.pdf", "\x89PNG....", false}, Case{"broken.pdf", "%PDF-1.4 nothing else", true},
                          Case{"empty.pdf", "", false}}) {
        const auto path = (home / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        // isPdf and open answer different questions: broken.pdf begins like a PDF and counts as
        // one, yet it cannot be opened.
        EXPECT_EQ(PdfDocument::isPdf(path), c.pdf) << c.name;
        EXPECT_FALSE(PdfDocument::open(path)) << c.name;
    }
    EXPECT_FALSE(PdfDocument::open((home / "missing.pdf").string()));
}

}  // namespace
