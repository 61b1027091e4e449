#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/GrouponCategory.h"
#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "platform/ui/ViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class Label;
class ScrollView;
class SegmentedControl;
class TableView;
}  // namespace hv
class CategorySortMenu;
struct MenuPath;

// The older mall front page: shops ("商家") and deals ("優惠") side by side, each under
// a category and sort bar, a line with the current search term and a paged list. The
// search button opens the keyword page; a term it brings back is sent by the next
// pull-down of its tab and dropped by the one after. Rows open the older shop and
// ware pages. The sort order chosen on either bar is sent by both lists.
class ShopsAndDealsViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Groupon";
    static constexpr const char* kIdentifier = "GrouponViewController";
    static constexpr const char* kFrontPath = "nau/groupon_queryGrouponInfos.action";
    static constexpr const char* kWaresPath = "nau/groupon_queryWaresByCategoryNo.action";
    static constexpr const char* kShopsPath = "nau/groupon_queryShopByCategoryNo.action";
    static constexpr double kMenuHeight = 40;
    static constexpr double kTermLineHeight = 40;
    enum Tab { Shops = 0, Deals = 1 };

    // "智能排序" A, "好評優先" C, "價格優惠" B; anything else none.
    static std::string sortCode(const std::string& name);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void reloadView();
    void pageChange();
    void enterSearchPage();
    // The keyword page's report: the term of the tab shown, sent by its next pull-down.
    void searchCondition(const std::string& term);

    Tab selectedTab() const;
    CategorySortMenu& menu(Tab tab) const { return *panes_[tab].menu; }
    const std::shared_ptr<hv::TableView>& table(Tab tab) const { return panes_[tab].table; }
    const std::shared_ptr<hv::Label>& termLine(Tab tab) const { return panes_[tab].termLine; }
    const std::string& condition(Tab tab) const { return panes_[tab].condition; }
    bool built() const { return built_; }

private:
    struct Pane {
        std::shared_ptr<hv::View> view;
        std::shared_ptr<CategorySortMenu> menu;
        std::shared_ptr<hv::TableView> table;
        std::shared_ptr<hv::Label> termLine;
        std::string categoryNo;
        std::string condition;
        bool termIsNew = false;  // brought back and not yet sent by a pull-down
    };
    void frontArrived(const hv::Json& answer);
    void buildPane(Tab tab);
    void menuChose(Tab tab, const MenuPath& path);
    // The query of a page; a first page settles which search term goes with it.
    hv::Json queryOf(Tab tab);
    void pulled(Tab tab);
    void loadFirstPage(Tab tab);
    void showTermLine(Tab tab, double height);

    bool built_ = false;
    std::string sortCode_;
    std::vector<GrouponCategory> citys_;
    std::vector<std::string> genders_;
    Pane panes_[2];
    std::shared_ptr<RecordList<ShopInfo>> shops_;
    std::shared_ptr<RecordList<ShopWares>> deals_;
    std::shared_ptr<hv::SegmentedControl> segControl_;
    std::shared_ptr<hv::ScrollView> scrollView_;
};
