#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The women's lounge: its rooms and beds by area type, each woman's bed applications kept
// in the application book, her most recent filing, saving and deleting. Every route answers
// for the token's employee only; a bed goes only to a woman with a filing, for a period of
// calendar days that begins before it ends, and never twice for overlapping days. The
// lists ask for no period: they offer a bed unless it is taken or held today, and a save
// names only a bed they offer. Seeded from
// "lounge.json": {"rooms": [{..., "beds": [...]}], "applications": {"<empNo>": [...]}};
// a date written "@N" is today plus N days.
void addLoungeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                     std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
