#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class Sandbox;

// The favourites of the Mine tab: listing, removing one and removing several, kept in
// memory per account and seeded from "favorites.json" of the data folder (outside the
// served folders): {"docs": [...], "wares": [...], "shops": [...]}.
// A document added as a favourite is copied from `documentsFile` (an array of
// documents) when it is there, else kept by its id alone. A ware ("B") or shop ("C")
// is added whole from `mallRecord` (type, id; null for an unknown id), and refused
// when the mall has no such record; seeded wares and shops are taken whole from it.
using MallRecordFinder = std::function<Json(const std::string& type, long long id)>;
void addFavoriteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                       const std::filesystem::path& documentsFile = {}, MallRecordFinder mallRecord = {});

}  // namespace hv::sandbox
