#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// What the punch-card exception and certificate forms ask of HR beyond the lists:
// the applicant's record, the day's shift, the month's count of exceptions, door
// records, code tables, and the saving of both kinds of application, kept in the
// application book for their owner only (numbers are handed out per run, in memory). Seeded from "card-certificate.json" of the data
// folder: {"personalInfo": {"<userNo>": {...}}, "nightShiftDays": ["yyyy-MM-dd"],
// "exceptCounts": {"yyyy-MM": {"U": n, "V": n}}, "doorRecords": {"yyyy-MM-dd U": {...}},
// "codeTables": {"<TABLE>.<COLUMN>": [[code, text], ...]}}.
void addCardCertificateRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                              const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
