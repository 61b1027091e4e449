#pragma once
#include <memory>

namespace hv::sandbox {

class MallBook;
class CampusClock;
class OrderCodes;
class Sandbox;
class ShopCouponBook;
class WareOrderBook;

// A ware's page and comments, open to all, and its orders for the token's employee.
// Gives the order book, so that other rules of the order can reach it.
std::shared_ptr<WareOrderBook> addWareRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book,
                                             std::shared_ptr<ShopCouponBook> coupons,
                                             std::shared_ptr<const CampusClock> clock, std::shared_ptr<OrderCodes> codes);

}  // namespace hv::sandbox
