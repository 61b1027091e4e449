#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The exams of the learning module under "vlhb/kvt/mobilejuri/courseTest_*": the lists
// of exams to take and of results, papers fresh and saved, saving, updating and
// submitting a paper exam, and writing, saving and submitting a report. Every answer
// is about the token's employee only. `examsFile` holds the papers (with their answer
// key, which never leaves the sandbox) and each employee's exams as they stand.
//
// The sandbox keeps what a sound server keeps: attempts only within the allowance,
// one submission per attempt, a remaining time that never grows between saves (and
// answers refused once it ran out), and grades worked out from its own paper.
void addExamRoutes(Sandbox& sandbox, const std::filesystem::path& examsFile);

}  // namespace hv::sandbox
