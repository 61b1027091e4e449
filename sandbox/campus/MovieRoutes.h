#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class EmployeeBook;
class Sandbox;

// Films on offer and the employees' ticket sign-ups, seeded from "movies.json":
// {"offers": [{... the offer's own keys, "startInDays", "endInDays", "applyEndInDays",
// "applyEndTime" ...}], "signUps": [{"empNo", "moviesInfoId", "movieNum", "status",
// "movieInDays"}]}, days counted from today. The offers need no login; a sign-up needs
// a session although its path lies outside the login groups, and is filed for the
// token's employee and department (from the employee book): for an offer before the end
// of its closing day, a type-"A" day within the showing period and not before today,
// 1 to 99 tickets. Each employee lists and deletes only their own sign-ups, and deletes
// only those awaiting payment or expired.
void addMovieRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                    std::shared_ptr<const EmployeeBook> employees);

}  // namespace hv::sandbox
