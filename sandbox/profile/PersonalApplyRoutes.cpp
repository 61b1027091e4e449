#include "sandbox/profile/PersonalApplyRoutes.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "sandbox/Sandbox.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNotOwnApplication = "無權操作此申請單！";

// The state a submit of each kind sets.
std::optional<std::string> personalSubmitCodeOf(const std::string& kind) {
    if (kind == "A" || kind == "D") return "V";
    if (kind == "B" || kind == "C" || kind == "E") return "1";
    return std::nullopt;
}
bool isOpenPersonalCode(const std::string& code) { return code == "0" || code == "X"; }

long long personalIdOf(const Json& record, const char* key) {
    const Json* v = jsonFind(record, key);
    return v && v->is_number_integer() ? v->get<long long>() : -1;
}

// Every employee's applications for one run, newest first. Safe from the server's threads.
class PersonalApplyBook {
public:
    explicit PersonalApplyBook(Json seed) : seed_(std::move(seed)) {}

    Json all(const std::string& empNo) {
        std::lock_guard lock(mutex_);
        return listOf(empNo);
    }

    Answer save(const EmployeeBook& employees, const std::string& empNo, Json apply, const std::string& dept) {
        const std::string kind = jsonText(apply, "applyType");
        const Json* changes = jsonFind(apply, "changeFields");
        if (!personalSubmitCodeOf(kind) || !changes || !changes->is_array() || changes->empty())
            return Answer::error(551, "申請內容有誤！");
        std::lock_guard lock(mutex_);
        Json& list = listOf(empNo);
        const long long bId = personalIdOf(apply, "personalInfoApplyBId");
        if (bId >= 0) {
            for (auto& stored : list) {
                if (personalIdOf(stored, "personalInfoApplyBId") != bId) continue;
                if (jsonText(stored, "creater") != empNo || !isOpenPersonalCode(jsonText(stored, "personalInfoApplStatus")))
                    return Answer::error(551, kNotOwnApplication);
                stored["changeFields"] = numbered(*changes, bId);
                stored["affixGroupNo"] = jsonText(apply, "affixGroupNo");
                stored["personalInfoApplStatus"] = "0";
                return Answer::json(Json{{"personApplyB", stored}});
            }
            return Answer::error(551, kNotOwnApplication);
        }
        const long long n = ++next_;
        Json stored = apply;
        stored["personalInfoApplyBId"] = 61000 + n;
        stored["personalInfoApplyHId"] = 62000 + n;
        stored["personalInfoFormNo"] = "PI2016" + std::to_string(8000 + n);
        // The asker files it for themself, whatever the body says.
        stored["empNo"] = empNo;
        stored["creater"] = empNo;
        stored["createrName"] = employees.text(empNo, "empName");
        stored["empName"] = employees.text(empNo, "empName");
        stored["applyDeptNo"] = dept.empty() ? employees.text(empNo, "deptNo") : dept;
        stored["applyDate"] = DateFormatter("yyyy-MM-dd'T'HH:mm:ss").format(Date::now());
        stored["personalInfoApplStatus"] = "0";
        stored["changeFields"] = numbered(*changes, 61000 + n);
        list.insert(list.begin(), stored);
        return Answer::json(Json{{"personApplyB", stored}});
    }

    Answer setState(const std::string& empNo, long long hId, const std::string& status) {
        std::lock_guard lock(mutex_);
        for (auto& stored : listOf(empNo)) {
            if (personalIdOf(stored, "personalInfoApplyHId") != hId) continue;
            const std::string current = jsonText(stored, "personalInfoApplStatus");
            const auto submit = personalSubmitCodeOf(jsonText(stored, "applyType"));
            if (jsonText(stored, "creater") != empNo) return Answer::error(551, kNotOwnApplication);
            if (status != current) {
                if (!isOpenPersonalCode(current) || (status != "0" && status != submit))
                    return Answer::error(551, "申請單當前狀態不能進行此操作！");
                stored["personalInfoApplStatus"] = status;
            }
            std::string msg = status == "V" ? "提交成功，請攜帶相關證件原件及複印件到一站式服務中心驗證" : "";
            return Answer::json(Json{{"status", status}, {"msg", msg}});
        }
        return Answer::error(551, kNotOwnApplication);
    }

    Answer remove(const std::string& empNo, long long bId) {
        std::lock_guard lock(mutex_);
        Json& list = listOf(empNo);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (personalIdOf(*it, "personalInfoApplyBId") != bId) continue;
            if (jsonText(*it, "creater") != empNo || !isOpenPersonalCode(jsonText(*it, "personalInfoApplStatus")))
                return Answer::error(551, kNotOwnApplication);
            list.erase(it);
            return Answer::json(Json{{"success", true}});
        }
        return Answer::error(551, kNotOwnApplication);
    }

private:
    Json& listOf(const std::string& empNo) {
        auto it = byEmployee_.find(empNo);
        if (it != byEmployee_.end()) return it->second;
        const Json* seeded = jsonFind(seed_, empNo);
        return byEmployee_[empNo] = seeded && seeded->is_array() ? *seeded : Json::array();
    }
    // The entries as stored: each with its own id and its application's.
    Json numbered(const Json& changes, long long bId) {
        Json out = Json::array();
        for (const auto& change : changes) {
            if (!change.is_object()) continue;
            Json entry = change;
            entry["personChangeFieldId"] = 63000 + ++next_;
            entry["personalInfoApplyBId"] = bId;
            out.push_back(entry);
        }
        return out;
    }

    Json seed_;
    std::mutex mutex_;
    std::map<std::string, Json> byEmployee_;
    long long next_ = 0;
};

Json readPersonalApplySeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = parseJson(text.str());
    return json && json->is_object() ? *json : Json::object();
}

}  // namespace

void addPersonalApplyRoutes(Sandbox& sandbox, std::shared_ptr<const EmployeeBook> employees,
                            const std::filesystem::path& applications) {
    auto book = std::make_shared<PersonalApplyBook>(readPersonalApplySeed(applications));
    Sandbox* server = &sandbox;
    // The asking employee's own record.
    sandbox.handle("vlhb/hr/personalApply_queryPersonalInfo.action", [employees, server](const Request& request) {
        if (!server->accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        const Json* emp = employees->find(request.userNo);
        return Answer::json(Json{{"emp", emp ? *emp : Json{{"empNo", request.userNo}}}});
    });
    // Any employee by number (a signer, a spouse): the name and the mail address only,
    // and no "emp" at all for a number that is no employee's.
    sandbox.handle("vlhb/hr/personalApply_queryPersonalInfoByEmpNo.action", [employees](const Request& request) {
        const std::string empNo = request.param("empNo");
        const Json* found = employees->find(empNo);
        if (!found) return Answer::json(Json::object());
        return Answer::json(Json{{"emp",
                                  {{"empNo", empNo},
                                   {"empName", jsonText(*found, "empName")},
                                   {"mailAddress", jsonText(*found, "mailAddress")}}}});
    });
    sandbox.handle("vlhb/hr/personalApply_queryPersonalApplys.action", [book](const Request& request) {
        return Answer::json(Json{{"personApplyBs", book->all(request.userNo)}});
    });
    sandbox.handle("vlhb/hr/personalApply_savePersonalApplys.action", [book, employees](const Request& request) {
        Json body = request.json();
        const Json* apply = body.is_object() ? jsonFind(body, "personApplyB") : nullptr;
        if (!apply || !apply->is_object()) return Answer::error(551, "申請內容有誤！");
        return book->save(*employees, request.userNo, *apply, request.param("deptNo"));
    });
    sandbox.handle("vlhb/hr/personalApply_updateInfoEditApplyState.action", [book](const Request& request) {
        return book->setState(request.userNo, request.intParam("personalInfoApplyHId", -1), request.param("status"));
    });
    sandbox.handle("vlhb/hr/personalApply_deletePersonalApply.action", [book](const Request& request) {
        return book->remove(request.userNo, request.intParam("personalInfoApplyBId", -1));
    });
}

}  // namespace hv::sandbox
