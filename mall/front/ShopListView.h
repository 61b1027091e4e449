#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/GrouponCategory.h"
#include "core/records/ShopInfo.h"
#include "mall/records/BusinessCircle.h"
#include "mall/records/ShopOrderCondition.h"
#include "platform/ui/View.h"
#include "ui/lists/RecordList.h"
#include "ui/menus/DropdownMenuController.h"

namespace hv {
class TableView;
class ViewController;
}  // namespace hv

// The mall's shops, ten a page, under a strip of three drop-down filters: category,
// business circle and sort order. A filter choice starts again at page 1 with the
// device's stored position; the two filter trees are asked at creation and again after
// each choice. A tapped shop opens the shop page on the owner's navigation stack.
class ShopListView : public hv::View, public DropdownMenuDelegate {
public:
    static constexpr const char* kShopsPath = "grouponNau/Shop_queryShopsWithConditions.action";
    static constexpr const char* kCategoryPath = "grouponNau/Shop_queryShopCategory.action";
    static constexpr const char* kCirclePath = "grouponNau/Shop_queryBusinessCircle.action";
    static constexpr const char* kAll = "all";
    static constexpr double kMenuHeight = 40;

    // Made with the trees asked for; `owner` is the screen shops open from.
    static std::shared_ptr<ShopListView> make(hv::Rect frame, std::weak_ptr<hv::ViewController> owner);
    explicit ShopListView(hv::Rect frame);
    const char* kind() const override { return "ShopListView"; }

    // The pull-down's action (page 1), also run after every filter choice.
    void headerRereshing();
    // Starts the pull-down as the host does when its pager rests on this page.
    void beginRefreshing();
    void loadMoreData();
    void dropdownSelectedLeftIndex(const std::string& index, const std::vector<std::string>& values) override;

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<DropdownMenuController>& dropdownMenu() const { return dropdownMenu_; }
    RecordList<ShopInfo>& list() const { return *list_; }
    const std::string& category() const { return category_; }
    const std::string& circle() const { return circle_; }
    const std::string& orderBy() const { return orderBy_; }
    const std::vector<GrouponCategory>& categories() const { return lLeftItem_; }
    const std::vector<BusinessCircle>& circles() const { return cLeftItem_; }

private:
    void setUp(std::weak_ptr<hv::ViewController> owner);
    void queryCategoryData();
    void queryCircleData();
    void categoriesArrived(const hv::Json& answer);
    void circlesArrived(const hv::Json& answer);
    void treeFailed(const hv::HttpError& error);
    void openShop(const ShopInfo& shop);
    hv::Json queryParams() const;

    std::weak_ptr<hv::ViewController> owner_;
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<DropdownMenuController> dropdownMenu_;
    std::shared_ptr<RecordList<ShopInfo>> list_;
    std::vector<ShopOrderCondition> orderItems_ = ShopOrderCondition::all();
    std::vector<GrouponCategory> lLeftItem_;
    std::vector<std::vector<GrouponCategory>> lRightItem_;
    std::vector<BusinessCircle> cLeftItem_;
    std::vector<std::vector<BusinessCircle>> cRightItem_;
    std::string category_ = kAll, circle_ = kAll, orderBy_ = kAll;
    std::optional<std::string> locationX_, locationY_;
};
