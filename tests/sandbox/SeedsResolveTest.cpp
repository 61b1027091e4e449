#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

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
    own("leave balances", shippedSeed("forms/leave.json").value("balances", Json::object()));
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
    // A message's link opens what it names: an announcement ("A|<id>"), a notice, or a
    // filing of its kind ("E|<id>|<kind>": 4 a women's filing, 5 a personal-data change, 7
    // a cash gift; the other kinds a notice of the message centre).
    const Json messages = shippedSeed("news/messages.json");
    const auto notices = keysOf(messages.value("notices", Json::object()));
    std::set<std::string> careIds, personalIds, giftIds;
    const Json care = shippedSeed("union/women-care.json"), personal = shippedSeed("profile/personal-applications.json"),
               gifts = shippedSeed("union/cash-gift-applications.json");
    for (const auto& [employee, list] : objectOf(care, "filings").items())
        for (const auto& id : textsOf(list, "specialWomanApplyBId")) careIds.insert(id);
    for (const auto& [employee, list] : personal.items())
        for (const auto& id : textsOf(list, "personalInfoApplyBId")) personalIds.insert(id);
    for (const auto& [employee, list] : objectOf(gifts, "gifts").items())
        for (const auto& id : textsOf(list, "cashgiftApplyBId")) giftIds.insert(id);
    const std::map<std::string, const std::set<std::string>*> filings = {{"4", &careIds}, {"5", &personalIds}, {"7", &giftIds}};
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
            auto kind = filings.find(parts[2]);
            within("message link " + link + " to", {parts[1]}, kind == filings.end() ? notices : *kind->second);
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

TEST(SeedsResolveTest, EveryIdASeedTakesFromAnotherNamesARecordThatIsThere) {
    const std::pair<const char*, SeedFindings (*)()> checks[] = {
        {"favourites", favouritesResolve},
        {"photo groups", photoGroupsResolve},
        {"places and shifts", placesAndShiftsResolve},
        {"filings of named employees", filingsAreNamedEmployees},
        {"lists of records", listsNameTheirRecords},
        {"learning", learningResolves},
        {"overtime states", overtimeStatesAreThePages},
    };
    ASSERT_FALSE(hrEmployees().empty());
    ASSERT_FALSE(photoGroupUses(hrEmployees()).empty());
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        for (const std::string& finding : check()) ADD_FAILURE() << finding;
    }
}

}  // namespace
