#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// The union's clubs and the employees' applications to join them (seeded per employee,
// each with its own ids): the club list, one club with the token's employee's
// application, the joining (a new application, or a renewal of the employee's own open
// or rejected one) and, registered with `applications`, whether its sign-off may start:
// the employee's own application, just submitted, whose first signer is the club's
// chief. The alliance announcement is served with them; the pictures under `filesDir`
// at "vlhb/resources/download/".
void addClubRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications, const std::filesystem::path& seedFile,
                   const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
