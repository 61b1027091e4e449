#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class DrawBook;
class GroupOrderBook;
class MallBook;
class CampusClock;
class OrderCodes;
class Sandbox;
class WareOrderBook;

// The token's employee's own orders of wares and group goods (seeded from
// "orders.json" beside the mall's seed), their comments, which join their ware's, and
// the shops' till: the operation "till" with "pay", "use" or "refund" and a payment
// number of a ware, group-goods or draw order.
void addMyOrderRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> mall, std::shared_ptr<WareOrderBook> wares,
                      std::shared_ptr<GroupOrderBook> goods, std::shared_ptr<DrawBook> draws,
                      std::shared_ptr<OrderCodes> codes, std::shared_ptr<const CampusClock> clock,
                      const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
