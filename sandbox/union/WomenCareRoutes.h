#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The union's pregnancy and nursing filings: the campus's tree of areas, buildings and
// floors, the nursing shifts, each woman's filings kept in the application book, saving
// (one filing in progress per type), the head state and the check before sign-off. Every
// route answers for the token's employee only. Seeded from "women-care.json":
// {"areas": [...], "feedWorkClasses": [...], "filings": {"<empNo>": [{...}]}}; a date
// written "@N" is today plus N days.
void addWomenCareRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                        std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
