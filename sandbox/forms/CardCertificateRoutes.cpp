#include "sandbox/forms/CardCertificateRoutes.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

class CardCertificateBook {
public:
    explicit CardCertificateBook(Json seed) : seed_(std::move(seed)) {}

    Json personalInfo(const std::string& userNo) const {
        const Json* all = jsonFind(seed_, "personalInfo");
        const Json* mine = all ? jsonFind(*all, userNo) : nullptr;
        return mine ? *mine : Json::object();
    }
    bool nightShift(const std::string& day) const {
        const Json* days = jsonFind(seed_, "nightShiftDays");
        if (!days || !days->is_array()) return false;
        for (const auto& d : *days)
            if (d.is_string() && d.get<std::string>() == day) return true;
        return false;
    }
    Json doorRecord(const std::string& day, const std::string& type) const {
        const Json* all = jsonFind(seed_, "doorRecords");
        const Json* found = all ? jsonFind(*all, day + " " + type) : nullptr;
        return found ? *found : Json::object();
    }

    // The month's count of applied exceptions, seeded plus those saved in this run.
    Json counts(const std::string& userNo, const std::string& month) {
        std::lock_guard lock(mutex_);
        Json out{{"U", 0}, {"V", 0}};
        if (const Json* seeded = jsonFind(seed_, "exceptCounts"))
            if (const Json* m = jsonFind(*seeded, month); m && m->is_object())
                for (auto it = m->begin(); it != m->end(); ++it) out[it.key()] = *it;
        for (const auto& [key, n] : saved_)
            if (key.rfind(userNo + " " + month + " ", 0) == 0) {
                std::string type = key.substr(userNo.size() + month.size() + 2);
                out[type] = out.value(type, 0) + n;
            }
        return out;
    }

    Json insertCardExcept(const std::string& userNo, Json form) {
        std::lock_guard lock(mutex_);
        long long n = ++next_;
        form["cardExceptApplyNo"] = "CE2016" + std::to_string(9000 + n);
        form["cardExceptApplyHId"] = 88000 + n;
        form["cardExceptApplyStatus"] = "0";
        form["applyEmpNo"] = userNo;
        form["applyEmpName"] = personalInfo(userNo).value("empName", "");
        form["creater"] = userNo;
        savedHeads_[88000 + n] = userNo;
        std::string month = jsonAsText(form.value("exceptionDate", Json(""))).substr(0, 7);
        saved_[userNo + " " + month + " " + jsonAsText(form.value("exceptionTypeNo", Json("")))] += 1;
        return form;
    }

    Json saveCertificate(const std::string& userNo, Json cer, bool insert) {
        std::lock_guard lock(mutex_);
        if (insert) {
            long long n = ++next_;
            cer["certificateFormNo"] = "MB2016" + std::to_string(7000 + n);
            cer["certificateApplyHId"] = 97000 + n;
            cer["certificateApplyBId"] = 96000 + n;
            cer["applyEmpNo"] = userNo;
            cer["applyEmpName"] = personalInfo(userNo).value("empName", "");
            savedHeads_[97000 + n] = userNo;
        }
        cer["certificateApplyStatus"] = "0";
        return cer;
    }

    // The employee who saved the application with this head id in this run.
    std::string ownerOfSavedHead(long long headId) {
        std::lock_guard lock(mutex_);
        auto it = savedHeads_.find(headId);
        return it == savedHeads_.end() ? std::string() : it->second;
    }

private:
    Json seed_;
    std::mutex mutex_;
    long long next_ = 0;
    std::map<std::string, long long> saved_;
    std::map<long long, std::string> savedHeads_;
};

Json readCardCertificateSeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no card and certificate seed at " + file.string());
    return Json::object();
}

Json objectParam(const Request& request, const char* key) {
    Json body = request.json();
    const Json* value = body.is_object() ? jsonFind(body, key) : nullptr;
    return value && value->is_object() ? *value : Json();
}

}  // namespace

void addCardCertificateRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                              std::shared_ptr<ApplicationBook> applications) {
    auto book = std::make_shared<CardCertificateBook>(readCardCertificateSeed(seedFile));
    // Why an update by the token's employee of the application with `headId` is refused;
    // nothing when it is theirs.
    auto refusal = [book, applications](const Request& request, long long headId) -> std::optional<Answer> {
        std::string owner = applications ? applications->ownerOfHead(headId) : std::string();
        if (owner.empty()) owner = book->ownerOfSavedHead(headId);
        if (owner.empty()) return Answer::error(551, "申請記錄不存在！");
        if (owner != request.userNo) return Answer::error(551, "不能修改他人的申請！");
        return std::nullopt;
    };
    sandbox.handle("vlhb/hr/LeaveApply_queryWorkClass.action", [book](const Request& request) {
        std::string day = request.param("leaveStartTime").substr(0, 10);
        Json shift = book->nightShift(day)
                         ? Json{{"workClassNo", "N1"}, {"workClassName", "夜班"}, {"workStartTimeAm", "20:00"},
                                {"workEndTimeAm", "00:00"}, {"workStartTimePm", "01:00"}, {"workEndTimePm", "05:00"}}
                         : Json{{"workClassNo", "D1"}, {"workClassName", "常日班"}, {"workStartTimeAm", "08:00"},
                                {"workEndTimeAm", "12:00"}, {"workStartTimePm", "13:00"}, {"workEndTimePm", "17:00"}};
        return Answer::json(Json{{"workClass", Json::array({shift})}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_queryCardExceptCount.action", [book](const Request& request) {
        std::string date = request.param("exceptDate");
        if (date.size() < 7) return Answer::error(551, "缺少異常日期！");
        return Answer::json(Json{{"exceptCount", book->counts(request.userNo, date.substr(0, 7))}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_queryMenJin.action", [book](const Request& request) {
        return Answer::json(book->doorRecord(request.param("strDate").substr(0, 10), request.param("type")));
    });
    sandbox.handle("vlhb/hr/CardExceptApply_insertCardExcept.action", [book](const Request& request) {
        Json form = objectParam(request, "cardExcept");
        if (form.is_null()) return Answer::error(551, "缺少異常記錄！");
        return Answer::json(Json{{"cardExcept", book->insertCardExcept(request.userNo, std::move(form))}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_updateCardExcept.action", [refusal](const Request& request) {
        Json form = objectParam(request, "cardExceptApplyB");
        if (form.is_null()) return Answer::error(551, "缺少異常記錄！");
        if (auto refused = refusal(request, jsonInt(form, "cardExceptApplyHId", -1))) return *refused;
        return Answer::json(Json{{"success", true}});
    });
    for (bool insert : {true, false}) {
        const char* path = insert ? "vlhb/hr/certificateApply_insertCashgiftApply.action"
                                  : "vlhb/hr/certificateApply_updateCertificateApply.action";
        sandbox.handle(path, [book, insert, refusal](const Request& request) {
            Json cer = objectParam(request, "cerB");
            if (cer.is_null()) return Answer::error(551, "缺少申請記錄！");
            if (!insert)
                if (auto refused = refusal(request, jsonInt(cer, "certificateApplyHId", -1))) return *refused;
            return Answer::json(Json{{"cerB", book->saveCertificate(request.userNo, std::move(cer), insert)}});
        });
    }
    sandbox.handle("vlhb/hr/certificateApply_updateCertificateApplyHState.action", [refusal](const Request& request) {
        std::string status = request.param("status");
        if (status != "0" && status != "2") return Answer::error(551, "狀態不正確！");
        if (auto refused = refusal(request, request.intParam("certificateApplyHId", -1))) return *refused;
        return Answer::json(Json{{"status", status}});
    });
}

}  // namespace hv::sandbox
