#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// Comments on documents (latest three, count, pages of ten, writing one, liking),
// kept in memory and seeded from "comments.json" of the data folder (outside the
// served folders): {"<htmlDocId>": [comment, ...]}. Also serves the document files
// (pictures and attachments) of the folder `filesDir` under the download folder.
void addNewsRoutes(Sandbox& sandbox, const std::filesystem::path& commentsFile, const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
