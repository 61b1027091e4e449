#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class EmployeeBook;
class Sandbox;

// The matchmaking members, seeded from "matchmaking.json" of the data folder:
// {"members": [...profiles, each with the "imgGroupNo" of its own photo group, whose
// photos it lists as a saved profile does...], "likes": [[liker, liked], ...],
//  "secretRequests" and "matches": [{"applyEmpNo", "empNo", "status"}]}. Every answer
// is for the token's employee: private data ("weChatNo", "qqNo", "mobilePhone",
// "incomeRangeName") only when public, granted to that employee or their own; the
// viewer's likes and requests beside each member. A like is taken once per pair,
// never of oneself or the same sex, and needs one's own profile; at most 10 zans per
// viewer, member and campus day; one private-data request per pair. The request lists
// hold the token's employee's requests; a request is answered only by its requested
// member, once, while it waits; a hand-holding request needs a profile, goes to the
// other sex, never to oneself, and not while one waits between the pair; a break-up
// only ends an accepted pair. "applicants" are employees who asked without a profile.
// A profile is saved for the token's employee only: the dating fields from the body
// (codes from their tables, free texts of at most 200 characters, a WeChat id and a QQ
// number of their usual form), the HR fields (from `employees` for a new one), counts
// and level the server's, with the photos of that employee's own group. The member search leaves the searcher out and
// withholds private data as the other answers do.
// A married employee (by `employees`) is refused every route, reads included.
// Changes last for the run. The pictures are the files of `filesDir`, served under the download folder.
void addMeetingRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir,
                      std::shared_ptr<const EmployeeBook> employees = nullptr);

}  // namespace hv::sandbox
