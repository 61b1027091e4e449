/*
 * Loads pictures into image views from a fake server and checks where each one comes from: memory,
 * disk or a download. Tests start a load, call settle to run the main loop until no request is in
 * flight, then inspect the view, the loader's disk figures and the number of requests the server
 * saw. The loader, the Wi-Fi setting and the network status are shared by the whole process, so
 * TearDown restores them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "tests/support/FakeServer.h"
#include "tests/support/TempHome.h"

namespace hv {
namespace {

// The smallest header a PNG reader accepts: signature and IHDR with a 3 x 2 size.
std::string tinyPng() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The lengths are given explicitly because these pieces contain zero bytes; built from a plain
    // literal, the string would stop at the first one.
    png += std::string("\0\0\0\x0dIHDR", 8);
    png += std::string("\0\0\0\x03\0\0\0\x02", 8);
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return png;
}

struct ImageLoaderFixture : ::testing::Test {
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        server.answer("GET", "/img/a.png", 200, tinyPng(), "image/png");
        server.answer("GET", "/img/b.png", 200, tinyPng(), "image/png");
        // Status 200 with a body that is no picture: the load has to fail on the content, not on
        // the status.
        server.answer("GET", "/img/page.png", 200, "<html>not found</html>", "text/html");
    }
    // Left in place, the Wi-Fi restriction, the forced status or a picture in memory would change
    // the outcome of later tests.
    void TearDown() override {
        ImageLoader::setOnlyOnWifi(false);
        Reachability::overrideStatus(std::nullopt);
        loader.clearMemory();
    }
    // Waits at most five seconds and ignores the result, so a request that hangs shows up in the
    // expectations that follow.
    void settle() {
        RunLoop::main().runUntil([] { return HttpClient::shared().inFlight() == 0; }, Seconds(5));
    }
    test::TempHome home;
    test::FakeServer server;
    ImageLoader& loader = ImageLoader::shared();
    ImagePtr placeholder = Image::named("placeholder");
    std::shared_ptr<ImageView> view = std::make_shared<ImageView>();
};

TEST_F(ImageLoaderFixture, ServesFromMemoryThenFromDiskAfterOneDownload) {
    std::string url = server.url("/img/a.png");
    int done = 0;
    // A picture adds 1 and a null adds 100, so a total of exactly 1 means a single callback that
    // carried a picture.
    loader.setImageWithURL(view, url, placeholder, [&](ImagePtr img) { done += img ? 1 : 100; });
    EXPECT_EQ(view->image(), placeholder);  // until the picture arrives
    settle();
    ASSERT_EQ(done, 1);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelSize(), (Size{3, 2}));
    EXPECT_EQ(loader.diskCount(), 1u);
    EXPECT_EQ(loader.diskSize(), tinyPng().size());

    auto second = std::make_shared<ImageView>();
    loader.setImageWithURL(second, url, placeholder);  // memory: shown at once
    // The same image object is expected, not an equal one, and without settling in between.
    EXPECT_EQ(second->image(), view->image());

    // With memory empty the disk copy is the only local source left. The request count below stays
    // at 1, which shows that it was used.
    loader.clearMemory();
    auto third = std::make_shared<ImageView>();
    loader.setImageWithURL(third, url, placeholder);  // disk: also at once
    ASSERT_TRUE(third->image());
    EXPECT_EQ(third->image()->pixelSize(), (Size{3, 2}));
    EXPECT_EQ(server.requests("/img/a.png").size(), 1u);

    loader.clearDisk();
    EXPECT_EQ(loader.diskSize(), 0u);
}

TEST_F(ImageLoaderFixture, ConcurrentLoadsOfOneAddressShareADownload) {
    std::string url = server.url("/img/b.png");
    auto other = std::make_shared<ImageView>();
    loader.setImageWithURL(view, url, placeholder);
    // Starts before the first load has been settled, so it has to join the download in flight
    // instead of finding a cached picture.
    loader.setImageWithURL(other, url, placeholder);
    settle();
    EXPECT_EQ(server.requests("/img/b.png").size(), 1u);
    ASSERT_TRUE(view->image() && other->image());
    EXPECT_NE(view->image(), placeholder);
    EXPECT_NE(other->image(), placeholder);
}

TEST_F(ImageLoaderFixture, OnlyOnWifiSkipsTheDownloadOnMobileData) {
    std::string url = server.url("/img/a.png");
    ImageLoader::setOnlyOnWifi(true);
    Reachability::overrideStatus(Reachability::ReachableViaWWAN);
    bool called = false;
    // A skipped download still calls back, with null, and the view keeps its placeholder.
    loader.setImageWithURL(view, url, placeholder, [&](ImagePtr img) {
        called = true;
        EXPECT_EQ(img, nullptr);
    });
    settle();
    EXPECT_TRUE(called);
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(server.requestCount(), 0u);

    Reachability::overrideStatus(Reachability::ReachableViaWiFi);
    loader.setImageWithURL(view, url, placeholder);
    settle();
    // The total is 1, so the earlier skipped attempt sent nothing and did not block this one.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_NE(view->image(), placeholder);
}

TEST_F(ImageLoaderFixture, FailuresKeepThePlaceholderAndCacheNothing) {
    for (const char* path : {"/img/missing.png", "/img/page.png"}) {
        SCOPED_TRACE(path);
        // Starts out non-null, so finding null afterwards proves the callback ran.
        ImagePtr got = placeholder;
        loader.setImageWithURL(view, server.url(path), placeholder, [&](ImagePtr img) { got = img; });
        settle();
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_EQ(loader.diskCount(), 0u);
    }
}

TEST_F(ImageLoaderFixture, ALatePictureDoesNotReplaceANewerAddress) {
    // The delayed answer leaves time for the second call on the same view, which must win even
    // though the first picture would arrive later.
    server.answer("GET", "/img/slow.png", 200, tinyPng(), "image/png", Seconds(0.3));
    loader.setImageWithURL(view, server.url("/img/slow.png"), placeholder);
    auto newer = Image::named("newer");
    loader.setImageWithURL(view, "", newer);  // reused for a row without a picture
    settle();
    EXPECT_EQ(view->image(), newer);
}

}  // namespace
}  // namespace hv
