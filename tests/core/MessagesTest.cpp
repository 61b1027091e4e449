/*
 * Covers the messages laid over the screen, the unread badge and the back title of pushed screens.
 * Messages are checked by listing the overlays on the default host while the clock is moved by
 * hand, which shows both how many panels there are and how long they stay. Badge tests feed JSON
 * counts to the pure text function and then to the one that sets the tab and the app icon. The
 * fixture shows a plain screen before each of its tests, so that overlays have something to lie
 * on.
 */
#include <gtest/gtest.h>

#include <climits>

#include <atomic>

#include "core/MixUtil.h"
#include "core/UnreadBadge.h"
#include "frame/AppNavigationController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Application.h"
#include "tests/fixtures/AppFixture.h"

using namespace hv;

namespace {

struct MessagesTest : test::AppFixture {
    // Only the modules under test.
    MessagesTest() : AppFixture(std::span<const AppModule>{}) {}

    void SetUp() override { show(std::make_shared<ViewController>()); }
    // Null for no overlay and also for several, so a true result means exactly one.
    std::shared_ptr<ProgressOverlay> onlyOverlay() {
        auto all = ProgressOverlay::allHUDsForView(ProgressOverlay::defaultHost());
        return all.size() == 1 ? all[0] : nullptr;
    }
};

// The limit is 12 units, counted in characters and not bytes: the five characters of the first
// text take 15 bytes in UTF-8 and are still a title. With 13 characters a text moves to the
// details label and stays 4 s.
TEST_F(MessagesTest, ShortTextsAreTitlesForOneAndAHalfSecondsLongOnesDetailsForFour) {
    struct Case { std::string text; bool title; double stays; };
    for (auto& c : std::vector<Case>{{"保存成功！", true, 1.5},
                                     {"123456789012", true, 1.5},            // 12 units
                                     {"一二三四五六七八九十一二三", false, 4.0},  // 13 units
                                     {"網絡不給力，請稍後再試一次吧", false, 4.0}}) {
        SCOPED_TRACE(c.text);
        MixUtil::showSuccess(c.text);
        auto hud = onlyOverlay();
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->labelText(), c.title ? c.text : "");
        EXPECT_EQ(hud->detailsLabelText(), c.title ? "" : c.text);
        EXPECT_EQ(hud->mode(), ProgressOverlay::Mode::CustomView);
        EXPECT_EQ(hud->color(), Color::rgb(36, 58, 98));
        // Looks 0.01 s before the end and again at the end, so a panel that leaves early or late
        // fails.
        clock().advance(Seconds(c.stays - 0.01));
        EXPECT_TRUE(onlyOverlay());
        clock().advance(Seconds(0.01));
        EXPECT_TRUE(ProgressOverlay::allHUDsForView(ProgressOverlay::defaultHost()).empty());
        clock().advance(Seconds(1));
    }
}

// Two requests failing alike say their message once: the second keeps the one panel,
// for its full time from then; a different text or kind of message has a panel of its own.
TEST_F(MessagesTest, AMessageSaidAgainWhileItShowsStaysOnePanel) {
    auto host = ProgressOverlay::defaultHost();
    MixUtil::showError("無可用的網絡連結！");
    // The first message would end at 1.5 s. Said again at 1 s, it now ends at 2.5 s, so it still
    // shows at 2 s and is gone at 2.6 s.
    clock().advance(Seconds(1));
    MixUtil::showError("無可用的網絡連結！");
    EXPECT_TRUE(onlyOverlay());
    clock().advance(Seconds(1));  // 2 s after the first, 1 s after the second
    EXPECT_TRUE(onlyOverlay());
    clock().advance(Seconds(0.6));
    EXPECT_TRUE(ProgressOverlay::allHUDsForView(host).empty());

    MixUtil::showError("無可用的網絡連結！");
    MixUtil::showSuccess("無可用的網絡連結！");
    MixUtil::showError("網絡不給力");
    // Same text as error and as success, plus another error text: kind and text together decide
    // whether a panel is reused.
    EXPECT_EQ(ProgressOverlay::allHUDsForView(host).size(), 3u);
    // Said again, a message comes to the front, over the ones said since.
    MixUtil::showError("無可用的網絡連結！");
    // The list runs from back to front, so the last panel is the one on top.
    auto all = ProgressOverlay::allHUDsForView(host);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back()->labelText(), "無可用的網絡連結！");
    // The error and success panels carry the same text; only the icon tells which of them came
    // forward.
    auto* icon = dynamic_cast<ImageView*>(all.back()->customView().get());
    ASSERT_TRUE(icon && icon->image());
    EXPECT_EQ(icon->image()->name(), Image::named("error.png")->name());  // the error, not the success
    clock().advance(Seconds(2));
    EXPECT_TRUE(ProgressOverlay::allHUDsForView(host).empty());
}

// Busy overlays have no time limit of their own: both are still there after 60 s. Whoever shows
// one has to hide it, and hideHud() without an argument clears all of them at once.
TEST_F(MessagesTest, BusyOverlaysStayUntilOneHideRemovesThemAll) {
    MixUtil::hideHud();  // nothing shown: nothing happens
    auto first = MixUtil::showMessage("驗證設備中...");
    auto second = MixUtil::showMessage("加載中...");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->dimBackground());
    clock().advance(Seconds(60));
    EXPECT_EQ(ProgressOverlay::allHUDsForView(ProgressOverlay::defaultHost()).size(), 2u);
    MixUtil::hideHud();
    clock().advance(Seconds(1));
    EXPECT_TRUE(ProgressOverlay::allHUDsForView(ProgressOverlay::defaultHost()).empty());
    // The test still holds the overlay, so it exists; what must be gone is its place in the view.
    EXPECT_FALSE(first->superview());

    auto third = MixUtil::showMessage("x");
    MixUtil::hideHud(third);  // one overlay, at once
    EXPECT_FALSE(third->superview());
}

TEST_F(MessagesTest, TaskOverlayRunsTheCompletionWithOrWithoutATask) {
    // Atomic because the task may run on another thread. The completion's flag is a plain one,
    // read by the main run loop while it waits.
    std::atomic<bool> ran{false};
    bool completed = false;
    MixUtil::showUsingBlocks("處理中", nullptr, [&] { ran = true; }, [&] { completed = true; });
    EXPECT_EQ(ProgressOverlay::allHUDsForView(ProgressOverlay::defaultHost()).size(), 1u);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return completed; }, Seconds(60)));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ProgressOverlay::allHUDsForView(ProgressOverlay::defaultHost()).empty());

    // With no task the completion must still come, or a caller waiting for it would hang behind
    // the overlay.
    completed = false;
    MixUtil::showUsingBlocks("處理中", nullptr, nullptr, [&] { completed = true; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return completed; }, Seconds(60)));
}

// Types on the counted list are summed and hide the rest: A 2 with Q 5 gives "2". If that sum is
// zero, a count above zero in another type gives "!", and nothing at all gives no badge. Numbers
// sent as text are read too, so "3" and 1 make "4". A sum past the largest long long stops there,
// and a value such as 1e300, which no integer can hold, adds nothing.
TEST(UnreadBadge, SumsTheListedTypesElseFlagsTheOthers) {
    struct Case { Json counts; std::optional<std::string> badge; };
    for (auto& c : std::vector<Case>{{{{"A", 2}, {"Q", 5}}, "2"},
                                     {{{"A", 1}}, "1"},  // one counted message is enough for the count
                                     {{{"Q", 5}}, "!"},
                                     {{{"Q", 1}}, "!"},  // and one other for the mark
                                     {{{"A", 0}, {"Q", 0}}, std::nullopt},
                                     {Json::object(), std::nullopt},
                                     {nullptr, std::nullopt},
                                     {{{"A", "3"}, {"G", 1}}, "4"},
                                     {{{"a", 3}}, "!"},  // codes are case-sensitive
                                     {{{"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"Y", 1}}, "5"},
                                     // hostile counts saturate instead of overflowing
                                     {{{"A", LLONG_MAX}, {"B", LLONG_MAX}}, std::to_string(LLONG_MAX)},
                                     {{{"A", 1e300}, {"B", 2}}, "2"}})
        EXPECT_EQ(unreadBadgeText(c.counts), c.badge) << c.counts.dump();
}

// The back title is set on the screen below, because a navigation bar takes the back button from
// the item of the screen being left.
TEST_F(MessagesTest, PushedScreensHideTheTabBarAndGetTheAppsBackTitle) {
    auto root = std::make_shared<ViewController>();
    auto nav = std::make_shared<AppNavigationController>(root);
    nav->view();
    auto next = std::make_shared<ViewController>();
    nav->pushViewController(next, false);
    EXPECT_TRUE(next->hidesBottomBarWhenPushed());
    ASSERT_TRUE(root->navigationItem().backBarButtonItem());
    EXPECT_EQ(root->navigationItem().backBarButtonItem()->title(), "返回");
    EXPECT_EQ(nav->backButtonTitle(), "返回");
}

}  // namespace

namespace {

// Type codes must match whole: A1 is not A, so A 2 and E 1 give 3 and the A1 count is left out.
// The icon takes only the counted sum, so where the tab shows "!" the icon goes to 0.
TEST(UnreadBadge, AppliesToTheTabAndTheIconByTheCountedSum) {
    struct Case { Json counts; bool present; std::optional<std::string> tab; int icon; };
    for (auto& c : std::vector<Case>{{{{"A", 2}, {"E", 1}, {"A1", 3}}, true, "3", 3},
                                     {{{"A1", 5}, {"M", 1}}, true, "!", 0},
                                     {Json::object(), true, std::nullopt, 0},
                                     {nullptr, false, std::nullopt, 0}}) {
        SCOPED_TRACE(c.counts.dump());
        hv::TabBarItem tab;
        // Starts with an old badge and icon number, so the cases that expect none prove that
        // apply() clears them.
        tab.setBadgeValue("9");
        Application::shared().setApplicationIconBadgeNumber(7);
        // A null pointer stands for an answer without counts, and clears both just as an empty
        // object does.
        UnreadBadge::apply(c.present ? &c.counts : nullptr, &tab);
        EXPECT_EQ(tab.badgeValue(), c.tab);
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), c.icon);
    }
    Application::shared().setApplicationIconBadgeNumber(1);
    // 1 less 3 would be -2; the icon number stops at 0.
    UnreadBadge::changeIconBadge(-3);
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
}

}  // namespace
