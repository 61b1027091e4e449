#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class Sandbox;
class ApplicationBook;

// What the punch-card exception and certificate forms ask of HR beyond the lists:
// the applicant's record, the day's shift, the month's count of exceptions, door
// records, code tables, and the saving of both kinds of application (numbers are
// handed out per run, in memory). Seeded from "card-certificate.json" of the data
// folder: {"personalInfo": {"<userNo>": {...}}, "nightShiftDays": ["yyyy-MM-dd"],
// "exceptCounts": {"yyyy-MM": {"U": n, "V": n}}, "doorRecords": {"yyyy-MM-dd U": {...}},
// "codeTables": {"<TABLE>.<COLUMN>": [[code, text], ...]}}. An update changes only
// an application of the token's employee: one of `applications`, or one saved in
// this run.
void addCardCertificateRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                              std::shared_ptr<ApplicationBook> applications);

}  // namespace hv::sandbox
