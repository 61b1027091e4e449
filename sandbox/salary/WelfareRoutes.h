#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The employee's social-insurance accounts with their policy announcements (named
// by id in the seed, answered as the announcement route publishes them), the
// published rewards and punishments with their details, and the paged party-fee
// history. Made from the seed "welfare-seed.json", keyed by employee; an employee
// the seed does not name has no accounts, decisions or payments.
void addWelfareRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
