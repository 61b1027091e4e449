#include "sandbox/salary/PayListRoutes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "sandbox/Sandbox.h"
#include "sandbox/salary/PayBook.h"
#include "sandbox/salary/Payroll.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

Json readPayListSeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no pay-list seed at " + file.string());
    return Json::object();
}

double payListAmount(long long cents) { return double(cents) / 100.0; }

class PayListService {
public:
    PayListService(std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay, const Sandbox* server)
        : payroll_(std::move(payroll)), pay_(std::move(pay)), server_(server) {}

    // The asking employee's payslips of the range, with the net pay each one shows.
    Answer report(const Request& r) {
        auto startYear = r.yearParam("startYear"), endYear = r.yearParam("endYear");
        auto startMonth = r.monthParam("startMonth"), endMonth = r.monthParam("endMonth");
        if (!startYear || !endYear || !startMonth || !endMonth) return Answer::error(551, "查詢年月有誤！");
        const int from = std::max(PayMonth::of(*startYear, *startMonth).index, payroll_->first().index);
        const int to = std::min(PayMonth::of(*endYear, *endMonth).index, payroll_->latest().index);
        Json list = Json::array();
        long long salaryTotal = 0, cashTotal = 0;
        int factFirst = -1, factLast = -1;
        for (int m = from; m <= to; ++m) {
            auto slip = payroll_->payslip(r.userNo, PayMonth{m});
            if (!slip) continue;
            salaryTotal += PayBook::cents(jsonText(*slip, "realPaySalary"));
            cashTotal += PayBook::cents(jsonText(*slip, "bonus1"));
            if (factFirst < 0) factFirst = m;
            factLast = m;
            list.push_back({{"empNo", r.userNo},
                            {"year", (*slip)["year"]},
                            {"month", (*slip)["month"]},
                            {"realPaySalary", (*slip)["realPaySalary"]},
                            {"bonus1", (*slip)["bonus1"]}});
        }
        Json answer = {{"salaryList", list}};
        if (!list.empty()) {
            long long n = (long long)list.size();
            answer["avgSalary"] = payListAmount(salaryTotal / n);
            answer["salaryCount"] = payListAmount(salaryTotal);
            answer["avgCash"] = payListAmount(cashTotal / n);
            answer["cashCount"] = payListAmount(cashTotal);
            answer["factSYear"] = factFirst / 12;
            answer["factSMonth"] = factFirst % 12 + 1;
            answer["factEYear"] = factLast / 12;
            answer["factEMonth"] = factLast % 12 + 1;
        }
        return Answer::json(answer);
    }

    Answer debitCards(const Request& r) {
        std::lock_guard lock(mutex_);
        return Answer::json(Json{{"debitCardApplyB", appliesOf(r.userNo)}});
    }

    Answer deleteDebitCard(const Request& r) {
        std::lock_guard lock(mutex_);
        Json& list = appliesOf(r.userNo);
        std::string id = r.param("debitCardApplyHId");
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (jsonAsText((*it)["debitCardApplyHId"]) != id) continue;
            std::string status = jsonText(*it, "debitCardApplyStatus");
            if (status != "0" && status != "X") return Answer::error(551, "該申請單已提交，不能刪除");
            list.erase(it);
            return Answer::json(Json{{"success", true}});
        }
        return Answer::error(551, "申請單不存在");
    }

    // A new application: ids and a form number from the sandbox, state "0".
    Answer insertDebitCard(const Request& r) {
        Json body = r.json();
        const Json* given = body.is_object() ? jsonFind(body, "debitB") : nullptr;
        if (!given || !given->is_object()) return Answer::error(551, "申請單內容缺失");
        if (auto refused = photoGroupRefusal(*server_, r.userNo, *given, "affixGroupNo")) return *refused;
        std::lock_guard lock(mutex_);
        Json apply = *given;
        long long id = nextId_++;
        apply["debitCardApplyHId"] = id;
        apply["debitCardApplyBId"] = id;
        char number[32];
        std::snprintf(number, sizeof number, "DC%08lld", id);
        apply["debitCardFormNo"] = number;
        apply["creater"] = r.userNo;
        apply["empNo"] = r.userNo;
        apply["debitCardApplyStatus"] = "0";
        appliesOf(r.userNo).insert(appliesOf(r.userNo).begin(), apply);
        return Answer::json(Json{{"debitB", apply}});
    }

    // Changes an open or rejected application of the asking employee; the state goes back to "0".
    Answer updateDebitCard(const Request& r) {
        Json body = r.json();
        const Json* given = body.is_object() ? jsonFind(body, "debitB") : nullptr;
        if (!given || !given->is_object()) return Answer::error(551, "申請單內容缺失");
        if (auto refused = photoGroupRefusal(*server_, r.userNo, *given, "affixGroupNo")) return *refused;
        std::lock_guard lock(mutex_);
        Json* stored = applyOf(r.userNo, jsonAsText((*given)["debitCardApplyHId"]));
        if (!stored) return Answer::error(551, "申請單不存在");
        std::string status = jsonText(*stored, "debitCardApplyStatus");
        if (status != "0" && status != "X") return Answer::error(551, "該申請單已提交，不能修改");
        for (const char* key : {"currentBankCardNo", "currentBankName", "currentBankCardOwner", "affixGroupNo",
                                "mobilePhoneNo", "weChatNo"})
            if (given->contains(key)) (*stored)[key] = (*given)[key];
        (*stored)["debitCardApplyStatus"] = "0";
        return Answer::json(Json{{"debitB", *stored}});
    }

    // Submitting: an open or rejected application becomes "1".
    Answer updateDebitCardState(const Request& r) {
        std::lock_guard lock(mutex_);
        Json* stored = applyOf(r.userNo, r.param("debitCardApplyHId"));
        if (!stored) return Answer::error(551, "申請單不存在");
        std::string status = jsonText(*stored, "debitCardApplyStatus");
        if (status != "0" && status != "X") return Answer::error(551, "該申請單已提交");
        if (r.param("state") != "1") return Answer::error(551, "狀態不正確");
        (*stored)["debitCardApplyStatus"] = "1";
        (*stored)["applyDate"] = server_->clock().text();
        return Answer::json(Json{{"success", true}});
    }

    Answer oldCards(const Request& r) {
        Json list = Json::array();
        for (auto card : pay_->cards(r.userNo)) {
            card["empNo"] = r.userNo;
            list.push_back(std::move(card));
        }
        return Answer::json(Json{{"empDebitCardInfo", list}});
    }

private:
    Json* applyOf(const std::string& userNo, const std::string& headId) {
        for (auto& apply : appliesOf(userNo))
            if (jsonAsText(apply["debitCardApplyHId"]) == headId) return &apply;
        return nullptr;
    }

    // The employee's applications, made from his seeded ones on first use; every
    // employee gets ids of his own.
    Json& appliesOf(const std::string& userNo) {
        auto found = applies_.find(userNo);
        if (found != applies_.end()) return found->second;
        Json list = Json::array();
        for (auto apply : pay_->seededApplications(userNo)) {
            long long id = nextId_++;
            apply["debitCardApplyHId"] = id;
            apply["debitCardApplyBId"] = id;
            apply["creater"] = userNo;
            apply["empNo"] = userNo;
            // Filed by the employee himself, so open and rejected ones are his to change.
            if (const Account* account = server_->accounts().find(userNo)) {
                apply["createrName"] = account->empName;
                apply["empName"] = account->empName;
            }
            list.push_back(std::move(apply));
        }
        return applies_[userNo] = std::move(list);
    }

    std::shared_ptr<const Payroll> payroll_;
    std::shared_ptr<const PayBook> pay_;
    const Sandbox* server_;
    std::mutex mutex_;
    std::map<std::string, Json> applies_;
    long long nextId_ = 7001;
};

}  // namespace

void addPayListRoutes(Sandbox& sandbox, std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay,
                      const std::filesystem::path& seedFile) {
    auto service = std::make_shared<PayListService>(std::move(payroll), std::move(pay), &sandbox);
    auto route = [&sandbox, service](const char* path, Answer (PayListService::*handler)(const Request&)) {
        sandbox.handle(std::string("vlhb/") + path,
                       [service, handler](const Request& r) { return (service.get()->*handler)(r); });
    };
    route("hr/wageInfo_querySalaryReport.action", &PayListService::report);
    route("hr/DebitCardApply_queryDebitCards.action", &PayListService::debitCards);
    route("hr/DebitCardApply_deleteDebitCard.action", &PayListService::deleteDebitCard);
    route("hr/DebitCardApply_insertDebitCard.action", &PayListService::insertDebitCard);
    route("hr/DebitCardApply_updateDebitCard.action", &PayListService::updateDebitCard);
    route("hr/DebitCardApply_updateDebitCardState.action", &PayListService::updateDebitCardState);
    route("hr/DebitCardApply_queryOldCards.action", &PayListService::oldCards);

    // The allowance and cash-gift lists beside the seed: each employee gets the rows
    // that carry their own number.
    for (auto [path, file] : {std::pair{"vlhb/au/employeeSearch_queryAlloanceByEmpNo.action", "allowances.json"},
                              std::pair{"vlhb/au/employeeSearch_queryCashGiftByEmpNo.action", "cash-gifts.json"}}) {
        auto lists = std::make_shared<const Json>(
            seedFile.empty() ? Json::object() : readPayListSeed(seedFile.parent_path() / file));
        sandbox.handle(path, [lists](const Request& r) {
            Json answer = Json::object();
            for (auto it = lists->begin(); it != lists->end(); ++it) {
                Json rows = Json::array();
                if (it.value().is_array())
                    for (const auto& row : it.value())
                        if (jsonText(row, "empNo") == r.userNo) rows.push_back(row);
                answer[it.key()] = std::move(rows);
            }
            return Answer::json(answer);
        });
    }
}

}  // namespace hv::sandbox
