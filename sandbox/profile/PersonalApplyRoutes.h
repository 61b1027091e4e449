#pragma once
#include <filesystem>
#include <memory>

#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

class EmployeeBook;
class Sandbox;

// The personal-data routes, as a sound server keeps them:
//   - the asking employee's own HR record, and any employee's name by number, from the
//     employee book (`employees`);
//   - the change applications of the asking employee only (seeded per employee from
//     `applications`, {"<empNo>": [application, ...]}, then changed in memory): the whole
//     list, save (a new one gets its numbers, its form number of the campus year, the
//     asker as creator, state "0"; a stored one
//     only by its creator while open or rejected), the state change (only by the creator,
//     from "0" or "X" to "0" or the kind's submit code, a mobile-number change only while
//     no other is on its way; the current code again is harmless) and delete (only open or rejected ones of the creator);
//   - a stored application is built from its kind's columns and the server's own
//     figures: nothing else the client sends is kept, and the department is HR's;
//   - each new value is checked as its form checks it (pattern, code table, day, not
//     HR's value), and the kinds whose papers are verified (identity data, marriage,
//     education) are saved and sent on only with photos of the employee's own;
//   - a mobile-number filing without a login, with a no-login photo group of its own
//     that `noLoginGroups` freezes for it (and lets go when she deletes the filing), a few
//     a day per employee from each network and a few per network over all employees.
void addPersonalApplyRoutes(Sandbox& sandbox, std::shared_ptr<const EmployeeBook> employees,
                            const std::filesystem::path& applications, NoLoginGroups noLoginGroups);

}  // namespace hv::sandbox
