#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "ui/carousel/CarouselView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/support/FakeServer.h"

namespace fs = std::filesystem;

namespace {

// The smallest header a picture reader accepts as PNG.
std::string pngBytes() {
    const unsigned char b[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 0, 0, 4, 0, 0, 0, 3, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

struct TapRecorder : CarouselViewDelegate {
    std::vector<CarouselItem> taps;
    void foucusImageFrameDidSelectItem(CarouselView&, const CarouselItem& item) override {
        taps.push_back(item);
    }
};

class CarouselViewTest : public hv::test::AppFixture {
protected:
    static constexpr double W = 320, H = 180;

    CarouselViewTest() {
        // Cached files carry today's real date; the cache's seven days count from the clock.
        clock().setWallNow(std::chrono::system_clock::now());
        AppDelegate::shared().cacheDirectory = MixUtil::getCacheDirectory();
        fs::create_directories(fs::path(cacheFile("any.png")).parent_path());
    }

    // Where the carousel keeps the picture of server().url("vlhb/pics/" + name).
    std::string cacheFile(const std::string& name) {
        return MixUtil::cachePathForAddress(MixUtil::appendPathComponent(MixUtil::getCacheDirectory(), "m"),
                                            server().url("vlhb/pics/" + name))
            .value_or("");
    }
    // Items whose pictures are already in the cache, so each page's file tells the item.
    std::vector<CarouselItem> cachedItems(int n) {
        std::vector<CarouselItem> items;
        for (int i = 0; i < n; ++i) {
            std::string name = "p" + std::to_string(i) + ".png";
            std::ofstream(cacheFile(name), std::ios::binary) << pngBytes();
            items.push_back({"標題" + std::to_string(i), server().url("vlhb/pics/" + name), std::to_string(i)});
        }
        return items;
    }
    std::shared_ptr<CarouselView> make(std::vector<CarouselItem> items, bool isAuto = true) {
        return CarouselView::initWithFrame(hv::Rect(0, 0, W, H), recorder, std::move(items), isAuto);
    }
    // Which cached picture (item index) a page shows; -1 for "placeholder".
    static int shown(const hv::ImageView& view) {
        auto& image = view.image();
        if (!image) return -2;
        if (image->name() == "placeholder") return -1;
        // A cached item's picture is "<digest>-p3.png"; any other picture reads as -3.
        const std::string file = fs::path(image->path()).filename().string();
        const std::string name = file.substr(file.rfind('-') + 1);
        if (name.size() < 2 || name[0] != 'p' || !std::isdigit(static_cast<unsigned char>(name[1]))) return -3;
        return std::atoi(name.c_str() + 1);
    }
    static std::array<int, 3> pages(const CarouselView& f) {
        return {shown(*f.leftImageView()), shown(*f.centerImageView()), shown(*f.rightImageView())};
    }
    void advance(double seconds) { driver().advance(seconds); }

    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
};

TEST_F(CarouselViewTest, BuildsThreePagesAroundTheFirstItem) {
    auto f = make(cachedItems(3));
    EXPECT_EQ(f->scrollView()->frame(), hv::Rect(0, 0, W, H - 20));
    EXPECT_EQ(f->scrollView()->contentSize(), (hv::Size{3 * W, H - 20}));
    EXPECT_EQ(f->scrollView()->contentOffset().x, W);
    EXPECT_EQ(f->pageControl()->frame(), hv::Rect(W - 80, H - 20, 40, 20));
    EXPECT_EQ(f->label()->frame(), hv::Rect(10, H - 20, W - 80, 20));
    EXPECT_EQ(pages(*f), (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(f->label()->text(), "標題0");
    EXPECT_EQ(f->pageControl()->numberOfPages(), 3);
    EXPECT_FALSE(f->pageControl()->isHidden());
    EXPECT_TRUE(f->isTimerRunning());
}

// Swipes wrap both ways; the page control, caption and three pages follow.
TEST_F(CarouselViewTest, SwipesWrapBothWays) {
    auto f = make(cachedItems(3));
    struct Step {
        double dx;
        int index;
        std::array<int, 3> pages;
    };
    const Step steps[] = {
        {-W, 2, {1, 2, 0}},  // back from the first wraps to the last
        {+W, 0, {2, 0, 1}},
        {+W, 1, {0, 1, 2}},
        {+W, 2, {1, 2, 0}},
        {+W, 0, {2, 0, 1}},  // on from the last wraps to the first
        {+W / 10, 0, {2, 0, 1}},  // too short a swipe stays
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.dx);
        ASSERT_TRUE(f->scrollView()->scrollByUser(s.dx, 0));
        EXPECT_EQ(f->currentImageIndex(), std::uint64_t(s.index));
        EXPECT_EQ(pages(*f), s.pages);
        EXPECT_EQ(f->scrollView()->contentOffset().x, W);
        EXPECT_EQ(f->pageControl()->currentPage(), s.index);
        EXPECT_EQ(f->label()->text(), "標題" + std::to_string(s.index));
    }
}

TEST_F(CarouselViewTest, TimerAdvancesEveryFourSecondsAndWraps) {
    auto f = make(cachedItems(3));
    advance(3.9);
    EXPECT_EQ(f->currentImageIndex(), 0u);
    advance(0.1);  // the move: the scroll view slides to the right page ...
    EXPECT_EQ(f->scrollView()->contentOffset().x, 2 * W);
    EXPECT_EQ(f->currentImageIndex(), 0u);
    advance(0.5);  // ... and half a second later the pages are refilled around the next item
    EXPECT_EQ(f->currentImageIndex(), 1u);
    EXPECT_EQ(f->scrollView()->contentOffset().x, W);
    EXPECT_EQ(f->label()->text(), "標題1");
    advance(8.0);
    EXPECT_EQ(f->currentImageIndex(), 0u);
    EXPECT_EQ(pages(*f), (std::array<int, 3>{2, 0, 1}));
}

TEST_F(CarouselViewTest, DragPausesTheTimerUntilFourSecondsAfterRelease) {
    auto f = make(cachedItems(3));
    advance(3.0);
    f->scrollView()->scrollByUser(W, 0);  // user moves to item 1
    EXPECT_EQ(f->currentImageIndex(), 1u);
    advance(3.9);
    EXPECT_EQ(f->scrollView()->contentOffset().x, W);  // the old 4 s mark passed without a move
    advance(0.6);
    EXPECT_EQ(f->currentImageIndex(), 2u);
}

TEST_F(CarouselViewTest, WithoutAutoPlayNeverAdvancesAlsoAfterASwipe) {
    auto f = make(cachedItems(3), false);
    EXPECT_FALSE(f->isTimerRunning());
    f->scrollView()->scrollByUser(W, 0);
    EXPECT_FALSE(f->isTimerRunning());
    advance(20);
    EXPECT_EQ(f->currentImageIndex(), 1u);
}

TEST_F(CarouselViewTest, OneOrTwoItems) {
    auto one = make(cachedItems(1));
    EXPECT_TRUE(one->pageControl()->isHidden());
    EXPECT_FALSE(one->scrollView()->isScrollEnabled());
    EXPECT_FALSE(one->isTimerRunning());
    EXPECT_EQ(pages(*one), (std::array<int, 3>{0, 0, 0}));
    advance(10);
    EXPECT_EQ(one->currentImageIndex(), 0u);

    auto two = make(cachedItems(2));
    EXPECT_EQ(pages(*two), (std::array<int, 3>{1, 0, 1}));
    two->scrollView()->scrollByUser(-W, 0);
    EXPECT_EQ(pages(*two), (std::array<int, 3>{0, 1, 0}));
    two->scrollView()->scrollByUser(-W, 0);
    EXPECT_EQ(two->currentImageIndex(), 0u);
}

TEST_F(CarouselViewTest, EmptyListIsSafe) {
    auto f = make({});
    EXPECT_EQ(pages(*f), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(f->label()->text(), "");
    EXPECT_TRUE(f->pageControl()->isHidden());
    EXPECT_FALSE(f->scrollView()->isScrollEnabled());
    f->singleTapGestureRecognizer();
    f->switchFocusImageItems();
    advance(10);
    EXPECT_TRUE(recorder->taps.empty());

    // Emptied between an automatic move and its deferred step.
    auto g = make(cachedItems(3));
    advance(4.0);
    g->changeImageViewsContent({});
    g->scrollView()->setContentOffset({2 * W, 0});  // as if the slide were still under way
    advance(0.5);
    EXPECT_EQ(g->currentImageIndex(), 0u);
    EXPECT_EQ(g->scrollView()->contentOffset().x, W);
    EXPECT_EQ(pages(*g), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FALSE(g->isTimerRunning());
}

TEST_F(CarouselViewTest, ReplacingTheItemsStartsAgainAtTheFirst) {
    auto f = make(cachedItems(1));
    EXPECT_FALSE(f->isTimerRunning());
    f->changeImageViewsContent(cachedItems(3));
    f->scrollView()->scrollByUser(W, 0);
    f->changeImageViewsContent(cachedItems(2));
    EXPECT_EQ(f->currentImageIndex(), 0u);
    EXPECT_EQ(f->label()->text(), "標題0");
    EXPECT_EQ(f->pageControl()->numberOfPages(), 2);
    EXPECT_TRUE(f->scrollView()->isScrollEnabled());
    EXPECT_TRUE(f->isTimerRunning());
}

TEST_F(CarouselViewTest, TapReportsTheCurrentItem) {
    auto f = make(cachedItems(3));
    f->scrollView()->scrollByUser(W, 0);
    EXPECT_TRUE(f->scrollView()->tap());
    ASSERT_EQ(recorder->taps.size(), 1u);
    EXPECT_EQ(recorder->taps[0].uniqueId, "1");
}

TEST_F(CarouselViewTest, PicturesComeThroughTheCache) {
    // The server holds its answer until the pages have been looked at once.
    std::promise<void> looked;
    std::shared_future<void> lookedAt = looked.get_future().share();
    const std::string png = pngBytes();
    server().answer("GET", "/vlhb/pics/new.png", [lookedAt, png](const hv::test::RecordedRequest&) {
        lookedAt.wait_for(std::chrono::seconds(60));
        return hv::test::FakeResponse{200, png, "image/png"};
    });
    auto f = make({{"新", server().url("vlhb/pics/new.png"), "1"}});
    EXPECT_EQ(pages(*f), (std::array<int, 3>{-1, -1, -1}));  // until the download lands
    looked.set_value();
    settle();
    for (auto& view : {f->leftImageView(), f->centerImageView(), f->rightImageView()}) {
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->path(), cacheFile("new.png"));
    }
    // Three pages show the picture; it is fetched once.
    EXPECT_EQ(server().requests("/vlhb/pics/new.png").size(), 1u);

    // A picture named "placeholder" is never fetched.
    auto g = make({{"無圖", server().url("vlhb/pics/placeholder_ad.png"), "2"}});
    settle();
    EXPECT_EQ(pages(*g), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_TRUE(server().requests("/vlhb/pics/placeholder_ad.png").empty());
}

TEST_F(CarouselViewTest, TwoPicturesOfOneNameFromTwoAddressesAreKeptApart) {
    hv::test::FakeServer elsewhere;
    std::string wide = pngBytes(), tall = pngBytes();
    wide[19] = 5;
    tall[23] = 7;
    server().answer("GET", "/vlhb/pics/a/same.png", 200, pngBytes(), "image/png");
    server().answer("GET", "/vlhb/pics/b/same.png", 200, wide, "image/png");
    elsewhere.answer("GET", "/vlhb/pics/a/same.png", 200, tall, "image/png");
    auto f = make({{"甲", server().url("vlhb/pics/a/same.png"), "1"},
                   {"乙", server().url("vlhb/pics/b/same.png"), "2"},
                   {"丙", elsewhere.url("vlhb/pics/a/same.png"), "3"}});
    settle();
    // The centre shows the first item, the right page the second, the left one the last.
    auto size = [](const std::shared_ptr<hv::ImageView>& view) {
        return view->image() ? std::make_pair(view->image()->size().width, view->image()->size().height)
                             : std::make_pair(0.0, 0.0);
    };
    EXPECT_EQ(size(f->centerImageView()), std::make_pair(4.0, 3.0));
    EXPECT_EQ(size(f->rightImageView()), std::make_pair(5.0, 3.0));
    EXPECT_EQ(size(f->leftImageView()), std::make_pair(4.0, 7.0));
    EXPECT_EQ(server().requests("/vlhb/pics/a/same.png").size(), 1u);
    EXPECT_EQ(server().requests("/vlhb/pics/b/same.png").size(), 1u);
    EXPECT_EQ(elsewhere.requests("/vlhb/pics/a/same.png").size(), 1u);
}

// One address may name what is another's folder on the server: both are kept.
TEST_F(CarouselViewTest, AnAddressThatIsAnothersFolderIsKeptBesideIt) {
    std::string wide = pngBytes();
    wide[19] = 5;
    server().answer("GET", "/vlhb/pics/banner", 200, wide, "image/png");
    server().answer("GET", "/vlhb/pics/banner/one.png", 200, pngBytes(), "image/png");
    auto f = make({{"甲", server().url("vlhb/pics/banner/one.png"), "1"}, {"乙", server().url("vlhb/pics/banner"), "2"}});
    settle();
    auto again = make({{"甲", server().url("vlhb/pics/banner/one.png"), "1"}, {"乙", server().url("vlhb/pics/banner"), "2"}});
    settle();
    ASSERT_TRUE(again->centerImageView()->image() && again->rightImageView()->image());
    EXPECT_EQ(again->centerImageView()->image()->size().width, 4.0);
    EXPECT_EQ(again->rightImageView()->image()->size().width, 5.0);
    EXPECT_EQ(server().requests("/vlhb/pics/banner").size(), 1u);  // the second carousel reads the cache
}

TEST_F(CarouselViewTest, NoImageSettingAwayFromWifiFetchesNothing) {
    server().answer("GET", "/vlhb/pics/new.png", 200, pngBytes(), "image/png");
    AppDelegate::shared().noImage = true;
    setNetwork(1);
    auto f = make({{"新", server().url("vlhb/pics/new.png"), "1"}});
    settle();
    EXPECT_EQ(shown(*f->centerImageView()), -1);
    EXPECT_TRUE(server().requests("/vlhb/pics/new.png").empty());

    setNetwork(2);
    f->changeImageViewsContent({{"新", server().url("vlhb/pics/new.png"), "1"}});
    settle();
    EXPECT_EQ(f->centerImageView()->image()->path(), cacheFile("new.png"));
}

// The pages are filled again after a download has written its file and before its answer
// is handed over, with the file's stamp by then over seven days old: the file is its
// download's, not a stale copy to delete, and the answer shows it.
TEST_F(CarouselViewTest, APictureJustDownloadedIsShownWhateverItsStampReads) {
    server().answer("GET", "/vlhb/pics/landed.png", 200, pngBytes(), "image/png");
    const std::vector<CarouselItem> items{{"到", server().url("vlhb/pics/landed.png"), "1"}};
    auto f = make(items);
    // The main loop does not run meanwhile: the answer waits there.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(cacheFile("landed.png")) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(cacheFile("landed.png")));
    clock().setWallNow(clock().wallNow() + std::chrono::hours(24 * 8));
    f->changeImageViewsContent(items);
    settle();
    for (auto& view : {f->leftImageView(), f->centerImageView(), f->rightImageView()}) {
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->path(), cacheFile("landed.png"));
    }
    EXPECT_EQ(server().requests("/vlhb/pics/landed.png").size(), 1u);
}

TEST_F(CarouselViewTest, LateDownloadIsNotShownOnARefilledPage) {
    server().answer("GET", "/vlhb/pics/slow.png", 200, pngBytes(), "image/png", hv::Seconds(0.3));
    auto f = make({{"慢", server().url("vlhb/pics/slow.png"), "1"}});
    f->changeImageViewsContent(cachedItems(1));
    settle();
    EXPECT_EQ(pages(*f), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(CarouselViewTest, AMissingPictureIsNotFetchedAgainAsThePagesTurn) {
    server().answer("GET", "/vlhb/pics/gone.png", 404, "", "text/plain");
    std::vector<CarouselItem> items = cachedItems(2);
    items.push_back({"缺", server().url("vlhb/pics/gone.png"), "9"});
    auto f = make(items);
    settle();
    ASSERT_EQ(server().requests("/vlhb/pics/gone.png").size(), 1u);

    // Each move refills the three pages; the missing picture keeps its placeholder.
    for (int turn = 0; turn < 6; ++turn) {
        advance(4.0);  // a move every four seconds
        settle();
    }
    advance(CarouselView::kAutoScrollSettle);
    EXPECT_EQ(f->currentImageIndex(), 0u);  // six moves over three items: round twice
    EXPECT_EQ(shown(*f->leftImageView()), -1);
    EXPECT_EQ(server().requests("/vlhb/pics/gone.png").size(), 1u);

    // Given the list again, the carousel tries once more, and shows it once it is there.
    server().answer("GET", "/vlhb/pics/gone.png", 200, pngBytes(), "image/png");
    f->changeImageViewsContent(items);
    settle();
    EXPECT_EQ(server().requests("/vlhb/pics/gone.png").size(), 2u);
    ASSERT_TRUE(f->leftImageView()->image());
    EXPECT_EQ(f->leftImageView()->image()->path(), cacheFile("gone.png"));
}

TEST(CarouselItemTest, FromDictionary) {
    struct Case {
        const char* json;
        CarouselItem expected;
    };
    const Case cases[] = {
        {R"({"image":"a/b.png","uniqueId":"7","customeId":"shop"})", {"", "a/b.png", "7", ""}},
        {R"({"title":"公告","image":"x.jpg","uniqueId":42})", {"公告", "x.jpg", "42", ""}},
        {R"(["title"])", {}},
        {R"("text")", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(CarouselItem::initWithDict(*hv::parseJson(c.json)), c.expected);
    }
}

}  // namespace
