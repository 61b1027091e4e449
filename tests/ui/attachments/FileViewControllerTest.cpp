/*
 * Writes small files into the app's documents folder, opens each in a FileViewController and reads
 * back what its web view shows. One table of cases drives the single test: plain text must appear
 * as it is, while the PDF and the picture must show a kind label, their name and a button that
 * presents something when tapped.
 */
#include <filesystem>
#include <fstream>

#include "platform/foundation/Folders.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/attachments/FileViewController.h"

namespace {

namespace fs = std::filesystem;

class FileViewControllerTest : public hv::test::AppFixture {
protected:
    std::shared_ptr<FileViewController> open(const std::string& name, const std::string& bytes) {
        fs::path path = fs::path(hv::Folders::documents()) / name;
        fs::create_directories(path.parent_path());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the page is given its path.
        std::ofstream(path, std::ios::binary) << bytes;
        auto page = std::make_shared<FileViewController>();
        page->setFileUrl(path.string());
        window = show(page);
        settle();
        return page;
    }
    std::shared_ptr<hv::Window> window;
};

// Text shows as text; a picture or a PDF is named with its kind and offered to open,
// never shown as its bytes.
TEST_F(FileViewControllerTest, TextIsShownOtherKindsAreNamedAndOfferedToOpen) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* shown;  // what the page reads
        bool offersToOpen;
    };
    // The PNG bytes hold NULs, so the string is built with an explicit length of 16; without it
    // the copy would end after the 8 signature bytes.
    const Case cases[] = {
        {"通知.txt", "放假安排 <三天>", "放假安排 <三天>", false},
        {"menu.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj", "PDF 文件", true},
        {"photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "圖像", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open(c.name, c.bytes);
        std::string seen = page->webView()->text();
        EXPECT_NE(seen.find(c.shown), std::string::npos) << seen;
        EXPECT_EQ(bool(page->openButton()), c.offersToOpen);
        if (!c.offersToOpen) continue;
        EXPECT_NE(seen.find(c.name), std::string::npos) << seen;
        EXPECT_EQ(seen.find("%PDF"), std::string::npos) << seen;
        EXPECT_EQ(seen.find("PNG"), std::string::npos) << seen;
        ASSERT_TRUE(driver().tap("打開").ok) << driver().screen();
        settle();
        // Either controller may be the presenter, so a presentation from the root or from the page
        // counts.
        EXPECT_TRUE(window->rootViewController()->presentedViewController() || page->presentedViewController())
            << driver().screen();
        if (auto* shown = window->rootViewController()->presentedViewController())
            shown->dismissViewControllerAnimated(false);
    }
}

}  // namespace
