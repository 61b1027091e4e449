#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class PayBook;
class Sandbox;

// The salary report over the employee's pay history in the pay book (the months up to
// last month) and the bank-card change applications (seeded per employee, changed in
// memory). The allowance and cash-gift lists come from "allowances.json" and
// "cash-gifts.json" beside the seed file, rows answered to the employee whose "empNo"
// they carry.
void addPayListRoutes(Sandbox& sandbox, std::shared_ptr<const PayBook> pay, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
