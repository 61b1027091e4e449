#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The salary report over the employee's pay history (the months up to last month,
// net pay and bonuses from the seed) and the bank-card change applications (seeded
// per employee, deleted in memory). Made from the seed "paylists-seed.json"; the
// allowance and cash-gift lists from "allowances.json" and "cash-gifts.json" beside it,
// rows answered to the employee whose "empNo" they carry.
void addPayListRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
