#include "sandbox/union/WomenCareRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "platform/foundation/Text.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNotHers = "申請記錄不存在或不是您的申請！";
constexpr const char* kNoSuchPlace = "所在樓棟不存在！";
constexpr const char* kFilingPhotosNeeded =
    "注:懷孕女工備案需上傳懷孕證明(B超)、結婚証、准生證、夫妻雙方戶口本；哺乳期女工備案需上傳出生證、結婚証、准生證";

bool openOrRejectedFiling(const Json& filing) {
    const std::string state = jsonText(filing, kWomenCareFilings.stateField);
    return state == "0" || state == "X";
}

// The filings an employee keeps that sign-off has not taken (open or rejected), each her
// own to change or delete: a handful at a time is what a person files, so a few more are
// room enough, and past them she submits or deletes one first.
constexpr const char* kOpenFilingsKind = "open women's filings";
constexpr std::size_t kMostOpenFilings = 10;
constexpr const char* kTooManyOpenFilings = "未結案的備案已達10份，請待結案或刪除草稿後再新增！";

// A day as the filings store it.
std::string storedDay(const std::chrono::year_month_day& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT00:00:00", int(day.year()), unsigned(day.month()),
                  unsigned(day.day()));
    return text;
}

// The last day of nursing: the day before the child's first birthday.
std::chrono::year_month_day lastNursingDay(const std::chrono::year_month_day& born) {
    using namespace std::chrono;
    const year_month_day birthday{born.year() + years(1), born.month(), day(1)};
    return year_month_day(sys_days(birthday) + (born.day() - day(1)) - days(1));
}

// The earliest pregnancy day the form offers: nine calendar months (the day kept within
// the month) and 13 days before today.
std::chrono::year_month_day earliestPregnancyDay(const std::chrono::year_month_day& today) {
    using namespace std::chrono;
    const year_month back = year_month(today.year(), today.month()) - months(9);
    const year_month_day last{year_month_day_last(back.year(), month_day_last(back.month()))};
    const year_month_day monthsBack{back.year(), back.month(), std::min(today.day(), last.day())};
    return year_month_day(sys_days(monthsBack) - days(13));
}

// The earliest child's birthday the form offers: the day after the same day a year ago,
// or the next day that exists.
std::chrono::year_month_day earliestChildBirthday(const std::chrono::year_month_day& today) {
    using namespace std::chrono;
    const year_month back = year_month(today.year(), today.month()) - years(1);
    const year_month_day sameDay{back.year(), back.month(), today.day()};
    const year_month_day lastOfMonth{year_month_day_last(today.year(), month_day_last(today.month()))};
    if (today == lastOfMonth || !sameDay.ok()) {
        const year_month next = back + months(1);
        return year_month_day{next.year(), next.month(), day(1)};
    }
    const year_month_day after = year_month_day(sys_days(sameDay) + days(1));
    return after;
}

// The expected day of childbirth: nine months and 14 days after the pregnancy day, the
// day carried over by the length of the pregnancy month; nothing when that names a day
// the month does not have.
std::optional<std::chrono::year_month_day> expectedChildbirth(const std::chrono::year_month_day& pregnancy) {
    using namespace std::chrono;
    const int y = int(pregnancy.year()), m = int(unsigned(pregnancy.month())), d = int(unsigned(pregnancy.day()));
    const int n = int(unsigned(year_month_day_last(pregnancy.year(), month_day_last(pregnancy.month())).day()));
    int ey = y, em = 0, ed = d + 14;
    const bool carried = ed > n;
    if (carried) ed -= n;
    if (m >= 4) {
        ey = y + 1;
        em = carried ? m - 2 : m - 3;
    } else if (m <= 2) {
        em = carried ? m + 10 : m + 9;
    } else {
        em = carried ? 1 : 12;
        if (carried) ey = y + 1;
    }
    const year_month_day expected{year(ey), month(unsigned(em)), day(unsigned(ed))};
    if (!expected.ok()) return std::nullopt;
    return expected;
}

// Late childbirth: the child was born after the mother's 24th birthday.
bool lateChildbirth(const std::chrono::year_month_day& mother, const std::chrono::year_month_day& child) {
    using namespace std::chrono;
    const year_month twentyFourth{mother.year() + years(24), mother.month()};
    return year_month(child.year(), child.month()) > twentyFourth ||
           (year_month(child.year(), child.month()) == twentyFourth && child.day() > mother.day());
}

// What a filing keeps of its body: the type, the place and the type's own fields, each
// bounded as the form's checks bound it (a place and a shift are codes of the seed's tree
// and list, a day the form's picker's text); the photos are the filer's own group, given
// apart. The order of the form's checks and their messages for empty fields are the save's.
RecordColumns filingColumns() {
    RecordColumns filing("備案內容有誤！");
    filing.wholeNumber("specialWomanApplyBId").between(1, 1LL << 40).refusedWith(kNotHers);
    filing.text("applyType").orNumber().upTo(1).refusedWith("備案類別不能為空");
    filing.text("birthTimes").orNumber().upTo(1).trimmed().refusedWith("請輸入正確的孩次");
    for (const char* key : {"areaNo", "loftNo", "floorNo"}) filing.text(key).orNumber().upTo(20).refusedWith(kNoSuchPlace);
    filing.text("pregnancyDate").upTo(19).refusedWith("懷孕日期不正確！");
    filing.text("childBirthday").upTo(19).refusedWith("小孩出生日期不正確！");
    filing.text("workClassNo").orNumber().upTo(20).refusedWith("哺乳期班別不存在！");
    return filing;
}

class FilingBook {
public:
    FilingBook(Json seed, std::shared_ptr<ApplicationBook> applications, std::shared_ptr<const EmployeeBook> employees,
               std::shared_ptr<const CampusClock> clock)
        : seed_(std::move(seed)), applications_(std::move(applications)), employees_(std::move(employees)), clock_(std::move(clock)) {
        const Json* filings = jsonFind(seed_, "filings");
        if (!filings || !filings->is_object()) return;
        for (auto who = filings->begin(); who != filings->end(); ++who) {
            if (!who->is_array()) continue;
            // The book puts each one first: added from the last, they keep the seed's order.
            for (auto it = who->rbegin(); it != who->rend(); ++it) {
                Json filing = *it;
                clock_->datesFromToday(filing);
                // A seeded nursing filing's figures follow from its child's birthday as a
                // saved one's do, on whatever day the seed's days fall.
                if (jsonText(filing, "applyType") == "2") nursingFigures(who.key(), filing);
                applications_->add(who.key(), kWomenCareFilings, std::move(filing));
            }
        }
    }

    Json seedList(const char* key) const {
        const Json* list = jsonFind(seed_, key);
        return list && list->is_array() ? *list : Json::array();
    }

    // Another filing of the type in progress (neither open nor rejected); empty when none.
    std::string inProgress(const std::string& userNo, const std::string& type, long long exceptHead) {
        const auto busy = applications_->count(userNo, kWomenCareFilings, [&](const Json& f) {
            return jsonText(f, "applyType") == type && jsonInt(f, kWomenCareFilings.headField, -1) != exceptHead &&
                   !openOrRejectedFiling(f);
        });
        if (busy > 0) return type == "1" ? "已有懷孕備案記錄在申請中！" : "已有哺乳備案記錄在申請中！";
        return {};
    }

    // A nursing filing's computed fields, from the child's birthday, HR's birthday of the
    // mother and the shifts on offer, never the client's; an error text, or empty.
    std::string fillNursing(const std::string& userNo, Json& filing) const {
        const std::string birthday = jsonText(filing, "childBirthday");
        if (birthday.empty()) return "小孩出生日期不能為空";
        const auto child = Request::readDay(birthday, '-');
        if (!child) return "小孩出生日期不正確！";
        const std::string shift = jsonText(filing, "workClassNo");
        if (shift.empty()) return "哺乳期班別不能為空";
        const Json shifts = seedList("feedWorkClasses");
        if (std::none_of(shifts.begin(), shifts.end(), [&](const Json& s) { return jsonText(s, "workClassNo") == shift; }))
            return "哺乳期班別不存在！";
        filing["workid"] = shift;
        nursingFigures(userNo, filing);
        return {};
    }

    // The child's birthday as a day, the last day of nursing and late childbirth, from a
    // filing's readable child's birthday and HR's birthday of the mother.
    void nursingFigures(const std::string& userNo, Json& filing) const {
        const auto child = Request::readDay(jsonText(filing, "childBirthday"), '-');
        if (!child) return;
        filing["childBirthday"] = storedDay(*child);
        filing["lastBreastfeedingDate"] = storedDay(lastNursingDay(*child));
        const auto mother = Request::readDay(employees_->text(userNo, "datBir"), '-');
        // Unknown without HR's birthday of the mother, as the form leaves it.
        if (mother) filing["isLateChildbirth"] = lateChildbirth(*mother, *child) ? "Y" : "N";
        else filing.erase("isLateChildbirth");
    }

    // Why the filing's place is not one of the tree's: the area, a building of it when it
    // has buildings (none when it has none), a floor of that building likewise.
    std::string placeRefusal(const Json& filing) const {
        const std::string area = jsonText(filing, "areaNo"), loft = jsonText(filing, "loftNo"),
                          floor = jsonText(filing, "floorNo");
        if (area.empty()) return "所在樓棟不能為空";
        auto named = [](const Json& list, const char* key, const std::string& value) -> const Json* {
            if (!list.is_array()) return nullptr;
            for (const Json& entry : list)
                if (jsonText(entry, key) == value) return &entry;
            return nullptr;
        };
        const Json areas = seedList("areas");
        const Json* areaRecord = named(areas, "areaNo", area);
        if (!areaRecord) return kNoSuchPlace;
        const Json lofts = areaRecord->value("loftList", Json::array());
        if (lofts.empty()) return loft.empty() && floor.empty() ? std::string() : kNoSuchPlace;
        const Json* loftRecord = named(lofts, "loftNo", loft);
        if (!loftRecord) return kNoSuchPlace;
        const Json floors = loftRecord->value("floorList", Json::array());
        if (floors.empty()) return floor.empty() ? std::string() : kNoSuchPlace;
        return named(floors, "floorNo", floor) ? std::string() : kNoSuchPlace;
    }

    // The record as the server keeps it: `sent` is the filing as built from its columns,
    // each checked here as the form and the filing's rules check it, in the form's order;
    // who filed, when, the numbers, the state, the department, the HR columns and every
    // computed figure are the server's.
    std::pair<Json, std::string> save(const std::string& userNo, const Json& sent,
                                      const std::string& photos, bool insert) {
        const std::string type = jsonText(sent, "applyType");
        std::optional<Json> stored;
        if (!insert) {
            stored = applications_->find(userNo, kWomenCareFilings, jsonInt(sent, "specialWomanApplyBId", -1));
            if (!stored || jsonText(*stored, "applyEmpNo") != userNo) return {Json(), kNotHers};
            if (!openOrRejectedFiling(*stored)) return {Json(), "表單已提交簽核，不能修改！"};
        }
        // The place and the type's own fields as sent; the other type's are not kept.
        Json filing = sent;
        for (const char* key : type == "1" ? std::initializer_list<const char*>{"childBirthday", "workClassNo"}
                                           : std::initializer_list<const char*>{"birthTimes", "pregnancyDate"})
            filing.erase(key);
        filing.erase("specialWomanApplyBId");
        if (stored) {
            // Who applied, the numbers, the dates and what HR or the sign-off wrote stay.
            for (const char* key : {"specialWomanApplyBId", "specialWomanApplyHId", "specialWomanFormNo", "formNo",
                                    "applyEmpNo", "applyEmpName", "empNo", "empName", "applyDate", "applyDeptNo",
                                    "rejectReason", "validDate", "isBirthControl"})
                if (const Json* value = jsonFind(*stored, key)) filing[key] = *value;
        } else {
            filing["applyEmpNo"] = filing["empNo"] = userNo;
            filing["applyEmpName"] = filing["empName"] = employees_->text(userNo, "empName");
            filing["applyDate"] = clock_->day(0);
            filing["applyDeptNo"] = employees_->text(userNo, "deptNo");
        }
        // The applicant's contacts, post and work property as HR has them.
        for (const auto& [key, hrKey] : {std::pair{"mobilePhoneNo", "mobilePhone"}, std::pair{"weChatNo", "weChatNo"},
                                         std::pair{"workPosition", "workPosition"},
                                         std::pair{"workProperty", "workProperty"}})
            if (std::string value = employees_->text(userNo, hrKey); !value.empty()) filing[key] = value;
        // The form's checks, in its order and with its messages.
        const std::string birthTimes = jsonText(sent, "birthTimes");
        if (type == "1" && Text::utf16Length(birthTimes) != 1) return {Json(), "請輸入正確的孩次"};
        if (jsonText(filing, "areaNo").empty()) return {Json(), "所在樓棟不能為空"};
        if (type != "1" && type != "2") return {Json(), "備案類別不能為空"};
        const auto today = Request::readDay(clock_->day(0), '-');
        if (type == "1") {
            if (birthTimes.empty()) return {Json(), "孩次不能為空"};
            if (jsonText(sent, "pregnancyDate").empty()) return {Json(), "懷孕日期不能為空"};
        } else {
            if (jsonText(sent, "childBirthday").empty()) return {Json(), "小孩出生日期不能為空"};
            if (jsonText(sent, "workClassNo").empty()) return {Json(), "哺乳期班別不能為空"};
        }
        if (photos.empty()) return {Json(), kFilingPhotosNeeded};
        filing["affixGroupNo"] = photos;
        // One filing in progress per type, however the form was opened.
        const long long head = stored ? jsonInt(*stored, kWomenCareFilings.headField, -1) : -1;
        if (std::string why = inProgress(userNo, type, head); !why.empty()) return {Json(), why};
        if (std::string why = placeRefusal(filing); !why.empty()) return {Json(), why};
        // A day is one the form's picker offers: none after today, none before its
        // earliest; a day the filing already had stands as it was.
        auto pickedDay = [&](const char* key, std::chrono::year_month_day earliest)
            -> std::optional<std::chrono::year_month_day> {
            auto day = Request::readDay(jsonText(sent, key), '-');
            if (!day || !today || *day > *today) return std::nullopt;
            const bool kept = stored && Request::readDay(jsonText(*stored, key), '-') == day;
            if (*day < earliest && !kept) return std::nullopt;
            return day;
        };
        if (!today) return {Json(), "系統日期有誤！"};
        if (type == "1") {
            if (!std::all_of(birthTimes.begin(), birthTimes.end(), [](char c) { return c >= '1' && c <= '9'; }))
                return {Json(), "請輸入正確的孩次"};
            auto pregnancy = pickedDay("pregnancyDate", earliestPregnancyDay(*today));
            if (!pregnancy) return {Json(), "懷孕日期不正確！"};
            filing["pregnancyDate"] = storedDay(*pregnancy);
            if (auto expected = expectedChildbirth(*pregnancy)) filing["expectedDateOfChildbirth"] = storedDay(*expected);
        } else {
            auto child = pickedDay("childBirthday", earliestChildBirthday(*today));
            if (!child) return {Json(), "小孩出生日期不正確！"};
            filing["childBirthday"] = storedDay(*child);
            if (std::string why = fillNursing(userNo, filing); !why.empty()) return {Json(), why};
        }
        filing[kWomenCareFilings.stateField] = "0";
        if (stored) {
            std::string why = applications_->replace(userNo, kWomenCareFilings, filing, nullptr, "0X");
            return why.empty() ? std::pair{filing, std::string()} : std::pair{Json(), why};
        }
        // The count of her held filings and the add are one step: saves at once keep the bound.
        // Numbered only once every check passed: a refused insert uses up no form number.
        auto full = applications_->add(userNo, kWomenCareFilings, filing, [&filing](Json& kept, long long n) {
            kept["specialWomanFormNo"] = kept["formNo"] = "SA" + std::to_string(n);
            kept["specialWomanApplyBId"] = n;
            kept["specialWomanApplyHId"] = n + kWomenCareFilings.headBase;
            filing = kept;
        });
        if (full) return {Json(), *full};
        return {filing, {}};
    }

private:
    Json seed_;
    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
};

Json readFilingSeed(const std::filesystem::path& file) {
    auto json = readJsonFile(file);
    return json && json->is_object() ? *json : Json::object();
}

}  // namespace

void addWomenCareRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                        std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<FilingBook>(readFilingSeed(seedFile), applications, std::move(employees), sandbox.sharedClock());
    // Held weakly: the book holds the application book, which holds its checks.
    std::weak_ptr<FilingBook> weakBook = book;
    // Her own open or rejected filing goes to sign-off while no other of its type is in
    // progress.
    applications->addSignOffKind(
        kWomenCareFilings, "0X",
        [weakBook](const std::string& userNo, const Json& filing) {
            auto filings = weakBook.lock();
            return filings ? filings->inProgress(userNo, jsonText(filing, "applyType"),
                                                 jsonInt(filing, kWomenCareFilings.headField, -1))
                           : std::string();
        },
        [](const std::string&, const Json&) { return std::string(kFilingPhotosNeeded); });
    applications->declareLedgerKind(sandbox.ledger(), kWomenCareFilings, kOpenFilingsKind, kMostOpenFilings,
                                    kTooManyOpenFilings, kHeldApplicationStates,
                             {"vlhb/hr/specialWomanApply_insertWomanApply.action", {"vlhb/workflow/workFlow_startProcessByFormNo.action", kWomenCareFilings.processCode}});
    Sandbox* server = &sandbox;
    auto member = [server](const Request& request) { return server->accounts().find(request.userNo) != nullptr; };
    const std::string expired = "登錄已過期，請重新登錄！";
    sandbox.handleRead("vlhb/hr/specialWomanApply_queryAreas.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const FilingBook& filings) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"areas", filings.seedList("areas")}});
    }, book);
    sandbox.handleRead("vlhb/hr/specialWomanApply_queryWomenWorkClass.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const FilingBook& filings) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"feedWorkClasses", filings.seedList("feedWorkClasses")}});
    }, book);
    for (bool insert : {true, false}) {
        const char* path = insert ? "vlhb/hr/specialWomanApply_insertWomanApply.action"
                                  : "vlhb/hr/specialWomanApply_updateWomanApply.action";
        sandbox.handle(path, PhotoGroupRole::names(kOpenFilingsKind, "affixGroupNo"),
                       [server, book, member, expired, insert](const Request& request) {
            if (!member(request)) return Answer::error(550, expired);
            Json body = request.json();
            const Json* filing = body.is_object() ? jsonFind(body, "womanB") : nullptr;
            if (!filing || !filing->is_object()) return Answer::refusal("缺少備案記錄！");
            const PhotoGroupBackers::Backer self{kOpenFilingsKind, insert ? "" : jsonText(*filing, kWomenCareFilings.idField)};
            auto claim = claimPhotoGroup(*server, request.userNo, *filing, "affixGroupNo", self);
            if (claim.refused) return *claim.refused;
            const std::string photos = ownPhotoGroup(*server, request.userNo, jsonText(*filing, "affixGroupNo"));
            const auto built = StoredRecordBuilder::build(*filing, filingColumns());
            if (!built) return Answer::refusal(*built.refused);
            auto [saved, why] = book->save(request.userNo, built.record, photos, insert);
            if (!why.empty()) return Answer::refusal(why);
            return Answer::json(Json{{"womanB", saved}});
        });
    }
    // Her filings, pregnancy and nursing apart, and the deletion of her own open or rejected one.
    sandbox.handleRead("vlhb/hr/specialWomanApply_querySpecialWomanApply.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const ApplicationBook& forms) {
                           if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
                           Json born = Json::array(), feed = Json::array();
                           forms.forEach(request.userNo, kWomenCareFilings, [&](const Json& f) {
                               const std::string type = jsonText(f, "applyType");
                               if (type == "1") born.push_back(f);
                               else if (type == "2") feed.push_back(f);
                           });
                           return Answer::json(Json{{"womanBornBs", born}, {"womanFeedBs", feed}});
                       }, applications);
    sandbox.handle("vlhb/hr/specialWomanApply_deleteWomanApplyByBId.action", PhotoGroupRole::deletes(kOpenFilingsKind),
                   [applications, member, expired](const Request& request) {
                       if (!member(request)) return Answer::error(550, expired);
                       const long long id = request.intParam("sepecialWomanApplyBId", -1);
                       auto stored = applications->find(request.userNo, kWomenCareFilings, id);
                       if (!stored) return Answer::refusal(kNotHers);
                       if (std::string why = applications->remove(
                               request.userNo, kWomenCareFilings, id,
                               ApplicationBook::onlyFrom(kWomenCareFilings, "0X", "表單已提交簽核，不能刪除！"));
                           !why.empty())
                           return Answer::refusal(why);
                       return Answer::json(Json{{"success", true}});
                   });
    sandbox.handle("vlhb/hr/specialWomanApply_updateWomanApplyHState.action", Sandbox::Writes,
                   [applications, member, expired](const Request& request) {
                       if (!member(request)) return Answer::error(550, expired);
                       std::string why = applications->reopen(request.userNo, kWomenCareFilings,
                                                              request.intParam("sepecialWomanApplyHId", -1),
                                                              request.param("state"));
                       if (!why.empty()) return Answer::refusal(why);
                       return Answer::json(Json{{"success", true}});
                   });
}

}  // namespace hv::sandbox
