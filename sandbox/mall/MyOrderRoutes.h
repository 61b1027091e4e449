#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class GroupOrderBook;
class MallBook;
class Sandbox;
class WareOrderBook;

// The token's employee's own orders of wares and group goods (seeded from
// "orders.json" beside the mall's seed), their comments, and the shops' till: the
// operation "till" with "pay", "use" or "refund" and a payment number.
void addMyOrderRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> mall, std::shared_ptr<WareOrderBook> wares,
                      std::shared_ptr<GroupOrderBook> goods, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
