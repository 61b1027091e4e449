#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/records/ShopInfo.h"
#include "mall/records/Coupon.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class ViewController;
struct HttpError;
}  // namespace hv
class CouponChoiceDelegate;

// The panel of the user's coupons usable at the shop of the order, one tick at most. A
// tap asks the delegate first: the tick moves only when it takes the coupon, so the
// ticks always show what the order holds. Ticks follow coupons, not rows, through a
// reload of the list.
class CouponChooserView : public hv::View, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kPath = "grouponAu/coupon_queryUserCouponList.action";
    static constexpr double kRowHeight = 88;

    static std::shared_ptr<CouponChooserView> initWithFrame(hv::Rect frame);
    explicit CouponChooserView(hv::Rect frame);
    const char* kind() const override { return "CouponView"; }

    void setDelegate(std::weak_ptr<CouponChoiceDelegate> delegate) { delegate_ = std::move(delegate); }
    // The screen failures are shown for.
    void setHost(std::weak_ptr<hv::ViewController> host) { host_ = std::move(host); }
    void setShop(const ShopInfo& shop) { shop_ = shop; }
    // Asks for the coupons (with network; the host sees to the login).
    void loadData();
    // The tick taken off without asking anyone (the order dropped the coupon itself).
    void clearTick();

    const std::vector<Coupon>& datas() const { return datas_; }
    const std::shared_ptr<hv::TableView>& tab() const { return tab_; }
    const std::shared_ptr<hv::Button>& closeBtn() const { return closeBtn_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return datas_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void couponsArrived(const hv::Json& answer);
    void couponsFailed(const hv::HttpError& error);

    std::shared_ptr<hv::TableView> tab_;
    std::shared_ptr<hv::Button> closeBtn_;
    std::weak_ptr<CouponChoiceDelegate> delegate_;
    std::weak_ptr<hv::ViewController> host_;
    ShopInfo shop_;
    std::vector<Coupon> datas_;
    std::optional<long long> ticked_;  // the userCouponId ticked
};
