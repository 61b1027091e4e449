#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "core/records/WaresSetType.h"
#include "mall/records/WareComment.h"
#include "mall/ware/QuantityPanelViewController.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Button;
class ImageView;
class Label;
class View;
struct HttpError;
}  // namespace hv
class CarouselView;

// One ware of a shop, the road from the shop to an order: pictures, name, prices and
// sold count, stars, the shop with its distance and call sheet, the set menus, the
// validity and usage times and rule, the first comment (which leads to all of them),
// the description page and buying. Every appearance asks the ware again. Buying goes
// through the login, then the quantity panel laid over the page; the order placed
// ends on the payment code page.
class WarePageViewController : public hv::TableViewController,
                               public LoginViewControllerDelegate,
                               public QuantityPanelDelegate {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "WareInfoCon";
    static constexpr const char* kWarePath = "grouponNau/Shop_queryWaresInfo.action";
    static constexpr const char* kOrderPath = "grouponAu/Shop_insertNewOrder.action";
    static constexpr const char* kLoginEntry = "WI";
    static constexpr const char* kBuyTitle = "立即購買";
    static constexpr const char* kConfirmOrderTitle = "提交訂單";
    static constexpr const char* kDescriptionTitle = "查看圖文詳情";
    static constexpr long kSetTableTag = 100;
    static constexpr long kCommentTableTag = 200;
    static constexpr double kLineHeight = 44;

    enum Section : std::size_t { Pictures, Shop, Sets, Usage, Comments, SectionCount };

    WarePageViewController();
    void setWare(ShopWares ware) { ware_ = std::move(ware); }
    const ShopWares& ware() const { return ware_; }
    const ShopInfo& shop() const { return shop_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The buy control: the login first, then the quantity panel.
    void submit();
    void pay(const std::string& quantity, const std::string& totalPrice) override;
    void dismissQuantityPanel() override;
    void backAndSkip(LoginViewController& login) override;
    // The telephone icon: the sheet of the shop's numbers.
    void onClickImage();

    // The set table's height: 44 a set and 44 an item of it.
    double heightForTableView() const;
    // The comment block's height: the first comment's, 0 without one.
    double commentBlockHeight() const;

    const std::vector<WaresSetType>& setMenus() const { return setArr_; }
    const std::vector<WareComment>& comments() const { return commentArr_; }
    const std::shared_ptr<QuantityPanelViewController>& quantityPanel() const { return panel_; }
    const std::shared_ptr<hv::TableView>& setTableView() const { return setTableView_; }
    const std::shared_ptr<hv::TableView>& commentTableView() const { return commentTableView_; }
    const std::shared_ptr<CarouselView>& imageFrame() const { return imageFrame_; }
    const std::shared_ptr<hv::Label>& wareNameLabel() const { return wareNameLabel_; }
    const std::shared_ptr<hv::Label>& prePriceLabel() const { return prePriceLabel_; }
    const std::shared_ptr<hv::Label>& oldPriceLabel() const { return oldPriceLabel_; }
    const std::shared_ptr<hv::Label>& saleNumLabel() const { return saleNumLabel_; }
    const std::shared_ptr<hv::Label>& starLabel() const { return starLabel_; }
    const std::shared_ptr<hv::Label>& availableDateLabel() const { return availableDateLabel_; }
    const std::shared_ptr<hv::Label>& availableTimeLabel() const { return availableTimeLabel_; }
    const std::shared_ptr<hv::Label>& ruleLabel() const { return ruleLabel_; }
    const std::shared_ptr<hv::Label>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<hv::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<hv::Label>& distanceLabel() const { return distanceLabel_; }

    std::size_t numberOfSectionsInTableView(hv::TableView& table) override;
    std::size_t numberOfRowsInSection(hv::TableView& table, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;
    std::optional<double> heightForFooterInSection(hv::TableView& table, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void buildCells();
    void wareArrived(const hv::Json& answer);
    void writeLabels();
    void orderPlaced(const hv::Json& answer);
    void orderFailed(const hv::HttpError& error);
    void openOrderConfirmation();
    void openDescription();
    void openComments();
    hv::Json wareAndShop() const;
    std::size_t rowsOf(std::size_t section) const;

    ShopWares ware_;
    ShopInfo shop_;
    std::vector<WaresSetType> setArr_;
    std::vector<WareComment> commentArr_;
    LoginGate loginGate_;
    std::shared_ptr<QuantityPanelViewController> panel_;
    std::shared_ptr<CarouselView> imageFrame_;
    std::shared_ptr<hv::View> waresImgFrame_, starView_, submitView_;
    std::shared_ptr<hv::ImageView> phoneView_;
    std::shared_ptr<hv::TableView> setTableView_, commentTableView_;
    std::shared_ptr<hv::Label> wareNameLabel_, prePriceLabel_, oldPriceLabel_, saleNumLabel_, starLabel_,
        availableDateLabel_, availableTimeLabel_, ruleLabel_, shopNameLabel_, addressLabel_, distanceLabel_;
    std::vector<std::vector<hv::TableViewCellPtr>> cells_;
};
