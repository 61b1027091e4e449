#include "sandbox/forms/LeaveRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <variant>
#include <sstream>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/attendance/AttendanceBook.h"
#include "sandbox/attendance/CampusHolidays.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/forms/FixedLengthLeave.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

constexpr double kLeaveDay = 86400;
// A leave's reason, in UTF-16 units; the longest employee number kept.
constexpr std::size_t kLongestLeaveReason = 200, kLongestAgentNumber = 20;

std::optional<Date> leaveDay(const std::string& text) {
    // A server date text or a plain day; only the day counts.
    std::string day = text.substr(0, 10);
    if (day.size() != 10) return std::nullopt;
    return DateFormatter("yyyy-MM-dd", std::nullopt, TimeZone::gmt()).parse(day);
}
std::optional<Date> leaveInstant(const std::string& text) {
    return DateFormatter("yyyy-MM-dd'T'HH:mm:ss", std::nullopt, TimeZone::gmt()).parse(text);
}
std::string leaveDayText(Date d) { return DateFormatter("yyyy-MM-dd", std::nullopt, TimeZone::gmt()).format(d); }

// What "leave.json" holds.
struct LeaveData {
    Json applyTypes = Json::array();
    Json leaveClasses = Json::array();
    Json rights = Json::object();     // userNo -> {leave class: days granted each year}
    Json shift = Json::object();      // {"workClassNo", "workClassName", "am": [from, to], "pm": [from, to]}
    std::shared_ptr<const CampusHolidays> holidays;

    // A weekend day or a statutory holiday of the campus.
    bool isRestDay(Date day) const {
        const std::string text = leaveDayText(day);  // "yyyy-MM-dd"
        const std::chrono::year_month_day ymd{std::chrono::year(std::atoi(text.substr(0, 4).c_str())),
                                              std::chrono::month(unsigned(std::atoi(text.substr(5, 2).c_str()))),
                                              std::chrono::day(unsigned(std::atoi(text.substr(8, 2).c_str())))};
        return ymd.ok() && holidays && holidays->isRestDay(std::chrono::sys_days(ymd));
    }

    bool knows(const Json& list, const char* key, const std::string& text) const {
        return std::any_of(list.begin(), list.end(), [&](const Json& e) { return jsonText(e, key) == text; });
    }
    // The code the table gives the entry of `text`: the books', never the body's.
    std::string codeOf(const Json& list, const char* key, const std::string& text, const char* codeKey) const {
        for (const Json& e : list)
            if (jsonText(e, key) == text) return jsonText(e, codeKey);
        return {};
    }

    // Working days from `first` to `last`, both included.
    long workingDays(Date first, Date last) const {
        long days = 0;
        for (Date d = first; d <= last; d = d.dateByAddingTimeInterval(kLeaveDay))
            if (!isRestDay(d)) ++days;
        return days;
    }
};

LeaveData readLeaveData(const std::filesystem::path& file) {
    Json j = readJsonFile(file).value_or(Json::object());
    LeaveData data;
    if (!j.is_object()) return data;
    for (auto [key, target] : {std::pair{"applyTypes", &data.applyTypes}, std::pair{"leaveClasses", &data.leaveClasses},
                               std::pair{"rights", &data.rights}, std::pair{"shift", &data.shift}})
        if (const Json* v = jsonFind(j, key)) *target = *v;
    return data;
}

// The classes that keep a balance: the keys of the year's rights and of the days left in
// the balance record (shift swaps show only what is left), and the form's words refusing
// a leave over the days left.
struct BalanceKind {
    const char* leaveClass;
    const char* rightsKey;
    const char* leftKey;
    const char* overRefusal;
};
constexpr BalanceKind kBalanceKinds[] = {
    {"年休假", "annualLeaveDaysRights", "annualLeaveDaysSurplus", "所請天數超出所剩年休假天數"},
    {"上年度剩餘年假", "annualLeaveDaysPastRights", "annualLeaveDaysPastSurplus", "所請天數超出上年度剩餘年假"},
    {"病假", "sickLeaveDaysRights", "sickLeaveDaysSurplus", "所請天數超出所剩病假天數"},
    {"事假", "absenceLeaveRights", "absenceLeaveSurplus", "所請天數超出所剩事假天數"},
    {"彈性調班", nullptr, "restLeaveDaysSurplus", "所請天數超出所剩彈性調班天數"},
    {"產檢假", "gestationCheckDaysRights", "gestationCheckDaysSurplus", "所請天數超出所剩產檢假天數"},
};

constexpr const char* kAttachmentNeeded = "此假別需上傳附件，請先上傳附件！";

bool leaveNeedsAttachment(const std::string& leaveClass) {
    return !(leaveClass == "年休假" || leaveClass == "彈性調班" || leaveClass == "事假" || leaveClass == "上年度剩餘年假");
}

bool isOpenOrRejected(const Json& leave) {
    std::string state = jsonText(leave, "leaveApplyStatus");
    return state == "0" || state == "X";
}

std::string leaveInstantText(Date d) {
    return DateFormatter("yyyy-MM-dd'T'HH:mm:ss", std::nullopt, TimeZone::gmt()).format(d);
}

// A shift time ("08:00") on a day; nothing when the data holds none.
std::optional<Date> shiftTime(const LeaveData& data, Date day, const char* part, int index) {
    const Json* times = jsonFind(data.shift, part);
    if (!times || !times->is_array() || times->size() != 2) return std::nullopt;
    return DateFormatter("yyyy-MM-dd HH:mm", std::nullopt, TimeZone::gmt())
        .parse(leaveDayText(day) + " " + jsonAsText((*times)[index]));
}

// How long a leave is, as the server works it out from its schedule days and the shift:
// the times, the calendar days ("serialDays") and the working days it counts for
// ("applyDays"), and the schedule days it lies on. Whatever lengths the client sent are
// not read.
struct LeaveLength {
    Date start, end;
    long serialDays = 0;
    double applyDays = 0;
    Date firstDay, lastDay;
};

constexpr double kHour = 3600;

// The leave's length, or the refusal's text.
std::variant<LeaveLength, std::string> leaveLength(const LeaveData& data, const Json& leave) {
    auto first = leaveDay(jsonText(leave, "scheduleStartDate"));
    auto last = leaveDay(jsonText(leave, "scheduleEndDate"));
    if (!first || !last) return std::string("請選擇排班日期！");
    const std::string type = jsonText(leave, "applyTypeValueDesc");
    const bool fullDay = type == "全天假";
    if (!fullDay) last = first;  // half-day and hour leave lie on their one schedule day
    if (*last < *first) return std::string("請假時間有誤！");
    const long calendarDays = std::lround(last->timeIntervalSinceDate(*first) / kLeaveDay) + 1;
    // A class of fixed length runs whole days, whatever they are, across the year's turn
    // too; a leave of free length starts and ends on work days and is split at the turn, as
    // the form asks.
    const std::vector<long>& fixed = FixedLengthLeave::lengths(jsonText(leave, "leaveTypeValueDesc"));
    if (!fixed.empty() && !fullDay) return std::string("此假別只能請全天假！");
    if (!fixed.empty() && std::find(fixed.begin(), fixed.end(), calendarDays) == fixed.end())
        return std::string("請假天數與假別不符！");
    if (fixed.empty() && (data.isRestDay(*first) || data.isRestDay(*last))) return std::string("休息天不能請假！");
    if (fixed.empty() && leaveDayText(*first).substr(0, 4) != leaveDayText(*last).substr(0, 4))
        return std::string("此假別不能跨年申請，請分兩筆請假！");
    auto amStart = shiftTime(data, *first, "am", 0), amEnd = shiftTime(data, *first, "am", 1);
    auto pmStart = shiftTime(data, *first, "pm", 0), pmEnd = shiftTime(data, *last, "pm", 1);
    if (!amStart || !amEnd || !pmStart || !pmEnd) return std::string("排班信息有誤！");
    LeaveLength length;
    length.serialDays = calendarDays;
    if (fullDay) {
        // A fixed length counts every day it runs, rest days too, as the form shows it.
        const double days = fixed.empty() ? double(data.workingDays(*first, *last)) : double(calendarDays);
        length = {*amStart, *pmEnd, length.serialDays, days};
    } else if (type == "上半天假" || type == "下半天假") {
        const bool morning = type == "上半天假";
        length = {morning ? *amStart : *pmStart, morning ? *amEnd : *pmEnd, 1, 0.5};
    } else {
        // An hour leave starts at the shift's start or ends at its end; the other end is
        // the employee's, one to three whole hours away.
        const bool morning = type == "上半天小時假";
        auto chosen = leaveInstant(jsonText(leave, morning ? "leaveEndTime" : "leaveStartTime"));
        if (!chosen) return std::string("請假時間有誤！");
        length.start = morning ? *amStart : *chosen;
        length.end = morning ? *chosen : *pmEnd;
        const double hours = length.end.timeIntervalSinceDate(length.start) / kHour;
        if (hours != 1 && hours != 2 && hours != 3) return std::string("小時假必須請1、2、3小時");
        length.serialDays = 1;
        length.applyDays = hours / 8;
    }
    if (!(length.applyDays > 0)) return std::string("請假實際天數為0，不能申請");
    length.firstDay = *first;
    length.lastDay = *last;
    return length;
}

// What the leave routes work with.
// Her leaves held open (open, in sign-off, rejected): past this many a new one waits until
// one is closed or deleted.
constexpr std::size_t kMostLeaveDrafts = 50;
constexpr const char* kTooManyLeaveDrafts = "未結案的請假單已達50筆，請待結案或刪除草稿後再新增！";

struct LeaveDesk {
    const LeaveData& data;
    const EmployeeBook& employees;
    const ApplicationBook& book;
    const Sandbox& sandbox;
    const AttendanceBook& time;
};

// Rights are kept for this campus year and the next, and only for a year whose rest days
// the campus calendar lists; a leave of any other year is refused. A leave is judged by
// the year of its first day (one of fixed length may run on into the next). Last year's
// leave may still be filed (and a draft of it saved and sent) through January, as people
// back from leave or illness file the last days of December then; past that, the refusal
// names the last day it could be. Empty when its year is one of them.
std::string leaveYearRefusal(const LeaveDesk& desk, Date firstDay) {
    const int year = std::atoi(leaveDayText(firstDay).substr(0, 4).c_str());
    const auto today = desk.sandbox.clock().today();
    const bool lateForLastYear = year == today.year - 1 && today.month == 1;
    if (year < today.year && !lateForLastYear)
        return std::to_string(year) + "年的假期只能補請至" + std::to_string(year + 1) + "年1月31日，已過補請期限！";
    if (year > today.year + 1) return "只能申請今年或明年的假期！";
    if (!desk.data.holidays || !desk.data.holidays->coversYear(year))
        return std::to_string(year) + "年的行事曆尚未發佈，暫不能請假！";
    return {};
}

// The checks a save must pass, run again on the stored leave when it goes to sign-off; an
// empty text when it passes. A leave that passes gets the server's times and lengths.
std::string leaveProblem(const LeaveDesk& desk, Json& leave, const std::string& userNo) {
    const LeaveData& data = desk.data;
    if (!data.knows(data.applyTypes, "applyTypeValueDesc", jsonText(leave, "applyTypeValueDesc")))
        return "請選擇請假類型！";
    if (!data.knows(data.leaveClasses, "leaveTypeValueDesc", jsonText(leave, "leaveTypeValueDesc")))
        return "請選擇假別！";
    leave["applyType"] = data.codeOf(data.applyTypes, "applyTypeValueDesc", jsonText(leave, "applyTypeValueDesc"), "applyType");
    leave["leaveType"] = data.codeOf(data.leaveClasses, "leaveTypeValueDesc", jsonText(leave, "leaveTypeValueDesc"), "leaveType");
    auto start = leaveInstant(jsonText(leave, "leaveStartTime"));
    auto end = leaveInstant(jsonText(leave, "leaveEndTime"));
    if (!start || !end || *end < *start) return "請假時間有誤！";
    auto length = leaveLength(data, leave);
    if (auto* refusal = std::get_if<std::string>(&length)) return *refusal;
    std::size_t reason = Text::utf16Length(Text::trim(jsonText(leave, "leaveReason")));
    if (reason < 2 || reason > kLongestLeaveReason) return "請假事由須為2~200字！";
    std::string agent = jsonText(leave, "agentEmpNo");
    if (agent.empty() || agent == userNo || !desk.employees.find(agent)) return "代理人工號有誤！";
    const auto& worked = std::get<LeaveLength>(length);
    if (std::string refusal = leaveYearRefusal(desk, worked.firstDay); !refusal.empty()) return refusal;
    leave["leaveStartTime"] = leaveInstantText(worked.start);
    leave["leaveEndTime"] = leaveInstantText(worked.end);
    leave["scheduleStartDate"] = leaveDayText(worked.firstDay) + "T00:00:00";
    leave["scheduleEndDate"] = leaveDayText(worked.lastDay) + "T00:00:00";
    leave["agentEmpName"] = desk.employees.text(agent, "empName");
    leave["serialDays"] = worked.serialDays;
    leave["applyDays"] = worked.applyDays;
    return {};
}

Json leaveOf(const Request& request) {
    Json body = request.json();
    const Json* leave = body.is_object() ? jsonFind(body, "leaveApplyB") : nullptr;
    return leave && leave->is_object() ? *leave : Json();
}

// What the applicant fills in on the form, each column bounded as the save checks it and
// refused with its message; every other column (the type codes, times and lengths the
// server works out from the tables and the shift, names, numbers, state) is the server's.
// None is required here: the save's own checks refuse a leave without one (and hold the
// descriptions to the tables), an update keeps the stored one.
const RecordColumns& leaveFormColumns() {
    static const RecordColumns columns = [] {
        RecordColumns form("請假信息有誤！");
        form.text("applyTypeValueDesc").orNumber().refusedWith("請選擇請假類型！");
        form.text("leaveTypeValueDesc").orNumber().refusedWith("請選擇假別！");
        form.day("leaveStartTime").refusedWith("請假時間有誤！");
        form.day("leaveEndTime").refusedWith("請假時間有誤！");
        form.day("scheduleStartDate").refusedWith("請選擇排班日期！");
        form.day("scheduleEndDate").refusedWith("請選擇排班日期！");
        form.text("leaveReason").orNumber().upTo(kLongestLeaveReason).refusedWith("請假事由須為2~200字！");
        form.text("agentEmpNo").orNumber().upTo(kLongestAgentNumber).refusedWith("代理人工號有誤！");
        form.text("affixGroupNo").orNumber().upTo(kLongestPhotoGroupNumber).refusedWith("附件不存在或不是您的附件！");
        return form;
    }();
    return columns;
}

std::string overBalance(const LeaveDesk& desk, const std::string& userNo, const Json& leave, long long except);

Answer insertLeave(const LeaveDesk& desk, ApplicationBook& book, const Request& request) {
    const Json sent = leaveOf(request);
    if (!sent.is_object()) return Answer::refusal("缺少請假信息！");
    if (jsonText(sent, "applyEmpNo") != request.userNo) return Answer::refusal("只能為自己申請請假！");
    auto built = StoredRecordBuilder::build(sent, leaveFormColumns());
    if (!built) return Answer::refusal(*built.refused);
    Json& leave = built.record;
    if (std::string problem = leaveProblem(desk, leave, request.userNo); !problem.empty())
        return Answer::refusal(problem);
    if (std::string over = overBalance(desk, request.userNo, leave, -1); !over.empty()) return Answer::refusal(over);
    leave["leaveApplyStatus"] = "0";
    // Who applies, when and from which department is the server's word.
    const EmployeeBook& hr = desk.employees;
    leave["applyEmpNo"] = leave["empNo"] = request.userNo;
    leave["applyEmpName"] = leave["empName"] = leave["creater"] = hr.text(request.userNo, "empName");
    leave["applyDeptNo"] = hr.text(request.userNo, "deptNo");
    hr.stampContacts(request.userNo, leave);
    leave["applyDate"] = desk.sandbox.clock().text();
    // Her held leaves counted, the new one numbered and added in one step.
    auto full = book.add(request.userNo, kLeaves, leave, [&leave](Json& kept, long long n) {
        const long long id = n + kLeaves.headBase;
        kept["leaveApplyHId"] = id;
        kept["leaveApplyBId"] = id + 500000;
        kept["leaveFormNo"] = "LA" + std::to_string(id);
        leave = kept;
    });
    if (full) return Answer::refusal(*full);
    return Answer::json(Json{{"leaveApplyB", leave}});
}

Answer updateLeave(const LeaveDesk& desk, ApplicationBook& book, const Request& request) {
    const Json sent = leaveOf(request);
    if (!sent.is_object()) return Answer::refusal("缺少請假信息！");
    auto stored = desk.book.find(request.userNo, kLeaves, jsonInt(sent, "leaveApplyHId", -1));
    if (!stored) return Answer::refusal("申請記錄不存在或不是您的申請！");
    if (!isOpenOrRejected(*stored)) return Answer::refusal("表單已提交簽核，不能修改！");
    const auto built = StoredRecordBuilder::build(sent, leaveFormColumns());
    if (!built) return Answer::refusal(*built.refused);
    Json leave = *stored;
    leave.update(built.record);
    if (std::string problem = leaveProblem(desk, leave, request.userNo); !problem.empty())
        return Answer::refusal(problem);
    if (std::string over = overBalance(desk, request.userNo, leave, jsonInt(leave, "leaveApplyHId", -1)); !over.empty())
        return Answer::refusal(over);
    if (std::string why = book.replace(request.userNo, kLeaves, leave, nullptr, "0X"); !why.empty())
        return Answer::refusal(why);
    return Answer::json(Json{{"leaveApplyB", leave}});
}

Answer resetState(ApplicationBook& book, const Request& request) {
    long long id = 0;
    if (!record_detail::parseInteger(request.param("leaveApplyHId"), id)) return Answer::refusal("缺少表單編號！");
    // Only back to open, and only from open or rejected, judged on the leave as stored.
    const std::string state = request.param("state");
    const std::string refusal = book.moveState(request.userNo, kLeaves, id, "0",
                                               [&state](const Json* stored, const ApplicationBook::Records&) {
        return state == "0" && isOpenOrRejected(*stored) ? std::string() : std::string("表單狀態不能修改！");
    });
    if (!refusal.empty()) return Answer::refusal(refusal);
    return Answer::json(Json{{"success", true}});
}

// A leave as the balance counts it: its class, its times ("yyyy-MM-ddTHH:mm:ss") and days.
struct CountedLeave {
    std::string leaveClass, start, end;
    double days = 0;
    // The same leave: a record of the same class over the same times. (One that only
    // overlaps is another leave, and counts in full.)
    bool sameAs(const CountedLeave& other) const {
        return leaveClass == other.leaveClass && start == other.start && end == other.end;
    }
};

// The employee's balance record of `year`: each class's rights less every leave his
// calendar holds in that year, on any day of it (a leave is owed from the day it is
// booked), less his live leaves of that year the calendar does not hold yet (one that
// the calendar already holds counts once), `except` left out. Empty for an employee
// without rights.
Json balancesOf(const LeaveDesk& desk, const std::string& userNo, int year, long long except) {
    const Json* rights = jsonFind(desk.data.rights, userNo);
    if (!rights || !rights->is_object()) return Json::object();
    std::vector<CountedLeave> recorded;
    for (const Json& record : desk.time.employee(userNo).leaves(year))
        recorded.push_back({desk.time.leaveName(jsonText(record, "lavHld")), jsonText(record, "lavBegtime"),
                            jsonText(record, "lavEndtime"), std::atof(jsonText(record, "lavDays", "0").c_str())});
    std::vector<CountedLeave> counted = recorded;
    desk.book.forEach(userNo, kLeaves, [&](const Json& leave) {
        if (jsonInt(leave, "leaveApplyHId", -2) == except || !ApplicationBook::isLive(kLeaves, leave) ||
            jsonText(leave, "scheduleStartDate").substr(0, 4) != std::to_string(year))
            return;
        CountedLeave live{jsonText(leave, "leaveTypeValueDesc"), jsonText(leave, "leaveStartTime"),
                          jsonText(leave, "leaveEndTime"), jsonDouble(leave, "applyDays", 0)};
        if (std::none_of(recorded.begin(), recorded.end(), [&](const CountedLeave& r) { return r.sameAs(live); }))
            counted.push_back(std::move(live));
    });
    Json holiday = Json::object();
    for (const auto& kind : kBalanceKinds) {
        const double granted = std::atof(jsonText(*rights, kind.leaveClass, "0").c_str());
        double left = granted;
        for (const auto& leave : counted)
            if (leave.leaveClass == kind.leaveClass) left -= leave.days;
        if (kind.rightsKey) holiday[kind.rightsKey] = record_detail::numberText(granted);
        holiday[kind.leftKey] = record_detail::numberText(left);
    }
    return holiday;
}

// The days a class's balance of `year` leaves for another leave, `except` left out (a
// debt leaves none); nothing for a class without a balance.
std::optional<double> daysLeft(const LeaveDesk& desk, const std::string& userNo, int year,
                               const std::string& leaveClass, long long except) {
    for (const auto& kind : kBalanceKinds)
        if (leaveClass == kind.leaveClass)
            return std::max(0.0, std::atof(jsonText(balancesOf(desk, userNo, year, except), kind.leftKey, "0").c_str()));
    return std::nullopt;
}

// Why a leave asks more days than its class has left in the year of its first day, in the
// form's own words: a save the form refuses is refused here too. A draft takes no days, so
// the balance is judged again, on the stored leave, where the sign-off starts.
std::string overBalance(const LeaveDesk& desk, const std::string& userNo, const Json& leave, long long except) {
    const std::string leaveClass = jsonText(leave, "leaveTypeValueDesc");
    const int year = std::atoi(jsonText(leave, "scheduleStartDate").substr(0, 4).c_str());
    for (const auto& kind : kBalanceKinds)
        if (leaveClass == kind.leaveClass) {
            auto left = daysLeft(desk, userNo, year, leaveClass, except);
            return left && jsonDouble(leave, "applyDays", 0) > *left ? kind.overRefusal : "";
        }
    return {};
}

// The refusal of a leave over times the applicant's calendar already holds as leave (of
// any class), in each year it lies in, naming the day and the leave held; empty when it
// holds none there.
std::string calendarLeaveOver(const LeaveDesk& desk, const std::string& userNo, const Json& leave) {
    const std::string start = jsonText(leave, "leaveStartTime"), end = jsonText(leave, "leaveEndTime");
    const auto person = desk.time.employee(userNo);
    const int lastYear = std::atoi(jsonText(leave, "scheduleEndDate").substr(0, 4).c_str());
    for (int year = std::atoi(jsonText(leave, "scheduleStartDate").substr(0, 4).c_str()); year <= lastYear; ++year)
        for (const Json& record : person.leaves(year)) {
            // Server date texts share one fixed-width pattern, so they order as their moments do.
            if (!(start < jsonText(record, "lavEndtime") && jsonText(record, "lavBegtime") < end)) continue;
            // The first day both hold.
            return std::max(start, jsonText(record, "lavBegtime")).substr(0, 10) + "已有" +
                   desk.time.leaveName(jsonText(record, "lavHld")) + "記錄，不能重複請假！";
        }
    return {};
}

// Why the applicant's stored leave may not go to sign-off: the save's own checks, its
// class's attachments (photos still in the applicant's group), the balance left, an
// overlap with a leave his calendar holds or with another of his live leaves; empty when
// it may.
std::string submitProblem(const LeaveDesk& desk, const std::string& userNo, const Json& stored) {
    Json leave = stored;
    if (std::string problem = leaveProblem(desk, leave, userNo); !problem.empty()) return problem;
    const long long id = jsonInt(leave, "leaveApplyHId", -1);
    const std::string leaveClass = jsonText(leave, "leaveTypeValueDesc");
    if (leaveNeedsAttachment(leaveClass) &&
        ownPhotoGroup(desk.sandbox, userNo, jsonText(leave, "affixGroupNo")).empty())
        return kAttachmentNeeded;
    // A leave draws on the rights of the year of its first day.
    const int year = std::atoi(jsonText(leave, "scheduleStartDate").substr(0, 4).c_str());
    if (auto left = daysLeft(desk, userNo, year, leaveClass, id); left && jsonDouble(leave, "applyDays", 0) > *left)
        return "所請天數超出剩餘假期，不能提交！";
    auto start = leaveInstant(jsonText(leave, "leaveStartTime"));
    auto end = leaveInstant(jsonText(leave, "leaveEndTime"));
    // A day the calendar already holds as leave is not drawn on twice, from any class.
    if (std::string held = calendarLeaveOver(desk, userNo, leave); !held.empty()) return held;
    // The first of her other live leaves it overlaps, looked at where they are kept: a
    // draft holds no day, so of two drafts of one day the first started takes it.
    std::optional<std::string> overlapped;
    desk.book.forEach(userNo, kLeaves, [&](const Json& other) {
        if (overlapped || jsonInt(other, "leaveApplyHId", -2) == id) return;
        if (!ApplicationBook::isLive(kLeaves, other)) return;
        auto otherStart = leaveInstant(jsonText(other, "leaveStartTime"));
        auto otherEnd = leaveInstant(jsonText(other, "leaveEndTime"));
        if (otherStart && otherEnd && *start < *otherEnd && *otherStart < *end) overlapped = jsonText(other, "leaveFormNo");
    });
    if (overlapped) return "該時段已有請假記錄" + *overlapped + "，不能重複申請！";
    return {};
}

Answer submitCheck(const LeaveDesk& desk, const Request& request) {
    Json leave = leaveOf(request);
    if (!leave.is_object()) return Answer::refusal("缺少請假信息！");
    long long id = jsonInt(leave, "leaveApplyHId", -1);
    auto stored = desk.book.find(request.userNo, kLeaves, id);
    if (!stored) return Answer::refusal("申請記錄不存在或不是您的申請！");
    if (!isOpenOrRejected(*stored)) return Answer::refusal("表單已提交簽核，不能重複提交！");
    if (std::string problem = submitProblem(desk, request.userNo, *stored); !problem.empty())
        return Answer::refusal(problem);
    return Answer::json(Json{{"moreOrEqual14", jsonInt(*stored, "serialDays", 0) >= 14 ? "Y" : "N"}});
}

Answer shiftOf(const LeaveData& data, const Request& request) {
    auto day = leaveDay(request.param("eclsDate"));
    if (!day) return Answer::refusal("日期格式有誤！");
    std::string text = leaveDayText(*day);
    auto at = [&](const char* part, int index) {
        const Json* times = jsonFind(data.shift, part);
        return text + " " + (times && times->is_array() && times->size() == 2 ? jsonAsText((*times)[index]) : "00:00");
    };
    // A rest day is marked "OT" and still carries her shift's times: a leave of fixed length
    // starts or ends on it at those times.
    const bool rest = data.isRestDay(*day);
    return Answer::json(Json{{"empWorkClass",
                              {{"workClassNo", rest ? std::string("OT") : jsonText(data.shift, "workClassNo", "A1")},
                               {"workClassName", rest ? std::string("休息") : jsonText(data.shift, "workClassName")},
                               {"workStartTimeAm", at("am", 0)},
                               {"workEndTimeAm", at("am", 1)},
                               {"workStartTimePm", at("pm", 0)},
                               {"workEndTimePm", at("pm", 1)},
                               {"workDate", text},
                               {"empNo", request.userNo}}}});
}

}  // namespace

std::vector<FiledLeave> liveLeaves(const ApplicationBook& book, const std::string& userNo, const std::string& asOf) {
    // The minutes past midnight of a stored time ("yyyy-MM-ddTHH:mm:ss").
    auto minutesOf = [](const std::string& time) {
        return time.size() < 16 ? std::nullopt : EmployeeCalendar::minutesOf(time.substr(11, 5));
    };
    std::vector<FiledLeave> leaves;
    auto take = [&](const Json& stored) {
        auto first = Request::readDay(jsonText(stored, "scheduleStartDate"), '-');
        auto last = Request::readDay(jsonText(stored, "scheduleEndDate"), '-');
        auto begin = minutesOf(jsonText(stored, "leaveStartTime")), end = minutesOf(jsonText(stored, "leaveEndTime"));
        if (!first || !last || !(*first <= *last) || !begin || !end) return;
        FiledLeave leave{jsonText(stored, "leaveTypeValueDesc"), jsonText(stored, "leaveReason"),
                         std::chrono::sys_days(*first), std::chrono::sys_days(*last), *begin, *end};
        const std::string type = jsonText(stored, "applyTypeValueDesc");
        using Part = FiledLeave::Part;
        leave.part = type == "上半天假" ? Part::Morning : type == "下半天假" ? Part::Afternoon
                   : type == "上半天小時假" ? Part::FirstMinutes : type == "下半天小時假" ? Part::LastMinutes : Part::Whole;
        if (leave.part == Part::FirstMinutes || leave.part == Part::LastMinutes) leave.minutes = std::max(0, *end - *begin);
        leave.days = jsonDouble(stored, "applyDays", 0);
        leave.everyDay = leave.part == Part::Whole && !FixedLengthLeave::lengths(leave.kind).empty();
        leaves.push_back(std::move(leave));
    };
    if (!asOf.empty()) {
        book.forEachLiveAt(userNo, kLeaves, asOf, take);
        return leaves;
    }
    book.forEach(userNo, kLeaves, [&](const Json& stored) {
        if (ApplicationBook::isLive(kLeaves, stored)) take(stored);
    });
    return leaves;
}

void addLeaveRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book, const std::filesystem::path& file,
                    std::shared_ptr<const EmployeeBook> employees, std::shared_ptr<const CampusHolidays> holidays,
                    std::shared_ptr<const AttendanceBook> time) {
    LeaveData read = readLeaveData(file);
    read.holidays = std::move(holidays);
    auto data = std::make_shared<const LeaveData>(std::move(read));
    sandbox.handleRead("vlhb/hr/LeaveApply_queryApplyType.action", std::nullopt,
                       [](const Sandbox&, const Request&, const LeaveData& leave) {
                           return Answer::json(Json{{"leaveApplyBList", leave.applyTypes}});
                       }, data);
    sandbox.handleRead("vlhb/hr/LeaveApply_queryLeaveType.action", std::nullopt,
                       [](const Sandbox&, const Request&, const LeaveData& leave) {
                           return Answer::json(Json{{"leaveApplyBList", leave.leaveClasses}});
                       }, data);
    // A desk for one request: what the routes below work with.
    const ApplicationBook* leaves = book.get();
    auto deskOf = [&sandbox, data, employees, leaves, time] {
        return LeaveDesk{*data, *employees, *leaves, sandbox, *time};
    };
    // The balances of this campus year, or of the year asked for.
    sandbox.handleRead("vlhb/au/employeeSearch_queryEmployeeHoliday.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const LeaveData& leave, const EmployeeBook& hr,
                          const ApplicationBook& applications, const AttendanceBook& attendance) {
        std::optional<int> year = request.param("year").empty() ? std::optional<int>(server.clock().today().year)
                                                                : request.yearParam("year");
        if (!year) return Answer::refusal("日期格式有誤！");
        Json holiday = balancesOf(LeaveDesk{leave, hr, applications, server, attendance}, request.userNo, *year, -1);
        if (!holiday.empty()) holiday["vEmpNo"] = request.userNo;
        return Answer::json(Json{{"employeeHoliday", holiday}});
    }, data, employees, book, time);
    sandbox.handleRead("vlhb/hr/LeaveApply_queryEmpName.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const EmployeeBook& hr) {
        return Answer::json(Json{{"empName", hr.text(request.param("empNo"), "empName")}});
    }, employees);
    sandbox.handleRead("vlhb/hr/LeaveApply_queryEmpClsInfo.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const LeaveData& leave) { return shiftOf(leave, request); },
                       data);
    sandbox.handleRead("vlhb/hr/LeaveApply_queryRealDay.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const LeaveData& leave) {
        auto first = leaveDay(request.param("leaveStartTime"));
        auto last = leaveDay(request.param("leaveEndTime"));
        if (!first || !last || *last < *first) return Answer::refusal("排班日期有誤！");
        return Answer::json(Json{{"realDay", leave.workingDays(*first, *last)}});
    }, data);
    const auto namesGroup = PhotoGroupRole::names(kLeaveDraftsKind, "affixGroupNo");
    sandbox.handle("vlhb/hr/LeaveApply_insertLeave.action", namesGroup, [&sandbox, deskOf, book](const Request& request) {
        auto claim = claimPhotoGroup(sandbox, request.userNo, leaveOf(request), "affixGroupNo", {kLeaveDraftsKind, ""});
        if (claim.refused) return *claim.refused;
        return insertLeave(deskOf(), *book, request);
    });
    sandbox.handle("vlhb/hr/LeaveApply_updateLeave.action", namesGroup, [&sandbox, deskOf, book](const Request& request) {
        const Json leave = leaveOf(request);
        auto claim = claimPhotoGroup(sandbox, request.userNo, leave, "affixGroupNo",
                                     {kLeaveDraftsKind, jsonText(leave, kLeaves.idField)});
        if (claim.refused) return *claim.refused;
        return updateLeave(deskOf(), *book, request);
    });
    sandbox.handle("vlhb/hr/LeaveApply_updateLeaveHState.action", Sandbox::Writes,
                   [book](const Request& request) { return resetState(*book, request); });
    sandbox.handleRead("vlhb/hr/LeaveApply_isChecked.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const LeaveData& leave, const EmployeeBook& hr,
                          const ApplicationBook& applications, const AttendanceBook& attendance) {
                           return submitCheck(LeaveDesk{leave, hr, applications, server, attendance}, request);
                       }, data, employees, book, time);
    // The start of a leave's sign-off runs the submit check again, on the leave as stored
    // as it writes: an open or rejected leave of the applicant that passes it then, its
    // class's photos frozen with it. (The book holds this rule; the rule holds the book
    // plainly, as the book outlives its own entries.)
    book->declareLedgerKind(sandbox.ledger(), kLeaves, kLeaveDraftsKind, kMostLeaveDrafts, kTooManyLeaveDrafts,
                            kHeldApplicationStates,
                             {"vlhb/hr/LeaveApply_insertLeave.action", {"vlhb/workflow/workFlow_startProcessByFormNo.action", kLeaves.processCode}});
    book->addSignOffKind(
        kLeaves, "0X",
        [deskOf](const std::string& userNo, const Json& leave) { return submitProblem(deskOf(), userNo, leave); },
        [](const std::string&, const Json& leave) {
            return std::string(leaveNeedsAttachment(jsonText(leave, "leaveTypeValueDesc")) ? kAttachmentNeeded : "");
        });
}

}  // namespace hv::sandbox
