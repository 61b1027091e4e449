#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// The employee's leave, punch-card exception and certificate applications: paged
// lists and deletions, kept in memory per account for the run and seeded from
// "applications.json" of the data folder (outside the served folders):
//   {"<userNo>": {"leaves": [...], "cardExcepts": [...], "certificates": [...]}}.
// A deletion concerns only the asking employee's own records, open or rejected: a record
// of another employee, or one in sign-off or past it, is refused with 551. Deleting a
// card exception's application leaves HR's exception, not applied for. The book is
// returned for the routes that change it.
std::shared_ptr<ApplicationBook> addApplicationRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
