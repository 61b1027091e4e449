#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The employees' education and training credits, seeded from "education.json":
// {"scores": {"<empNo>": {... the record's own keys, "specialScores": [...]}}}. Each
// employee reads only their own record; one without a record gets "eduScore" null.
void addEducationRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
