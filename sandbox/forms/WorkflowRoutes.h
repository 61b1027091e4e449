#pragma once
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// The workflow start and the signer look-up by employee number. The start is checked
// here, not trusted to the client: a logged-in applicant, a process code, "vars", a
// model with at least one signing step, each with exactly one named signer, and an
// application that is not another employee's (by the head ids of the book, seeded and
// new). A started leave goes to sign-off ("S").
// The model and history queries are answered from the data folder.
void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book);

}  // namespace hv::sandbox
