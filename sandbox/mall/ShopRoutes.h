#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class MallBook;
class Sandbox;

// A shop's page, its wares and its coupons: the shop and its wares from the mall's
// catalogue, the coupons from their own book seeded from the same file.
class ShopCouponBook;

// Gives the coupon book, which the order routes use coupons up from.
std::shared_ptr<ShopCouponBook> addShopRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book,
                                              const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
