#pragma once
#include <memory>
#include <string>
#include <vector>

#include "mall/front/TabbedListsView.h"
#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/GroupGoods.h"
#include "platform/foundation/GeoDistance.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class DrawPageViewController;
class FlatSegmentedControl;
class ShopListView;

// The mall tab's front page: 優惠商家, 團購商品 and 一元奪寶 side by side in a paged
// scroll view, switched by the segment bar in the navigation bar or by swiping; each
// page reloads its list shown whenever the pager comes to rest on it. While it lives
// it follows the device position and keeps the last one for the shop rows.
class MallFrontViewController : public hv::ViewController, public hv::ScrollViewDelegate {
public:
    static constexpr const char* kStoryboard = "Groupon";
    static constexpr const char* kIdentifier = "grouponNew";
    // Where taps lead: the pages of their own boards.
    static constexpr const char* kDetailBoard = "Business";
    static constexpr const char* kGoodsDetail = "grouponDetails";
    static constexpr const char* kDrawDetail = "treasureDetails";
    static constexpr const char* kAnnouncedDetail = "publishingDetails";

    using GroupGoodsLists = TabbedListsView<GroupGoods>;
    using DrawLists = TabbedListsView<BonusGoodsInfo>;

    ~MallFrontViewController() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The segment bar's action: the pager moves to the chosen page.
    void pageChange();
    void scrollViewDidScroll(hv::ScrollView& scroll) override;

    const std::shared_ptr<FlatSegmentedControl>& segment() const { return segment_; }
    const std::shared_ptr<hv::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<ShopListView>& specialView() const { return specialView_; }
    const std::shared_ptr<GroupGoodsLists>& groupView() const { return groupView_; }
    const std::shared_ptr<DrawLists>& treasureView() const { return treasureView_; }

private:
    void startLocating();
    void located(const std::vector<hv::GeoPosition>& positions);
    void goodsChosen(const GroupGoods& goods);
    void drawChosen(const BonusGoodsInfo& item, const std::string& tag);

    std::shared_ptr<FlatSegmentedControl> segment_;
    std::shared_ptr<hv::ScrollView> mainScrollView_;
    std::shared_ptr<ShopListView> specialView_;
    std::shared_ptr<GroupGoodsLists> groupView_;
    std::shared_ptr<DrawLists> treasureView_;
    // Made once and reused for every draw tapped, one for each kind.
    std::shared_ptr<DrawPageViewController> treasureCon_, publishingCon_;
    bool shopsLoaded_ = false;
};
