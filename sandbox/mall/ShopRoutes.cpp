#include "sandbox/mall/ShopRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/mall/ShopCouponBook.h"

namespace hv::sandbox {

void addShopRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book, const std::filesystem::path& seedFile) {
    auto coupons = std::make_shared<ShopCouponBook>(
        seedFile.empty() ? Json::object() : parseJson(readFileBytes(seedFile)).value_or(Json::object()));
    const std::string open = "vlhb/grouponNau/";
    sandbox.handle(open + "Shop_queryShopInfoById.action",
                   [book](const Request& r) { return Answer::json(book->shopInfo(r.intParam("id", -1))); }, false);
    sandbox.handle(open + "Shop_queryWaresByShopId.action",
                   [book](const Request& r) { return Answer::json(book->waresOf(r.intParam("shopInfoId", -1))); },
                   false);
    // The offers are open to all, with a token or without.
    sandbox.handle(open + "queryShopCouponList.action",
                   [coupons](const Request& r) { return Answer::json(coupons->offersOf(r.intParam("keyword", -1))); },
                   false);
    // Taken for the token's employee, whatever the body names as user or creator, and
    // under the offer's own per-person limit, not the one the body carries.
    sandbox.handle("vlhb/grouponAu/coupon_saveUserCoupon.action", [coupons](const Request& r) {
        const Json body = r.json();
        const Json* userCoupon = jsonFind(body, "userCoupon");
        long long offer = -1;
        if (userCoupon && userCoupon->is_object()) offer = jsonInt(*userCoupon, "shopCouponId", -1);
        return coupons->take(r.userNo, offer);
    });
}

}  // namespace hv::sandbox
