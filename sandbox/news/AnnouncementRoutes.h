#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The announcement columns and lists: newest, by column (pinned ones first), by id,
// by search key, and each employee's column arrangement (kept for the run). Seeded
// from "announcements.json" ({"columns", "defaultUserColumns", "docs"}) and the
// documents of "documents.json", both outside the served folders. Every document any
// screen opens is published here, one id each; the newest list and the search cover
// the announcement columns, a document of another menu (an insurance's notices, the
// union's policies, the canteen's) opens by id and by its menu.
void addAnnouncementRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                           const std::filesystem::path& documentsFile);

}  // namespace hv::sandbox
