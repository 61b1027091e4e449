#include "sandbox/union/WomenCareRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNotHers = "申請記錄不存在或不是您的申請！";

bool openOrRejectedFiling(const Json& filing) {
    const std::string state = jsonText(filing, kWomenCareFilings.stateField);
    return state == "0" || state == "X";
}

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

// Late childbirth: the child was born after the mother's 24th birthday.
bool lateChildbirth(const std::chrono::year_month_day& mother, const std::chrono::year_month_day& child) {
    using namespace std::chrono;
    const year_month twentyFourth{mother.year() + years(24), mother.month()};
    return year_month(child.year(), child.month()) > twentyFourth ||
           (year_month(child.year(), child.month()) == twentyFourth && child.day() > mother.day());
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
        for (const auto& f : applications_->page(userNo, kWomenCareFilings, 1, 100000).first)
            if (jsonText(f, "applyType") == type && jsonInt(f, kWomenCareFilings.headField, -1) != exceptHead &&
                !openOrRejectedFiling(f))
                return type == "1" ? "已有懷孕備案記錄在申請中！" : "已有哺乳備案記錄在申請中！";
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

    std::pair<Json, std::string> save(const std::string& userNo, Json filing, bool insert) {
        const std::string type = jsonText(filing, "applyType");
        if (type != "1" && type != "2") return {Json(), "備案類別不能為空"};
        long long head = -1;
        if (insert) {
            filing["applyEmpNo"] = filing["empNo"] = userNo;
            filing["applyEmpName"] = filing["empName"] = employees_->text(userNo, "empName");
            filing["applyDate"] = clock_->day(0);
            filing["applyDeptNo"] = employees_->text(userNo, "deptNo");
        } else {
            auto stored = applications_->find(userNo, kWomenCareFilings, jsonInt(filing, "specialWomanApplyBId", -1));
            if (!stored || jsonText(*stored, "applyEmpNo") != userNo) return {Json(), kNotHers};
            if (!openOrRejectedFiling(*stored)) return {Json(), "表單已提交簽核，不能修改！"};
            head = jsonInt(*stored, kWomenCareFilings.headField, -1);
            // Who applied, the numbers and the dates stay the server's.
            for (const char* key : {"formNo", "specialWomanFormNo", "specialWomanApplyHId", "applyEmpNo", "applyEmpName",
                                    "empNo", "empName", "applyDate", "applyDeptNo", "rejectReason", "validDate",
                                    kWomenCareFilings.stateField})
                if (stored->contains(key)) filing[key] = (*stored)[key];
                else filing.erase(key);
        }
        // One filing in progress per type, however the form was opened.
        if (std::string why = inProgress(userNo, type, head); !why.empty()) return {Json(), why};
        if (type == "2")
            if (std::string why = fillNursing(userNo, filing); !why.empty()) return {Json(), why};
        if (insert) {
            // Numbered only once every check passed: a refused insert uses up no form number.
            const long long n = applications_->nextNumber(kWomenCareFilings);
            filing["specialWomanFormNo"] = filing["formNo"] = "SA" + std::to_string(n);
            filing["specialWomanApplyBId"] = n;
            filing["specialWomanApplyHId"] = n + kWomenCareFilings.headBase;
            filing[kWomenCareFilings.stateField] = "0";
            applications_->add(userNo, kWomenCareFilings, filing);
        } else {
            applications_->replace(userNo, kWomenCareFilings, filing);
        }
        return {filing, {}};
    }

private:
    Json seed_;
    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
};

Json readFilingSeed(const std::filesystem::path& file) {
    auto json = parseJson(readFileBytes(file));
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
    applications->addSignOffKind(kWomenCareFilings, "0X", [weakBook](const std::string& userNo, const Json& filing) {
        auto filings = weakBook.lock();
        return filings ? filings->inProgress(userNo, jsonText(filing, "applyType"),
                                             jsonInt(filing, kWomenCareFilings.headField, -1))
                       : std::string();
    });
    Sandbox* server = &sandbox;
    auto member = [server](const Request& request) { return server->accounts().find(request.userNo) != nullptr; };
    const std::string expired = "登錄已過期，請重新登錄！";
    sandbox.handle("vlhb/hr/specialWomanApply_queryAreas.action", [book, member, expired](const Request& request) {
        if (!member(request)) return Answer::error(550, expired);
        return Answer::json(Json{{"areas", book->seedList("areas")}});
    });
    sandbox.handle("vlhb/hr/specialWomanApply_queryWomenWorkClass.action", [book, member, expired](const Request& request) {
        if (!member(request)) return Answer::error(550, expired);
        return Answer::json(Json{{"feedWorkClasses", book->seedList("feedWorkClasses")}});
    });
    for (bool insert : {true, false}) {
        const char* path = insert ? "vlhb/hr/specialWomanApply_insertWomanApply.action"
                                  : "vlhb/hr/specialWomanApply_updateWomanApply.action";
        sandbox.handle(path, [server, book, member, expired, insert](const Request& request) {
            if (!member(request)) return Answer::error(550, expired);
            Json body = request.json();
            const Json* filing = body.is_object() ? jsonFind(body, "womanB") : nullptr;
            if (!filing || !filing->is_object()) return Answer::error(551, "缺少備案記錄！");
            if (auto refused = photoGroupRefusal(*server, request.userNo, *filing, "affixGroupNo")) return *refused;
            auto [saved, why] = book->save(request.userNo, *filing, insert);
            if (!why.empty()) return Answer::error(551, why);
            return Answer::json(Json{{"womanB", saved}});
        });
    }
    // Her filings, pregnancy and nursing apart, and the deletion of her own open or rejected one.
    sandbox.handle("vlhb/hr/specialWomanApply_querySpecialWomanApply.action",
                   [applications, member, expired](const Request& request) {
                       if (!member(request)) return Answer::error(550, expired);
                       Json born = Json::array(), feed = Json::array();
                       for (auto& f : applications->page(request.userNo, kWomenCareFilings, 1, 100000).first) {
                           const std::string type = jsonText(f, "applyType");
                           if (type == "1") born.push_back(std::move(f));
                           else if (type == "2") feed.push_back(std::move(f));
                       }
                       return Answer::json(Json{{"womanBornBs", born}, {"womanFeedBs", feed}});
                   });
    sandbox.handle("vlhb/hr/specialWomanApply_deleteWomanApplyByBId.action",
                   [applications, member, expired](const Request& request) {
                       if (!member(request)) return Answer::error(550, expired);
                       const long long id = request.intParam("sepecialWomanApplyBId", -1);
                       auto stored = applications->find(request.userNo, kWomenCareFilings, id);
                       if (!stored) return Answer::error(551, kNotHers);
                       if (!openOrRejectedFiling(*stored)) return Answer::error(551, "表單已提交簽核，不能刪除！");
                       applications->remove(request.userNo, kWomenCareFilings, id);
                       return Answer::json(Json{{"success", true}});
                   });
    sandbox.handle("vlhb/hr/specialWomanApply_updateWomanApplyHState.action",
                   [applications, member, expired](const Request& request) {
                       if (!member(request)) return Answer::error(550, expired);
                       std::string why = applications->reopen(request.userNo, kWomenCareFilings,
                                                              request.intParam("sepecialWomanApplyHId", -1),
                                                              request.param("state"));
                       if (!why.empty()) return Answer::error(551, why);
                       return Answer::json(Json{{"success", true}});
                   });
}

}  // namespace hv::sandbox
