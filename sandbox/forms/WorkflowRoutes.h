#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The sign-off service: the process models, the start and each order's history.
//
// The model query answers the process model of the asked code (`dataFile`'s "models",
// "default" for a code without its own), a department step's signers those of the
// asking employee's department ("departments"). The start is checked, not trusted to
// the client: a logged-in applicant and "vars"; then the book that keeps the process's
// applications decides whether this one exists, is the caller's and is in a state that
// goes to sign-off (a code no book keeps is refused); then the chain against the
// model: its steps in its order with only optional signing steps left out, on each
// signing step one signer of its scope (the fixed signer, one of the candidates, or,
// for a step entered by number, an employee of the book), never the applicant himself.
// The chain it started with is kept per order, with no step signed yet, and the book
// puts the application in sign-off.
// The history of an order started in this run is its kept chain; of a seeded application
// the one `dataFile`'s "histories" holds for its head id, else the one its state implies
// along its process's model as its applicant's department has it, its signed steps timed
// from the day of application; for any other id a refusal. Only the applicant sees it.
void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book,
                       std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& dataFile);

}  // namespace hv::sandbox
