#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/attendance/AttendanceBook.h"
#include "sandbox/attendance/CampusHolidays.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/ClientErrors.h"

using namespace hv;

namespace {

// Every id one shipped seed file takes from another names a record that is there: what
// the server answers from a seed is what a person can open, change and file against.
// Each reader below knows one file's layout, so that a file laid out anew changes its
// reader only.

// A seed file of the shipped data folder; null when it is missing or no JSON.
Json shippedSeed(const std::string& relative) {
    const auto file = sandbox::Sandbox::defaultDataDir() / relative;
    if (!std::filesystem::exists(file)) return nullptr;
    return parseJson(sandbox::readFileBytes(file)).value_or(Json(nullptr));
}

// The items of `list` (an array), none when it is no array.
const Json& itemsOf(const Json& json, std::string_view key) {
    static const Json none = Json::array();
    const Json* list = jsonFind(json, key);
    return list && list->is_array() ? *list : none;
}

// The texts of `key` over the items of a list.
std::set<std::string> textsOf(const Json& list, std::string_view key) {
    std::set<std::string> out;
    if (list.is_array())
        for (const Json& item : list)
            if (const Json* v = jsonFind(item, key); v && !v->is_null()) out.insert(jsonAsText(*v));
    return out;
}

// The object `key` holds, an empty one when it holds none; a reference into `json`, so
// that a loop over it reads a seed that is still there.
const Json& objectOf(const Json& json, std::string_view key) {
    static const Json none = Json::object();
    const Json* object = jsonFind(json, key);
    return object && object->is_object() ? *object : none;
}

std::set<std::string> keysOf(const Json& object) {
    std::set<std::string> out;
    if (object.is_object())
        for (const auto& [key, value] : object.items()) out.insert(key);
    return out;
}

// What a check found wrong, each saying where.
using SeedFindings = std::vector<std::string>;

// --- Readers, one per file -------------------------------------------------------------

// HR's book: the employees a seed may name.
std::set<std::string> hrEmployees() { return keysOf(shippedSeed("profile/employees.json")); }

// The applications a message may link ("E|<id>|<kind>"), each as (employee, kind, id):
// the id its book names it by, in the list of the employee it is kept under.
std::set<std::tuple<std::string, std::string, std::string>> linkableApplications() {
    std::set<std::tuple<std::string, std::string, std::string>> out;
    auto take = [&](const std::string& kind, const Json& byEmployee, const char* list, const char* key) {
        for (const auto& [employee, own] : byEmployee.items())
            for (const auto& id : textsOf(list ? itemsOf(own, list) : own, key)) out.insert({employee, kind, id});
    };
    const Json applications = shippedSeed("forms/applications.json");
    take("1", applications, "cardExcepts", "cardExceptApplyBId");
    take("2", applications, "leaves", "leaveApplyBId");
    take("3", applications, "certificates", "certificateApplyBId");
    take("4", objectOf(shippedSeed("union/women-care.json"), "filings"), nullptr, "specialWomanApplyBId");
    take("5", shippedSeed("profile/personal-applications.json"), nullptr, "personalInfoApplyBId");
    take("6", objectOf(shippedSeed("salary/paylists-seed.json"), "employees"), "bankCardApplies", "debitCardFormNo");
    take("7", objectOf(shippedSeed("union/cash-gift-applications.json"), "gifts"), nullptr, "cashgiftApplyBId");
    return out;
}

// The announcements the announcement routes publish.
std::set<std::string> publishedAnnouncements() {
    std::set<std::string> ids = textsOf(itemsOf(shippedSeed("news/announcements.json"), "docs"), "htmlDocId");
    for (const auto& id : textsOf(shippedSeed("news/documents.json"), "htmlDocId")) ids.insert(id);
    return ids;
}

// The photo groups: number -> owning employee.
std::map<std::string, std::string> photoGroups() {
    const Json seed = shippedSeed("ui/attachments.json");
    std::map<std::string, std::string> owners;
    for (const auto& group : keysOf(objectOf(seed, "groups"))) owners[group] = jsonText(objectOf(seed, "owners"), group);
    return owners;
}

// The mall's wares and shops.
std::set<std::string> mallWares() { return textsOf(itemsOf(shippedSeed("mall/mall.json"), "wares"), "shopWaresId"); }
std::set<std::string> mallShops() { return textsOf(itemsOf(shippedSeed("mall/mall.json"), "shops"), "shopInfoId"); }

// The area tree of the women's filings: "area", "area/building" and "area/building/floor".
std::set<std::string> areaTree() {
    std::set<std::string> places;
    const Json care = shippedSeed("union/women-care.json");
    for (const Json& area : itemsOf(care, "areas")) {
        const std::string a = jsonText(area, "areaNo");
        places.insert(a);
        for (const Json& loft : itemsOf(area, "loftList")) {
            const std::string l = a + "/" + jsonText(loft, "loftNo");
            places.insert(l);
            for (const Json& floor : itemsOf(loft, "floorList")) places.insert(l + "/" + jsonText(floor, "floorNo"));
        }
    }
    return places;
}

// The shift a card exception's day has: the night shift on the seeded night-shift days,
// else the day shift.
std::string cardExceptShiftOf(const std::string& day) {
    const Json seed = shippedSeed("forms/card-certificate.json");
    for (const Json& night : itemsOf(seed, "nightShiftDays"))
        if (jsonAsText(night) == day) return "N1";
    return "D1";
}

// The shift list of attendance, and the shift codes the attendance seed's days name
// ("A1 常日班 08:00-17:30" names A1; "R" marks a rest day, which has no shift).
std::set<std::string> attendanceShiftList() {
    std::set<std::string> codes{"R"};
    const Json leave = shippedSeed("forms/leave.json");
    if (const Json* shift = jsonFind(leave, "shift")) codes.insert(jsonText(*shift, "workClassNo"));
    return codes;
}
std::set<std::string> attendanceDayShifts() {
    // The calendar's shared shift is every employee's work day unless her own calendar
    // names another; the leave forms read the shared one, so it must be on their list.
    const Json seed = shippedSeed("attendance/attendance-seed.json");
    std::set<std::string> codes;
    if (const Json* calendar = jsonFind(seed, "calendar"))
        if (const Json* shift = jsonFind(*calendar, "shift")) codes.insert(jsonText(*shift, "code"));
    return codes;
}

// The courseware of the learning catalogue.
std::set<std::string> catalogueCourseware() {
    return textsOf(itemsOf(shippedSeed("learning/learning-catalogue.json"), "courseware"), "coursewareNo");
}

// Where a record names a photo group, and the employee whose record it is.
struct GroupUse {
    std::string where, group, employee;
};

// Every photo group a seed record names, with its employee: the record's own applyEmpNo,
// empNo or userNo, else the employee its list is kept under, else the file's "owner".
// A record that lists its files itself (an activity's papers) serves them from no group
// of anyone's; the attachments themselves are no record.
std::vector<GroupUse> photoGroupUses(const std::set<std::string>& employees) {
    static const std::set<std::string> kGroupKeys = {"affixGroupNo", "affixNo", "appendix", "applyFile", "imgGroupNo"};
    std::vector<GroupUse> uses;
    std::function<void(const Json&, const std::string&, std::string)> walk = [&](const Json& json, const std::string& where,
                                                                             std::string employee) {
        if (json.is_object()) {
            for (const char* key : {"applyEmpNo", "empNo", "userNo", "owner"})
                if (!jsonText(json, key).empty()) {
                    employee = jsonText(json, key);
                    break;
                }
            const bool listsOwnFiles = json.contains("affixList") || json.contains("fileInfoList");
            for (const auto& [key, value] : json.items()) {
                if (kGroupKeys.count(key) && !listsOwnFiles && !jsonAsText(value).empty() && !value.is_object() &&
                    !value.is_array())
                    uses.push_back({where, jsonAsText(value), employee});
                walk(value, where + "/" + key, employees.count(key) ? key : employee);
            }
        } else if (json.is_array()) {
            for (std::size_t i = 0; i < json.size(); ++i) walk(json[i], where + "[" + std::to_string(i) + "]", employee);
        }
    };
    const auto folder = sandbox::Sandbox::defaultDataDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto relative = std::filesystem::relative(entry.path(), folder);
        if (entry.path().extension() != ".json" || *relative.begin() == "vlhb" || relative == "ui/attachments.json" ||
            relative.string().find("/vlhb/") != std::string::npos)
            continue;
        walk(shippedSeed(relative.string()), relative.string(), "");
    }
    return uses;
}

// --- Checks ----------------------------------------------------------------------------

SeedFindings favouritesResolve() {
    SeedFindings found;
    const Json favourites = shippedSeed("app/favorites.json");
    const auto announcements = publishedAnnouncements();
    const auto wares = mallWares(), shops = mallShops();
    for (const auto& [list, key, known] : {std::tuple{"docs", "htmlDocId", &announcements},
                                           {"wares", "shopWaresId", &wares}, {"shops", "shopInfoId", &shops}})
        for (const auto& id : textsOf(itemsOf(favourites, list), key))
            if (!known->count(id)) found.push_back(std::string("favourite ") + list + " " + id + " is no such record");
    return found;
}

SeedFindings photoGroupsResolve() {
    SeedFindings found;
    const auto groups = photoGroups();
    std::map<std::string, std::string> backs;  // group -> the record it backs
    for (const GroupUse& use : photoGroupUses(hrEmployees())) {
        auto group = groups.find(use.group);
        if (group == groups.end()) {
            found.push_back(use.where + " names photo group " + use.group + ", which does not exist");
            continue;
        }
        if (group->second != use.employee)
            found.push_back(use.where + " (" + use.employee + ") names photo group " + use.group + " of " + group->second);
        if (auto [it, first] = backs.emplace(use.group, use.where); !first)
            found.push_back("photo group " + use.group + " backs both " + it->second + " and " + use.where);
    }
    // A dating profile shows the photos of a group of the member's own (checked above).
    const Json meeting = shippedSeed("matchmaking/matchmaking.json");
    for (const Json& member : itemsOf(meeting, "members"))
        if (jsonText(member, "imgGroupNo").empty()) found.push_back("dating member " + jsonText(member, "empNo") + " has no photos");
    return found;
}

SeedFindings placesAndShiftsResolve() {
    SeedFindings found;
    const auto tree = areaTree();
    const Json care = shippedSeed("union/women-care.json");
    const auto workClasses = textsOf(itemsOf(care, "feedWorkClasses"), "workClassNo");
    for (const auto& [employee, filings] : objectOf(care, "filings").items())
        for (const Json& filing : filings) {
            const std::string id = jsonText(filing, "specialWomanApplyBId");
            std::string place = jsonText(filing, "areaNo");
            for (const char* key : {"loftNo", "floorNo"})
                if (!jsonText(filing, key).empty()) place += "/" + jsonText(filing, key);
            if (!tree.count(place)) found.push_back("women's filing " + id + " names " + place + ", not in the area tree");
            if (const std::string shift = jsonText(filing, "workClassNo"); !shift.empty() && !workClasses.count(shift))
                found.push_back("women's filing " + id + " names nursing shift " + shift);
        }
    const Json applications = shippedSeed("forms/applications.json");
    for (const auto& [employee, own] : applications.items())
        for (const Json& row : itemsOf(own, "cardExcepts")) {
            const std::string day = jsonText(row, "exceptionDate").substr(0, 10);
            if (jsonText(row, "workid") != cardExceptShiftOf(day))
                found.push_back("card exception " + jsonText(row, "cardExceptApplyBId") + " of " + day + " names shift " +
                                jsonText(row, "workid") + ", the day's is " + cardExceptShiftOf(day));
        }
    const auto shifts = attendanceShiftList();
    for (const auto& code : attendanceDayShifts())
        if (!shifts.count(code)) found.push_back("attendance names shift " + code + ", not in the shift list");
    const Json lounge = shippedSeed("union/lounge.json");
    std::set<std::string> beds;
    for (const Json& room : itemsOf(lounge, "rooms"))
        for (const auto& bed : textsOf(itemsOf(room, "beds"), "specialWomanBedId")) beds.insert(bed);
    for (const auto& [employee, applications] : objectOf(lounge, "applications").items())
        for (const Json& a : applications)
            if (!beds.count(jsonText(a, "specialWomanBedId")))
                found.push_back("lounge application " + jsonText(a, "formNo") + " names bed " + jsonText(a, "specialWomanBedId"));
    return found;
}

// The records an employee files are kept under her number and are hers.
SeedFindings filingsAreNamedEmployees() {
    SeedFindings found;
    const auto employees = hrEmployees();
    for (const Json& account : shippedSeed("app/accounts.json"))
        if (!employees.count(jsonText(account, "userNo"))) found.push_back("account " + jsonText(account, "userNo"));
    auto own = [&](const std::string& where, const Json& byEmployee) {
        for (const auto& [key, records] : byEmployee.items()) {
            const std::string employee = key;
            if (!employees.count(employee)) found.push_back(where + " keeps records of " + employee + ", no employee");
            std::function<void(const Json&)> check = [&](const Json& json) {
                if (json.is_array())
                    for (const Json& item : json) check(item);
                else if (json.is_object())
                    for (const char* key : {"empNo", "applyEmpNo"})
                        if (const std::string named = jsonText(json, key); !named.empty() && named != employee)
                            found.push_back(where + " of " + employee + " holds a record of " + named);
            };
            if (records.is_array()) check(records);
            else if (records.is_object())
                for (const auto& [kind, list] : records.items()) check(list);
        }
    };
    own("applications", shippedSeed("forms/applications.json"));
    own("personal applications", shippedSeed("profile/personal-applications.json"));
    own("cash gifts", shippedSeed("union/cash-gift-applications.json").value("gifts", Json::object()));
    own("women's filings", shippedSeed("union/women-care.json").value("filings", Json::object()));
    own("lounge applications", shippedSeed("union/lounge.json").value("applications", Json::object()));
    own("contributions", shippedSeed("news/contributions.json").value("history", Json::object()));
    own("club applications", shippedSeed("union/clubs.json").value("applications", Json::object()));
    own("leave rights", shippedSeed("forms/leave.json").value("rights", Json::object()));
    own("door records", shippedSeed("forms/card-certificate.json").value("doorRecords", Json::object()));
    own("study records", shippedSeed("learning/learners.json").value("studyRecords", Json::object()));
    own("education scores", shippedSeed("profile/education.json").value("scores", Json::object()));
    own("attendance", shippedSeed("attendance/attendance-seed.json").value("employees", Json::object()));
    own("pay lists", shippedSeed("salary/paylists-seed.json").value("employees", Json::object()));
    own("payslips", shippedSeed("salary/salary-seed.json").value("employees", Json::object()));
    for (const auto& empNo : textsOf(itemsOf(shippedSeed("campus/parcels.json"), "parcels"), "receiverEmpNo"))
        if (!employees.count(empNo)) found.push_back("a parcel for " + empNo + ", no employee");
    return found;
}

// Lists that name records of another list: sign-ups, orders, comments, messages' links.
SeedFindings listsNameTheirRecords() {
    SeedFindings found;
    auto within = [&](const std::string& what, const std::set<std::string>& named, const std::set<std::string>& known) {
        for (const auto& id : named)
            if (!known.count(id)) found.push_back(what + " " + id + " is no such record");
    };
    const Json mall = shippedSeed("mall/mall.json");
    const auto wares = mallWares(), shops = mallShops();
    std::set<std::string> goods;
    for (const auto& [list, items] : objectOf(mall, "groupGoods").items())
        for (const auto& id : textsOf(items, "groupGoodsId")) goods.insert(id);
    const Json orders = shippedSeed("mall/orders.json");
    for (const Json& order : itemsOf(orders, "orders"))
        within("order " + jsonText(order, "orderNo") + " of source", {jsonText(order, "sourceId")},
               jsonText(order, "sourceType") == "A" ? wares : goods);
    within("a ware's shop", textsOf(itemsOf(mall, "wares"), "shopInfoId"), shops);
    within("ware comments of ware", keysOf(mall.value("wareComments", Json::object())), wares);
    within("a user coupon's coupon", textsOf(itemsOf(mall, "userCoupons"), "shopCouponId"),
           textsOf(itemsOf(mall, "coupons"), "shopCouponId"));

    const Json activities = shippedSeed("campus/activities.json");
    within("sign-up to activity", textsOf(itemsOf(activities, "signUps"), "activityInfoId"),
           textsOf(itemsOf(activities, "activities"), "activityInfoId"));
    const Json movies = shippedSeed("campus/movies.json");
    within("sign-up to film", textsOf(itemsOf(movies, "signUps"), "moviesInfoId"),
           textsOf(itemsOf(movies, "offers"), "moviesInfoId"));
    const Json clubs = shippedSeed("union/clubs.json");
    std::set<std::string> joined;
    for (const auto& [employee, list] : objectOf(clubs, "applications").items())
        for (const auto& id : textsOf(list, "unionInfoId")) joined.insert(id);
    within("application to club", joined, textsOf(itemsOf(clubs, "clubs"), "unionInfoId"));
    const Json unionGroups = shippedSeed("union/union-groups.json");
    std::set<std::string> memberOf;
    for (const auto& [employee, group] : objectOf(unionGroups, "memberOf").items()) memberOf.insert(jsonAsText(group));
    within("union group", memberOf, keysOf(unionGroups.value("groups", Json::object())));
    for (const char* file : {"votes/votes.json", "votes/questionnaires.json"}) {
        const Json votes = shippedSeed(file);
        within(std::string(file) + " answer to paper",
               textsOf(itemsOf(votes, jsonFind(votes, "ballots") ? "ballots" : "sheets"), "paperNo"),
               textsOf(itemsOf(votes, "papers"), "paperNo"));
    }

    const auto announcements = publishedAnnouncements();
    within("comments on announcement", keysOf(shippedSeed("news/comments.json")), announcements);
    // A message's link opens what it names: an announcement ("A|<id>"), or an application
    // of its own employee ("E|<id>|<kind>", a message without an employee going to every
    // one), in the book that keeps the kind.
    const auto owned = linkableApplications();
    const auto employees = hrEmployees();
    const Json messages = shippedSeed("news/messages.json");
    for (const Json& message : itemsOf(messages, "messages")) {
        const std::string link = jsonText(message, "messageLink");
        std::vector<std::string> parts;
        for (std::size_t from = 0;;) {
            const auto bar = link.find('|', from);
            parts.push_back(link.substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        if (parts.size() == 2 && parts[0] == "A" && parts[1].find_first_not_of("0123456789") == std::string::npos)
            within("message link", {parts[1]}, announcements);
        if (parts.size() == 3 && parts[0] == "E") {
            const std::string named = jsonText(message, "userNo");
            for (const auto& employee : named.empty() ? employees : std::set<std::string>{named})
                if (!owned.count({employee, parts[2], parts[1]}))
                    found.push_back("message " + jsonText(message, "userMessageId") + " links " + link +
                                    ", which is no application of " + employee + "'s own of that kind");
        }
    }
    return found;
}

SeedFindings learningResolves() {
    SeedFindings found;
    const auto courseware = catalogueCourseware();
    const auto employees = hrEmployees();
    const Json learners = shippedSeed("learning/learners.json");
    for (const auto& [employee, records] : objectOf(learners, "studyRecords").items())
        for (const auto& no : textsOf(records, "coursewareNo"))
            if (!courseware.count(no)) found.push_back("study record of " + employee + " for " + no);
    for (const auto& [employee, list] : objectOf(learners, "favourites").items())
        for (const Json& no : list)
            if (!courseware.count(jsonAsText(no))) found.push_back("favourite of " + employee + ": " + jsonAsText(no));
    const Json details = shippedSeed("learning/courseware-details.json");
    for (const auto& [no, detail] : details.items()) {
        if (!courseware.count(no)) found.push_back("details of " + no + ", no courseware");
        for (const auto& who : textsOf(itemsOf(detail, "chapters"), "studiedBy"))
            if (!employees.count(who)) found.push_back("a chapter of " + no + " studied by " + who);
    }
    const Json exams = shippedSeed("learning/exams.json");
    const auto papers = textsOf(itemsOf(exams, "papers"), "coursewareNo");
    for (const auto& [employee, taken] : objectOf(exams, "employees").items())
        for (const auto& no : textsOf(taken, "coursewareNo"))
            if (!papers.count(no)) found.push_back("exam of " + employee + " for " + no + ", no paper");
    return found;
}

// Every seeded overtime report is in a state of the overtime page's table, so that it
// shows its state and moves on to approval and pay as payroll's rules take it.
SeedFindings overtimeStatesAreThePages() {
    const std::set<std::string> pageStates = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                              "10", "11", "12", "13", "14", "15", "16", "17", "20"};
    SeedFindings found;
    const Json seed = shippedSeed("attendance/attendance-seed.json");
    auto check = [&](const std::string& whose, const Json& calendar) {
        for (const Json& event : itemsOf(calendar, "events"))
            if (const Json* overtime = jsonFind(event, "overtime"); overtime && overtime->is_object())
                if (!pageStates.count(jsonText(*overtime, "msttNo")))
                    found.push_back("overtime of " + whose + " in state \"" + jsonText(*overtime, "msttNo") + "\"");
    };
    check("the shared calendar", objectOf(seed, "calendar"));
    for (const auto& [empNo, own] : objectOf(seed, "employees").items()) check(empNo, objectOf(own, "calendar"));
    return found;
}

// The employees' calendars as the shipped seeds lay them out.
sandbox::AttendanceBook shippedAttendance() {
    const auto folder = sandbox::Sandbox::defaultDataDir();
    return sandbox::AttendanceBook(
        folder / "attendance/attendance-seed.json",
        std::make_shared<const sandbox::CampusHolidays>(folder / "attendance/campus-holidays.json"),
        std::make_shared<const sandbox::CampusClock>());
}

// A card exception stands for a punch missing on a day at work: each seeded one names a
// work day of its employee's calendar (a weekend day swapped for work is one) that has
// punches due, not a rest day, a holiday or a day wholly on leave.
SeedFindings cardExceptsFillWorkDays() {
    SeedFindings found;
    const sandbox::AttendanceBook attendance = shippedAttendance();
    const Json applications = shippedSeed("forms/applications.json");
    for (const auto& [employee, own] : applications.items())
        for (const Json& row : itemsOf(own, "cardExcepts")) {
            const std::string id = jsonText(row, "cardExceptApplyBId"), text = jsonText(row, "exceptionDate").substr(0, 10);
            const std::string where = "card exception " + id + " of " + employee + " on " + text;
            const auto parsed = sandbox::Request::readDay(text, '-');
            const auto day = parsed ? attendance.employee(employee).calendarDay(sandbox::AttendanceBook::Day(*parsed))
                                    : std::nullopt;
            if (!day) found.push_back(where + ": no day of his calendar");
            else if (day->kind != sandbox::EmployeeCalendar::Kind::Work) found.push_back(where + ": not a work day");
            else if (day->punches.empty()) found.push_back(where + ": a day wholly on leave, no punch due");
        }
    return found;
}

// A filed leave is a booking: each seeded leave that is live or closed (neither a draft,
// rejected nor closed as void) lies over no time its employee's calendar already holds as
// leave, unless that leave is itself (the same class over the same times), so that no day
// is drawn on twice and the balance counts each leave once.
SeedFindings liveLeavesKeepClearOfCalendarLeave() {
    SeedFindings found;
    const sandbox::AttendanceBook attendance = shippedAttendance();
    const Json applications = shippedSeed("forms/applications.json");
    for (const auto& [employee, own] : applications.items())
        for (const Json& leave : itemsOf(own, "leaves")) {
            const std::string state = jsonText(leave, "leaveApplyStatus");
            if (state == "0" || state == "X" || state == "E") continue;
            const std::string start = jsonText(leave, "leaveStartTime"), end = jsonText(leave, "leaveEndTime");
            const int year = std::atoi(start.substr(0, 4).c_str());
            for (const Json& held : attendance.employee(employee).leaves(year)) {
                const std::string from = jsonText(held, "lavBegtime"), to = jsonText(held, "lavEndtime");
                const std::string heldClass = attendance.leaveName(jsonText(held, "lavHld"));
                if (!(start < to && from < end)) continue;  // server date texts order as their moments
                if (heldClass == jsonText(leave, "leaveTypeValueDesc") && from == start && to == end) continue;
                found.push_back("leave " + jsonText(leave, "leaveFormNo") + " of " + employee + " (" + start + ".." + end +
                                ") over the calendar's " + heldClass + " " + from + ".." + to);
            }
        }
    return found;
}

TEST(SeedsResolveTest, EveryIdASeedTakesFromAnotherNamesARecordThatIsThere) {
    const std::pair<const char*, SeedFindings (*)()> checks[] = {
        {"favourites", favouritesResolve},
        {"photo groups", photoGroupsResolve},
        {"places and shifts", placesAndShiftsResolve},
        {"filings of named employees", filingsAreNamedEmployees},
        {"lists of records", listsNameTheirRecords},
        {"learning", learningResolves},
        {"overtime states", overtimeStatesAreThePages},
        {"card exceptions on work days", cardExceptsFillWorkDays},
        {"filed leaves clear of calendar leave", liveLeavesKeepClearOfCalendarLeave},
    };
    ASSERT_FALSE(hrEmployees().empty());
    ASSERT_FALSE(photoGroupUses(hrEmployees()).empty());
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        for (const std::string& finding : check()) ADD_FAILURE() << finding;
    }
}

// --- Documents, over the wire -----------------------------------------------------------

// Where a seed names a document: its id, and the title and page when the seed carries
// them (the file that publishes it does; a list that names it should not).
struct DocumentReference {
    std::string where, id, title, page;
};

// Every document any shipped JSON names, whatever its layout: an object with an
// "htmlDocId" (a seed's list, a comment, a served answer), a link to an announcement
// ("A|<id>" of a message, "pub|<id>" of an advert) and the documents the comments are
// kept under. A seed laid out anew is found without a reader of its own.
std::vector<DocumentReference> documentReferences() {
    // The id of a link to an announcement, empty for any other text.
    auto linked = [](const std::string& text) -> std::string {
        for (std::string_view kind : {"A|", "pub|"})
            if (text.rfind(kind, 0) == 0 && text.size() > kind.size() &&
                text.find_first_not_of("0123456789", kind.size()) == std::string::npos)
                return text.substr(kind.size());
        return "";
    };
    std::vector<DocumentReference> found;
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& json, const std::string& where) {
        if (json.is_object()) {
            if (const Json* id = jsonFind(json, "htmlDocId"); id && !id->is_null() && !jsonAsText(*id).empty())
                found.push_back({where, jsonAsText(*id), jsonText(json, "htmlTitle"), jsonText(json, "htmlContentUrl")});
            for (const auto& [key, value] : json.items()) walk(value, where + "/" + key);
        } else if (json.is_array()) {
            for (std::size_t i = 0; i < json.size(); ++i) walk(json[i], where + "[" + std::to_string(i) + "]");
        } else if (json.is_string()) {
            if (const std::string id = linked(json.get<std::string>()); !id.empty())
                found.push_back({where + " (a link)", id, "", ""});
        }
    };
    const auto folder = sandbox::Sandbox::defaultDataDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".json") {
            const std::string relative = std::filesystem::relative(entry.path(), folder).string();
            walk(shippedSeed(relative), relative);
        }
    for (const auto& id : keysOf(shippedSeed("news/comments.json"))) found.push_back({"news/comments.json keys", id, "", ""});
    return found;
}

// The server at work: each document named anywhere is one the announcement route
// opens, with the title and page every list that names it shows, and a person can keep
// it as a favourite (我的收藏 then lists that very title) and comment on it.
class DocumentsResolveTest : public test::LoopbackSandboxTest {
protected:
    Json ask(const std::string& path, const Json& body, SeedFindings& found) {
        auto [status, answer] = postJson(path, body, a0001);
        if (status != 200) found.push_back(path + " " + body.dump() + " answered " + std::to_string(status) + " " + answer.dump());
        return answer;
    }

    // What a person meets when opening `id`: the published document, checked.
    Json opened(const std::string& id, SeedFindings& found) {
        Json doc = ask("nau/announcement_queryAnnounceById.action", Json{{"id", id}}, found)["announcement"];
        if (!doc.is_object() || jsonAsText(doc.value("htmlDocId", Json(""))) != id) {
            found.push_back("document " + id + " does not open: " + doc.dump());
            return nullptr;
        }
        if (jsonText(doc, "htmlTitle").empty() || jsonText(doc, "htmlContentUrl").empty())
            found.push_back("document " + id + " opens without a title or page");
        else if (auto page = client->Get(("/vlhb/resources/download/" + jsonText(doc, "htmlContentUrl")).c_str()); !page || page->status != 200)
            found.push_back("document " + id + ": its page " + jsonText(doc, "htmlContentUrl") + " is not served" +
                            (page ? std::string() : ": " + test::clientError(page)));
        return doc;
    }

    // A document record in an answer or a seed agrees with the one that opens.
    void agrees(const DocumentReference& ref, const Json& doc, SeedFindings& found) {
        if (!ref.title.empty() && ref.title != jsonText(doc, "htmlTitle"))
            found.push_back(ref.where + " names document " + ref.id + " \"" + ref.title + "\", which opens as \"" +
                            jsonText(doc, "htmlTitle") + "\"");
        if (!ref.page.empty() && ref.page != jsonText(doc, "htmlContentUrl"))
            found.push_back(ref.where + " gives document " + ref.id + " the page " + ref.page + ", which opens " +
                            jsonText(doc, "htmlContentUrl"));
    }

    // 收藏, then 我的收藏 lists the title that opened; a comment sent there is listed
    // under that document.
    void keptAndCommented(const std::string& id, const Json& doc, SeedFindings& found) {
        if (refusal("au/personalsetupservice_insertUserFavorite.action", Json{{"sourceId", std::stoll(id)}, {"type", "A"}}, found))
            return;
        bool listed = false;
        Json favourites = ask("au/personalsetupservice_queryUserFavoriteByEmpNo.action", Json::object(), found)["docs"];
        for (const Json& kept : favourites.is_array() ? favourites : Json::array())
            listed |= jsonAsText(kept.value("htmlDocId", Json(""))) == id && jsonText(kept, "htmlTitle") == jsonText(doc, "htmlTitle");
        if (!listed) found.push_back("document " + id + " kept as a favourite is not listed as \"" + jsonText(doc, "htmlTitle") + "\"");
        const std::string text = "留言" + id;
        if (refusal("au/announcementMsg_saveReply.action", Json{{"keyword", id}, {"message", text}}, found)) return;
        Json list = ask("nau/announcementMsg_queryMessageByDocID.action", Json{{"keyword", id}, {"page", 1}, {"pageSize", 10}}, found)["list"];
        if (!list.is_array() || list.empty() || jsonText(list[0], "messageContent") != text)
            found.push_back("a comment on document " + id + " is not listed under it");
    }

    bool refusal(const std::string& path, const Json& body, SeedFindings& found) {
        const std::size_t before = found.size();
        ask(path, body, found);
        return found.size() != before;
    }
};

TEST_F(DocumentsResolveTest, EveryDocumentASeedNamesOpensAsItselfAndTakesFavouritesAndComments) {
    const auto references = documentReferences();
    ASSERT_GE(references.size(), 20u);
    SeedFindings found;
    std::map<std::string, Json> opens;
    for (const DocumentReference& ref : references) {
        auto it = opens.find(ref.id);
        if (it == opens.end()) it = opens.emplace(ref.id, opened(ref.id, found)).first;
        if (it->second.is_object()) agrees(ref, it->second, found);
    }
    for (const auto& [id, doc] : opens)
        if (doc.is_object()) keptAndCommented(id, doc, found);
    for (const std::string& finding : found) ADD_FAILURE() << finding;
}

// Every list the server answers: a document in any answer of a query route of the
// route table (asked with no parameters, as a screen first asks) reads as it opens.
TEST_F(DocumentsResolveTest, EveryDocumentAQueryRouteListsReadsAsItOpens) {
    SeedFindings found;
    std::map<std::string, Json> opens;
    std::size_t seen = 0;
    for (const std::string& path : sandbox->routePaths()) {
        if (path.find("query") == std::string::npos || path.rfind("vlhb/", 0) != 0) continue;
        auto [status, answer] = postJson(path.substr(5), Json::object(), a0001);
        std::function<void(const Json&, const std::string&)> walk = [&](const Json& json, const std::string& where) {
            if (json.is_object()) {
                if (json.contains("htmlDocId") && (json.contains("htmlTitle") || json.contains("htmlContentUrl"))) {
                    DocumentReference ref{where, jsonAsText(json["htmlDocId"]), jsonText(json, "htmlTitle"),
                                          jsonText(json, "htmlContentUrl")};
                    auto it = opens.find(ref.id);
                    if (it == opens.end()) it = opens.emplace(ref.id, opened(ref.id, found)).first;
                    if (it->second.is_object()) agrees(ref, it->second, found);
                    ++seen;
                }
                for (const auto& [key, value] : json.items()) walk(value, where + "/" + key);
            } else if (json.is_array()) {
                for (std::size_t i = 0; i < json.size(); ++i) walk(json[i], where + "[" + std::to_string(i) + "]");
            }
        };
        walk(answer, path);
    }
    EXPECT_GE(seen, 10u);  // the newest list, the insurance notices, the union's policies, the canteen's...
    for (const std::string& finding : found) ADD_FAILURE() << finding;
}

// --- Messages, over the wire ------------------------------------------------------------

// What a message's text says of the record its link opens: a day's attendance ("A|<day>-<n>")
// abnormal or not, a parcel ("B|<order>") signed for or waiting.
struct MessageClaim {
    const char* kind;   // the link's kind
    const char* words;  // what the subject says
    bool state;         // what the record then shows: an abnormal day, a signed parcel
};
constexpr MessageClaim kMessageClaims[] = {
    {"A", "異常", true},
    {"B", "已被簽收", true},
    {"B", "已到達", false},
};

class MessagesResolveTest : public test::LoopbackSandboxTest {
protected:
    // The state the linked record shows `token`'s employee; none when it does not open.
    std::optional<bool> linkedState(const std::string& kind, const std::string& id, const std::string& token) {
        if (kind == "A") {
            Json days = postJson("au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action",
                                 Json{{"attendenceStr", id.substr(0, id.find('-'))}}, token)
                            .second["attendanceDayStrs"];
            if (!days.is_array() || days.empty()) return std::nullopt;
            std::string mark = jsonText(days[0], "mark");
            mark.erase(0, mark.find_first_not_of(','));
            mark.erase(mark.find_last_not_of(',') + 1);
            return mark != "N";
        }
        auto [status, parcel] = postJson("au/employeeSearch_queryExpressDetail.action", Json{{"condition", id}}, token);
        if (status != 200 || !parcel["expressInfo"].is_object()) return std::nullopt;
        return jsonText(parcel["expressInfo"], "isEnable") == "Y";
    }
};

// Each employee's messages say of the day or parcel they link what that record shows him.
TEST_F(MessagesResolveTest, AMessageSaysOfItsLinkedRecordWhatTheRecordShows) {
    SeedFindings found;
    std::size_t checked = 0;
    for (const std::string& employee : hrEmployees()) {
        const std::string token = sandbox->issueSession(employee);
        for (const char* type : {"A", "B"}) {
            Json messages = postJson("au/personalsetupservice_queryUserMessageByType.action",
                                     Json{{"messageType", type}, {"isPubNotice", "N"}}, token)
                                .second["message"];
            for (const Json& message : messages.is_array() ? messages : Json::array()) {
                const std::string link = jsonText(message, "messageLink"), subject = jsonText(message, "messageSubject");
                const auto bar = link.find('|');
                if (bar == std::string::npos) continue;
                const std::string kind = link.substr(0, bar), id = link.substr(bar + 1);
                for (const MessageClaim& claim : kMessageClaims) {
                    if (kind != claim.kind || subject.find(claim.words) == std::string::npos) continue;
                    ++checked;
                    const auto state = linkedState(kind, id, token);
                    const std::string where = employee + "'s message " + jsonText(message, "userMessageId") + " (" + link + ")";
                    if (!state) found.push_back(where + " links a record he cannot open");
                    else if (*state != claim.state)
                        found.push_back(where + " says " + claim.words + ", which the record does not show");
                }
            }
        }
    }
    EXPECT_GE(checked, 3u);  // a day and two parcels at least
    for (const std::string& finding : found) ADD_FAILURE() << finding;
}

}  // namespace
