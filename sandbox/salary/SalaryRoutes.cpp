#include "sandbox/salary/SalaryRoutes.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/salary/PayBook.h"
#include "sandbox/salary/PayslipFigures.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNoPayslip = "沒有該月的薪資記錄";
// The longest pay-anomaly report, in UTF-16 units.
constexpr std::size_t kFeedbackLimit = 100;

// One calendar month as a count of months since year 0.
struct PayMonth {
    int index = 0;
    static PayMonth of(int year, int month) { return {year * 12 + (month - 1)}; }
    int year() const { return index / 12; }
    int month() const { return index % 12 + 1; }
    int yyyymm() const { return year() * 100 + month(); }
    bool operator<(const PayMonth& o) const { return index < o.index; }
    // A month written "yyyyMM"; nothing for anything else.
    static std::optional<PayMonth> read(const std::string& text) {
        if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        const int value = std::stoi(text);
        if (value % 100 < 1 || value % 100 > 12) return std::nullopt;
        return of(value / 100, value % 100);
    }
};

// The month a request names by "year" and "month"; nothing outside the years a date
// may name.
std::optional<PayMonth> askedMonth(const Request& r) {
    auto year = r.yearParam("year");
    auto month = r.monthParam("month");
    if (!year || !month) return std::nullopt;
    return PayMonth::of(*year, *month);
}

PayMonth thisMonth(const CampusClock& clock) {
    auto c = clock.today();
    return PayMonth::of(c.year, c.month);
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

Json readSalarySeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no salary seed at " + file.string());
    return Json::object();
}

// What changes while the server runs, per employee.
struct SalaryBook {
    std::mutex mutex;
    std::map<std::string, std::set<int>> signedMonths;  // employee -> yyyymm
    std::set<std::string> seeded;                       // employees whose state was set up
    std::map<std::string, Json> complaints;             // employee -> list of records
    long long nextComplaintId = 1;                      // one count for all employees
    std::set<std::string> agreed;
};

class SalaryService {
public:
    SalaryService(Json seed, std::shared_ptr<const PayBook> pay, std::shared_ptr<const CampusClock> clock)
        : seed_(std::move(seed)), pay_(std::move(pay)), clock_(std::move(clock)) {}

    PayMonth latest() const { return PayMonth{thisMonth(*clock_).index - 1}; }
    PayMonth first() const { return PayMonth{latest().index - int(jsonInt(seed_, "months", 12)) + 1}; }
    bool holds(const PayMonth& m) const { return !(m < first()) && !(latest() < m); }

    // A stable id per employee and month.
    long long payslipId(const std::string& userNo, const PayMonth& m) const {
        long long digits = 0;
        for (char c : userNo)
            if (c >= '0' && c <= '9') digits = digits * 10 + (c - '0');
        return (digits % 1000) * 1000000 + m.yyyymm();
    }

    void seedEmployee(const std::string& userNo) {
        if (!book_.seeded.insert(userNo).second) return;
        std::set<int> unsignedBack;
        if (const Json* back = jsonFind(seed_, "unsignedMonthsBack"); back && back->is_array())
            for (const auto& b : *back) unsignedBack.insert(b.get<int>());
        for (PayMonth m = first(); !(latest() < m); m.index++)
            if (!unsignedBack.count(latest().index - m.index)) book_.signedMonths[userNo].insert(m.yyyymm());
        Json list = Json::array();
        if (const Json* seeds = jsonFind(seed_, "complaints"); seeds && seeds->is_array())
            for (const auto& c : *seeds) {
                PayMonth m{latest().index - int(jsonInt(c, "monthsBack"))};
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

    Answer startDate(const Request& r) {
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        return Answer::json(Json{{"salaryStartDate", payDate(first(), 1)}, {"salaryEndDate", payDate(latest(), 1)}});
    }

    // The employee's own payslip of the month: the pay structure with his own figures and
    // insurance numbers, the card his pay goes to, and the net pay and bonus the salary
    // report lists for the month; none for a month payroll has no figures of.
    Answer payslip(const Request& r, const Sandbox& sandbox) {
        auto asked = askedMonth(r);
        if (!asked || !holds(*asked)) return Answer::json(Json::object());
        const PayMonth m = *asked;
        auto pay = pay_->month(r.userNo, m.index, latest().index);
        const Json* own = ownPart(r.userNo, "payslip");
        if (!pay || !own || !own->is_object()) return Answer::json(Json::object());
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        // The deductions between gross and net stay as the pay structure has them.
        const Json structure = seed_.value("payslip", Json::object());
        const long long deducted = PayBook::cents(jsonText(structure, "shouldPaySalay")) -
                                   PayBook::cents(jsonText(structure, "realPaySalary"));
        Json salary = ownPayslip(r.userNo);
        const Json* room = ownPart(r.userNo, "dormitory");
        PayslipFigures::apply(salary, ownDetails(r.userNo), room ? *room : Json());
        salary["realPaySalary"] = pay->netPay;
        salary["shouldPaySalay"] = yuanFromCents(PayBook::cents(pay->netPay) + deducted);
        salary["bonus1"] = pay->bonus;
        const Json* card = pay_->payCard(r.userNo);
        salary["bank"] = card ? jsonText(*card, "bankName") : "";
        salary["acctno"] = card ? groupedCardNumber(jsonText(*card, "cardNo")) : "";
        salary["salaryInfoId"] = std::to_string(payslipId(r.userNo, m));
        salary["empNo"] = r.userNo;
        if (const Account* account = sandbox.accounts().find(r.userNo)) salary["empNam"] = account->empName;
        salary["year"] = std::to_string(m.year());
        salary["month"] = std::to_string(m.month());
        salary["signStatus"] = book_.signedMonths[r.userNo].count(m.yyyymm()) ? "1" : "0";
        return Answer::json(Json{{"salary", salary}});
    }

    Answer sign(const Request& r) {
        auto asked = askedMonth(r);
        const long long id = r.intParam("salaryId");
        // Only the employee's own payslip of that month can be signed.
        if (!asked || !holds(*asked) || id != payslipId(r.userNo, *asked) ||
            !pay_->month(r.userNo, asked->index, latest().index))
            return Answer::error(551, kNoPayslip);
        const PayMonth m = *asked;
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        book_.signedMonths[r.userNo].insert(m.yyyymm());
        return Answer::json(Json{{"success", true}});
    }

    // The items of one of the payslip's pay items for a month ("month" yyyymm): the
    // bonus as the month's, social security as the payslip's insurances, the others the
    // employee's own.
    Answer wagesPlus(const Request& r) {
        const std::string category = r.param("condition");
        const auto m = PayMonth::read(r.param("month"));
        Json rows = Json::array();
        auto pay = m && holds(*m) ? pay_->month(r.userNo, m->index, latest().index) : std::nullopt;
        if (!pay) return Answer::json(Json{{"wagesPluses", rows}});
        if (category == PayslipFigures::kBonusCategory) {
            if (PayBook::cents(pay->bonus) != 0)
                rows.push_back({{"categoryNo", "B101"},
                                {"categoryName", "績效獎金"},
                                {"plusAmount", double(PayBook::cents(pay->bonus)) / 100},
                                {"plusItem", "當月核發"},
                                {"mainCategoryNo", category},
                                {"mainCategoryName", "獎金"}});
        } else if (category == PayslipFigures::kInsuranceCategory) {
            rows = PayslipFigures::insuranceItems(ownPayslip(r.userNo));
        } else if (const Json* items = jsonFind(ownDetails(r.userNo), "wagesPluses")) {
            if (const Json* list = jsonFind(*items, category); list && list->is_array()) rows = *list;
        }
        for (auto& row : rows) row["empNo"] = r.userNo;
        return Answer::json(Json{{"wagesPluses", rows}});
    }

    // Records of the asked month from a seed list whose entries carry a "day".
    Json dated(const Request& r, const Json* list, const char* dateKey) const {
        auto asked = askedMonth(r);
        Json rows = Json::array();
        if (!asked || !list || !list->is_array()) return rows;
        const PayMonth m = *asked;
        for (const auto& entry : *list) {
            Json row = entry;
            row.erase("day");
            row[dateKey] = payDate(m, int(jsonInt(entry, "day", 1)));
            row["empNo"] = r.userNo;
            rows.push_back(std::move(row));
        }
        return rows;
    }

    Answer overWorks(const Request& r) {
        const Json* kinds = jsonFind(ownDetails(r.userNo), "overWorks");
        Json rows = dated(r, kinds ? jsonFind(*kinds, r.param("typeNo")) : nullptr, "wkDate");
        for (auto& row : rows) {
            row["wkTimeNum2"] = row["hours"];
            row["typNo"] = r.param("typeNo");
            row.erase("hours");
        }
        return Answer::json(Json{{"omsList90DayList", rows}});
    }

    Answer leaves(const Request& r) {
        const Json* kinds = jsonFind(ownDetails(r.userNo), "leaves");
        Json rows = dated(r, kinds ? jsonFind(*kinds, r.param("typeNo")) : nullptr, "eclsDate");
        for (auto& row : rows) {
            row["lavHour"] = row["hours"];
            row["lavHld"] = r.param("typeNo");
            row.erase("hours");
        }
        return Answer::json(Json{{"lavDetailList", rows}});
    }

    Answer attendance(const Request& r, const char* seedKey) {
        return Answer::json(Json{{"atteemploymentList", dated(r, jsonFind(ownDetails(r.userNo), seedKey), "whatDate")}});
    }

    // The room the employee's payslip charges for; none for one who lives elsewhere.
    Answer dormitory(const Request& r) {
        const Json* own = ownPart(r.userNo, "dormitory");
        if (!own || !own->is_object()) return Answer::json(Json{{"dormitorieList", Json::array()}});
        Json room = *own;
        room["empNo"] = r.userNo;
        return Answer::json(Json{{"dormitorieList", Json::array({room})}});
    }

    Answer mealCard(const Request& r) {
        auto start = Request::readDay(r.param("startDateStr"), '/');
        if (!start) return Answer::json(Json{{"days", Json::array()}, {"cardPosCostFact", 0}});
        PayMonth m = PayMonth::of(int(start->year()), int(unsigned(start->month())));
        Json days = Json::array();
        long long cents = 0;
        if (const Json* seeds = jsonFind(ownDetails(r.userNo), "mealCard"); seeds && seeds->is_array())
            for (const auto& day : *seeds) {
                int dom = int(jsonInt(day, "day", 1));
                Json child = Json::array();
                if (const Json* records = jsonFind(day, "child"); records && records->is_array())
                    for (const auto& c : *records) {
                        std::string money = jsonText(c, "xfusemoney");
                        double value = 0;
                        if (record_detail::parseDouble(money, value)) cents += static_cast<long long>(value * 100 + 0.5);
                        child.push_back({{"xfposday", payDate(m, dom, jsonText(c, "time"))},
                                         {"empno", r.userNo},
                                         {"devName", jsonText(c, "devName")},
                                         {"xfusemoney", money},
                                         {"isExempt", jsonText(c, "isExempt")}});
                    }
                days.push_back({{"day", payDate(m, dom)}, {"child", child}});
            }
        char total[32];
        std::snprintf(total, sizeof total, "%lld.%02lld", cents / 100, cents % 100);
        return Answer::json(Json{{"days", days}, {"cardPosCostFact", total}});
    }

    Answer complaints(const Request& r) {
        auto asked = askedMonth(r);
        if (!asked) return Answer::json(Json{{"complaintRecList", Json::array()}});
        char target[8];
        std::snprintf(target, sizeof target, "%06d", asked->yyyymm());
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        Json rows = Json::array();
        for (const auto& c : book_.complaints[r.userNo])
            if (jsonText(c, "target") == target) rows.push_back(c);
        return Answer::json(Json{{"complaintRecList", rows}});
    }

    // A report on one of the employee's payslips, about a pay item of the code table; its
    // kind and state are the server's.
    Answer saveComplaint(const Sandbox& sandbox, const Request& r) {
        Json body = r.json();
        const Json* complain = body.is_object() ? jsonFind(body, "complain") : nullptr;
        if (!complain || !complain->is_object()) return Answer::error(552, "反饋內容不完整");
        if (jsonText(*complain, "complainType") != "C") return Answer::error(552, "投訴類型不正確");
        const std::string content = Text::trim(jsonText(*complain, "complainContent"));
        if (content.empty()) return Answer::error(552, "反饋內容不完整");
        if (Text::utf16Length(content) > kFeedbackLimit) return Answer::error(552, "異常描述不能超過100字");
        const std::string target = jsonText(*complain, "target");
        if (auto month = PayMonth::read(target); !month || !holds(*month)) return Answer::error(551, kNoPayslip);
        if (!complaintScopeOfKind(sandbox, r, "F", jsonText(*complain, "targetScope")))
            return Answer::error(552, "請選擇薪資項目");
        std::lock_guard lock(book_.mutex);
        seedEmployee(r.userNo);
        auto& list = book_.complaints[r.userNo];
        Json record = {{"target", target},       {"complainType", "C"}, {"isRealName", "N"},
                       {"targetType", "F"},      {"status", "1"},
                       {"targetScope", jsonText(*complain, "targetScope")}, {"complainContent", content}};
        record["complaintRecId"] = std::to_string(book_.nextComplaintId++);
        record["createDate"] = clock_->text();
        list.push_back(std::move(record));
        return Answer::json(Json{{"success", true}});
    }

private:
    // The employee's own part of the seed under "employees" ("payslip": his figures and
    // insurance numbers, "dormitory": his room); null for one payroll does not know.
    const Json* ownPart(const std::string& userNo, const char* key) const {
        const Json* employees = jsonFind(seed_, "employees");
        const Json* own = employees ? jsonFind(*employees, userNo) : nullptr;
        return own ? jsonFind(*own, key) : nullptr;
    }
    // The pay structure with the employee's own figures and insurance numbers over it.
    Json ownPayslip(const std::string& userNo) const {
        Json salary = seed_.value("payslip", Json::object());
        if (const Json* own = ownPart(userNo, "payslip"); own && own->is_object())
            for (const auto& [key, value] : own->items()) salary[key] = value;
        return salary;
    }
    // The employee's records behind his payslip's items ("details": overtime, leave,
    // absence, lateness, card exceptions, meals and itemised pay items); an empty object
    // for one who has none.
    const Json& ownDetails(const std::string& userNo) const {
        static const Json none = Json::object();
        const Json* details = ownPart(userNo, "details");
        return details && details->is_object() ? *details : none;
    }

    Json seed_;
    std::shared_ptr<const PayBook> pay_;
    std::shared_ptr<const CampusClock> clock_;
    SalaryBook book_;
};

}  // namespace

void addSalaryRoutes(Sandbox& sandbox, std::shared_ptr<const PayBook> pay, const std::filesystem::path& seedFile) {
    auto service = std::make_shared<SalaryService>(readSalarySeed(seedFile), std::move(pay), sandbox.sharedClock());
    auto route = [&sandbox, service](const char* path, Answer (SalaryService::*handler)(const Request&)) {
        sandbox.handle(std::string("vlhb/") + path,
                       [service, handler](const Request& r) { return (service.get()->*handler)(r); });
    };
    route("au/employeeSearch_querySalaryInfoStartDate.action", &SalaryService::startDate);
    sandbox.handle("vlhb/au/employeeSearch_querySalaryDetailByEmpNoAndDate.action",
                   [service, &sandbox](const Request& r) { return service->payslip(r, sandbox); });
    route("au/employeeSearch_signSalary.action", &SalaryService::sign);
    route("au/employeeSearch_queryWagesPlus.action", &SalaryService::wagesPlus);
    route("hr/wageInfo_queryOverWorks.action", &SalaryService::overWorks);
    route("hr/wageInfo_queryLeaves.action", &SalaryService::leaves);
    sandbox.handle("vlhb/hr/wageInfo_queryNoWorks.action",
                   [service](const Request& r) { return service->attendance(r, "noWorks"); });
    sandbox.handle("vlhb/hr/wageInfo_queryDelayAndLeave.action",
                   [service](const Request& r) { return service->attendance(r, "delayAndLeave"); });
    sandbox.handle("vlhb/hr/wageInfo_queryCardException.action",
                   [service](const Request& r) { return service->attendance(r, "cardException"); });
    route("hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", &SalaryService::dormitory);
    route("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action", &SalaryService::mealCard);
    route("hr/wageInfo_queryComplaintsByMonth.action", &SalaryService::complaints);
    sandbox.handle("vlhb/party/partyComplaintRec_saveComplaint.action",
                   [service, &sandbox](const Request& r) { return service->saveComplaint(sandbox, r); });
    // The agreement to the e-salary notice is kept with the employee's user record.
    sandbox.handle("vlhb/au/affirmESalary.action", [&sandbox](const Request& r) {
        if (r.param("isAgree") != "Y") return Answer::error(552, "請先閱讀並同意電子薪資須知");
        sandbox.accounts().setUserField(r.userNo, "isAgreeEsalary", "Y");
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
