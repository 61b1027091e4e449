#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// The workflow start and the signer look-up by employee number. The start is checked
// here, not trusted to the client: a logged-in applicant, a process code, "vars", a
// model with at least one signing step, each with exactly one named signer, and an
// application that is not another employee's (by the head ids of the book, seeded and
// new). A started leave goes to sign-off ("S").
// The model query is answered from the data folder; the sign-off history of an
// application from `progressFile`, to anyone but another employee than its applicant.
void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book,
                       const std::filesystem::path& progressFile);

}  // namespace hv::sandbox
