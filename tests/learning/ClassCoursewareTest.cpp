/*
 * Drives the courseware list of one class together with its side filter panel, from the taps a
 * person makes to the requests that reach the server. Opening the screen loads a plain list and
 * the filter options; confirming choices in the panel moves the list to the filtered action, and
 * confirming none loads the plain list again. The tests tell these paths apart by which action was
 * called, by the request body and by the number of rows. The last ones cover the panel's lifetime
 * on the window and the text shown for a creation time.
 */
#include <gtest/gtest.h>

#include "learning/catalogue/ClassCoursewareViewController.h"
#include "learning/catalogue/CoursewareCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/learning/LearningFixture.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/controls/TrailingImageButton.h"
#include "ui/menus/FilterValueCell.h"
#include "ui/menus/SideFilterPanel.h"

namespace {

using hv::Json;

constexpr const char* kPlain = "queryCategoryCoursewares.action";
constexpr const char* kFiltered = "filterCourseware.action";
constexpr const char* kOptions = "queryFilterParams.action";

// Builds both the options the server sends and the ones expected back in a filter request, so
// comparing them shows that each chosen option returns with all its fields.
Json option(long long id, long long itemNo, const std::string& value, const std::string& item) {
    return Json{{"typeAttrValId", id}, {"typeAttrItemId", itemNo * 10}, {"attrVal", value},
                {"attrItemName", item},  {"itemNo", itemNo}};
}

class ClassCoursewareTest : public hv::test::LearningFixture {
protected:
    // The plain answer has 12 rows and the filtered one 2, so the row count shows which list is on
    // screen. The options use item numbers 1 and 3, with four values and two, which gives two
    // sections and one that needs a second row.
    ClassCoursewareTest() {
        loginAs("A0001");
        answerCourseware(kPlain, coursewareRows(12), "POST");
        answerCourseware(kFiltered, coursewareRows(2), "POST");
        answerAction(kOptions, Json{{"typeAttrVals",
                                     {option(1, 1, "作業員", "崗位"), option(2, 1, "組長", "崗位"),
                                      option(3, 1, "工程師", "崗位"), option(4, 1, "主管", "崗位"),
                                      option(5, 3, "入門", "難度"), option(6, 3, "進階", "難度")}}});
    }
    std::shared_ptr<ClassCoursewareViewController> open() {
        auto vc = std::dynamic_pointer_cast<ClassCoursewareViewController>(
            hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("courseClaResNesVC"));
        EXPECT_TRUE(vc);
        // The class number has to be set before the screen is shown, because the requests sent on
        // opening carry it.
        vc->setClassNo("C01");
        window_ = show(vc);
        settle();
        return vc;
    }
    // Looks the cell up anew on each call, so a test sees the row as it is drawn now and not a
    // cell kept from before a tap.
    std::shared_ptr<FilterValueCell> valueRow(ClassCoursewareViewController& vc, std::size_t section, std::size_t row) {
        return std::dynamic_pointer_cast<FilterValueCell>(
            vc.sideBar()->tableView()->cellForRowAtIndexPath(hv::IndexPath{section, row}));
    }
    // Taps the value at (section, index) as a person does.
    void choose(ClassCoursewareViewController& vc, std::size_t section, std::size_t index) {
        // The quotient picks the table row and the remainder the button in it. With three values
        // to a row, index 3 is the first button of row 1.
        auto cell = valueRow(vc, section, index / FilterValueCell::kPerRow);
        // A fatal assertion leaves only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(cell);
        auto result = driver().tap(cell->buttons()[index % FilterValueCell::kPerRow]);
        ASSERT_TRUE(result.ok) << result.message;
    }
    // Counts panels by their title label, looking exactly two levels below the window. A title
    // placed deeper in the panel would not be counted.
    std::size_t panelsOnWindow() const {
        std::size_t n = 0;
        for (const auto& v : window_->subviews())
            for (const auto& sub : v->subviews())
                if (auto* label = dynamic_cast<hv::Label*>(sub.get()); label && label->text() == SideFilterPanel::kTitle) ++n;
        return n;
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(ClassCoursewareTest, PlainListAndOptionsGoOverTheWire) {
    auto vc = open();
    auto plain = sentAction(kPlain);
    ASSERT_EQ(plain.size(), 1u);
    // The whole body is compared, so the plain request must carry no filter field at all.
    EXPECT_EQ(*plain[0].json(), (Json{{"classNo", "C01"}, {"orderType", "1"}, {"page", 1}, {"limit", 10}}));
    EXPECT_FALSE(plain[0].header("x-requested-with"));
    EXPECT_EQ(plain[0].header("token"), "test-token");
    ASSERT_EQ(sentAction(kOptions).size(), 1u);
    EXPECT_EQ(sentAction(kOptions)[0].query.at("classNo"), "C01");
    // Options of item numbers 1 and 3 make two sections.
    ASSERT_EQ(vc->sideBar()->sections().size(), 2u);
    EXPECT_EQ(vc->sideBar()->sections()[1].title, "難度");
    // The answer had 12 rows, but the list holds no more than the limit of 10 it asked for.
    EXPECT_EQ(vc->list().rows().size(), 10u);
}

// Once confirmed, the filter stays in force: a change of order goes to the filtered action too.
TEST_F(ClassCoursewareTest, ConfirmedChoicesFilterEveryLaterPageAndOrder) {
    auto vc = open();
    ASSERT_TRUE(driver().tap(vc->filterBtn()).ok);
    ASSERT_TRUE(vc->sideBar()->isOpen());
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 0, 1));
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 1, 0));
    ASSERT_TRUE(driver().tap(vc->sideBar()->confirmButton()).ok);
    settle();
    EXPECT_FALSE(vc->sideBar()->isOpen());
    auto filtered = sentAction(kFiltered);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].header("x-requested-with"), "XMLHttpRequest");
    auto body = *filtered[0].json();
    EXPECT_EQ(body["page"], 1);
    // The chosen options come in section order, each one whole and not just its id.
    EXPECT_EQ(body["typeAttrVals"], (Json{option(2, 1, "組長", "崗位"), option(5, 3, "入門", "難度")}));
    EXPECT_EQ(vc->list().rows().size(), 2u);

    ASSERT_TRUE(vc->segment()->tapSegment(2));
    settle();
    ASSERT_EQ(sentAction(kFiltered).size(), 2u);
    // Segments count from 0 and order types from 1, so segment 2 sends "3".
    EXPECT_EQ((*sentAction(kFiltered)[1].json())["orderType"], "3");
    // The single plain request is the one from opening; neither the filter nor the new order added
    // another.
    EXPECT_EQ(sentAction(kPlain).size(), 1u);
}

TEST_F(ClassCoursewareTest, OneChoicePerSectionUndoResetAndDimmedStrip) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::size_t>> taps;
        bool reset;
        std::vector<long long> reported;  // value ids sent; none: the plain list
    };
    const Case cases[] = {
        {"tapped twice", {{0, 2}, {0, 2}}, false, {}},
        {"second in a section replaces", {{0, 0}, {0, 3}}, false, {4}},
        {"reset clears", {{0, 0}, {1, 1}}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the screen opens, so that the counts below include this case's opening
        // request and nothing from the case before.
        server().clearRequests();
        auto vc = open();
        driver().tap(vc->filterBtn());
        // Tapping a chosen value again takes the choice back, and tapping another in the same
        // section replaces it.
        for (auto [section, index] : c.taps) ASSERT_NO_FATAL_FAILURE(choose(*vc, section, index));
        if (c.reset) {
            ASSERT_TRUE(driver().tap(vc->sideBar()->resetButton()).ok);
            // Reset clears the choices but leaves the panel open; the list changes only on the
            // confirm that follows.
            EXPECT_TRUE(vc->sideBar()->isOpen());
        }
        driver().tap(vc->sideBar()->confirmButton());
        settle();
        if (c.reported.empty()) {
            EXPECT_TRUE(sentAction(kFiltered).empty());
            // One request from opening and one from confirming with nothing chosen.
            EXPECT_EQ(sentAction(kPlain).size(), 2u);
        } else {
            ASSERT_EQ(sentAction(kFiltered).size(), 1u);
            auto values = (*sentAction(kFiltered)[0].json())["typeAttrVals"];
            ASSERT_EQ(values.size(), c.reported.size());
            for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i]["typeAttrValId"], c.reported[i]);
        }
    }
    // A second tap on the button while open changes nothing; the dimmed strip closes
    // the panel and reports nothing.
    server().clearRequests();
    auto vc = open();
    driver().tap(vc->filterBtn());
    vc->filterBtn()->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    EXPECT_TRUE(vc->sideBar()->isOpen());
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 0, 0));
    // The dimmed strip reads as what a tap on it does.
    EXPECT_NE(driver().screen().find("tap: 關閉"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("關閉").ok) << driver().screen();
    settle();
    EXPECT_FALSE(vc->sideBar()->isOpen());
    // Only the opening request: closing by the strip drops the choice made above without loading
    // the list.
    EXPECT_EQ(sentAction(kPlain).size(), 1u);
    EXPECT_TRUE(sentAction(kFiltered).empty());
}

TEST_F(ClassCoursewareTest, ARedrawnValueIsMarkedExactlyWhenChosen) {
    auto vc = open();
    driver().tap(vc->filterBtn());
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 0, 0));
    EXPECT_TRUE(valueRow(*vc, 0, 0)->isMarked(0));
    // The fourth value stands in the section's second row: the first row loses its mark.
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 0, 3));
    EXPECT_FALSE(valueRow(*vc, 0, 0)->isMarked(0));
    // The fourth value is index 3, which is place 0 of row 1.
    EXPECT_TRUE(valueRow(*vc, 0, 1)->isMarked(0));
    // Undone: drawn again, no row of the section is marked.
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 0, 3));
    // The second row holds one value only; its two empty places must read as unmarked too.
    for (std::size_t row : {0u, 1u})
        for (std::size_t i = 0; i < FilterValueCell::kPerRow; ++i) EXPECT_FALSE(valueRow(*vc, 0, row)->isMarked(i));
    EXPECT_EQ(vc->sideBar()->chosenRow(0), std::nullopt);
}

// Returning from a detail page asks for the options again. The new sections must take over the
// confirmed choice, or the panel would show no mark while the list is still filtered.
TEST_F(ClassCoursewareTest, OptionsReloadedOnReturnKeepTheConfirmedFilterMarked) {
    recordDetailPages();
    auto vc = open();
    driver().tap(vc->filterBtn());
    ASSERT_NO_FATAL_FAILURE(choose(*vc, 1, 1));
    driver().tap(vc->sideBar()->confirmButton());
    settle();
    ASSERT_TRUE(driver().tapRow(vc->tableView(), 0, 0).ok);
    settle();
    vc->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sentAction(kOptions).size(), 2u);
    // The number is the value's place within its section, not a table row: value 1 stands in row
    // 0, at place 1.
    EXPECT_EQ(vc->sideBar()->chosenRow(1), 1u);
    EXPECT_TRUE(valueRow(*vc, 1, 0)->isMarked(1));
    // The list reloaded page 1 under the same filter.
    EXPECT_EQ((*sentAction(kFiltered).back().json())["page"], 1);
}

TEST_F(ClassCoursewareTest, ThePanelStandsOnTheWindowOnceAndLeavesWithTheList) {
    recordDetailPages();
    // Opened from a class list, as a person reaches it.
    auto root = std::make_shared<hv::ViewController>();
    // The list is pushed onto another screen here, so that going back at the end really removes
    // it.
    window_ = show(root);
    auto vc = std::dynamic_pointer_cast<ClassCoursewareViewController>(
        hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("courseClaResNesVC"));
    vc->setClassNo("C01");
    root->navigationController()->pushViewController(vc, false);
    settle();
    EXPECT_EQ(panelsOnWindow(), 1u);
    driver().tapRow(vc->tableView(), 0, 0);
    settle();
    vc->navigationController()->popViewControllerAnimated(false);
    settle();
    // Coming back from the detail page must not put a second panel on the window.
    EXPECT_EQ(panelsOnWindow(), 1u);

    std::weak_ptr<SideFilterPanel> panel = vc->sideBar();
    std::weak_ptr<ClassCoursewareViewController> screen = vc;
    // Gives up the test's own reference. Otherwise the screen would outlive its removal and the
    // expiry checks below could not hold.
    vc.reset();
    ASSERT_TRUE(driver().goBack().ok);
    clock().advance(hv::Seconds(0.35));
    settle();
    EXPECT_EQ(panelsOnWindow(), 0u);
    // The panel holds its host weakly: neither keeps the other.
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(panel.expired());
}

TEST_F(ClassCoursewareTest, NewestOrderShowsCreationTimesOthersViewCounts) {
    auto vc = open();
    // Fetches the cell on every call, since the list is loaded again when the order changes.
    auto cell = [&] {
        return std::dynamic_pointer_cast<CoursewareCell>(vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
    };
    // The year is shown because 2015 is not the current one.
    EXPECT_EQ(cell()->clickLabel()->text(), "2015-03-04 08:09:10");
    vc->segment()->tapSegment(1);
    settle();
    EXPECT_EQ((*sentAction(kPlain).back().json())["orderType"], "2");
    EXPECT_EQ(cell()->clickLabel()->text(), "11點擊");
}

// A creation time of this year drops its year, this year being the campus's on a device
// in any zone: from 16:00 GMT on 2026-12-31 it is 2027 there.
TEST_F(ClassCoursewareTest, TheYearDroppedIsTheCampussInEveryZone) {
    answerCourseware(kPlain, {courseware(1, "2027-01-01T00:10:00")}, "POST");
    hv::test::onEachPickingDevice(clock(), "2026-12-31", [&](const hv::test::DeviceMoment& moment) {
        // Opens a new screen for each moment, so the text is worked out under that device's time
        // and zone.
        auto vc = open();
        auto cell = std::dynamic_pointer_cast<CoursewareCell>(vc->tableView()->cellForRowAtIndexPath(hv::IndexPath{0, 0}));
        ASSERT_TRUE(cell);
        // The campus is eight hours ahead of GMT: 16:00 GMT on 31 December is midnight there, and
        // from then on 2027 is the current year and is dropped.
        EXPECT_EQ(cell->clickLabel()->text(), moment.gmtHour >= 16 ? "01-01 00:10:00" : "2027-01-01 00:10:00");
    });
}

}  // namespace
