#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class Sandbox;
class EmployeeBook;

// The vote papers, seeded from "votes.json" of the data folder (outside the served
// folders): {"papers": [... with "startInDays"/"endInDays" counted from today and
// their "items" ...], "ballots": [{"voter", "paperNo", "items": [paperBodyId, ...]}]}.
// Lists answer for the token's employee, or, on the two "…WhenNoLogin" paths, for
// the device's "terminalNo"; reports are counted from the ballots. A vote is taken
// for the token's employee only, once per paper, while the paper runs, with one to
// `maxVoteNum` of its own items; it lasts for the run. The papers' pictures are the
// files of `filesDir`, served under the download folder. The activities' vote channel
// pages ("limit") through the papers of the token's employee's department (their
// "ownerDept"), each with the list's "totalCount".
void addVoteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir,
                   std::shared_ptr<const EmployeeBook> employees);

}  // namespace hv::sandbox
