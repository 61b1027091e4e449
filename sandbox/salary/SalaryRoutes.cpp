#include "sandbox/salary/SalaryRoutes.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/salary/PayBook.h"
#include "sandbox/salary/PayMonth.h"
#include "sandbox/salary/Payroll.h"
#include "sandbox/salary/PayslipFigures.h"

namespace hv::sandbox {

namespace {

// Pay feedback waits for HR's answer: past this many waiting she waits for one first.
constexpr const char* kPayFeedbackKind = "pay feedback";
constexpr std::size_t kMostPayFeedback = 20;
constexpr const char* kTooMuchPayFeedback = "處理中的薪資反饋已達20筆，請待處理後再提交！";

constexpr const char* kNoPayslip = "沒有該月的薪資記錄";
// The longest pay-anomaly report, in UTF-16 units.
constexpr std::size_t kFeedbackLimit = 100;
// A month "yyyyMM" and a pay item of the code table: longer texts are neither.
constexpr std::size_t kLongestPayMonthText = 7, kLongestPayItem = 50;

// The month a request names by "year" and "month"; nothing outside the years a date
// may name.
std::optional<PayMonth> askedMonth(const Request& r) {
    auto year = r.yearParam("year");
    auto month = r.monthParam("month");
    if (!year || !month) return std::nullopt;
    return PayMonth::of(*year, *month);
}

std::string payDate(const PayMonth& m, int day, const std::string& time = "00:00:00") {
    using namespace std::chrono;
    unsigned last = unsigned(year_month_day_last(std::chrono::year(m.year()) / std::chrono::month(unsigned(m.month())) /
                                                 std::chrono::last)
                                 .day());
    unsigned d = std::min<unsigned>(unsigned(std::max(day, 1)), last);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02uT%s", m.year(), m.month(), d, time.c_str());
    return text;
}

// A card number as a payslip prints it, in groups of four digits.
std::string groupedCardNumber(const std::string& digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && i % 4 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

// What changes while the server runs, per employee.
// What a pay feedback keeps of its body: the description (cut of its blanks, as the form
// bounds it), the month and the pay item; its kind, mark and state are the server's.
RecordColumns payFeedbackColumns() {
    RecordColumns complain("反饋內容不完整");
    complain.text("complainType").needed().oneOf({"C"}).refusedWith("投訴類型不正確");
    complain.text("complainContent").upTo(kFeedbackLimit).trimmed().refusedWith("異常描述不能超過100字");
    complain.text("target").orNumber().upTo(kLongestPayMonthText).refusedWith(kNoPayslip);
    complain.text("targetScope").upTo(kLongestPayItem).refusedWith("請選擇薪資項目");
    return complain;
}

struct SalaryBook {
    mutable std::mutex mutex;
    std::map<std::string, std::set<int>> signedMonths;  // employee -> yyyymm
    std::set<std::string> seeded;                       // employees whose state was set up
    std::map<std::string, Json> complaints;             // employee -> list of records
    long long nextComplaintId = 1;                      // one count for all employees
    std::set<std::string> agreed;
};

class SalaryService {
public:
    SalaryService(std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay,
                  std::shared_ptr<const CampusClock> clock)
        : payroll_(std::move(payroll)), seed_(payroll_->seed()), pay_(std::move(pay)), clock_(std::move(clock)),
          seededSigned_(seededSignedMonths()) {
        // Each employee of the payroll is set up at the start, so that the reads find her
        // state and keep nothing, and her seeded reports' ids do not hang on who asks first.
        if (const Json* employees = jsonFind(seed_, "employees"); employees && employees->is_object())
            for (const auto& employee : employees->items()) seedEmployee(employee.key());
    }

    PayMonth latest() const { return payroll_->latest(); }
    PayMonth first() const { return payroll_->first(); }
    bool holds(const PayMonth& m) const { return payroll_->inWindow(m); }

    // A stable id per employee and month.
    long long payslipId(const std::string& userNo, const PayMonth& m) const {
        long long digits = 0;
        for (char c : userNo)
            if (c >= '0' && c <= '9') digits = digits * 10 + (c - '0');
        return (digits % 1000) * 1000000 + m.yyyymm();
    }

    // The seed names its months: the payslips up to "signedThrough" were signed but those
    // "unsignedMonths" lists, and one issued after it waits for its employee, so that a
    // month reads the same whenever the server starts.
    std::set<int> seededSignedMonths() const {
        std::set<int> unsignedMonths, signedMonths;
        if (const Json* months = jsonFind(seed_, "unsignedMonths"); months && months->is_array())
            for (const auto& text : *months)
                if (auto m = PayMonth::read(jsonAsText(text))) unsignedMonths.insert(m->yyyymm());
        const auto signedThrough = PayMonth::read(jsonText(seed_, "signedThrough"));
        for (PayMonth m = first(); signedThrough && !(*signedThrough < m) && !(latest() < m); m.index++)
            if (!unsignedMonths.count(m.yyyymm())) signedMonths.insert(m.yyyymm());
        return signedMonths;
    }

    void seedEmployee(const std::string& userNo) {
        if (!book_.seeded.insert(userNo).second) return;
        book_.signedMonths[userNo] = seededSigned_;
        Json list = Json::array();
        // Each employee's own reports on his own payslips, with HR's answers to them: a
        // report names the calendar month of the payslip it is on ("yyyyMM") and is filed
        // in the month after it; it is listed once it has been filed.
        if (const Json* seeds = payroll_->ownPart(userNo, "complaints"); seeds && seeds->is_array())
            for (const auto& c : *seeds) {
                const auto month = PayMonth::read(jsonText(c, "month"));
                if (!month) continue;
                const PayMonth m = *month;
                char target[8];
                std::snprintf(target, sizeof target, "%06d", m.yyyymm());
                Json record = {{"complaintRecId", std::to_string(book_.nextComplaintId++)},
                               {"target", target},
                               {"complainType", "C"},
                               {"targetType", "F"},
                               {"isRealName", "N"},
                               {"status", "1"},
                               {"targetScope", jsonText(c, "targetScope")},
                               {"complainContent", jsonText(c, "complainContent")},
                               {"createDate", payDate(PayMonth{m.index + 1}, int(jsonInt(c, "createDay", 1)),
                                                      jsonText(c, "createTime", "09:00:00"))}};
                if (c.contains("dealResult")) record["dealResult"] = c["dealResult"];
                list.push_back(std::move(record));
            }
        book_.complaints[userNo] = std::move(list);
    }

    Answer startDate(const Request& r) const {
        return Answer::json(Json{{"salaryStartDate", payDate(first(), 1)}, {"salaryEndDate", payDate(latest(), 1)}});
    }

    // The employee's own payslip of the month, with the card his pay goes to; none for a
    // month payroll has no payslip of.
    Answer payslip(const Request& r, const Sandbox& sandbox) const {
        auto asked = askedMonth(r);
        auto salary = asked ? payroll_->payslip(r.userNo, *asked) : std::nullopt;
        if (!salary) return Answer::json(Json::object());
        const PayMonth m = *asked;
        std::lock_guard lock(book_.mutex);
        const Json* card = pay_->payCard(r.userNo);
        (*salary)["bank"] = card ? jsonText(*card, "bankName") : "";
        (*salary)["acctno"] = card ? groupedCardNumber(jsonText(*card, "cardNo")) : "";
        (*salary)["salaryInfoId"] = std::to_string(payslipId(r.userNo, m));
        if (const Account* account = sandbox.accounts().find(r.userNo)) (*salary)["empNam"] = account->empName;
        (*salary)["signStatus"] = signedMonthsOf(r.userNo).count(m.yyyymm()) ? "1" : "0";
        return Answer::json(Json{{"salary", *salary}});
    }

    Answer sign(const Request& r) {
        auto asked = askedMonth(r);
        const long long id = r.intParam("salaryId");
        // Only the employee's own payslip of that month can be signed.
        if (!asked || id != payslipId(r.userNo, *asked) || !payroll_->holds(r.userNo, *asked))
            return Answer::refusal(kNoPayslip);
        const PayMonth m = *asked;
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        book_.signedMonths[r.userNo].insert(m.yyyymm());
        return Answer::json(Json{{"success", true}});
    }

    // The items of one of the payslip's pay items for a month ("month" yyyymm): the
    // bonus as the month's, social security as the payslip's insurances, the others the
    // employee's own.
    Answer wagesPlus(const Request& r) const {
        const std::string category = r.param("condition");
        const auto m = PayMonth::read(r.param("month"));
        Json rows = Json::array();
        const auto slip = m ? payroll_->payslip(r.userNo, *m) : std::nullopt;
        if (!slip) return Answer::json(Json{{"wagesPluses", rows}});
        if (category == PayslipFigures::kBonusCategory) {
            if (const long long bonus = PayBook::cents(jsonText(*slip, "bonus1")); bonus != 0)
                rows.push_back({{"categoryNo", "B101"},
                                {"categoryName", "績效獎金"},
                                {"plusAmount", double(bonus) / 100},
                                {"plusItem", "當月核發"},
                                {"mainCategoryNo", category},
                                {"mainCategoryName", "獎金"}});
        } else if (category == PayslipFigures::kInsuranceCategory) {
            rows = PayslipFigures::insuranceItems(*slip);
        } else {
            rows = listOf(*payroll_->monthRecords(r.userNo, *m), "wagesPluses", category);
        }
        for (auto& row : rows) row["empNo"] = r.userNo;
        return Answer::json(Json{{"wagesPluses", rows}});
    }

    // The records of the asked month behind one of the payslip's items (by kind for a
    // list kept by kind); none for a month without payslip.
    Json listed(const Request& r, const char* key, const std::string& kind = std::string()) const {
        auto asked = askedMonth(r);
        return asked ? listOf(*payroll_->monthRecords(r.userNo, *asked), key, kind) : Json::array();
    }

    Answer overWorks(const Request& r) const {
        return Answer::json(Json{{"omsList90DayList", listed(r, "overWorks", r.param("typeNo"))}});
    }

    Answer leaves(const Request& r) const {
        return Answer::json(Json{{"lavDetailList", listed(r, "leaves", r.param("typeNo"))}});
    }

    Answer attendance(const Request& r, const char* key) const {
        return Answer::json(Json{{"atteemploymentList", listed(r, key)}});
    }

    // What the employee's stays charge in the month, as his payslip does; none for a month
    // without stay or without payslip.
    Answer dormitory(const Request& r) const {
        auto asked = askedMonth(r);
        return Answer::json(Json{{"dormitorieList", asked ? payroll_->roomCharges(r.userNo, *asked) : Json::array()}});
    }

    // The meal-card purchases of the month the range starts in, by day, and the month's
    // total; none for a month without payslip.
    Answer mealCard(const Request& r) const {
        auto start = Request::readDay(r.param("startDateStr"), '/');
        const auto kept = start ? payroll_->monthRecords(r.userNo, PayMonth::of(int(start->year()), int(unsigned(start->month()))))
                                : std::make_shared<const Json>(Json::object());
        const Json& records = *kept;
        return Answer::json(Json{{"days", listOf(records, "mealCard")}, {"cardPosCostFact", records.value("mealCardTotal", Json(0))}});
    }

    Answer complaints(const Request& r) const {
        auto asked = askedMonth(r);
        if (!asked) return Answer::json(Json{{"complaintRecList", Json::array()}});
        char target[8];
        std::snprintf(target, sizeof target, "%06d", asked->yyyymm());
        std::lock_guard lock(book_.mutex);
        Json rows = Json::array();
        // A report is listed from the moment it was filed, on a payslip that has been issued.
        const std::string now = clock_->text();
        const auto own = book_.complaints.find(r.userNo);
        for (const auto& c : own == book_.complaints.end() ? Json::array() : own->second)
            if (jsonText(c, "target") == target && jsonText(c, "createDate") <= now && holds(*asked))
                rows.push_back(c);
        return Answer::json(Json{{"complaintRecList", rows}});
    }

    // A report on one of the employee's payslips, about a pay item of the code table; its
    // kind and state are the server's.
    // The employee's pay feedback still waiting for an answer: one HR has answered (its
    // `dealResult`) waits no more, whatever its state says.
    static std::size_t waitingFeedback(const Json& list) {
        return std::count_if(list.begin(), list.end(), [](const Json& c) {
            return jsonText(c, "status") == "1" && Text::trim(jsonText(c, "dealResult")).empty();
        });
    }
    std::size_t waitingFeedbackOf(const std::string& userNo) {
        std::lock_guard lock(book_.mutex);
        seedEmployee(userNo);  // her seeded feedback counts from the start
        return waitingFeedback(book_.complaints[userNo]);
    }

    Answer saveComplaint(const Sandbox& sandbox, const Request& r) {
        Json body = r.json();
        const Json* complain = body.is_object() ? jsonFind(body, "complain") : nullptr;
        if (!complain || !complain->is_object()) return Answer::error(552, "反饋內容不完整");
        auto built = StoredRecordBuilder::build(*complain, payFeedbackColumns());
        if (!built) return Answer::error(*built.refused == kNoPayslip ? 551 : 552, *built.refused);
        Json& record = built.record;
        if (jsonText(record, "complainContent").empty()) return Answer::error(552, "反饋內容不完整");
        if (auto month = PayMonth::read(jsonText(record, "target")); !month || !holds(*month))
            return Answer::refusal(kNoPayslip);
        if (!complaintScopeOfKind(sandbox, r, "F", jsonText(record, "targetScope")))
            return Answer::error(552, "請選擇薪資項目");
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        auto& list = book_.complaints[r.userNo];
        if (auto full = sandbox.ledger().refusalPast(kPayFeedbackKind, waitingFeedback(list)))
            return Answer::refusal(*full);
        record.update(Json{{"isRealName", "N"}, {"targetType", "F"}, {"status", "1"}});
        record["complaintRecId"] = std::to_string(book_.nextComplaintId++);
        record["createDate"] = clock_->text();
        list.push_back(std::move(record));
        return Answer::json(Json{{"success", true}});
    }

private:
    // The months an employee has signed, as read: one who has signed none here has the seed's.
    const std::set<int>& signedMonthsOf(const std::string& userNo) const {
        const auto it = book_.signedMonths.find(userNo);
        return it == book_.signedMonths.end() ? seededSigned_ : it->second;
    }
    // The list under `key` of the records (under `kind` within it, when given); empty
    // when there is none.
    static Json listOf(const Json& records, const char* key, const std::string& kind = std::string()) {
        const Json* list = jsonFind(records, key);
        if (list && !kind.empty()) list = jsonFind(*list, kind);
        return list && list->is_array() ? *list : Json::array();
    }

    std::shared_ptr<const Payroll> payroll_;
    const Json& seed_;
    std::shared_ptr<const PayBook> pay_;
    std::shared_ptr<const CampusClock> clock_;
    std::set<int> seededSigned_;
    SalaryBook book_;
};

}  // namespace

void addSalaryRoutes(Sandbox& sandbox, std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay) {
    auto service = std::make_shared<SalaryService>(std::move(payroll), std::move(pay), sandbox.sharedClock());
    auto route = [&sandbox, service](const char* path, Sandbox::Access access, Answer (SalaryService::*handler)(const Request&)) {
        sandbox.handle(std::string("vlhb/") + path, access,
                       [service, handler](const Request& r) { return (service.get()->*handler)(r); });
    };
    auto read = [&sandbox, service](const char* path, Answer (SalaryService::*handler)(const Request&) const) {
        sandbox.handleRead(std::string("vlhb/") + path, std::nullopt, handler, service);
    };
    read("au/employeeSearch_querySalaryInfoStartDate.action", &SalaryService::startDate);
    sandbox.handleRead("vlhb/au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const SalaryService& salary) { return salary.payslip(r, server); },
                       service);
    route("au/employeeSearch_signSalary.action", Sandbox::Writes, &SalaryService::sign);
    read("au/employeeSearch_queryWagesPlus.action", &SalaryService::wagesPlus);
    read("hr/wageInfo_queryOverWorks.action", &SalaryService::overWorks);
    read("hr/wageInfo_queryLeaves.action", &SalaryService::leaves);
    sandbox.handleRead("vlhb/hr/wageInfo_queryNoWorks.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const SalaryService& salary) { return salary.attendance(r, "noWorks"); },
                       service);
    sandbox.handleRead("vlhb/hr/wageInfo_queryDelayAndLeave.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const SalaryService& salary) { return salary.attendance(r, "delayAndLeave"); },
                       service);
    sandbox.handleRead("vlhb/hr/wageInfo_queryCardException.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const SalaryService& salary) { return salary.attendance(r, "cardException"); },
                       service);
    read("hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", &SalaryService::dormitory);
    read("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action", &SalaryService::mealCard);
    read("hr/wageInfo_queryComplaintsByMonth.action", &SalaryService::complaints);
    sandbox.ledger().declare(kPayFeedbackKind, kMostPayFeedback, kTooMuchPayFeedback,
                             [weak = std::weak_ptr<SalaryService>(service)](const std::string& userNo) {
                                 auto salary = weak.lock();
                                 return salary ? salary->waitingFeedbackOf(userNo) : 0;
                             },
                             {"vlhb/party/partyComplaintRec_saveComplaint.action"});
    sandbox.handle("vlhb/party/partyComplaintRec_saveComplaint.action", Sandbox::Writes,
                   [service, &sandbox](const Request& r) { return service->saveComplaint(sandbox, r); });
    // The agreement to the e-salary notice is kept with the employee's user record.
    sandbox.handle("vlhb/au/affirmESalary.action", Sandbox::Writes, [&sandbox](const Request& r) {
        if (r.param("isAgree") != "Y") return Answer::error(552, "請先閱讀並同意電子薪資須知");
        sandbox.accounts().setUserField(r.userNo, "isAgreeEsalary", "Y");
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
