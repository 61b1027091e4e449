/*
 * Checks that PDF pages are drawn in the background and handed over on the main loop, and that
 * dropped requests hand over nothing. The fixture writes a four-page file. A HeldBackgroundQueue
 * keeps drawing from starting while a test looks at the state before it, and finish then completes
 * the work and runs the callbacks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/draw/PdfPageRenderer.h"
#include "platform/draw/PdfWriter.h"
#include "tests/support/HeldBackgroundQueue.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

class PdfPageRendererTest : public ::testing::Test {
protected:
    PdfPageRendererTest() {
        RunLoop::main().reset();
        std::vector<PdfWriter::Page> pages(4);
        for (std::size_t i = 0; i < pages.size(); ++i) pages[i].lines = {"Page " + std::to_string(i + 1)};
        std::ofstream(path_, std::ios::binary) << PdfWriter::write(pages);
    }
    ~PdfPageRendererTest() override {
        // Work still queued is finished before the loop is reset, so that its results cannot
        // arrive after the reset and reach the next test.
        BackgroundQueue::shared().waitIdle();
        RunLoop::main().reset();
    }
    // Lets every drawing end and hands over what was drawn.
    static void finish() {
        // The order matters: only when the background work is over are all results waiting on the
        // main loop to be delivered.
        BackgroundQueue::shared().waitIdle();
        RunLoop::main().runUntilIdle();
    }
    test::TempHome home_;
    // Built from home_, so it must stay declared after it; members are initialised in that order.
    std::string path_ = (home_ / "guide.pdf").string();
};

TEST_F(PdfPageRendererTest, DrawsPagesOffTheMainThreadAndHandsThemOverWhenReady) {
    PdfPageRenderer renderer(path_);
    std::map<int, ImagePtr> drawn;
    bool missingCalled = false;
    {
        test::HeldBackgroundQueue held;
        for (int page : {1, 4}) renderer.render(page, 60, [&drawn, page](ImagePtr image) { drawn[page] = image; });
        renderer.render(5, 60, [&](ImagePtr image) { missingCalled = !image; });
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(drawn.empty()) << "asking returns before the pages are drawn";
    }
    finish();
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& [page, image] : drawn) {
        ASSERT_TRUE(image) << page;
        EXPECT_NEAR(image->size().width, 60, 1) << page;
    }
    EXPECT_TRUE(missingCalled) << "a page the document lacks is handed over as nothing";
}

TEST_F(PdfPageRendererTest, PagesCancelledOrLeftBehindAreNotHandedOver) {
    int handed = 0;
    {
        test::HeldBackgroundQueue held;
        PdfPageRenderer cancelled(path_);
        auto gone = std::make_unique<PdfPageRenderer>(path_);
        for (int page = 1; page <= 4; ++page) {
            cancelled.render(page, 60, [&](ImagePtr) { ++handed; });
            gone->render(page, 60, [&](ImagePtr) { ++handed; });
        }
        cancelled.cancel();
        // Destroying a renderer that still has pages waiting must silence its callbacks just as
        // cancel does.
        gone.reset();
        held.release();
        finish();
        EXPECT_EQ(handed, 0);
        // Asked again after the cancel, a page is drawn.
        cancelled.render(2, 60, [&](ImagePtr image) { handed += image ? 1 : 100; });
        finish();
    }
    // The last callback adds 1 for a picture and 100 for none, so a total of 1 means one delivery,
    // with a picture.
    EXPECT_EQ(handed, 1);
}

}  // namespace
