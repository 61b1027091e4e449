#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The canteen's food complaints, in the complaint book: each employee's own, ten a page
// under "complaints" with the "totalCount", seeded from `seedFile` ({"complaints":
// [...]}). A complaint is filed for the token's employee, not named ("isRealName" "N"),
// only with a restaurant area of the canteen tree and an object of the code table
// QD_COMPLAINT / COMRES_OBJECT, a text of 1 to 200 characters and a photo group of that
// employee's with a photo in it. A complaint that has a form number is never changed.
void addFoodComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
