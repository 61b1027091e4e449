#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The union's hardship aid: each employee's applications (seeded from `seedFile` at the
// employee's first request: their own, and the hospital visits they applied for on
// colleagues' behalf). The records of the token's employee by kind, whatever employee
// the body names, and one kind's applications of the employee, paged by "page" and
// "limit" with the "total".
void addSuccourRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

// The union's policy notices by column (`seedFile`, each column naming its documents by
// id), as the announcement route publishes them; a document's picture in the download
// folder (which the club routes serve) becomes a complete "smallImgUrl" at the address
// the request came to.
void addUnionPolicyRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
