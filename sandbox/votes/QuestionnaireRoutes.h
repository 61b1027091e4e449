#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The questionnaires, seeded from "questionnaires.json" of the data folder:
// {"papers": [... with "startInDays"/"endInDays" counted from today, "questions"
// and, for real-name papers, "identity" ...], "sheets": [{"respondent", "paperNo",
// "ansEmpInfos", "paperAnsBodies"}]}. A real-name paper is answered and read back
// for the token's employee, whatever the body's "userNo" says; an anonymous one per
// "terminalNo". One sheet per respondent and paper, while the paper runs, with the
// paper's own options and identity values only, and texts up to 200 characters.
// Sheets last for the run; reports count them.
void addQuestionnaireRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
