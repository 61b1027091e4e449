#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "core/Money.h"
#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "mall/order/AddressChoiceDelegate.h"
#include "mall/order/CouponChoiceDelegate.h"
#include "mall/records/Coupon.h"
#include "mall/records/UserAddress.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class ImageView;
class Label;
struct HttpError;
}  // namespace hv
class CouponChooserView;
class GiftCardRow;
class TiltingPanelPresenter;

// The last step before a ware is ordered: the delivery address, the ware with its unit
// price, quantity and subtotal under its shop's name, one of the user's coupons of that
// shop, the payable total and 提交訂單, which ends on the payment code. The total is
// worked out from the quantity, the price and the coupon whenever one of them changes.
class OrderConfirmViewController : public hv::ViewController,
                                   public hv::TableViewDataSource,
                                   public hv::TableViewDelegate,
                                   public LoginViewControllerDelegate,
                                   public AddressChoiceDelegate,
                                   public CouponChoiceDelegate {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "BuyActionTabVC";
    static constexpr const char* kOrderPath = "grouponAu/Shop_insertNewOrder.action";
    static constexpr const char* kNoAddressText = "請維護收貨地址信息，待優化";
    static constexpr const char* kBelowThreshold = "訂單金額不足,不能使用";
    static constexpr const char* kNeedsAddress = "請先選擇收貨地址";
    static constexpr double kFooterHeight = 44;
    static constexpr double kCardHeight = 88;

    OrderConfirmViewController();
    ~OrderConfirmViewController() override;
    void setWare(const ShopWares& ware) { ware_ = ware; }
    void setShop(const ShopInfo& shop) { shop_ = shop; }
    void setDefaultAddress(const UserAddress& address) { defaultAddress_ = address; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void add();
    void del();
    void showCoupon();
    void close();
    void commitOrder();
    void openAddressList();

    void reloadAddress(const UserAddress& address) override;
    bool selectedCoupon(const Coupon* coupon) override;
    void backAndSkip(LoginViewController& login) override;

    long long quantity() const { return quantity_; }
    Money payable() const;
    const std::optional<Coupon>& currentCoupon() const { return currentCoupon_; }
    const std::shared_ptr<CouponChooserView>& popView() const { return popView_; }
    // What the page shows: the address row, the ware's figures and the payable total.
    const std::shared_ptr<hv::Label>& addrLab() const { return addrLab_; }
    const std::shared_ptr<hv::Label>& goodsNumLab() const { return goodsNumLab_; }
    const std::shared_ptr<hv::Label>& goodsTotalLab() const { return goodsTotalLab_; }
    const std::shared_ptr<hv::Label>& priceTotalLab() const { return priceTotalLab_; }
    const std::shared_ptr<hv::Label>& totalLab() const { return totalLab_; }
    const std::shared_ptr<hv::Button>& orderBtn() const { return orderBtn_; }
    const std::shared_ptr<hv::TableView>& table() const { return table_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void buildCells();
    void showAddress();
    void showWare();
    // `byPerson`: the person's own step, which alone may be told that a coupon dropped.
    void showFigures(bool byPerson);
    void queryUserDefaultPayAddress();
    void defaultAddressArrived(const hv::Json& answer);
    void orderPlaced(const hv::Json& answer);
    void orderFailed(const hv::HttpError& error);
    Money unitPrice() const;
    Money subtotal() const { return unitPrice() * quantity_; }

    ShopWares ware_;
    ShopInfo shop_;
    std::optional<UserAddress> defaultAddress_;
    std::optional<Coupon> currentCoupon_;
    long long quantity_ = 1;
    bool figuresShown_ = false;  // the quantity starts at 1 once; a return keeps it
    LoginGate loginGate_;

    std::shared_ptr<hv::TableView> table_;
    hv::TableViewCellPtr addressCell_, wareCell_, stepperCell_, sumCell_, couponCell_;
    std::shared_ptr<GiftCardRow> cardCell_;
    std::shared_ptr<hv::Label> nameLab_, telLab_, addrLab_, goodsNameLab_, attrLab_, priceLab_, goodsNumLab_, numLab_,
        goodsTotalLab_, priceTotalLab_, totalLab_;
    std::shared_ptr<hv::ImageView> goodsImg_;
    std::shared_ptr<hv::Button> addBtn_, delBtn_, orderBtn_;
    std::shared_ptr<hv::View> footView_;
    std::shared_ptr<CouponChooserView> popView_;
    std::shared_ptr<TiltingPanelPresenter> presenter_;
};
