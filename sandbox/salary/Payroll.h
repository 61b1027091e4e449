#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Json.h"
#include "sandbox/attendance/FiledLeave.h"
#include "sandbox/salary/PayMonth.h"

namespace hv::sandbox {

class AttendanceBook;
class CampusClock;
class PayBook;

// Payroll's payslips: the months it holds (from the salary seed's "firstMonth",
// "yyyyMM", up to last month), and each employee's payslip of such a month made of the pay structure with his
// own figures ("employees"/<empNo>/"payslip"), his itemised pay items, the month's bonus
// of the pay book and the records of that month in his attendance book (his days and
// his dormitory stays), worked out by
// the rules the payslip prints (PayslipFigures). The payslip screen, its item lists and
// the salary report all read their figures here. A payslip, once issued, is a fact of
// that instant: a month's days hold the leaves he had filed by its payslip's issue (in
// sign-off or past it and not closed), on that payslip and on the next one, which reads
// last month's days; a leave filed, approved or rejected later changes no figure of
// either (it shows on no payslip). Read-only, so the server's threads share it freely;
// a month's records are worked out once a campus day and again whenever the filed leaves
// they were worked out with have changed (every route of the payslip reads them, each
// for one of their lists).
class Payroll {
public:
    Payroll(const std::filesystem::path& salarySeed, std::shared_ptr<const PayBook> pay,
            std::shared_ptr<const AttendanceBook> time, std::shared_ptr<const CampusClock> clock);

    // The latest month with a payslip: last month's is issued at the campus start of this one.
    PayMonth latest() const;
    // The instant the month's payslip is issued (a server stamp): the start of the month after.
    static std::string issuedAt(const PayMonth& m);
    PayMonth first() const;
    bool inWindow(const PayMonth& m) const { return !(m < first()) && !(latest() < m); }
    // Whether the employee has a payslip of the month.
    bool holds(const std::string& empNo, const PayMonth& m) const;

    // The employee's payslip of the month with every figure worked out; none for a month
    // he has no payslip of. Name, card and sign-off state are the caller's to add.
    std::optional<Json> payslip(const std::string& empNo, const PayMonth& m) const;
    // The records behind the payslip's items of the month, under the keys PayslipFigures
    // reads; an empty object for a month without payslip.
    Json records(const std::string& empNo, const PayMonth& m) const { return *monthRecords(empNo, m); }
    std::shared_ptr<const Json> monthRecords(const std::string& empNo, const PayMonth& m) const;
    // What the employee's dormitory stays charge in the month, as one record ("dormitory"
    // of the records); none for a month without stay or without payslip.
    Json roomCharges(const std::string& empNo, const PayMonth& m) const;
    // The pay structure with the employee's own figures and insurance numbers over it.
    Json ownStructure(const std::string& empNo) const;
    // The employee's own part of the salary seed ("payslip", "details", "complaints"); null
    // for one payroll does not know.
    const Json* ownPart(const std::string& empNo, const char* key) const;

    const Json& seed() const { return seed_; }

private:
    // The leaves each of the two months the payslip of `m` reads held when its own payslip
    // was issued: `m`'s and the month before's.
    struct Filed {
        std::vector<FiledLeave> month, before;
        bool operator==(const Filed&) const = default;
    };
    Json workOutRecords(const std::string& empNo, const PayMonth& m, const DateComponents& today, Filed filed) const;

    Json seed_;
    std::shared_ptr<const PayBook> pay_;
    std::shared_ptr<const AttendanceBook> time_;
    std::shared_ptr<const CampusClock> clock_;
    // The records worked out on the campus day `memoDay_` (yyyymmdd), by employee and month,
    // with the filed leaves they were worked out with: kept only while those are his.
    struct Worked {
        Filed filed;
        std::shared_ptr<const Json> records;
    };
    static constexpr std::size_t kMostMemoMonths = 256;
    mutable std::mutex memoMutex_;
    mutable int memoDay_ = 0;
    mutable std::map<std::pair<std::string, int>, Worked> memo_;
};

}  // namespace hv::sandbox
