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
// An announcement ("A") added as a favourite is kept whole as the announcement route
// shows it, a ware ("B") or shop ("C") whole from `mallRecord` (type, id; null for an
// unknown id); one that is not there is refused. The seed names its records by number
// only, each taken whole the same way when the favourites are first read.
using MallRecordFinder = std::function<Json(const std::string& type, long long id)>;
void addFavoriteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, MallRecordFinder mallRecord = {});

}  // namespace hv::sandbox
