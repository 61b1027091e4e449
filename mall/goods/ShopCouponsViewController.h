#pragma once
#include <memory>
#include <optional>
#include <set>

#include "core/records/ShopInfo.h"
#include "mall/records/Coupon.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
struct HttpError;
}

// The coupons one shop offers, a section each under the "card_head" picture; 領取 takes
// one for the logged-in user. Asked again on every appearance. A coupon the server
// refused to give stays refused on this page however its row is reused, and its 領取
// is off while its take is under way.
class ShopCouponsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "shopCoupons";
    static constexpr const char* kCouponsPath = "grouponNau/queryShopCouponList.action";
    static constexpr const char* kTakePath = "grouponAu/coupon_saveUserCoupon.action";
    static constexpr double kHeaderPictureHeight = 150;
    static constexpr double kGapHeight = 10;

    ShopCouponsViewController();
    void setShop(const ShopInfo& shop) { shop_ = shop; }
    const ShopInfo& shop() const { return shop_; }
    const RecordList<Coupon>& datas() const { return *datas_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // 領取 of the coupon at `section`.
    void btnAction(std::size_t section);

    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;

private:
    void queryShopGard();
    void couponsArrived(const hv::Json& answer);
    void taken(long long couponId, const hv::Json& answer);
    void takeFailed(long long couponId, const hv::HttpError& error);

    ShopInfo shop_;
    std::shared_ptr<RecordList<Coupon>> datas_;
    std::set<long long> refused_;  // offers the server would not give this user
    std::set<long long> taking_;   // offers whose take is under way
};
