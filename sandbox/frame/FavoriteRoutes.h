#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The favourites of the Mine tab: listing, removing one and removing several, kept in
// memory per account and seeded from "favorites.json" of the data folder (outside the
// served folders): {"docs": [...], "wares": [...], "shops": [...]}.
// A document added as a favourite is copied from `documentsFile` (an array of
// documents) when it is there, else kept by its id alone.
void addFavoriteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                       const std::filesystem::path& documentsFile = {});

}  // namespace hv::sandbox
