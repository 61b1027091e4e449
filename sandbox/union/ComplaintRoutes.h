#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The union's complaints and reports: each employee's own list (seeded from `seedFile`
// with the employee as filer, newest first), paged by "page" and "limit" with the
// "total", and the saving of a new complaint or report (its photo group, when it names
// one, is the filer's own: another's is refused). Saves of other kinds (the
// pay-anomaly feedback, kind "C") go on to the route registered before.
void addComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
