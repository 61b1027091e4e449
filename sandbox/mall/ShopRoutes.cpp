#include "sandbox/mall/ShopRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/mall/ShopCouponBook.h"

namespace hv::sandbox {

namespace {

// An employee's coupons with their shop's name, for the gift cards.
Answer withShopNames(const MallBook& mall, Json answer) {
    for (Json& coupon : answer["couponList"]) {
        const Json shop = mall.shopInfo(jsonInt(coupon, "shopInfoId", -1));
        if (const Json* info = jsonFind(shop, "shopInfo"); info && info->is_object())
            coupon["shopName"] = jsonText(*info, "shopName");
    }
    return Answer::json(answer);
}

}  // namespace

std::shared_ptr<ShopCouponBook> addShopRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book,
                                              const std::filesystem::path& seedFile) {
    auto coupons = std::make_shared<ShopCouponBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()),
        sandbox.sharedClock());
    const std::string open = "vlhb/grouponNau/";
    sandbox.handleRead(open + "Shop_queryShopInfoById.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.shopInfo(r.intParam("id", -1))); }, book);
    sandbox.handleRead(open + "Shop_queryWaresByShopId.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.waresOf(r.intParam("shopInfoId", -1))); }, book);
    // The offers are open to all, with a token or without.
    sandbox.handleRead(open + "queryShopCouponList.action", false,
        [](const Sandbox&, const Request& r, const ShopCouponBook& coupons) { return Answer::json(coupons.offersOf(r.intParam("keyword", -1))); }, coupons);
    // Taken for the token's employee, whatever the body names as user or creator, and
    // under the offer's own per-person limit, not the one the body carries.
    // The copy is the offer's: the body names only which.
    static const RecordColumns takenColumns = [] {
        RecordColumns taken("優惠券不存在！");
        taken.wholeNumber("shopCouponId").needed();
        return taken;
    }();
    sandbox.handle("vlhb/grouponAu/coupon_saveUserCoupon.action", Sandbox::Writes, [coupons](const Request& r) {
        const Json body = r.json();
        const Json* userCoupon = jsonFind(body, "userCoupon");
        const auto built = StoredRecordBuilder::build(userCoupon ? *userCoupon : Json(), takenColumns);
        if (!built) return Answer::refusal(*built.refused);
        return coupons->take(r.userNo, jsonInt(built.record, "shopCouponId"));
    });
    // The token's employee's own coupons, with their shop's name for the gift cards.
    sandbox.handleRead("vlhb/grouponAu/coupon_queryUserCouponList.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ShopCouponBook& taken, const MallBook& mall) {
        return withShopNames(mall, taken.usableAt(r.userNo, r.intParam("keyword", -1)));
    }, coupons, book);
    sandbox.handleRead("vlhb/grouponAu/coupon_queryUserCouponListByState.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ShopCouponBook& taken, const MallBook& mall) {
        const long long page = r.intParamIn("page", 1, 100000).value_or(1);
        const long long size = r.intParamIn("pageSize", 1, 100).value_or(10);
        return withShopNames(mall, taken.byState(r.userNo, r.param("keyword"), page, size));
    }, coupons, book);
    return coupons;
}

}  // namespace hv::sandbox
