#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace hv::sandbox {

class EmployeeBook;
class Sandbox;

// The parcel room, seeded from "parcels.json" of the data folder (outside the served
// folders): {"parcels": [{"receiverEmpNo", "createInDays", "createTime", "signInDays",
// "signTime", ... the parcel's own keys ...}]}, dates counted from today. The list, the
// search and the one-parcel look-up answer only with parcels the token's employee
// receives. The search's "condition" comes escaped ("%20", "%u5f20") inside the
// query's own encoding; both are undone, and a parcel matches when its waybill number,
// company, sender, sender's place or pick-up place contains the text (ASCII case
// ignored). The receiver's name, department and mobile are HR's record of the employee.
void addParcelRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                     std::shared_ptr<const EmployeeBook> employees);

// The text of an escaped condition: "%xx" and "%uxxxx" become their characters; a
// malformed escape stays as it is.
std::string unescapeCondition(const std::string& escaped);

}  // namespace hv::sandbox
