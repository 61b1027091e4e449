#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class ImageView;
class Label;
class View;
}  // namespace hv
class CarouselView;
class FavoriteToggle;

// The older page of one shop: its pictures, a row with name, address, whole stars and
// a telephone icon, the wares the shop record carries ("優惠信息", each opening the
// older ware page) and the shop's remark ("其他"), with the shop kept as a favourite.
// It shows the record its opener hands it and asks for no wares of its own.
class ShopDetailsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Groupon";
    static constexpr const char* kIdentifier = "grouponShopDetail";
    static constexpr const char* kWarePage = "grouponWares";
    static constexpr double kShopRowHeight = 117;
    static constexpr double kWareRowHeight = 80;
    static constexpr double kHeaderHeight = 36;

    ShopDetailsViewController();
    void setShop(const ShopInfo& shop) { shop_ = shop; }
    const ShopInfo& shop() const { return shop_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The telephone icon's tap: the sheet of the shop's numbers.
    void onClickImage();

    const std::vector<ShopWares>& wares() const { return wares_; }
    const FavoriteToggle& favorite() const { return *favorite_; }
    const std::shared_ptr<CarouselView>& imageFrame() const { return imageFrame_; }
    double remarkHeight() const { return remarkHeight_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    hv::TableViewCellPtr shopCell();

    ShopInfo shop_;
    std::vector<ShopWares> wares_;
    std::string remark_;
    double remarkHeight_ = 0;
    std::shared_ptr<FavoriteToggle> favorite_;
    std::shared_ptr<CarouselView> imageFrame_;
    hv::TableViewCellPtr shopCell_;
    std::shared_ptr<hv::Label> shopNameLabel_, addressLabel_;
    std::shared_ptr<hv::View> starImage_;
    std::shared_ptr<hv::ImageView> phoneImage_;
};
