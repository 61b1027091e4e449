#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The canteen, seeded from "canteen.json" of the data folder: {"positions": [... each
// with its restaurants in "children"], "saleAreas": {restaurant areaNo: [sale areas
// with "dishes" (a dish's "createInDays" counts from today)]}, "praises": [{"praiseId",
// "dishId", "empNo"}], "announcements": [{"htmlDocId"}, ...] (notices the announcement
// route publishes, answered as it does)}. A dish's count comes from the stored
// praises and its "userPraiseId" is the token's employee's own. One praise per
// employee and dish (a second add answers the one there is); a withdrawal takes only
// the token's employee's own praise of that dish. The dish search finds a text in the
// name, the place (restaurant and sale area) or the ingredients. Pictures are the files of
// `filesDir`, served under the download folder.
void addCanteenRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
