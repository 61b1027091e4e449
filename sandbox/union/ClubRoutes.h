#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The union's clubs and the employees' applications to join them: the club list, one
// club with the token's employee's application, the joining (a new application, or a
// renewal of the employee's own open or rejected one) and the start of its sign-off,
// whose first signer must be the club's chief. The alliance announcement is served
// with them; the pictures under `filesDir` at "vlhb/resources/download/".
void addClubRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
