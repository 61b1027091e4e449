#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The applications for punch-card exceptions, as the backers of their photo groups.
inline constexpr const char* kCardExceptionsKind = "card exception applications";

// What the punch-card exception and certificate forms ask of HR beyond the lists: the
// day's shift, the month's count of the employee's exception applications, door records,
// and the saving of both kinds of application, kept in the application book for their owner
// only (numbers are handed out per run, in memory): see CardExceptBook and CertificateBook.
// Seeded from "card-certificate.json" of the data folder: {"nightShiftDays": ["yyyy-MM-dd"],
// "doorRecords": {"<empNo>": {"yyyy-MM-dd U": {"cardDate", "cardPlace"}}}}.
void addCardCertificateRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                              std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
