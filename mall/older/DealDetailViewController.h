#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/records/ShopWares.h"
#include "platform/ui/TableViewController.h"

namespace hv {
struct HttpError;
class ImageView;
class Label;
class View;
}  // namespace hv
class CarouselView;
class FavoriteToggle;

// The older page of one ware, showing the record its opener holds (no ware query):
// pictures, name, prices, whole stars, validity, shop name and address, usage rule.
// The telephone icon offers the shop's numbers, the shop name opens the older shop
// page, and the bar button keeps the ware as a favourite.
class DealDetailViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Groupon";
    static constexpr const char* kIdentifier = "grouponWares";
    static constexpr const char* kShopPage = "grouponShopDetail";
    static constexpr const char* kShopPath = "nau/groupon_queryShopById.action";

    enum Section : std::size_t { Prices, Validity, UsageRule, Shop, SectionCount };

    DealDetailViewController();
    void setWares(const ShopWares& wares) { wares_ = wares; }
    const ShopWares& wares() const { return wares_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The shop name's tap: asks for the shop and opens its page (a tap while asking
    // is ignored).
    void shopNameTapped();
    // The telephone icon's tap.
    void onClickImage();

    const FavoriteToggle& favorite() const { return *favorite_; }
    const std::shared_ptr<CarouselView>& imageFrame() const { return imageFrame_; }
    const std::shared_ptr<hv::View>& starImage() const { return starImage_; }
    const std::shared_ptr<hv::Label>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<hv::Label>& validDateStartLabel() const { return validDateStartLabel_; }
    const std::shared_ptr<hv::Label>& waresOldPriceLabel() const { return waresOldPriceLabel_; }
    const std::shared_ptr<hv::Label>& waresPrePriceLabel() const { return waresPrePriceLabel_; }
    const std::shared_ptr<hv::Label>& usageRuleLabel() const { return usageRuleLabel_; }
    int usageRuleHeight() const { return usageRuleHeight_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return SectionCount; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;

private:
    void buildCells();
    void shopArrived(const hv::Json& answer);
    void shopFailed(const hv::HttpError& error);

    ShopWares wares_;
    int usageRuleHeight_ = 0;
    bool askingShop_ = false;
    std::shared_ptr<FavoriteToggle> favorite_;
    std::shared_ptr<CarouselView> imageFrame_;
    hv::TableViewCellPtr cells_[SectionCount];
    std::shared_ptr<hv::View> starImage_;
    std::shared_ptr<hv::Label> waresNameLabel_, waresPrePriceLabel_, waresOldPriceLabel_, validDateStartLabel_,
        validDateEndLabel_, shopNameLabel_, addressLabel_, usageRuleLabel_;
    std::shared_ptr<hv::ImageView> phoneImage_;
};
