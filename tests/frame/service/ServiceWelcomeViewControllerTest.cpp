/*
 * Drives the service page by simulated taps on its two grids and checks which view controller ends
 * up on top of the navigation stack. The same section tables that SetUp walks to register the
 * feature screens also serve tapTile to turn a caption into an index path, and topId reads back
 * the identifier of the screen that opened. A test opens the page first, taps, looks at the top
 * and pops to the root before the next tap. Results of the login and lock screens are handed in by
 * calling the page's own callbacks, with the global AppDelegate holding the session and the
 * current lock.
 */
#include "core/AppDelegate.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockViewController.h"
#include "account/LoginViewController.h"
#include "frame/service/RoadConditionViewController.h"
#include "frame/service/ServiceWelcomeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using Page = ServiceWelcomeViewController;

// Feature screens of other subsystems, registered in the test under their identifiers
// so that the page's choice of screen can be seen.
class FeatureScreen : public hv::ViewController {
public:
    // The parameter has already been moved into the member, so the title must read this->id; a
    // plain id here would name the emptied parameter.
    explicit FeatureScreen(std::string id) : id(std::move(id)) { setTitle(this->id); }
    std::string id;
};

class ServiceWelcomeViewControllerTest : public hv::test::AppFixture {
protected:
    void SetUp() override {
        for (const auto* sections : {&Page::lookUpSections(), &Page::handlingSections()})
            for (const auto& section : *sections)
                for (const auto& tile : section.tiles) {
                    // Held as a string of its own, which the factory below captures by value,
                    // because the factory runs long after this loop has ended.
                    std::string id = tile.identifier;
                    if (id == "Road") continue;  // the real page
                    hv::Storyboard::registerController(tile.storyboard, id, [id] {
                        // A new object for each instantiation, so finding the same pointer twice
                        // proves that the page kept its screen.
                        return std::make_shared<FeatureScreen>(id);
                    });
                }
    }
    // A function that returns a value cannot use ASSERT, so a failed cast is reported here and the
    // null page still goes on to show(). Calling this again in one test replaces the window of the
    // earlier page.
    std::shared_ptr<Page> open() {
        auto page = std::dynamic_pointer_cast<Page>(
            hv::Storyboard::storyboardWithName("Service")->instantiateInitialViewController());
        EXPECT_TRUE(page);
        window = show(page);
        return page;
    }
    hv::NavigationController& nav(Page& page) { return *page.navigationController(); }
    std::shared_ptr<hv::ViewController> top(Page& page) { return nav(page).topViewController(); }
    // An empty result only says that the top is no FeatureScreen. The page itself, the login and
    // the road page all give it, so tests that must tell these apart compare pointers or cast.
    std::string topId(Page& page) {
        auto f = std::dynamic_pointer_cast<FeatureScreen>(top(page));
        return f ? f->id : std::string();
    }
    // The user taps the tile with this caption.
    void tapTile(Page& page, const std::string& name) {
        // The index is the tile's place in the full table. It agrees with the grid only while the
        // grid leaves out no earlier tile of that section for the current user.
        for (auto* grid : {page.cv1.get(), page.cv2.get()}) {
            const auto& sections = grid == page.cv1.get() ? Page::lookUpSections() : Page::handlingSections();
            for (std::size_t s = 0; s < sections.size(); ++s)
                for (std::size_t i = 0; i < sections[s].tiles.size(); ++i)
                    if (name == sections[s].tiles[i].name) {
                        // A failed ASSERT leaves only this helper, which is why callers wrap it in
                        // ASSERT_NO_FATAL_FAILURE.
                        ASSERT_TRUE(grid->tapItem(hv::IndexPath::forItem(i, s))) << name;
                        hv::RunLoop::main().runUntilIdle();
                        return;
                    }
        }
        FAIL() << "no tile " << name;
    }
    // Plays the end of a login. The login screen must be on top, and the session is set before
    // backAndSkip so that the page finds a logged-in user when it resumes the tapped tile.
    void loginFinished(Page& page) {
        auto login = std::dynamic_pointer_cast<LoginViewController>(top(page));
        ASSERT_TRUE(login);
        loginAs("F1234567");
        page.backAndSkip(*login);
        hv::RunLoop::main().runUntilIdle();
    }
    // Null while the app delegate holds no gesture lock, which the tests read as "the lock was not
    // shown".
    std::shared_ptr<GestureLockViewController> lock() {
        return std::dynamic_pointer_cast<GestureLockViewController>(AppDelegate::shared().lockVc);
    }
    // Relies on the page being the root of its navigation controller.
    void popToPage(Page& page) {
        nav(page).popToRootViewControllerAnimated(false);
        hv::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<hv::Window> window;
};

TEST_F(ServiceWelcomeViewControllerTest, GridsAndTheWomenOnlyTile) {
    struct Case {
        const char* who;
        hv::Json user;
        std::size_t handling;
    };
    // A null user means no login. That case has to come first, since nothing logs out between the
    // rounds. Only empSex "0" adds a tile, taking the first handling section from 6 to 7.
    const Case cases[] = {{"nobody", nullptr, 6}, {"man", {{"empSex", "1"}}, 6}, {"woman", {{"empSex", "0"}}, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        if (!c.user.is_null()) loginAs("F1", "t", c.user);
        auto page = open();
        EXPECT_EQ(page->cv1->numberOfSections(), 4u);
        std::vector<std::size_t> counts;
        for (std::size_t s = 0; s < 4; ++s) counts.push_back(page->cv1->numberOfItemsInSection(s));
        // 4 + 2 + 3 + 4 gives 13 look-up tiles, the same for all three users.
        EXPECT_EQ(counts, (std::vector<std::size_t>{4, 2, 3, 4}));
        EXPECT_EQ(page->cv2->numberOfItemsInSection(0), c.handling);
        EXPECT_EQ(page->cv2->numberOfItemsInSection(1), 2u);
    }
}

// The look-up grid holds more tiles than the screen shows: the person is told how many
// lie below, `more` brings them into view and `show all` lists every one.
TEST_F(ServiceWelcomeViewControllerTest, TilesBelowTheScreenAreSaidAndReached) {
    open();
    std::string shown = driver().screen();
    EXPECT_EQ(shown.find("健康體檢"), std::string::npos) << shown;
    EXPECT_NE(shown.find("more items below: more, or show all)"), std::string::npos) << shown;
    const std::string all = driver().render(true).text;
    EXPECT_NE(all.find("健康體檢"), std::string::npos) << all;
    EXPECT_EQ(driver().screen(), shown);  // the grid is put back where it was
    // A tile stands for its grid.
    ASSERT_TRUE(driver().nextPage(std::string(Page::lookUpSections()[0].tiles[0].name)).ok);
    // One page on, the last look-up tile is in view and the hidden tiles lie above, so the hint
    // changes direction.
    shown = driver().screen();
    EXPECT_NE(shown.find("健康體檢"), std::string::npos) << shown;
    EXPECT_NE(shown.find("more items above"), std::string::npos) << shown;
}

TEST_F(ServiceWelcomeViewControllerTest, LoggedInEachTileOpensItsScreenOncePerPage) {
    // empSex "0" is needed for the specialWomenTVC tile to be in the grid.
    loginAs("F1234567", "t", {{"empSex", "0"}});
    auto page = open();
    struct Case {
        const char* name;
        const char* id;
    };
    // Twenty of the 22 tiles. The road tile is checked after the loop because it opens the real
    // page, and the payslip tile has tests of its own because of the lock.
    const Case cases[] = {
        {"考勤班別", "AttendenceNewViewController"}, {"加班信息", "Overtime"}, {"出勤統計", "statistic"},
        {"請假假別", "Holiday"}, {"五險一金", "Insurance"}, {"快遞信息", "express"},
        {"餐卡消費", "CardNewViewController"}, {"住宿信息", "Room"}, {"教育訓練", "Education"},
        {"獎懲信息", "Rewards"}, {"健康體檢", "workerHealthTVC"}, {"請假申請", "allHandle"},
        {"刷卡異常", "cardExceptTableViewCon"}, {"個人信息", "personalEdit"}, {"銀行卡變更", "bankCardTV"},
        {"禮金申請", "GiftsApplyTV"}, {"證明開立", "certificateApplyTVC"}, {"三期女工", "specialWomenTVC"},
        {"調查問卷", "questionnaireLVC"}, {"投票", "votesListVC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(tapTile(*page, c.name));
        EXPECT_EQ(topId(*page), c.id);
        // Holding the first screen keeps it alive, so a second one could not turn up at the same
        // address and pass for it.
        auto first = top(*page);
        popToPage(*page);
        ASSERT_NO_FATAL_FAILURE(tapTile(*page, c.name));
        EXPECT_EQ(top(*page), first);  // made once per page
        popToPage(*page);
    }
    ASSERT_NO_FATAL_FAILURE(tapTile(*page, "路況信息"));
    EXPECT_TRUE(std::dynamic_pointer_cast<RoadConditionViewController>(top(*page)));
}

TEST_F(ServiceWelcomeViewControllerTest, LoggedOutTilesAskForLoginAndResume) {
    auto page = open();
    ASSERT_NO_FATAL_FAILURE(tapTile(*page, "調查問卷"));  // needs no login
    EXPECT_EQ(topId(*page), "questionnaireLVC");
    popToPage(*page);

    struct Case {
        const char* name;
        const char* code;
        const char* opens;  // empty: the page shows again
    };
    const Case cases[] = {
        {"刷卡異常", "SK", "cardExceptTableViewCon"}, {"考勤班別", "A", "AttendenceNewViewController"},
        {"投票", "VL", "votesListVC"}, {"健康體檢", "WH", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended logged in, and the same page serves all rounds.
        AppDelegate::shared().logOutLocally();
        ASSERT_NO_FATAL_FAILURE(tapTile(*page, c.name));
        // The page notes the tapped tile's code before the login, and that note decides what opens
        // afterwards.
        EXPECT_EQ(page->entryPoint(), c.code);
        ASSERT_NO_FATAL_FAILURE(loginFinished(*page));
        // For WH an empty topId would also fit a login screen still on top, so the page itself is
        // compared instead.
        if (*c.opens) EXPECT_EQ(topId(*page), c.opens);
        else EXPECT_EQ(top(*page), std::static_pointer_cast<hv::ViewController>(page));
        popToPage(*page);
    }
}

TEST_F(ServiceWelcomeViewControllerTest, PayslipIsBehindTheLock) {
    loginAs("F1234567");
    auto page = open();

    ASSERT_NO_FATAL_FAILURE(tapTile(*page, "薪資津貼"));  // no pattern yet: the lock opens to create one
    ASSERT_TRUE(lock());
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Create);
    // The lock does not go onto the navigation stack, so the page is still on top beneath it.
    EXPECT_EQ(top(*page), std::static_pointer_cast<hv::ViewController>(page));

    // With a pattern stored, the same tap now asks for it instead of having one created.
    GestureLockPassword::saveLockPassword("0124");
    ASSERT_NO_FATAL_FAILURE(tapTile(*page, "薪資津貼"));
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Check);
    page->lockSuccess();
    hv::RunLoop::main().runUntilIdle();
    EXPECT_EQ(topId(*page), "SalaryDetails");
    popToPage(*page);

    page->updateLockPswd();
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Modify);
}

TEST_F(ServiceWelcomeViewControllerTest, FailedLockNeedsANewLoginThenANewPattern) {
    loginAs("F1234567");
    GestureLockPassword::saveLockPassword("0124");
    auto page = open();
    page->lockFailure();
    hv::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(page->isLockInvalid());
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top(*page)));
    popToPage(*page);

    // Emptied so that a lock found from here on can only come from the steps below.
    AppDelegate::shared().lockVc.reset();
    ASSERT_NO_FATAL_FAILURE(tapTile(*page, "薪資津貼"));  // the lock is not offered again
    EXPECT_FALSE(lock());
    EXPECT_EQ(page->entryPoint(), "F");
    ASSERT_NO_FATAL_FAILURE(loginFinished(*page));
    ASSERT_TRUE(lock());
    // Create, although 0124 was stored at the start: after a failed lock the person draws a new
    // pattern.
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Create);
    page->createSuccess();
    EXPECT_FALSE(page->isLockInvalid());
}

TEST_F(ServiceWelcomeViewControllerTest, LoggedOutPayslipLogsInThenShowsTheLock) {
    auto page = open();
    ASSERT_NO_FATAL_FAILURE(tapTile(*page, "薪資津貼"));
    EXPECT_FALSE(lock());
    ASSERT_NO_FATAL_FAILURE(loginFinished(*page));
    ASSERT_TRUE(lock());
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Create);
}

TEST_F(ServiceWelcomeViewControllerTest, SegmentAndPagerFollowEachOther) {
    auto page = open();
    // The index is set in code and the page's handler is then called by hand.
    page->sgc->setSelectedSegmentIndex(1);
    page->segmentValueChange();
    EXPECT_EQ(page->sv->contentOffset().x, page->sv->frame().width());
    page->sv->scrollByUser(-page->sv->frame().width(), 0);
    EXPECT_EQ(page->sgc->selectedSegmentIndex(), 1);  // offset 0 leaves the segment as it is
    // The order matters: moving to the second page may itself set the segment, so it is put back
    // to 0 only afterwards. The move to 0.9 of the width must then turn it to 1 again.
    page->sv->setContentOffset({page->sv->frame().width(), 0});
    page->sgc->setSelectedSegmentIndex(0);
    page->sv->setContentOffset({page->sv->frame().width() * 0.9, 0});
    EXPECT_EQ(page->sgc->selectedSegmentIndex(), 1);
}

}  // namespace
