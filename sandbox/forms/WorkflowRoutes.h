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
// "default" for a code without its own). The start is checked against that model, not
// trusted to the client: a logged-in applicant, "vars", an application that is not another
// employee's, the model's steps in its order with only optional signing steps left out,
// and on each signing step one signer of its scope (the fixed signer, one of the
// candidates, or, for a step entered by number, an employee of the book). The chain it
// started with is kept per order, with no step signed yet, and the application goes to
// sign-off ("S").
// The history of an order started in this run is its kept chain; of a seeded application
// the one `dataFile`'s "histories" holds for its head id, else the one its state implies
// along its process's model; for any other id a refusal. Only the applicant sees it.
void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book,
                       std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& dataFile);

}  // namespace hv::sandbox
