/*
 * Walks the class menu from the class list through attributes and values to the courseware,
 * against canned server answers. The fixture's constructor sets up the three replies, `open()`
 * shows the menu, and each test then drives it with taps. `settle()` follows the taps whose
 * requests or layout changes must be finished before the checks read them. One test covers the
 * panel opening, switching and closing; the other covers the request that lists the courseware and
 * its repeat after a detail page.
 */
#include <gtest/gtest.h>

#include "learning/catalogue/AttributeCoursewareViewController.h"
#include "learning/catalogue/AttributeItemsViewController.h"
#include "learning/catalogue/AttributeValuesViewController.h"
#include "learning/catalogue/ClassSideMenuViewController.h"
#include "learning/catalogue/SideClassListViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/learning/LearningFixture.h"

namespace {

using hv::Json;

class ClassSideMenuTest : public hv::test::LearningFixture {
protected:
    ClassSideMenuTest() {
        answerAction("queryCoursewareClass.action",
                     Json{{{"classNo", "C01"}, {"className", "安全生產"}}, {{"classNo", "C02"}, {"className", "品質管理"}}});
        server().answer("GET", actionPath("queryCoursewareTypeAttr.action"), [](const hv::test::RecordedRequest& r) {
            // The reply is built from the class asked for, so an attribute named "C02難度" proves
            // that the request carried C02. Without a class number the name would be plain "難度".
            const std::string classNo = r.query.count("classNo") ? r.query.at("classNo") : "";
            // The item number goes out as the number 3 here, while the courseware request is later
            // expected to carry it back as the text "3".
            Json items = Json::array({{{"classNo", classNo}, {"itemNo", 3}, {"attrItemName", classNo + "難度"},
                                       {"typeAttrValList", {{{"attrVal", "入門"}}, {{"attrVal", "進階"}}}}}});
            return hv::test::FakeResponse{200, items.dump()};
        });
        answerCourseware("queryCoursewareByAttrItemAndValue.action", coursewareRows(10), "POST");
    }
    // `EXPECT_TRUE` only records a failed cast; the menu is shown and settled before it is
    // returned, so callers can read the class rows at once.
    std::shared_ptr<ClassSideMenuViewController> open() {
        auto vc = std::dynamic_pointer_cast<ClassSideMenuViewController>(
            hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("yrSideView"));
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // Builds one flag per class row, in row order, by asking the table for each cell. True means
    // that the row shows the disclosure arrow.
    static std::vector<bool> indicators(SideClassListViewController& list) {
        std::vector<bool> shown;
        for (std::size_t i = 0; i < list.list().rows().size(); ++i)
            shown.push_back(list.tableView()->cellForRowAtIndexPath(hv::IndexPath{0, i})->accessoryType() ==
                            hv::TableViewCell::AccessoryType::DisclosureIndicator);
        return shown;
    }
    // Keeps the window that `open()` shows alive after that method returns, for the rest of the
    // test.
    std::shared_ptr<hv::Window> window_;
};

TEST_F(ClassSideMenuTest, AClassOpensItsAttributesBesideANarrowListAndReturnClosesIt) {
    auto vc = open();
    EXPECT_EQ(vc->title(), "屬性");
    auto classes = vc->classList();
    ASSERT_EQ(classes->list().rows().size(), 2u);
    EXPECT_EQ(indicators(*classes), (std::vector<bool>{true, true}));
    // The return button belongs to the open panel, so there is none before the first tap and none
    // again after closing.
    EXPECT_FALSE(vc->navigationItem().leftBarButtonItem());

    ASSERT_TRUE(driver().tapRow(classes->tableView(), 0, 0).ok);
    settle();
    EXPECT_TRUE(vc->isPanelOpen());
    EXPECT_EQ(classes->status(), "B");
    // The chosen class loses its arrow and the other keeps it. Tapping the second class turns
    // {true, false} into {false, true}, and closing gives both arrows back.
    EXPECT_EQ(indicators(*classes), (std::vector<bool>{true, false}));
    ASSERT_EQ(sentAction("queryCoursewareTypeAttr.action").size(), 1u);
    EXPECT_EQ(sentAction("queryCoursewareTypeAttr.action")[0].query.at("classNo"), "C01");
    EXPECT_EQ(vc->attributeItems()->list().rows().at(0).attrItemName, "C01難度");

    // Another class in the strip: the panel stays and shows that class's attributes.
    ASSERT_TRUE(driver().tapRow(classes->tableView(), 0, 1).ok);
    settle();
    EXPECT_TRUE(vc->isPanelOpen());
    EXPECT_EQ(vc->attributeItems()->list().rows().at(0).attrItemName, "C02難度");
    EXPECT_EQ(indicators(*classes), (std::vector<bool>{false, true}));

    auto back = vc->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "返回");
    ASSERT_TRUE(driver().tap("返回").ok) << driver().screen();
    // Closing is animated on the test clock. The clock has to pass the whole duration before the
    // panel counts as closed and the status is back at "A".
    clock().advance(hv::Seconds(ClassSideMenuViewController::kAnimationDuration));
    settle();
    EXPECT_FALSE(vc->isPanelOpen());
    EXPECT_EQ(classes->status(), "A");
    EXPECT_EQ(indicators(*classes), (std::vector<bool>{true, true}));
    EXPECT_FALSE(vc->navigationItem().leftBarButtonItem());
}

TEST_F(ClassSideMenuTest, AValueListsItsCoursewareByItemNumberAsText) {
    recordDetailPages();
    auto vc = open();
    driver().tapRow(vc->classList()->tableView(), 0, 0);
    settle();
    ASSERT_TRUE(driver().tapRow(vc->attributeItems()->tableView(), 0, 0).ok);
    // The test clock moves 0.35 seconds after a tap that opens a page, and only then is the top
    // page read.
    clock().advance(hv::Seconds(0.35));
    auto values = std::dynamic_pointer_cast<AttributeValuesViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(values);
    EXPECT_EQ(values->title(), "C01難度");  // the attribute chosen
    // Row 1 is the second value in the canned list, "進階", which becomes both the title of the next
    // page and the `itemVal` it sends.
    ASSERT_TRUE(driver().tapRow(values->tableView(), 0, 1).ok);
    clock().advance(hv::Seconds(0.35));
    settle();
    auto result = std::dynamic_pointer_cast<AttributeCoursewareViewController>(vc->navigationController()->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title(), "進階");
    auto sent = sentAction("queryCoursewareByAttrItemAndValue.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].json(),
              (Json{{"classNo", "C01"}, {"itemNo", "3"}, {"itemVal", "進階"}, {"page", 1}, {"limit", 10}}));
    EXPECT_EQ(result->list().rows().size(), 10u);
    // The ten rows served fill exactly one page of limit 10, and the footer already reports that
    // nothing more will come.
    EXPECT_EQ(result->list().paging().footer()->state(), hv::RefreshState::NoMoreData);

    // Back from the detail page: page 1 again.
    ASSERT_TRUE(driver().tapRow(result->tableView(), 0, 0).ok);
    clock().advance(hv::Seconds(0.35));
    EXPECT_EQ(openedDetails, std::vector<std::string>{"KJ1"});
    // Popping the detail page without animation brings the result page back at once. Its
    // reappearance is what sends the second request, which must start at page 1 rather than go on
    // to page 2.
    result->navigationController()->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(sentAction("queryCoursewareByAttrItemAndValue.action").size(), 2u);
    EXPECT_EQ(pageOf(sentAction("queryCoursewareByAttrItemAndValue.action")[1]).first, 1);
}

}  // namespace
