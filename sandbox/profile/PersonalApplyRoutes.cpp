#include "sandbox/profile/PersonalApplyRoutes.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNotOwnApplication = "無權操作此申請單！";
constexpr const char* kMobilePending = "已有手機號碼變更申請在處理中！";

// The state a submit of each kind sets.
std::optional<std::string> personalSubmitCodeOf(const std::string& kind) {
    if (kind == "A" || kind == "D") return "V";
    if (kind == "B" || kind == "C" || kind == "E") return "1";
    return std::nullopt;
}
bool isOpenPersonalCode(const std::string& code) { return code == "0" || code == "X"; }
// A mobile-number application still on its way (open, confirmed, in work or awaiting
// its papers): an employee has at most one.
bool isPendingMobileCode(const std::string& code) { return code == "0" || code == "1" || code == "3" || code == "V"; }

bool isMobileNumber(const std::string& number) {
    static const std::regex pattern("0?1[3584][0-9]{9}");
    return std::regex_match(number, pattern);
}
// The number a mobile-number application changes to.
std::string newMobileOf(const Json& apply) {
    const Json* changes = jsonFind(apply, "changeFields");
    return changes && changes->is_array() && !changes->empty() ? jsonText((*changes)[0], "currentValue") : std::string();
}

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
        if (kind == "E" && pendingMobileIn(list)) return Answer::error(551, kMobilePending);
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

    // A filing without a login: a mobile-number application of an existing employee,
    // remembered so that only it may then be sent on without a login.
    Answer fileWithoutLogin(const EmployeeBook& employees, const std::string& empNo, const Json& apply) {
        if (jsonText(apply, "applyType") != "E" || !isMobileNumber(newMobileOf(apply)))
            return Answer::error(551, "申請內容有誤！");
        Answer saved = save(employees, empNo, apply, employees.text(empNo, "deptNo"));
        if (saved.status != 200) return saved;
        std::lock_guard lock(mutex_);
        const Json stored = parseJson(saved.body).value_or(Json())["personApplyB"];
        withoutLogin_[personalIdOf(stored, "personalInfoApplyHId")] = empNo;
        return Answer::json(Json{{"personApplyB",
                                  {{"personalInfoApplyHId", stored["personalInfoApplyHId"]}, {"empNo", empNo}}}});
    }
    // Sends a filing made without a login on to "V" (its papers wait at the service
    // centre), once.
    Answer submitWithoutLogin(long long hId, const std::string& status) {
        std::lock_guard lock(mutex_);
        auto it = withoutLogin_.find(hId);
        if (it == withoutLogin_.end() || status != "V") return Answer::error(551, kNotOwnApplication);
        const std::string empNo = it->second;
        withoutLogin_.erase(it);
        for (auto& stored : listOf(empNo)) {
            if (personalIdOf(stored, "personalInfoApplyHId") != hId) continue;
            stored["personalInfoApplStatus"] = status;
            return Answer::json(Json{{"status", status}, {"msg", ""}});
        }
        return Answer::error(551, kNotOwnApplication);
    }

    bool hasPendingMobile(const std::string& empNo) {
        std::lock_guard lock(mutex_);
        return pendingMobileIn(listOf(empNo));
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
    static bool pendingMobileIn(const Json& list) {
        for (const auto& stored : list)
            if (jsonText(stored, "applyType") == "E" && isPendingMobileCode(jsonText(stored, "personalInfoApplStatus")))
                return true;
        return false;
    }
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
    std::map<long long, std::string> withoutLogin_;  // header id -> employee, until sent on
    long long next_ = 0;
};

// A code the SMS-verification service sent to one of the service's numbers (asked of
// the service; a locked account takes no code at all).
bool serviceCodeTaken(Sandbox& server, const std::string& userNo, const std::vector<std::string>& numbers,
                      const std::string& code) {
    static const std::regex serviceNumber("(?:133|1349|153|180|181|189)[0-9]{7,8}");
    if (server.smsCodes().isLocked(userNo)) return false;
    for (const auto& number : numbers)
        if (std::regex_match(number, serviceNumber) && server.serviceSent(number, code)) return true;
    return false;
}

// An employee by number as others may see them: number, name and one more key; no
// "emp" at all for a number that is no employee's.
Answer employeeNamed(const EmployeeBook& employees, const std::string& empNo, const char* extraKey) {
    const Json* found = employees.find(empNo);
    if (!found) return Answer::json(Json::object());
    return Answer::json(
        Json{{"emp", {{"empNo", empNo}, {"empName", jsonText(*found, "empName")}, {extraKey, jsonText(*found, extraKey)}}}});
}

Json readPersonalApplySeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = parseJson(text.str());
    return json && json->is_object() ? *json : Json::object();
}

// A person's data has a few dozen fields, none of them long: an application beyond that
// is refused before anything of it is kept.
constexpr std::size_t kMostChangeRows = 50, kLongestChangeText = 500, kMostApplicationBytes = 64 * 1024;

bool personalApplyTooLarge(const Json& apply, std::size_t bodyBytes) {
    if (bodyBytes > kMostApplicationBytes) return true;
    const Json* changes = jsonFind(apply, "changeFields");
    if (!changes || !changes->is_array()) return false;
    if (changes->size() > kMostChangeRows) return true;
    for (const Json& row : *changes)
        if (row.is_object())
            for (const auto& [key, value] : row.items())
                if (value.is_string() && Text::utf16Length(value.get<std::string>()) > kLongestChangeText) return true;
    return false;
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
    // A spouse's ID number goes only to the member both HR records name as each other's spouse.
    sandbox.handle("vlhb/hr/personalApply_queryPersonalInfoByEmpNo.action", [employees](const Request& request) {
        const std::string empNo = request.param("empNo");
        Answer answer = employeeNamed(*employees, empNo, "mailAddress");
        const bool spouses = !request.userNo.empty() && employees->text(empNo, "partnerEmpNo") == request.userNo &&
                             employees->text(request.userNo, "partnerEmpNo") == empNo;
        if (!spouses) return answer;
        Json emp{{"empNo", empNo}, {"empName", employees->text(empNo, "empName")},
                 {"mailAddress", employees->text(empNo, "mailAddress")}, {"idNumber", employees->text(empNo, "idNumber")}};
        return Answer::json(Json{{"emp", emp}});
    });
    // Without a login: who the typed number is (number, name and department, nothing
    // more), and one pending mobile-number filing for an existing employee.
    sandbox.handle("vlhb/hr_nau/queryPersonalInfo.action", [employees](const Request& request) {
        return employeeNamed(*employees, request.param("empNo"), "deptNo");
    });
    sandbox.handle("vlhb/hr_nau/savePhoneWhenNoLogin.action", [book, employees](const Request& request) {
        Json body = request.json();
        const Json* apply = body.is_object() ? jsonFind(body, "personApplyB") : nullptr;
        const std::string empNo = request.param("empNo");
        if (!apply || !apply->is_object()) return Answer::error(551, "申請內容有誤！");
        if (!employees->find(empNo)) return Answer::error(551, "查無此工號！");
        return book->fileWithoutLogin(*employees, empNo, *apply);
    });
    sandbox.handle("vlhb/hr_nau/updateInfoEditApplyStateWhenNoLogin.action", [book](const Request& request) {
        return book->submitWithoutLogin(request.intParam("personalInfoApplyHId", -1), request.param("status"));
    });
    sandbox.handle("vlhb/hr/personalApply_queryPersonalApplys.action", [book](const Request& request) {
        return Answer::json(Json{{"personApplyBs", book->all(request.userNo)}});
    });
    // The code for a mobile-number change goes to the current or the new number. The
    // code itself is shown on the person's screen (the sandbox's text message) and only
    // checked here, when the application is saved: its digest is not handed out.
    sandbox.handle("vlhb/hr/personalApply_sendSmsCode.action", [server](const Request& request) {
        if (!server->accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        const std::string number = request.param("telephone");
        if (!isMobileNumber(number)) return Answer::error(551, "請輸入正確的手機號");
        const std::string code = SmsCodes::newCode();
        if (const char* refusal = SmsCodes::refusalText(server->smsCodes().issue(request.userNo, number, code)))
            return Answer::error(552, refusal);
        hv::Log::notice("text message to " + number + ": code " + code);
        return Answer::json(Json{{"sendValidType", 0}, {"validMail", ""}});
    });
    sandbox.handle("vlhb/hr/personalApply_savePersonalApplys.action", [book, employees, server](const Request& request) {
        Json body = request.json();
        const Json* apply = body.is_object() ? jsonFind(body, "personApplyB") : nullptr;
        if (!apply || !apply->is_object()) return Answer::error(551, "申請內容有誤！");
        if (personalApplyTooLarge(*apply, request.body.size())) return Answer::error(551, "申請內容過多！");
        if (auto refused = photoGroupRefusal(*server, request.userNo, *apply, "affixGroupNo")) return *refused;
        // A mobile number changes only with the live code sent to the current or the new
        // number, and only to a number that could be one.
        if (jsonText(*apply, "applyType") == "E") {
            const std::string to = newMobileOf(*apply);
            if (!isMobileNumber(to)) return Answer::error(551, "請輸入正確的手機號");
            // Refused before the code is looked at, so the refusal does not use it up.
            if (book->hasPendingMobile(request.userNo)) return Answer::error(551, kMobilePending);
            std::vector<std::string> numbers{to, employees->text(request.userNo, "mobilePhone")};
            if (!serviceCodeTaken(*server, request.userNo, numbers, request.param("smsCode")) &&
                !server->smsCodes().takeSentTo(request.userNo, numbers, request.param("smsCode")))
                return Answer::error(551, server->smsCodes().isLocked(request.userNo) ? kLockedText : "驗證碼填寫有誤！");
        }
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
