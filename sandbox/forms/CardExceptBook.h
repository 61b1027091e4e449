#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The punch-card exceptions HR holds for each employee and the applications made for them,
// kept on the exception's own row of the application book. What an application states is
// checked against HR's own records: the day's shift (the actual time lies within seven
// hours of the punch it stands for) and the door log (the door record is the log's for
// the actual day; without one, the employee's own photos must back the time).
// Seeded from "card-certificate.json": {"nightShiftDays": ["yyyy-MM-dd"],
// "doorRecords": {"<empNo>": {"yyyy-MM-dd U": {"cardDate": "yyyy/MM/dd HH:mm:ss", "cardPlace": ...}}}}.
class CardExceptBook {
public:
    CardExceptBook(Json seed, std::shared_ptr<ApplicationBook> applications,
                   std::shared_ptr<const EmployeeBook> employees, const Sandbox& sandbox);

    // The shift of a day ("yyyy-MM-dd"), as the forms read it ("workClass").
    Json shiftOf(const std::string& day) const;
    // The door log's record of the employee's card on a day ("yyyy-MM-dd") for a punch
    // type ("cardDate", "cardPlace"); an empty object when it has none.
    Json doorRecord(const std::string& userNo, const std::string& day, const std::string& type) const;

    // The employee's applications for exceptions of the month ("yyyy-MM"), by type.
    Json counts(const std::string& userNo, const std::string& month) const;

    // The application for the employee's own exception that the form names, within the
    // month's limit of its type; the stored application, or the refusal's text.
    std::pair<Json, std::string> insert(const std::string& userNo, const Json& form);
    // What the applicant may change of his open or rejected application; the refusal's
    // text, or empty.
    std::string update(const std::string& userNo, const Json& form);
    // Why the applicant's stored application may not go to sign-off: the save's checks run
    // on what it states now (its photos those still in his group); empty when it may.
    std::string signOffRefusal(const std::string& userNo, const Json& application) const;
    // The words refusing the stored application without photos, when no door record backs
    // its actual time; empty when one does.
    std::string photosNeeded(const std::string& userNo, const Json& application) const;

private:
    struct Backing;
    Json countsLocked(const std::string& userNo, const std::string& month) const;
    // The save's checks of what `stated` (the form, or the stored application) says for the
    // exception `application`: the actual time within the shift's window, a reason, and a
    // door record of the actual day or the employee's own photos. The refusal's text, or
    // empty with what backs the time in `backing`.
    std::string refusal(const std::string& userNo, const Json& application, const Json& stated, Backing& backing) const;
    // The door log's record of the actual day of `application` at `actual`, no photos yet.
    Backing doorBacking(const std::string& userNo, const Json& application, const std::string& actual) const;
    // Takes the applicant's entries of `form` into `application`, with the door record
    // from the log; the refusal's text, or empty.
    std::string fillIn(const std::string& userNo, Json& application, const Json& form) const;
    std::string timeRefusal(const Json& application, const std::string& actual) const;

    Json seed_;
    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const EmployeeBook> employees_;
    const Sandbox& sandbox_;
    mutable std::mutex mutex_;
    long long next_ = 0;
};

}  // namespace hv::sandbox
