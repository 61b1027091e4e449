#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The contribution themes, rankings and each employee's own contributions, seeded from
// "contributions.json" of the data folder (outside the served folders):
//   {"themes": [... with "startInDays"/"endInDays" counted from today ...],
//    "history": {"<userNo>": [...]}, "employees": [...]}.
// Saving, submitting and deleting concern only the asking employee's own records and
// last for the run.
void addContributionRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
