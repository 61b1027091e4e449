#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The workflow start and the signer look-up by employee number. The start is checked
// here, not trusted to the client: a logged-in applicant, a process code, "vars", a
// model with at least one signing step, each with exactly one named signer, and an
// application that is not another employee's (by the head ids of "applications.json").
// The model and history queries are answered from the data folder.
void addWorkflowRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
