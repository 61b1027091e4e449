#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class ImageView;
class Label;
class View;
}  // namespace hv
class CarouselView;

// One shop of the mall: its pictures, name, grade, address and a telephone icon that
// offers its numbers for a call, a row to its coupons, and below them its wares, each
// opening the ware's page. Every appearance writes the labels from the shop held and
// asks the shop's data and its wares again; the two answers come in either order.
class ShopPageViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "ShopInfoCon";
    static constexpr const char* kShopPath = "grouponNau/Shop_queryShopInfoById.action";
    static constexpr const char* kWaresPath = "grouponNau/Shop_queryWaresByShopId.action";
    static constexpr const char* kWarePage = "WareInfoCon";
    static constexpr const char* kCouponsPage = "shopCoupons";
    static constexpr long kWaresTableTag = 100;
    static constexpr double kHeaderHeight = 44;

    // The outer table's rows of the first section.
    enum Row : std::size_t { Pictures, Name, Grade, Address, Coupons, RowCount };

    ShopPageViewController();
    void setShop(const ShopInfo& shop) { shop_ = shop; }
    const ShopInfo& shop() const { return shop_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The telephone icon's tap: the sheet of the shop's numbers.
    void onClickImage();

    const std::shared_ptr<hv::TableView>& waresTableView() const { return waresTableView_; }
    const RecordList<ShopWares>& wares() const { return *wares_; }
    const std::shared_ptr<CarouselView>& imageFrame() const { return imageFrame_; }
    const std::shared_ptr<hv::View>& starView() const { return starView_; }
    const std::shared_ptr<hv::ImageView>& phoneImage() const { return phoneImage_; }
    const std::shared_ptr<hv::Label>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<hv::Label>& starLabel() const { return starLabel_; }
    const std::shared_ptr<hv::Label>& addressLabel() const { return addressLabel_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void buildCells();
    void writeLabels();
    void shopArrived(const hv::Json& answer);
    void waresArrived(const hv::Json& answer);
    void openWare(const ShopWares& ware);
    // The height of the row that holds the wares: 70 a ware, 44 for the empty row.
    double waresRowHeight() const;

    ShopInfo shop_;
    std::optional<ShopWares> ware_;  // the ware last chosen
    std::shared_ptr<hv::TableView> waresTableView_;
    std::shared_ptr<RecordList<ShopWares>> wares_;
    std::shared_ptr<CarouselView> imageFrame_;
    std::shared_ptr<hv::View> starView_, shopImgFrame_;
    std::shared_ptr<hv::ImageView> phoneImage_;
    std::shared_ptr<hv::Label> shopNameLabel_, starLabel_, addressLabel_;
    hv::TableViewCellPtr cells_[RowCount];
    hv::TableViewCellPtr waresCell_;
};
