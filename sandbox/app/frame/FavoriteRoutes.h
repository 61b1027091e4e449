#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The favourites of the Mine tab: listing, removing one and removing several, kept in
// memory per account and seeded from "favorites.json" of the data folder (outside the
// served folders): {"docs": [...], "wares": [...], "shops": [...]}.
void addFavoriteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
