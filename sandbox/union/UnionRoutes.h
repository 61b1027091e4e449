#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The union seen from a member's own page (from `groups`: the union's name, its groups
// with name, leader and members, and who belongs to which):
//   - "au/queryEmpUnionInfo.action": the asking employee's union, group and leader; a
//     non-member gets an empty map, a member without a group the union only;
//   - "au/queryUnionMembers.action": the members of the asker's own group, whatever
//     group the query names;
//   - "au/joinUnion.action": the asker becomes a member (the stored user says so);
//   - "au/personImgUpload.action": the asker's head image, stored and served under the
//     download folder, its path kept in the user record.
void addUnionRoutes(Sandbox& sandbox, const std::filesystem::path& groups);

}  // namespace hv::sandbox
