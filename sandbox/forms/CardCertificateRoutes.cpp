#include "sandbox/forms/CardCertificateRoutes.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

// Applications a month takes of each exception type.
constexpr long long kStartLimit = 2, kEndLimit = 3;

bool openOrRejected(const Json& record, const char* stateField) {
    std::string state = jsonText(record, stateField);
    return state.empty() || state == "0" || state == "X";
}

// Card exceptions and certificates of one run: the month's counts, and the records kept in
// the application book (an exception's application on its own row), each for its owner only.
class CardCertificateBook {
public:
    CardCertificateBook(Json seed, std::shared_ptr<ApplicationBook> applications, std::shared_ptr<const CampusClock> clock)
        : seed_(std::move(seed)), applications_(std::move(applications)), clock_(std::move(clock)) {}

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
        return countsLocked(userNo, month);
    }
    Json countsLocked(const std::string& userNo, const std::string& month) const {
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

    // The exception's application, on the row of the employee's own exception that the form
    // names: its day and type are the row's, and the month's limit of its type holds. An
    // error text when the row is none of his, applied for already, or over the limit.
    std::pair<Json, std::string> insertCardExcept(const std::string& userNo, const Json& form) {
        const long long rowId = jsonInt(form, "cardExceptApplyBId", -1);
        auto row = rowId >= 0 ? applications_->find(userNo, kCardExcepts, rowId) : std::nullopt;
        if (!row) return {Json(), "異常記錄不存在或不是您的記錄！"};
        if (!jsonText(*row, "cardExceptApplyNo").empty()) return {Json(), "此異常已申請，請勿重複申請！"};
        const std::string type = jsonText(*row, "exceptionTypeNo");
        const std::string month = jsonText(*row, "exceptionDate").substr(0, 7);
        const bool start = type == "U";
        Json application = *row;
        for (const char* key : {"actualComeTime", "actualGoTime", "exceptionReason", "affixGroupNo",
                                "entranceGuardTime", "entranceGuardPos"})
            if (form.contains(key)) application[key] = form[key];
        std::lock_guard lock(mutex_);
        if (jsonInt(countsLocked(userNo, month), type.c_str(), 0) >= (start ? kStartLimit : kEndLimit))
            return {Json(), start ? "上班異常每月只可以申請2次" : "下班異常每月只可以申請3次"};
        long long n = ++next_;
        application["cardExceptApplyNo"] = "CE2016" + std::to_string(9000 + n);
        application["cardExceptApplyHId"] = 88000 + n;
        application["cardExceptApplyStatus"] = "0";
        application["applyEmpNo"] = userNo;
        application["applyEmpName"] = personalInfo(userNo).value("empName", "");
        application["creater"] = userNo;
        saved_[userNo + " " + month + " " + type] += 1;
        applications_->replace(userNo, kCardExcepts, application);
        return {application, {}};
    }

    // What the applicant may change of his open or rejected application; an error text otherwise.
    std::string updateCardExcept(const std::string& userNo, const Json& form) {
        auto stored = applications_->find(userNo, kCardExcepts, jsonInt(form, "cardExceptApplyHId", -1),
                                          kCardExcepts.headField);
        if (!stored) return "申請記錄不存在或不是您的申請！";
        if (!openOrRejected(*stored, kCardExcepts.stateField)) return "表單已提交簽核，不能修改！";
        for (const char* key : {"actualComeTime", "actualGoTime", "exceptionReason", "affixGroupNo",
                                "entranceGuardTime", "entranceGuardPos", "modifyUser"})
            if (form.contains(key)) (*stored)[key] = form[key];
        (*stored)[kCardExcepts.stateField] = "0";
        applications_->replace(userNo, kCardExcepts, *stored, kCardExcepts.headField);
        return {};
    }

    std::pair<Json, std::string> saveCertificate(const std::string& userNo, Json cer, bool insert) {
        if (insert) {
            std::lock_guard lock(mutex_);
            long long n = ++next_;
            cer["certificateFormNo"] = "MB2016" + std::to_string(7000 + n);
            cer["certificateApplyHId"] = 97000 + n;
            cer["certificateApplyBId"] = 96000 + n;
            cer["applyEmpNo"] = cer["empNo"] = userNo;
            cer["applyEmpName"] = cer["empName"] = personalInfo(userNo).value("empName", "");
            cer["applyDate"] = clock_->text();
        } else {
            auto stored = applications_->find(userNo, kCertificates, jsonInt(cer, "certificateApplyBId", -1));
            if (!stored) return {Json(), "申請記錄不存在或不是您的申請！"};
            if (!openOrRejected(*stored, kCertificates.stateField)) return {Json(), "表單已提交，不能修改！"};
            // Who applied and the numbers stay the server's.
            for (const char* key : {"certificateFormNo", "certificateApplyHId", "applyEmpNo", "applyEmpName", "empNo",
                                    "empName", "applyDate"})
                if (stored->contains(key)) cer[key] = (*stored)[key];
        }
        cer["certificateApplyStatus"] = "0";
        if (insert) applications_->add(userNo, kCertificates, cer);
        else applications_->replace(userNo, kCertificates, cer);
        return {cer, {}};
    }

    // Open after a save, or taken up ("2") by a submit; an error text otherwise.
    std::string setCertificateState(const std::string& userNo, long long headId, const std::string& status) {
        if (status != "0" && status != "2") return "狀態不正確！";
        auto stored = applications_->find(userNo, kCertificates, headId, kCertificates.headField);
        if (!stored) return "申請記錄不存在或不是您的申請！";
        if (!openOrRejected(*stored, kCertificates.stateField)) return "表單狀態不能修改！";
        (*stored)[kCertificates.stateField] = status;
        applications_->replace(userNo, kCertificates, *stored, kCertificates.headField);
        return {};
    }

private:
    Json seed_;
    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const CampusClock> clock_;
    std::mutex mutex_;
    long long next_ = 0;
    std::map<std::string, long long> saved_;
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

void addCardCertificateRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                              const std::filesystem::path& seedFile) {
    // Only an open or rejected application goes to sign-off, and of the certificates only
    // the one that asks for it; the others are taken up without one.
    applications->addSignOffKind(kCardExcepts, "0X");
    applications->addSignOffKind(kCertificates, "0X", [](const std::string&, const Json& certificate) {
        return jsonText(certificate, "certificateTypeDesc") == "婚育證明" ? std::string() : std::string("此證明無需簽核！");
    });
    auto book = std::make_shared<CardCertificateBook>(readCardCertificateSeed(seedFile), std::move(applications), sandbox.sharedClock());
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
    sandbox.handle("vlhb/hr/CardExceptApply_insertCardExcept.action", [&sandbox, book](const Request& request) {
        Json form = objectParam(request, "cardExcept");
        if (form.is_null()) return Answer::error(551, "缺少異常記錄！");
        if (auto refused = photoGroupRefusal(sandbox, request.userNo, form, "affixGroupNo")) return *refused;
        auto [saved, problem] = book->insertCardExcept(request.userNo, form);
        if (!problem.empty()) return Answer::error(551, problem);
        return Answer::json(Json{{"cardExcept", saved}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_updateCardExcept.action", [&sandbox, book](const Request& request) {
        Json form = objectParam(request, "cardExceptApplyB");
        if (form.is_null()) return Answer::error(551, "缺少異常記錄！");
        if (auto refused = photoGroupRefusal(sandbox, request.userNo, form, "affixGroupNo")) return *refused;
        if (std::string problem = book->updateCardExcept(request.userNo, form); !problem.empty())
            return Answer::error(551, problem);
        return Answer::json(Json{{"success", true}});
    });
    for (bool insert : {true, false}) {
        const char* path = insert ? "vlhb/hr/certificateApply_insertCashgiftApply.action"
                                  : "vlhb/hr/certificateApply_updateCertificateApply.action";
        sandbox.handle(path, [book, insert](const Request& request) {
            Json cer = objectParam(request, "cerB");
            if (cer.is_null()) return Answer::error(551, "缺少申請記錄！");
            auto [saved, problem] = book->saveCertificate(request.userNo, std::move(cer), insert);
            if (!problem.empty()) return Answer::error(551, problem);
            return Answer::json(Json{{"cerB", saved}});
        });
    }
    sandbox.handle("vlhb/hr/certificateApply_updateCertificateApplyHState.action", [book](const Request& request) {
        std::string status = request.param("status");
        long long headId = 0;
        if (!record_detail::parseInteger(request.param("certificateApplyHId"), headId))
            return Answer::error(551, "缺少表單編號！");
        if (std::string problem = book->setCertificateState(request.userNo, headId, status); !problem.empty())
            return Answer::error(551, problem);
        return Answer::json(Json{{"status", status}});
    });
}

}  // namespace hv::sandbox
