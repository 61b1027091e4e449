/*
 * Follows a study document from the tap on its row in the detail page, through the fetch from a
 * fake server, to the reader and the study report sent after it closes. The file is served and the
 * network set before the tap, since the tap starts the fetch. After the reader's close button, the
 * clock is advanced and the queue settled before requests are read, because the report goes out
 * only once the reader has left. Page counts pass through the app database, which is open for the
 * whole life of each test. The last test leaves the screens out and works on the saved reading
 * state directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/AppDelegate.h"
#include "core/DBConnect.h"
#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/offline/PdfPagenumDao.h"
#include "learning/study/ReaderDocument.h"
#include "learning/study/ReaderViewController.h"
#include "platform/draw/PdfDocument.h"
#include "platform/draw/PdfWriter.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/learning/StudyFixture.h"
#include "tests/support/HeldBackgroundQueue.h"

namespace {

using hv::Json;

// Builds the bytes of a PDF in which each page carries one line with its number, counted from 1.
// The count must not be negative, as it is cast to an unsigned size.
std::string document(int pages) {
    std::vector<hv::PdfWriter::Page> content(static_cast<std::size_t>(pages));
    for (int i = 0; i < pages; ++i) content[std::size_t(i)].lines = {"Page " + std::to_string(i + 1)};
    return hv::PdfWriter::write(content);
}

std::string put(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class ReaderTest : public hv::test::StudyFixture {
protected:
    // Page counts are kept in the app database.
    ReaderTest() {
        // The database is opened before its tables are created, and in the constructor, which
        // gtest runs before SetUp.
        DBConnect::sharedDBConnect().openDB();
        DBConnect::sharedDBConnect().createTables();
    }
    ~ReaderTest() override { DBConnect::sharedDBConnect().closeDB(); }
    // The rate is the percentage already studied, which decides the page the reader opens at.
    std::shared_ptr<CoursewareDetailViewController> open(const std::string& url, long long rate) {
        Json chapter{{"fileInfoId", 8}, {"fileName", "第二章"}, {"fileUrl", url}, {"type", "3"}, {"playTime", 600000},
                     {"studyRate", rate}, {"studyLength", 0}, {"coursewareListId", 80}};
        return openDetail(chapter, chapter);
    }
    // Null when no reader is presented, which the tests of refused files rely on.
    std::shared_ptr<ReaderViewController> reader(CoursewareDetailViewController& vc) {
        return presentedOn<ReaderViewController>(vc);
    }
    // The twenty-page guide fetched and opened at the page its study rate reached.
    std::shared_ptr<ReaderViewController> openGuide(std::shared_ptr<CoursewareDetailViewController>& vc, long long rate) {
        // The detail page is handed back through vc so that a test can look at it after the reader
        // has closed. The stored count of 20 matches the pages served.
        setNetwork(2);
        serveFile("d/guide.pdf", document(20));
        PdfPagenumDao::addPdfPageWithId(8, 20);
        vc = open("d/guide.pdf", rate);
        // A failed tap returns null, which callers assert on, because a fatal assertion cannot be
        // used in a function that returns a value.
        if (!driver().tapRow(vc->tableView(), CoursewareDetailViewController::Chapters, 0).ok) return nullptr;
        settle();
        return reader(*vc);
    }
    // A fatal failure in here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test too.
    void tapChapter(CoursewareDetailViewController& vc) {
        ASSERT_TRUE(driver().tapRow(vc.tableView(), CoursewareDetailViewController::Chapters, 0).ok);
        settle();
    }
};

TEST_F(ReaderTest, ADocumentIsFetchedOpensAtItsStudiedPageAndReportsTheReading) {
    std::shared_ptr<CoursewareDetailViewController> vc;
    auto shown = openGuide(vc, 36);
    ASSERT_TRUE(shown);
    // 36 percent of 20 pages is 7.2, which falls within page 8.
    EXPECT_EQ(shown->pageLabel()->text(), "8/20");
    ASSERT_TRUE(driver().tap("›").ok);
    ASSERT_TRUE(driver().tap("›").ok);  // during the turn: ignored
    EXPECT_EQ(shown->pageLabel()->text(), "9/20");
    // A second lets the page turn finish, so that the next tap counts.
    driver().advance(1);
    ASSERT_TRUE(driver().tap("›").ok);
    EXPECT_EQ(shown->pageLabel()->text(), "10/20");
    driver().advance(60);
    ASSERT_TRUE(driver().tap("完成").ok);
    driver().advance(1);  // the reader leaves, then the report goes
    settle();
    auto sent = sentAction("updateCoursewareListUserStuLog.action");
    ASSERT_EQ(sent.size(), 1u);
    // Page 10 of 20 is 50 percent, up from the 36 it started with.
    EXPECT_EQ((*sent[0].json())["studyRate"], 50);
    // Milliseconds: the 1 second after the first turn and the 60 before closing make at least
    // 61000.
    EXPECT_GE((*sent[0].json())["studyTime"].get<long long>(), 61000);
    EXPECT_EQ(PdfPagenumDao::queryPagenumById(8), 20);
    EXPECT_FALSE(vc->presentedViewController());
}

// Thumbnails are drawn off the main loop: the list shows at once, each picture as it is
// ready, and pages no longer shown are not drawn on.
TEST_F(ReaderTest, ThumbnailsAreDrawnOffTheMainLoopAndShownWhenReady) {
    std::shared_ptr<CoursewareDetailViewController> vc;
    auto shown = openGuide(vc, 0);
    ASSERT_TRUE(shown);
    // Gives one flag for each visible cell. A picture counts as drawn when its width is within one
    // unit of 60; a missing image or one of another width does not.
    auto pictures = [&] {
        std::vector<bool> drawn;
        for (const auto& cell : shown->thumbnailList()->visibleCells()) {
            auto image = cell->imageView()->image();
            drawn.push_back(image && std::abs(image->size().width - 60) <= 1);
        }
        return drawn;
    };
    {
        // Background work waits while this object lives, so the list is seen before any drawing.
        // Leaving the scope lets the work go on.
        hv::test::HeldBackgroundQueue held;
        ASSERT_TRUE(driver().tap("縮略圖").ok);
        // Without a minimum, the comparisons with all false and all true would also pass on an
        // empty list.
        ASSERT_GE(pictures().size(), 3u);
        EXPECT_EQ(pictures(), std::vector<bool>(pictures().size(), false)) << "the list waits for no drawing";
    }
    driver().wait(1);
    EXPECT_EQ(pictures(), std::vector<bool>(pictures().size(), true));
    ASSERT_TRUE(driver().tap("第2頁").ok);
    settle();
    EXPECT_EQ(shown->pageLabel()->text(), "2/20");
}

// An appendix is read, not studied: one fetched before it opens sends no report either.
TEST_F(ReaderTest, AFetchedAppendixClosesWithoutAReport) {
    setNetwork(2);
    serveFile("d/list.pdf", document(2));
    const Json chapter{{"fileInfoId", 8}, {"fileName", "第二章"}, {"fileUrl", "d/guide.pdf"}, {"type", "3"},
                       {"playTime", 600000}, {"coursewareListId", 80}};
    // The appendix is given apart from the chapter, under its own file id, and is tapped in its
    // own section.
    auto vc = openDetail(chapter, chapter,
                         Json::array({{{"fileInfoId", 9}, {"fileName", "檢查表.pdf"}, {"fileUrl", "d/list.pdf"}, {"type", "3"}}}));
    ASSERT_TRUE(driver().tapRow(vc->tableView(), CoursewareDetailViewController::Appendices, 0).ok);
    settle();
    ASSERT_TRUE(reader(*vc));
    // Long enough that a chapter read for this time would have been reported.
    driver().advance(30);
    ASSERT_TRUE(driver().tap("完成").ok);
    driver().advance(1);
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_TRUE(sentAction("updateCoursewareListUserStuLog.action").empty());
}

// A file that claims to be a PDF but cannot be read opens the reader with a message and
// counts as no study at all.
TEST_F(ReaderTest, ADamagedDocumentSaysItCannotBeOpenedAndReportsNoStudy) {
    setNetwork(2);
    // The opening bytes are those of a PDF, so the file passes as one when fetched and fails only
    // when the reader tries to open it.
    serveFile("d/damaged.pdf", "%PDF-1.4\n" + std::string(2000, '\x07'));
    auto vc = open("d/damaged.pdf", 0);
    ASSERT_NO_FATAL_FAILURE(tapChapter(*vc));
    auto shown = reader(*vc);
    ASSERT_TRUE(shown);
    EXPECT_NE(driver().screen().find("無法打開此文件"), std::string::npos) << driver().screen();
    driver().advance(60);
    ASSERT_TRUE(driver().tap("完成").ok);
    driver().advance(1);
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_TRUE(sentAction("updateCoursewareListUserStuLog.action").empty());
    // The failed opening must leave no page count behind for this file.
    EXPECT_EQ(PdfPagenumDao::queryPagenumById(8), 0);

    // The damaged copy is not kept: the next tap fetches the document again.
    serveFile("d/damaged.pdf", document(3));
    ASSERT_NO_FATAL_FAILURE(tapChapter(*vc));
    auto again = reader(*vc);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pageLabel()->text(), "1/3") << driver().screen();
}

TEST_F(ReaderTest, AFetchThatFailsWritesNothingAndSaysWhy) {
    setNetwork(2);
    serveFile("d/gone.pdf", "not found", 404);
    // This one arrives with a success status, so only its content shows that it is not a PDF.
    serveFile("d/page.pdf", "<html>not a document</html>");
    for (auto [url, text] : {std::pair{"d/gone.pdf", "服務器上未找到此文件！"}, std::pair{"d/page.pdf", "不存在!"}}) {
        auto vc = open(url, 0);
        ASSERT_NO_FATAL_FAILURE(tapChapter(*vc));
        EXPECT_FALSE(reader(*vc)) << url;
        ASSERT_FALSE(overlayTexts().empty()) << url;
        // The last message is compared, since the one from the first round may still be listed in
        // the second.
        EXPECT_EQ(overlayTexts().back(), text) << url;
        // Fetched files are kept under kvtCache by their url path, so neither the error text nor
        // the web page may turn up there.
        EXPECT_FALSE(std::filesystem::exists(hv::Folders::caches() + "/kvtCache/" + url)) << url;
    }
}

TEST_F(ReaderTest, APathClimbingOutOfTheLearningCacheIsRefused) {
    setNetwork(2);
    // From kvtCache the two steps up lead past the caches folder to its parent, and from there
    // into Documents.
    auto vc = open("../../Documents/evil.pdf", 0);
    ASSERT_NO_FATAL_FAILURE(tapChapter(*vc));
    EXPECT_FALSE(reader(*vc));
    // The path is refused before any download, so the server sees no request.
    EXPECT_TRUE(server().requests("/kvt/resources/download/../../Documents/evil.pdf").empty());
    EXPECT_EQ(overlayTexts().back(), "文件不存在！");
}

TEST_F(ReaderTest, ReadingStatesAreKeptPerFilePath) {
    const std::string caches = hv::Folders::caches();
    // Both files have the same name in different folders. A state kept by name alone would give
    // the second file the first one's bookmark.
    const auto first = put(caches + "/a/unit3.pdf", document(1));
    const auto second = put(caches + "/b/unit3.pdf", document(2));
    auto a = ReaderDocument::withDocumentFilePath(first, "");
    ASSERT_TRUE(a);
    a->bookmarks.insert(1);
    ASSERT_TRUE(a->saveReaderDocument());
    auto b = ReaderDocument::withDocumentFilePath(second, "");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pageCount, 2);
    EXPECT_TRUE(b->bookmarks.empty());
    auto again = ReaderDocument::withDocumentFilePath(first, "");
    EXPECT_EQ(again->pageCount, 1);
    EXPECT_EQ(again->bookmarks, std::set<int>{1});
    // An equal guid shows that the saved state was read back, not a new one made.
    EXPECT_EQ(again->guid, a->guid);
    // The name ends in .pdf but the bytes do not start like a PDF, so no document is returned.
    EXPECT_FALSE(ReaderDocument::withDocumentFilePath(put(caches + "/c/photo.pdf", "\xff\xd8\xff"), ""));
}

}  // namespace
