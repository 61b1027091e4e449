#include "sandbox/mall/WareRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/mall/ShopCouponBook.h"
#include "sandbox/mall/WareOrderBook.h"

namespace hv::sandbox {

std::shared_ptr<WareOrderBook> addWareRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book,
                                             std::shared_ptr<ShopCouponBook> coupons,
                                             std::shared_ptr<const CampusClock> clock, std::shared_ptr<OrderCodes> codes) {
    const std::string open = "vlhb/grouponNau/";
    sandbox.handleRead(open + "Shop_queryWaresInfo.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.wareInfo(r.intParam("shopWaresId", -1))); }, book);
    sandbox.handleRead(open + "Shop_queryAllCommets.action", false,
        [](const Sandbox&, const Request& r, const MallBook& book) { return Answer::json(book.wareComments(r)); }, book);
    auto orders = std::make_shared<WareOrderBook>(book, coupons, std::move(clock), std::move(codes));
    // The coupons held by orders that lapsed unpaid go back before anyone reads them.
    coupons->setBeforeReading([weak = std::weak_ptr<WareOrderBook>(orders)] {
        if (auto held = weak.lock()) held->shelf().lapseDue();
    });
    // An unpaid order lapses after its payment window; past this many waiting she pays or
    // lets one lapse first.
    orders->shelf().declareUnpaid(sandbox.ledger(), "unpaid ware orders", 20,
                                  "待付款的商家商品訂單已達20筆，請先付款或待其失效後再下單！",
                                  {"vlhb/grouponAu/Shop_insertNewOrder.action"});
    sandbox.handle("vlhb/grouponAu/Shop_insertNewOrder.action", Sandbox::Writes, [orders](const Request& r) { return orders->place(r); });
    return orders;
}

}  // namespace hv::sandbox
