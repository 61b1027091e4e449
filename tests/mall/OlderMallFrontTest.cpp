#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Navigator.h"
#include "core/SearchHistory.h"
#include "mall/older/CategorySortMenu.h"
#include "mall/older/MallSearchViewController.h"
#include "mall/older/ShopsAndDealsViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;
using hv::jsonInt;
using hv::jsonText;
using Front = ShopsAndDealsViewController;

Json frontCategories() {
    return Json::array({{{"categoryNo", "01"},
                         {"categoryName", "美食"},
                         {"childs", Json::array({{{"categoryNo", "0101"}, {"categoryName", "中餐"}, {"categroyNoUp", "01"}},
                                                 {{"categoryNo", "0102"}, {"categoryName", "火鍋"}, {"categroyNoUp", "01"}}})}},
                        {{"categoryNo", "02"}, {"categoryName", "休閒娛樂"}}});
}

std::vector<Json> frontShops(int count) {
    std::vector<Json> shops;
    for (int i = 1; i <= count; ++i)
        shops.push_back(Json{{"shopInfoId", 100 + i}, {"shopName", "商家" + std::to_string(i)}, {"addressDetail", "北門"}});
    return shops;
}

std::vector<Json> frontWares(int count) {
    std::vector<Json> wares;
    for (int i = 1; i <= count; ++i)
        wares.push_back(Json{{"shopWaresId", 3000 + i},
                             {"waresName", "優惠" + std::to_string(i)},
                             {"waresPrefPrice", 10},
                             {"waresOldPrice", 20},
                             {"shop", {{"shopName", "北門家常菜館"}}}});
    return wares;
}

class OlderMallFrontTest : public hv::test::AppFixture {
protected:
    void openFront(int shops = 25, int wares = 3) {
        answer(Front::kFrontPath, Json{{"categorys", frontCategories()}, {"wares", Json::array()}, {"shops", Json::array()}});
        answerPaged(Front::kShopsPath, "shops", frontShops(shops));
        answerPaged(Front::kWaresPath, "wares", frontWares(wares));
        page_ = Navigator::make<Front>(Front::kStoryboard, Front::kIdentifier, Json::object());
        ASSERT_TRUE(page_);
        window_ = show(page_);
        settle();
        ASSERT_TRUE(page_->built());
    }
    // The body of the last query of a list.
    Json lastQuery(const char* path) const {
        auto all = sent(path);
        return all.empty() ? Json() : all.back().json().value_or(Json());
    }
    std::size_t queries(const char* path) const { return sent(path).size(); }
    void choose(const std::string& column, const std::string& row) {
        ASSERT_TRUE(driver().tap(column).ok) << column;
        settle();
        ASSERT_TRUE(driver().tap(row).ok) << row;
        settle();
    }

    std::shared_ptr<Front> page_;
    std::shared_ptr<hv::Window> window_;
};

// The sort order chosen on either bar goes with every later query of both lists: a
// choice, a pull-down and a load-more alike.
TEST_F(OlderMallFrontTest, TheChosenSortOrderGoesWithEveryQueryOfBothTabs) {
    ASSERT_NO_FATAL_FAILURE(openFront());
    struct Case { const char* name; const char* code; } cases[] = {{"好評優先", "C"}, {"價格優惠", "B"}, {"智能排序", "A"}};
    std::string shown = "智能排序";
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(choose(shown, c.name));
        shown = c.name;
        EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "sortManner"), c.code) << c.name;
        EXPECT_EQ(page_->menu(Front::Shops).titleOf(1), c.name);
        EXPECT_FALSE(page_->menu(Front::Shops).isShown());
    }
    ASSERT_NO_FATAL_FAILURE(choose("智能排序", "好評優先"));
    ASSERT_TRUE(driver().pull(page_->table(Front::Shops)).ok);
    settle();
    EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "sortManner"), "C");
    ASSERT_TRUE(driver().loadMore(page_->table(Front::Shops)).ok);
    settle();
    EXPECT_EQ(jsonInt(lastQuery(Front::kShopsPath), "page"), 2);
    EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "sortManner"), "C");

    ASSERT_TRUE(driver().tap("優惠").ok);
    settle();
    ASSERT_TRUE(driver().pull(page_->table(Front::Deals)).ok);
    settle();
    EXPECT_EQ(jsonText(lastQuery(Front::kWaresPath), "sortManner"), "C");
}

// "全部分類" sends an empty number; a parent with children sends nothing and keeps the
// list open for its children; a child is sent and names the column.
TEST_F(OlderMallFrontTest, ACategoryIsSentOnceItIsALeaf) {
    ASSERT_NO_FATAL_FAILURE(openFront());
    auto& menu = page_->menu(Front::Shops);
    ASSERT_TRUE(driver().tap("全部分類").ok);
    settle();
    auto offered = rowsToTap();
    for (const char* name : {"全部分類", "美食", "休閒娛樂"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;

    const std::size_t before = queries(Front::kShopsPath);
    ASSERT_TRUE(driver().tap("美食").ok);
    settle();
    EXPECT_EQ(queries(Front::kShopsPath), before);
    EXPECT_TRUE(menu.isShown());
    ASSERT_TRUE(driver().tap("火鍋").ok);
    settle();
    EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "categoryNo"), "0102");
    EXPECT_EQ(menu.titleOf(0), "火鍋");
    EXPECT_FALSE(menu.isShown());

    ASSERT_NO_FATAL_FAILURE(choose("火鍋", "全部分類"));
    Json query = lastQuery(Front::kShopsPath);
    ASSERT_TRUE(query.contains("categoryNo"));
    EXPECT_EQ(jsonText(query, "categoryNo"), "");
    EXPECT_EQ(jsonInt(query, "page"), 1);
}

// A list ends when its rows reach the total: 25 shops take two load-mores, 10 deals
// none; once ended, a scroll to the end asks nothing.
TEST_F(OlderMallFrontTest, AListEndsWhenItsRowsReachTheTotal) {
    ASSERT_NO_FATAL_FAILURE(openFront(25, 10));
    for (int page : {2, 3}) {
        ASSERT_TRUE(driver().loadMore(page_->table(Front::Shops)).ok);
        settle();
        EXPECT_EQ(jsonInt(lastQuery(Front::kShopsPath), "page"), page);
    }
    EXPECT_EQ(page_->table(Front::Shops)->numberOfRowsInSection(0), 25u);
    const std::size_t shopQueries = queries(Front::kShopsPath);
    driver().loadMore(page_->table(Front::Shops));
    settle();
    EXPECT_EQ(queries(Front::kShopsPath), shopQueries);
    EXPECT_NE(driver().screen().find("No more data"), std::string::npos);

    ASSERT_TRUE(driver().tap("優惠").ok);
    settle();
    const std::size_t dealQueries = queries(Front::kWaresPath);
    driver().loadMore(page_->table(Front::Deals));
    settle();
    EXPECT_EQ(queries(Front::kWaresPath), dealQueries);
}

// A list whose total shrank below the rows already shown still ends instead of asking
// for pages forever.
TEST_F(OlderMallFrontTest, AListEndsWhenTheTotalShrankBelowItsRows) {
    ASSERT_NO_FATAL_FAILURE(openFront(25, 3));
    // From now on the server counts 15 shops while a whole second page still comes.
    std::vector<Json> second = frontShops(20);
    second.erase(second.begin(), second.begin() + 10);
    for (auto& shop : second) shop["totalCount"] = 15;
    answer(Front::kShopsPath, Json{{"shops", second}});
    ASSERT_TRUE(driver().loadMore(page_->table(Front::Shops)).ok);
    settle();
    const std::size_t asked = queries(Front::kShopsPath);
    driver().loadMore(page_->table(Front::Shops));
    settle();
    EXPECT_EQ(queries(Front::kShopsPath), asked);
}

// A term brought back from the search page is sent by the pull-down that the return
// starts, with the line naming it 40 points high; the next pull-down drops it.
TEST_F(OlderMallFrontTest, ASearchTermGoesWithOnePullDown) {
    ASSERT_NO_FATAL_FAILURE(openFront());
    ASSERT_TRUE(driver().tap("搜索").ok);
    driver().advance(0.5);
    auto search = std::dynamic_pointer_cast<MallSearchViewController>(page_->navigationController()->topViewController());
    ASSERT_TRUE(search);
    auto typed = driver().type(search->searchBar()->field(), "火鍋");
    ASSERT_TRUE(typed.ok) << typed.message;
    auto returned = driver().pressReturn(search->searchBar()->field());
    ASSERT_TRUE(returned.ok) << returned.message;
    settle();
    driver().advance(0.5);
    settle();
    EXPECT_EQ(page_->navigationController()->topViewController(), page_);
    EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "condition"), "火鍋");
    EXPECT_EQ(page_->termLine(Front::Shops)->frame().height(), Front::kTermLineHeight);
    EXPECT_EQ(page_->termLine(Front::Shops)->text(), "  當前搜索條件為:\"火鍋\",下拉可清空搜索條件。");

    ASSERT_TRUE(driver().pull(page_->table(Front::Shops)).ok);
    settle();
    EXPECT_FALSE(lastQuery(Front::kShopsPath).contains("condition"));
    EXPECT_EQ(page_->termLine(Front::Shops)->frame().height(), 0);
    EXPECT_EQ(page_->condition(Front::Shops), "");
}

// The search page offers the history the courseware search shares: a text another
// search page kept since this one opened survives this one's search, a text kept
// already is not kept twice, and a picked text goes back to the front page.
TEST_F(OlderMallFrontTest, TheSearchPageSharesItsHistoryAndKeepsEachTextOnce) {
    ASSERT_NO_FATAL_FAILURE(openFront());
    SearchHistory elsewhere;
    elsewhere.load();
    ASSERT_TRUE(elsewhere.add("奶茶"));
    ASSERT_TRUE(driver().tap("搜索").ok);
    driver().advance(0.5);
    auto search = std::dynamic_pointer_cast<MallSearchViewController>(page_->navigationController()->topViewController());
    ASSERT_TRUE(search);
    // The courseware search keeps a text while this page is open.
    ASSERT_TRUE(elsewhere.add("課件"));
    ASSERT_TRUE(driver().type(search->searchBar()->field(), "奶茶").ok);
    ASSERT_TRUE(driver().pressReturn(search->searchBar()->field()).ok);
    settle();
    driver().advance(0.5);
    settle();
    SearchHistory kept;
    kept.load();
    EXPECT_EQ(kept.searches(), (std::vector<std::string>{"奶茶", "課件"}));
    EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "condition"), "奶茶");

    ASSERT_TRUE(driver().tap("搜索").ok);
    driver().advance(0.5);
    ASSERT_TRUE(driver().tap("課件").ok);
    settle();
    driver().advance(0.5);
    settle();
    EXPECT_EQ(jsonText(lastQuery(Front::kShopsPath), "condition"), "課件");
    kept.load();
    EXPECT_EQ(kept.searches().size(), 2u);
}

// The drop-down's geometry: six rows at most when it opens; the parent pair cannot be
// dragged taller, the sort list can show all its rows; a released drag closes it. The
// dimmed background starts clear, so the first opening does not flash black.
TEST_F(OlderMallFrontTest, TheDropDownOpensSixRowsAndOnlyTheSortListDragsTaller) {
    auto host = std::make_shared<hv::ViewController>();
    auto window = show(host);
    auto holder = std::make_shared<hv::View>(hv::Rect(0, 0, 375, 600));
    host->view()->addSubview(holder);
    auto menu = CategorySortMenu::make(hv::Point{0, 0}, 40);
    for (int i = 0; i < 10; ++i) {
        GrouponCategory category;
        category.categoryNo = std::to_string(i);
        category.categoryName = "類別" + std::to_string(i);
        menu->categoryParent.push_back(category);
        menu->categorySort.push_back("排序" + std::to_string(i));
    }
    menu->numberOfColumns = [] { return 2; };
    menu->titleFor = [](const MenuPath& p) { return std::optional<std::string>(p.column == 0 ? "全部分類" : "排序0"); };
    menu->build();
    holder->addSubview(menu);
    EXPECT_EQ(menu->backgroundView()->alpha(), 0);

    menu->menuTapped(0);
    driver().advance(0.5);
    EXPECT_EQ(menu->parentList()->frame().height(), 228);
    EXPECT_EQ(menu->childList()->frame().height(), 228);
    EXPECT_DOUBLE_EQ(menu->backgroundView()->alpha(), CategorySortMenu::kDimmedAlpha);
    menu->bottomTouchMoved(60, false);
    EXPECT_EQ(menu->parentList()->frame().height(), 228);

    menu->menuTapped(1);
    driver().advance(0.5);
    EXPECT_EQ(menu->sortList()->frame().height(), 228);
    EXPECT_EQ(menu->parentList()->superview(), nullptr);
    menu->bottomTouchMoved(152, false);
    EXPECT_EQ(menu->sortList()->frame().height(), 380);
    EXPECT_EQ(menu->sortHandle()->frame().y(), 40 + 380);
    menu->bottomTouchMoved(10, false);
    EXPECT_EQ(menu->sortList()->frame().height(), 380);
    menu->bottomTouchMoved(0, true);
    EXPECT_FALSE(menu->isShown());
    driver().advance(0.5);
    EXPECT_EQ(menu->sortList()->superview(), nullptr);
    EXPECT_EQ(menu->backgroundView()->superview(), nullptr);

    // The dimmed screen below an open list reads as what a tap on it does.
    menu->menuTapped(0);
    driver().advance(0.5);
    EXPECT_NE(driver().screen().find("tap: 關閉"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("關閉")) << driver().screen();
    EXPECT_FALSE(menu->isShown());
}

// A tap at x picks the column under it, the boundary belonging to the right one.
TEST_F(OlderMallFrontTest, ATapOpensTheColumnUnderIt) {
    struct Case { double x; int column; } cases[] = {{0, 0}, {187.4, 0}, {187.5, 1}, {0.99 * 375, 1}, {375, 1}};
    for (const auto& c : cases) EXPECT_EQ(CategorySortMenu::columnAt(c.x, 375, 2), c.column) << c.x;
}

}  // namespace
