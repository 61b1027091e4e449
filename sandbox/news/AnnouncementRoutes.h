#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The announcement columns and lists: newest, by column (pinned ones first), by id,
// by search key, and each employee's column arrangement (kept for the run). Seeded
// from "announcements.json" ({"columns", "defaultUserColumns", "docs"}) and the
// documents of "documents.json", both outside the served folders.
void addAnnouncementRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                           const std::filesystem::path& documentsFile);

}  // namespace hv::sandbox
